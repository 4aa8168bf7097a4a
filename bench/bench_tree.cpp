// Lower-bound search in 100,000 int keys: the owning tree of key entries against std::set<int>.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "util/cont/util_map.h"
#include "util/cont/util_owntree.h"

namespace {

constexpr int kKeyCnt = 100000;
constexpr int kQueryCnt = 1 << 16;

// kKeyCnt distinct keys in random order (the order of insertion) and random query keys over the same range,
// the same for every benchmark.
struct Data {
  std::vector<int> Keys;
  std::vector<int> Queries;
  Data()
  {
    std::mt19937 rng(12345);
    std::set<int> seen;
    while (static_cast<int>(Keys.size()) < kKeyCnt) {
      int k = static_cast<int>(rng() % (8u * kKeyCnt));
      if (seen.insert(k).second)
        Keys.push_back(k);
    }
    for (int i = 0; i < kQueryCnt; ++i)
      Queries.push_back(static_cast<int>(rng() % (8u * kKeyCnt + 16)));
  }
};

const Data& GetData()
{
  static const Data data;
  return data;
}

void BM_UtilTreeLowerBound(benchmark::State& State)
{
  const Data& d = GetData();
  vxm_CUtilOwnTree<vxm_CUtilKeyEntry<int, int>> tree;
  for (int k : d.Keys)
    tree.InsertBefore(vxm_UtilTreeLowerBound(tree, k), vxm_CUtilKeyEntry<int, int>(k, k));
  std::size_t i = 0;
  for (auto _ : State) {
    auto* n = vxm_UtilTreeLowerBound(tree, d.Queries[i]);
    benchmark::DoNotOptimize(n);
    i = (i + 1) & (kQueryCnt - 1);
  }
}
BENCHMARK(BM_UtilTreeLowerBound);

void BM_StdSetLowerBound(benchmark::State& State)
{
  const Data& d = GetData();
  std::set<int> set(d.Keys.begin(), d.Keys.end());
  std::size_t i = 0;
  for (auto _ : State) {
    auto it = set.lower_bound(d.Queries[i]);
    benchmark::DoNotOptimize(it);
    i = (i + 1) & (kQueryCnt - 1);
  }
}
BENCHMARK(BM_StdSetLowerBound);

// The glyph caches' lookup: Find on a map of the same keys, for reference.
void BM_UtilMapFind(benchmark::State& State)
{
  const Data& d = GetData();
  vxm_CUtilMap<int, int> map;
  for (int k : d.Keys)
    map.Set(k, k);
  std::size_t i = 0;
  int value = 0;
  for (auto _ : State) {
    bool found = map.Find(d.Queries[i], value);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(value);
    i = (i + 1) & (kQueryCnt - 1);
  }
}
BENCHMARK(BM_UtilMapFind);

} // namespace
