// Appending a million 2D float vectors one at a time: the memory-pool array against std::vector
// without reserve. Each round runs in its own pool frame, as the glyph and mesh builders do, so the
// pool's blocks are reused from the second round on.
#include <benchmark/benchmark.h>

#include <vector>

#include "util/mempool/util_mempool_array.h"

namespace {

struct Vec2 {
  float x, y;
};

constexpr int kCnt = 1000000;

void FillPoolArray(vxm_CUtilMemPool* Pool)
{
  vxm_CUtilMemPoolArray<Vec2> a;
  for (int i = 0; i < kCnt; ++i)
    a.InsertBack(Pool, Vec2{static_cast<float>(i), 0.5f});
  benchmark::DoNotOptimize(a.GetPtr());
  benchmark::ClobberMemory();
}

void BM_MemPoolArrayInsertBack(benchmark::State& State)
{
  vxm_CUtilMemPool pool;
  for (auto _ : State) {
    vxm_CUtilMemPoolFrm frm(&pool);
    FillPoolArray(&pool);
  }
  State.SetItemsProcessed(State.iterations() * kCnt);
}
BENCHMARK(BM_MemPoolArrayInsertBack);

// The same with a new pool for every round: every block is fresh memory, as on a first build.
void BM_MemPoolArrayInsertBackFreshPool(benchmark::State& State)
{
  for (auto _ : State) {
    vxm_CUtilMemPool pool;
    FillPoolArray(&pool);
  }
  State.SetItemsProcessed(State.iterations() * kCnt);
}
BENCHMARK(BM_MemPoolArrayInsertBackFreshPool);

void BM_StdVectorPushBack(benchmark::State& State)
{
  for (auto _ : State) {
    std::vector<Vec2> v;
    for (int i = 0; i < kCnt; ++i)
      v.push_back(Vec2{static_cast<float>(i), 0.5f});
    benchmark::DoNotOptimize(v.data());
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed(State.iterations() * kCnt);
}
BENCHMARK(BM_StdVectorPushBack);

} // namespace
