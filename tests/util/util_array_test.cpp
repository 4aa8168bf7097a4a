// The heap-array owner and the growable owning array: block layout, capacity rules, reference
// releases, exception cleanup and the out-of-range exception.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "util/base/util_ptr.h"
#include "util/cont/util_array.h"
#include "support/array_test_support.h"
#include "support/test_hooks.h"
#include "vexmora_util/util_ownarray.h"

namespace {

const char* const kAllocSrc = "src/util/base/util_allocator";

// The array hooks, the ones the arrays use.
constexpr vxm_TestAllocCall::Kind kNew = vxm_TestAllocCall::NewArrayInfo;
constexpr vxm_TestAllocCall::Kind kDelete = vxm_TestAllocCall::DeleteArray;
constexpr vxm_TestAllocCall::Kind kDeleteInfo = vxm_TestAllocCall::DeleteArrayInfo;

// A reference-counted target; counts the live ones.
class CountedObj : public vxm_CUtilPtrBase {
public:
  static inline int s_Live = 0;
  CountedObj() { ++s_Live; }
  ~CountedObj() override { --s_Live; }
};

// A record like the module's element record: it holds a reference, has a destructor, counts its
// live instances, logs the order of destruction, and its constructor can be made to throw.
struct Rec {
  static inline int s_Live = 0;
  static inline int s_Copies = 0;  // copy constructions
  static inline int s_ThrowAt = 0; // > 0: the default construction that brings it down to 0 throws
  static inline std::vector<const Rec*> s_Destroyed;

  vxm_CUtilPtr<CountedObj> Ref;
  int Val = -1;

  Rec()
  {
    if (s_ThrowAt > 0 && --s_ThrowAt == 0)
      throw 7;
    ++s_Live;
  }
  Rec(const Rec& Other) : Ref(Other.Ref), Val(Other.Val)
  {
    ++s_Live;
    ++s_Copies;
  }
  ~Rec()
  {
    --s_Live;
    s_Destroyed.push_back(this);
  }
  Rec& operator=(const Rec&) = default;
};

Rec MakeRec(int Val, CountedObj* Obj = nullptr)
{
  Rec r;
  r.Val = Val;
  r.Ref = Obj;
  return r;
}

// A 2D vector as the module has it: no destructor, and a default constructor that stores nothing.
struct Vec2 {
  float x, y;
  Vec2() {}
};

// The capacity of an array, read from the element count in front of its block.
std::size_t CapOf(vxm_CUtilArray<Rec>& A)
{
  std::size_t n;
  std::memcpy(&n, reinterpret_cast<const char*>(&A.RefAt(0)) - sizeof(std::size_t), sizeof n);
  return n;
}

class UtilArrayTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    Rec::s_Live = 0;
    Rec::s_Copies = 0;
    Rec::s_ThrowAt = 0;
    Rec::s_Destroyed.clear();
    CountedObj::s_Live = 0;
  }
  void TearDown() override
  {
    // Every test ends with its arrays gone: nothing may be left behind.
    EXPECT_EQ(Rec::s_Live, 0);
    EXPECT_EQ(CountedObj::s_Live, 0);
    EXPECT_EQ(Hooks.Live(), 0);
  }
  // The array hooks' calls since the last Hooks.ClearCalls(), all or of kind What, in order: every new,
  // and the frees of null or of a block that the recorder handed out (the runtime and the test framework
  // free arrays of their own from before as well).
  std::vector<vxm_TestAllocCall> ArrayCalls() const { return OfTheArrays(Hooks.Calls()); }
  std::vector<vxm_TestAllocCall> ArrayCalls(vxm_TestAllocCall::Kind What) const
  {
    return OfTheArrays(Hooks.Calls(What));
  }
  static std::vector<vxm_TestAllocCall> OfTheArrays(std::vector<vxm_TestAllocCall> Calls)
  {
    std::erase_if(Calls, [](const vxm_TestAllocCall& C) {
      return C.What != kNew && !((C.What == kDelete || C.What == kDeleteInfo) && (!C.P || C.Tracked));
    });
    return Calls;
  }
  // Element counts of the blocks asked for since the last Hooks.ClearCalls().
  std::vector<std::size_t> NewCaps() const
  {
    std::vector<std::size_t> caps;
    for (const auto& e : ArrayCalls(kNew))
      caps.push_back((e.Size - sizeof(std::size_t)) / sizeof(Rec));
    return caps;
  }
  vxm_TestAllocRecorder Hooks;
};

