// The memory-pool array: growth by doubling from the pool with nothing freed, appending arrays,
// the misuse exceptions and the requests it makes of the pool.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <utility>
#include <vector>

#include <cmath>

#include "util/base/util_ownarray.h"
#include "util/base/util_ptr.h"
#include "util/base/util_vec.h"
#include "util/mempool/util_mempool_array.h"
#include "support/array_test_support.h"

namespace {

struct Vec2 {
  float x, y;
};
struct Vec3 {
  float x, y, z;
};
bool operator==(const Vec2& a, const Vec2& b) { return a.x == b.x && a.y == b.y; }

// A pool that records every request and can be made to give null.
class CountingPool : public vxm_CUtilMemPool {
public:
  struct Request {
    int Size;
    int Align;
    void* Got;
  };
  void* Alloc(int Size, int Align) override
  {
    // The pool calls Alloc once more after it has added a block; only the caller's request counts.
    if (m_Inside)
      return vxm_CUtilMemPool::Alloc(Size, Align);
    m_Inside = true;
    void* p = GiveNull ? nullptr : vxm_CUtilMemPool::Alloc(Size, Align);
    m_Inside = false;
    Requests.push_back(Request{Size, Align, p});
    return p;
  }
  std::vector<int> Sizes() const
  {
    std::vector<int> r;
    for (const Request& q : Requests)
      r.push_back(q.Size);
    return r;
  }
  std::vector<Request> Requests;
  bool GiveNull = false;

private:
  bool m_Inside = false;
};

class UtilMemPoolArrayTest : public ::testing::Test {
protected:
  CountingPool Pool;
};

vxm_CUtilMemPoolArray<Vec2> MakeArray(vxm_CUtilMemPool* Pool, int N)
{
  vxm_CUtilMemPoolArray<Vec2> a;
  for (int i = 0; i < N; ++i)
    a.InsertBack(Pool, Vec2{float(i), float(-i)});
  return a;
}

TEST_F(UtilMemPoolArrayTest, InsertBackDoublesFromThePoolAndFreesNothing)
{
  const std::size_t usedBefore = Pool.GetUsed();
  vxm_CUtilMemPoolArray<Vec2> a;
  EXPECT_EQ(a.GetCnt(), 0);
  EXPECT_EQ(a.GetPtr(), nullptr);
  std::vector<Vec2*> blocks;
  for (int i = 0; i < 5; ++i) {
    a.InsertBack(&Pool, Vec2{float(i), float(10 * i)});
    if (blocks.empty() || blocks.back() != a.GetPtr())
      blocks.push_back(a.GetPtr());
  }
  // Blocks for 1, 2, 4 and 8 elements; the fifth insertion fits into the block of 8.
  EXPECT_EQ(Pool.Sizes(), (std::vector<int>{8, 16, 32, 64}));
  for (const auto& q : Pool.Requests)
    EXPECT_EQ(q.Align, vxm_UtilMemPoolAlign);
  EXPECT_EQ(a.GetCnt(), 5);
  EXPECT_EQ(a.GetCntInt(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(a[i], (Vec2{float(i), float(10 * i)}));
  // Nothing went back: the pool still holds every block, and an outgrown block keeps its contents.
  EXPECT_GE(Pool.GetUsed() - usedBefore, std::size_t(8 + 16 + 32 + 64));
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[2][2], (Vec2{2, 20}));
  EXPECT_EQ(blocks[1][1], (Vec2{1, 10}));
}

TEST_F(UtilMemPoolArrayTest, ArraysInAFrameGoBackWithTheFrame)
{
  const std::size_t usedBefore = Pool.GetUsed();
  {
    vxm_CUtilMemPoolFrm frm(&Pool);
    vxm_CUtilMemPoolArray<Vec2> a = MakeArray(&Pool, 1000);
    EXPECT_GE(Pool.GetUsed() - usedBefore, 1000 * sizeof(Vec2));
  }
  EXPECT_EQ(Pool.GetUsed(), usedBefore);
  const std::size_t reserved = Pool.GetReserved();
  // A second round of the same size reuses the pool's blocks.
  {
    vxm_CUtilMemPoolFrm frm(&Pool);
    vxm_CUtilMemPoolArray<Vec2> a = MakeArray(&Pool, 1000);
  }
  EXPECT_EQ(Pool.GetReserved(), reserved);
}

// Every request goes to the pool as element count times element size, at least 1 byte, at the one
// pool alignment.
TEST_F(UtilMemPoolArrayTest, NewArrayRequests)
{
  struct Case {
    const char* Name;
    std::function<void*(vxm_CUtilMemPool*)> Call;
    int Bytes;
  };
  const Case cases[] = {
      {"Vec3x0", [](vxm_CUtilMemPool* p) { return vxm_UtilMemPoolNewArray<Vec3>(p, 0); }, 1},
      {"Vec3x1", [](vxm_CUtilMemPool* p) { return vxm_UtilMemPoolNewArray<Vec3>(p, 1); }, 12},
      {"Vec3x7", [](vxm_CUtilMemPool* p) { return vxm_UtilMemPoolNewArray<Vec3>(p, 7); }, 84},
      {"Vec2x3", [](vxm_CUtilMemPool* p) { return vxm_UtilMemPoolNewArray<Vec2>(p, 3); }, 24},
      {"UIntx5", [](vxm_CUtilMemPool* p) { return vxm_UtilMemPoolNewArray<unsigned int>(p, 5); }, 20},
      {"UIntxMinus1", [](vxm_CUtilMemPool* p) { return vxm_UtilMemPoolNewArray<unsigned int>(p, -1); }, 1},
      // The largest byte count that the pool's int size can carry.
      {"CharxIntMax", [](vxm_CUtilMemPool* p) { return vxm_UtilMemPoolNewArray<char>(p, INT_MAX); }, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Pool.Requests.clear();
    Pool.GiveNull = c.Bytes == INT_MAX; // not worth 2 GiB of memory
    void* got = c.Call(&Pool);
    Pool.GiveNull = false;
    ASSERT_EQ(Pool.Requests.size(), 1u);
    EXPECT_EQ(Pool.Requests[0].Size, c.Bytes);
    EXPECT_EQ(Pool.Requests[0].Align, vxm_UtilMemPoolAlign);
    EXPECT_EQ(got, Pool.Requests[0].Got);
  }
}

TEST_F(UtilMemPoolArrayTest, InsertBackArray)
{
  struct Case {
    const char* Name;
    int DstCnt;
    int SrcCnt;
    std::vector<int> ExpSizes; // requests made by the append
  };
  const Case cases[] = {
      {"EmptyOntoEmpty", 0, 0, {}},
      {"ThreeOntoEmpty", 0, 3, {3 * 8}},       // exactly the need
      {"TwoOntoThreeOfCap4", 3, 2, {8 * 8}},   // doubling is enough
      {"NineOntoTwoOfCap2", 2, 9, {11 * 8}},   // doubling is not
      {"OneOntoThreeOfCap4", 3, 1, {}},        // fits
      {"EmptyOntoThree", 3, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    vxm_CUtilMemPoolArray<Vec2> dst = MakeArray(&Pool, c.DstCnt);
    vxm_CUtilMemPoolArray<Vec2> src;
    for (int i = 0; i < c.SrcCnt; ++i)
      src.InsertBack(&Pool, Vec2{100.0f + i, 0.5f});
    Pool.Requests.clear();
    Vec2* before = dst.GetPtr();
    dst.InsertBackArray(&Pool, src);
    EXPECT_EQ(Pool.Sizes(), c.ExpSizes);
    if (c.ExpSizes.empty()) {
      EXPECT_EQ(dst.GetPtr(), before);
    }
    ASSERT_EQ(dst.GetCnt(), c.DstCnt + c.SrcCnt);
    for (int i = 0; i < c.DstCnt; ++i)
      EXPECT_EQ(dst[i], (Vec2{float(i), float(-i)}));
    for (int i = 0; i < c.SrcCnt; ++i)
      EXPECT_EQ(dst[c.DstCnt + i], (Vec2{100.0f + i, 0.5f}));
    EXPECT_EQ(src.GetCnt(), c.SrcCnt);
  }
}

TEST_F(UtilMemPoolArrayTest, InsertBackArrayOfItselfThrowsAndChangesNothing)
{
  for (int n : {0, 3}) {
    SCOPED_TRACE(n);
    vxm_CUtilMemPoolArray<Vec2> a = MakeArray(&Pool, n);
    Vec2* ptr = a.GetPtr();
    Pool.Requests.clear();
    vxm_TestExpectThrow<vxm_CUtilMemPoolArrayParamIsSelf>(
        [&] { a.InsertBackArray(&Pool, a); }, "util/mempool/util_mempool_array.param_is_self",
        "Array of element type \"[1]\". Function \"[2]\". Containing [3] elements. Parameter is the array itself.",
        {"", "?", "InsertBackArray", n ? "3" : "0"});
    EXPECT_TRUE(Pool.Requests.empty());
    EXPECT_EQ(a.GetCnt(), n);
    EXPECT_EQ(a.GetPtr(), ptr);
  }
}

TEST_F(UtilMemPoolArrayTest, IndexOutsideTheCountThrowsWithKeyAndInfos)
{
  for (const vxm_TestIdxCase& c : vxm_TestIdxCases) {
    SCOPED_TRACE(c.IdxText);
    vxm_CUtilMemPoolArray<Vec2> a = MakeArray(&Pool, c.Cnt);
    vxm_TestExpectThrow<vxm_CUtilMemPoolArrayOutOfRange>(
        [&] { (void)a[c.Idx]; }, "util/mempool/util_mempool_array.idx_out_of_range",
        "Array of element type \"[1]\". Function \"[2]\". Containing [3] elements. Index [4] is out of range.",
        {"", "?", "operator[]", c.CntText, c.IdxText});
    EXPECT_EQ(a.GetCnt(), c.Cnt);
  }
}

TEST_F(UtilMemPoolArrayTest, InsertBackOfAnOwnElementWhileGrowing)
{
  vxm_CUtilMemPoolArray<Vec2> a = MakeArray(&Pool, 4); // full: capacity 4
  Pool.Requests.clear();
  const Vec2& own = a.GetPtr()[2];
  a.InsertBack(&Pool, own);
  EXPECT_EQ(Pool.Sizes(), (std::vector<int>{64}));
  ASSERT_EQ(a.GetCnt(), 5);
  EXPECT_EQ(a[4], (Vec2{2, -2}));
  EXPECT_EQ(a[2], (Vec2{2, -2}));
}

TEST_F(UtilMemPoolArrayTest, ClearStartsOverWithABlockOfOne)
{
  vxm_CUtilMemPoolArray<Vec2> a = MakeArray(&Pool, 6);
  Vec2* old = a.GetPtr();
  a.Clear();
  EXPECT_EQ(a.GetCnt(), 0);
  EXPECT_EQ(a.GetPtr(), nullptr);
  EXPECT_THROW((void)a[0], vxm_CUtilMemPoolArrayOutOfRange);
  Pool.Requests.clear();
  a.InsertBack(&Pool, Vec2{7, 8});
  EXPECT_EQ(Pool.Sizes(), (std::vector<int>{8}));
  EXPECT_NE(a.GetPtr(), old);
  EXPECT_EQ(a[0], (Vec2{7, 8}));
  EXPECT_EQ(old[5], (Vec2{5, -5})) << "the old block is left as it was";
}

TEST_F(UtilMemPoolArrayTest, ReserveGrowsToTheNeedOrDoubles)
{
  vxm_CUtilMemPoolArray<unsigned int> a;
  a.Reserve(&Pool, 0);
  EXPECT_TRUE(Pool.Requests.empty());
  a.Reserve(&Pool, 3);
  a.Reserve(&Pool, 3);
  a.Reserve(&Pool, 4);
  a.Reserve(&Pool, 20);
  EXPECT_EQ(Pool.Sizes(), (std::vector<int>{3 * 4, 6 * 4, 20 * 4}));
  EXPECT_EQ(a.GetCnt(), 0);
}

// An element type that is not a plain byte copy: runs are copied one by one by assignment, and
// nothing is constructed in a new block.
struct Assigned {
  static inline int s_Ctors = 0;
  static inline int s_Assigns = 0;
  int V;
  Assigned(int v) : V(v) { ++s_Ctors; }
  Assigned(const Assigned& o) : V(o.V) { ++s_Ctors; }
  Assigned& operator=(const Assigned& o)
  {
    V = o.V;
    ++s_Assigns;
    return *this;
  }
};

TEST_F(UtilMemPoolArrayTest, NonPlainElementsAreCopiedByAssignment)
{
  vxm_CUtilMemPoolArray<Assigned> a, b;
  const Assigned one(1), two(2), three(3);
  Assigned::s_Ctors = 0;
  a.InsertBack(&Pool, one);
  a.InsertBack(&Pool, two);
  a.InsertBack(&Pool, three); // growths copy 1 and then 2 elements
  b.InsertBackArray(&Pool, a);
  EXPECT_EQ(Assigned::s_Ctors, 0);
  EXPECT_EQ(Assigned::s_Assigns, 3 + 1 + 2 + 3);
  ASSERT_EQ(b.GetCnt(), 3);
  EXPECT_EQ(b.GetPtr()[0].V, 1);
  EXPECT_EQ(b.GetPtr()[2].V, 3);
}

TEST_F(UtilMemPoolArrayTest, InternalErrorsAreAsserted)
{
  // 200 million vectors of three floats are 2.4 GB, more than the pool's int size can carry; a
  // wrapped byte count would have given a block of 1 byte.
  EXPECT_TRUE(vxm_TestDiesWith([&] { vxm_UtilMemPoolNewArray<Vec3>(&Pool, 200000000); },
                               "assertion failed: src/util/mempool/util_mempool_array"));
  EXPECT_TRUE(vxm_TestDiesWith([] { vxm_UtilMemPoolNewArray<Vec3>(nullptr, 1); },
                               "assertion failed: src/util/mempool/util_mempool"));
  vxm_CUtilMemPoolArray<Vec2> a;
  EXPECT_TRUE(vxm_TestDiesWith(
      [&] {
        Pool.GiveNull = true;
        a.InsertBack(&Pool, Vec2{1, 2});
      },
      "assertion failed: src/util/mempool/util_mempool_array"));
}

} // namespace

// The element types the glyph and mesh builders store: the module's own vectors.
TEST(MemPoolArrayOfVectors, KeepsTheModulesVectorsBitForBit)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilMemPoolFrm frm(pool);
  vxm_CUtilMemPoolArray<vxm_CUtilVec2f> a2;
  vxm_CUtilMemPoolArray<vxm_CUtilVec3f> a3;
  for (int i = 0; i < 1000; ++i) {
    a2.InsertBack(pool, vxm_CUtilVec2f(static_cast<float>(i) * 0.1f, -static_cast<float>(i)));
    a3.InsertBack(pool, vxm_CUtilVec3f(static_cast<float>(i), 0.5f, -0.0f));
  }
  ASSERT_EQ(a3.GetCnt(), 1000);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(a2.GetPtr()[i].x, static_cast<float>(i) * 0.1f);
    EXPECT_EQ(std::signbit(a3.GetPtr()[i].z), true);
  }
  vxm_CUtilOwnArray<vxm_CUtilVec2f> own;
  own.Alloc(3);
  own[2] = vxm_CUtilVec2f(1.0f, 2.0f);
  EXPECT_EQ(own[2].y, 2.0f);
}