TEST_F(UtilArrayTest, InsertBackDoublesAndKeepsTheCountInFrontOfTheBlock)
{
  {
    vxm_CUtilArray<Rec> a;
    for (int i = 0; i < 3; ++i) {
      const Rec r = MakeRec(10 + i);
      Rec::s_Copies = 0;
      a.InsertBack(r);
      EXPECT_EQ(Rec::s_Copies, 0) << "elements move by default construction and assignment";
    }
    EXPECT_EQ(a.GetCnt(), 3);
    EXPECT_EQ(NewCaps(), (std::vector<std::size_t>{1, 2, 4}));
    for (const auto& e : ArrayCalls(kNew))
      EXPECT_EQ(e.File, kAllocSrc);
    // Only the last block is alive; it starts with its element count, the elements follow.
    ASSERT_EQ(Hooks.Live(), 1);
    const auto last = ArrayCalls(kNew).back();
    EXPECT_EQ(static_cast<void*>(&a.RefAt(0)), static_cast<char*>(last.P) + sizeof(std::size_t));
    EXPECT_EQ(CapOf(a), 4u);
    EXPECT_EQ(Rec::s_Live, 4) << "every slot holds a constructed element";
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(a.RefAt(i).Val, 10 + i);
  }
  // The two outgrown blocks and the last one, each freed once through the plain array delete hook.
  for (const auto& e : ArrayCalls(kNew))
    EXPECT_EQ(Hooks.Frees(e.P).size(), 1u);
  EXPECT_TRUE(ArrayCalls(kDeleteInfo).empty());
}

// Each case builds an array of StartCnt elements, each holding the only reference to an object of its
// own, brings it to StartCap with SetCap and then either assigns an array of Arg elements to it (all
// referring to one source object) or calls SetCap(Arg).
struct CapCase {
  const char* Name;
  int StartCnt;
  int StartCap;
  bool Assign;
  int Arg;
  std::size_t ExpCap;
  std::vector<std::size_t> ExpNewCaps; // blocks made by the operation
};

void PrintTo(const CapCase& C, std::ostream* Os) { *Os << C.Name; }

class UtilArrayCapTest : public UtilArrayTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(UtilArrayCapTest, CapacityCountAndReleases)
{
  const CapCase& c = GetParam();
  vxm_CUtilPtr<CountedObj> srcObj = new CountedObj;
  {
    vxm_CUtilArray<Rec> src;
    for (int i = 0; c.Assign && i < c.Arg; ++i)
      src.InsertBack(MakeRec(100 + i, srcObj));
    vxm_CUtilArray<Rec> a;
    for (int i = 0; i < c.StartCnt; ++i)
      a.InsertBack(MakeRec(i, new CountedObj));
    a.SetCap(c.StartCap);
    Hooks.ClearCalls();

    if (c.Assign)
      a = src;
    else
      a.SetCap(c.Arg);

    const int expCnt = c.Assign ? c.Arg : c.StartCnt;
    EXPECT_EQ(a.GetCnt(), expCnt);
    // Every slot holds a constructed element, so the live records are the two capacities.
    const std::size_t srcCap = src.GetCnt() ? CapOf(src) : 0;
    EXPECT_EQ(static_cast<std::size_t>(Rec::s_Live) - srcCap, c.ExpCap);
    EXPECT_EQ(NewCaps(), c.ExpNewCaps);
    // A new block replaces the old one, which is freed; without a new block nothing is freed, except
    // by SetCap down to an empty array with Cnt 0.
    const bool freesOld = !c.ExpNewCaps.empty() || (c.ExpCap == 0 && c.StartCap > 0);
    EXPECT_EQ(ArrayCalls(kDelete).size(), freesOld ? 1u : 0u);
    for (int i = 0; i < expCnt; ++i)
      EXPECT_EQ(a.RefAt(i).Val, c.Assign ? 100 + i : i);
    // Assignment overwrites or resets every element that was in use, which releases its object; the
    // source's object is then held once here, once by each element of both arrays.
    EXPECT_EQ(CountedObj::s_Live, c.Assign ? 1 : 1 + c.StartCnt);
    EXPECT_EQ(srcObj->RefCnt(), 1 + (c.Assign ? 2 * c.Arg : 0));
  }
  EXPECT_EQ(srcObj->RefCnt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UtilArrayCapTest,
    ::testing::Values(
        // Growth by assignment: to the need when doubling is not enough, otherwise doubling.
        CapCase{"Assign5Onto2OfCap2", 2, 2, true, 5, 5, {5}},
        CapCase{"Assign3Onto2OfCap2", 2, 2, true, 3, 4, {4}},
        CapCase{"Assign2Onto5OfCap5", 5, 5, true, 2, 5, {}},
        CapCase{"AssignEmptyOnto3OfCap4", 3, 4, true, 0, 4, {}},
        CapCase{"Assign3Onto3OfCap4", 3, 4, true, 3, 4, {}},
        // SetCap never drops below the count and may shrink to it.
        CapCase{"SetCap0On2OfCap2", 2, 2, false, 0, 2, {}},
        CapCase{"SetCap0On2OfCap8", 2, 8, false, 0, 2, {2}},
        CapCase{"SetCap1On3OfCap4", 3, 4, false, 1, 3, {3}},
        CapCase{"SetCap8On2OfCap2", 2, 2, false, 8, 8, {8}},
        CapCase{"SetCap0On0OfCap4", 0, 4, false, 0, 0, {}},
        CapCase{"SetCap0OnNew", 0, 0, false, 0, 0, {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(UtilArrayTest, AssignmentToItselfChangesNothing)
{
  vxm_CUtilPtr<CountedObj> obj = new CountedObj;
  vxm_CUtilArray<Rec> a;
  for (int i = 0; i < 3; ++i)
    a.InsertBack(MakeRec(i, obj));
  Hooks.ClearCalls();
  vxm_CUtilArray<Rec>& same = a;
  a = same;
  EXPECT_TRUE(ArrayCalls().empty());
  EXPECT_EQ(a.GetCnt(), 3);
  EXPECT_EQ(obj->RefCnt(), 4);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(a.RefAt(i).Val, i);
}

TEST_F(UtilArrayTest, DestructionDestroysEveryCapacitySlotLastFirst)
{
  void* block = nullptr;
  {
    vxm_CUtilArray<Rec> a;
    for (int i = 0; i < 3; ++i)
      a.InsertBack(MakeRec(i, new CountedObj));
    block = reinterpret_cast<char*>(&a.RefAt(0)) - sizeof(std::size_t);
    Rec::s_Destroyed.clear();
  }
  ASSERT_EQ(Rec::s_Destroyed.size(), 4u);
  const Rec* first = reinterpret_cast<const Rec*>(static_cast<char*>(block) + sizeof(std::size_t));
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(Rec::s_Destroyed[i], first + (3 - i));
  EXPECT_EQ(CountedObj::s_Live, 0);
  // The whole block, count included, goes back through the plain array delete hook.
  EXPECT_EQ(Hooks.Frees(block).size(), 1u);
  EXPECT_EQ(ArrayCalls(kDelete).back().P, block);
}

TEST_F(UtilArrayTest, RefAtOutsideTheCountThrowsWithKeyAndInfos)
{
  for (const vxm_TestIdxCase& c : vxm_TestIdxCases) {
    SCOPED_TRACE(c.IdxText);
    vxm_CUtilArray<Rec> a;
    for (int i = 0; i < c.Cnt; ++i)
      a.InsertBack(MakeRec(i));
    Hooks.ClearCalls();
    vxm_TestExpectThrow<vxm_CUtilArrayOutOfRange>(
        [&] { a.RefAt(c.Idx); }, "util/cont/util_array.idx_out_of_range",
        "Array of element type \"[1]\". Function \"[2]\". Containing [3] elements. Index [4] is out of range.",
        {"", "?", "RefAt", c.CntText, c.IdxText});
    // The array is unchanged.
    EXPECT_TRUE(ArrayCalls().empty());
    EXPECT_EQ(a.GetCnt(), c.Cnt);
    for (int i = 0; i < c.Cnt; ++i)
      EXPECT_EQ(a.RefAt(i).Val, i);
  }
}

// An element constructor that throws while a block is made: the elements made so far are destroyed,
// last first, the block goes back through the delete hook with the new's file and line, and the
// array keeps its old block, capacity and elements. Nothing leaks (checked when the test ends).
TEST_F(UtilArrayTest, ThrowingElementConstructorDuringGrowthLeavesTheArrayAsItWas)
{
  struct Case {
    const char* Name;
    std::function<void(vxm_CUtilArray<Rec>& A, const vxm_CUtilArray<Rec>& Other, const Rec& Elem)> Op;
    std::size_t NewCap;
  };
  using Arr = vxm_CUtilArray<Rec>;
  const Case cases[] = {
      {"InsertBack", [](Arr& A, const Arr&, const Rec& Elem) { A.InsertBack(Elem); }, 4},
      {"Assign", [](Arr& A, const Arr& Other, const Rec&) { A = Other; }, 5},
      {"SetCap", [](Arr& A, const Arr&, const Rec&) { A.SetCap(3); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    vxm_CUtilPtr<CountedObj> obj = new CountedObj;
    vxm_CUtilArray<Rec> other;
    for (int i = 0; i < 5; ++i)
      other.InsertBack(MakeRec(50 + i));
    vxm_CUtilArray<Rec> a;
    a.InsertBack(MakeRec(0, obj));
    a.InsertBack(MakeRec(1, obj));
    Hooks.ClearCalls();
    Rec::s_Destroyed.clear();
    const Rec elem = MakeRec(99);
    const int liveBefore = Rec::s_Live;
    Rec::s_ThrowAt = 3; // the third element of the new block
    EXPECT_THROW(c.Op(a, other, elem), int);
    Rec::s_ThrowAt = 0;

    const auto news = ArrayCalls(kNew);
    const auto infoDeletes = ArrayCalls(kDeleteInfo);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0].Size, sizeof(std::size_t) + c.NewCap * sizeof(Rec));
    ASSERT_EQ(infoDeletes.size(), 1u);
    EXPECT_EQ(infoDeletes[0].P, news[0].P);
    EXPECT_EQ(infoDeletes[0].File, news[0].File);
    EXPECT_EQ(infoDeletes[0].Line, news[0].Line);
    EXPECT_TRUE(ArrayCalls(kDelete).empty()) << "the old block must stay";
    const Rec* first = reinterpret_cast<const Rec*>(static_cast<char*>(news[0].P) + sizeof(std::size_t));
    ASSERT_EQ(Rec::s_Destroyed.size(), 2u);
    EXPECT_EQ(Rec::s_Destroyed[0], first + 1);
    EXPECT_EQ(Rec::s_Destroyed[1], first);
    EXPECT_EQ(Rec::s_Live, liveBefore);

    EXPECT_EQ(a.GetCnt(), 2);
    EXPECT_EQ(CapOf(a), 2u);
    EXPECT_EQ(a.RefAt(0).Val, 0);
    EXPECT_EQ(a.RefAt(1).Val, 1);
    EXPECT_EQ(obj->RefCnt(), 3);
    // Still usable afterwards.
    a.InsertBack(MakeRec(2, obj));
    EXPECT_EQ(a.RefAt(2).Val, 2);
  }
}

TEST_F(UtilArrayTest, RecordOwnerStaysEmptyWhenTheHookGivesNullOrAConstructorThrows)
{
  vxm_CUtilOwnArray<Rec> own;
  own.Alloc(2);
  ASSERT_NE(own.Get(), nullptr);

  // The old block goes before the new one is asked for; a null block constructs nothing.
  Hooks.ClearCalls();
  Hooks.FailNext(kNew);
  own.Alloc(3);
  const auto calls = ArrayCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].What, kDelete);
  EXPECT_EQ(calls[1].What, kNew);
  EXPECT_EQ(own.Get(), nullptr);
  EXPECT_EQ(Rec::s_Live, 0);

  own.Alloc(2);
  Rec::s_ThrowAt = 2;
  EXPECT_THROW(own.Alloc(4), int);
  Rec::s_ThrowAt = 0;
  EXPECT_EQ(own.Get(), nullptr);
  EXPECT_EQ(Rec::s_Live, 0);

  // An empty record owner hands nothing to the delete hook.
  Hooks.ClearCalls();
  {
    vxm_CUtilOwnArray<Rec> empty;
  }
  EXPECT_TRUE(ArrayCalls().empty());
}

TEST_F(UtilArrayTest, RecordTransferMovesTheBlockAndDeletesTheOldOne)
{
  vxm_CUtilOwnArray<Rec> a, b;
  a.Alloc(2);
  b.Alloc(3);
  Rec* aBlock = a.Get();
  a[0].Ref = new CountedObj;
  b[0].Ref = new CountedObj;
  b.Transfer(a);
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(b.Get(), aBlock);
  EXPECT_EQ(Rec::s_Live, 2);
  EXPECT_EQ(CountedObj::s_Live, 1) << "b's old elements are destroyed";
  // A transfer from the owner itself keeps the block.
  b.Transfer(b);
  EXPECT_EQ(b.Get(), aBlock);
  EXPECT_EQ(Rec::s_Live, 2);
}

// The owner of elements without a destructor (2D vectors): no count in front, and the block goes to
// the delete hook whatever it is, null included.
TEST_F(UtilArrayTest, VectorOwnerKeepsWhatTheHookGivesAndHandsItBack)
{
  for (bool giveNull : {false, true}) {
    SCOPED_TRACE(giveNull ? "null" : "block");
    Hooks.ClearCalls();
    void* got = nullptr;
    {
      vxm_CUtilOwnArray<Vec2> own;
      if (giveNull)
        Hooks.FailNext(kNew);
      own.Alloc(0);
      const auto news = ArrayCalls(kNew);
      ASSERT_EQ(news.size(), 1u);
      EXPECT_EQ(news[0].Size, 0u);
      EXPECT_EQ(news[0].File, kAllocSrc);
      got = news[0].P;
      EXPECT_EQ(static_cast<void*>(own.Get()), got);
      Hooks.ClearCalls();
    }
    const auto calls = ArrayCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].What, kDelete);
    EXPECT_EQ(calls[0].P, got);
  }

  vxm_CUtilOwnArray<Vec2> own;
  own.Alloc(3);
  EXPECT_EQ(ArrayCalls(kNew).back().Size, 3 * sizeof(Vec2));
  EXPECT_EQ(static_cast<void*>(own.Get()), ArrayCalls(kNew).back().P);
}

TEST_F(UtilArrayTest, VectorTransferConstructorLeavesTheSourceEmpty)
{
  void* block = nullptr;
  {
    vxm_CUtilOwnArray<Vec2> src;
    src.Alloc(4);
    src[3].x = 1.5f;
    block = src.Get();
    vxm_CUtilOwnArray<Vec2> dst(src);
    EXPECT_EQ(src.Get(), nullptr);
    EXPECT_EQ(static_cast<void*>(dst.Get()), block);
    EXPECT_EQ(dst[3].x, 1.5f);
  }
  EXPECT_EQ(Hooks.Frees(block).size(), 1u);
}

// The utility library's instances are the same template: each Alloc frees the old block first.
template <class T> class UtilLibOwnArrayTest : public UtilArrayTest {};
using LibElemTypes = ::testing::Types<unsigned char, unsigned int, float>;
TYPED_TEST_SUITE(UtilLibOwnArrayTest, LibElemTypes);

TYPED_TEST(UtilLibOwnArrayTest, AllocFreesTheOldBlock)
{
  vxm_CUtilOwnArray<TypeParam> own;
  own.Alloc(5);
  TypeParam* first = own.Get();
  own[4] = TypeParam(7);
  own.Alloc(2);
  // The first Alloc hands the empty owner's null to the delete hook as well.
  const auto ev = this->ArrayCalls();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].What, kDelete);
  EXPECT_EQ(ev[0].P, nullptr);
  EXPECT_EQ(ev[1].What, kNew);
  EXPECT_EQ(ev[1].Size, 5 * sizeof(TypeParam));
  EXPECT_EQ(ev[2].What, kDelete);
  EXPECT_EQ(ev[2].P, first);
  EXPECT_EQ(ev[3].What, kNew);
  EXPECT_EQ(ev[3].Size, 2 * sizeof(TypeParam));
  EXPECT_EQ(static_cast<void*>(own.Get()), ev[3].P);
}

TEST_F(UtilArrayTest, NegativeAllocIsAsserted)
{
  vxm_CUtilOwnArray<Vec2> own;
  EXPECT_TRUE(vxm_TestDiesWith([&] { own.Alloc(-1); }, "assertion failed: src/util/base/util_ownarray"));
}

TEST_F(UtilArrayTest, NullBlockWhenTheCapacityChangesIsAsserted)
{
  vxm_CUtilArray<Rec> a;
  a.InsertBack(MakeRec(1));
  EXPECT_TRUE(vxm_TestDiesWith(
      [&] {
        Hooks.FailNext(kNew);
        a.InsertBack(MakeRec(2));
      },
      "assertion failed: src/util/cont/util_array"));
  EXPECT_EQ(a.GetCnt(), 1);
}

} // namespace
