// The typed tree layer: bounds, find and sorted insertion over the payload orders (int, float, addresses).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "util/cont/util_tree.h"

namespace {

typedef vxm_CUtilKeyEntry<int, int> IntEntry; // key, id
typedef vxm_CUtilTree<IntEntry> IntTree;
typedef vxm_CUtilTreeNode<IntEntry> IntNode;

// Owns the nodes of one tree (stable addresses); the tree is declared after the store, so it ends first.
template <class T> struct Fixture {
  std::deque<vxm_CUtilTreeNode<T>> Store;
  vxm_CUtilTree<T> Tree;
  vxm_CUtilTreeNode<T>* Make(const T& Payload) { return &Store.emplace_back(Payload); }
  std::vector<T> Seq() const
  {
    std::vector<T> out;
    for (auto* n = Tree.GetFirst(); n; n = n->GetNext())
      out.push_back(n->Payload);
    return out;
  }
};

struct IntFixture : Fixture<IntEntry> {
  // The keyed insertion of every user: before the lower bound of the key.
  IntNode* AtLowerBound(int Key, int Id)
  {
    IntNode* n = Make(IntEntry(Key, Id));
    Tree.InsertBefore(vxm_UtilTreeLowerBound(Tree, Key), n);
    return n;
  }
  IntNode* Sorted(int Key, int Id)
  {
    IntNode* n = Make(IntEntry(Key, Id));
    vxm_UtilTreeInsertSorted(Tree, n);
    return n;
  }
  std::vector<int> Ids() const
  {
    std::vector<int> out;
    for (const IntEntry& e : Seq())
      out.push_back(e.Data);
    return out;
  }
  std::vector<int> Keys() const
  {
    std::vector<int> out;
    for (const IntEntry& e : Seq())
      out.push_back(e.Key);
    return out;
  }
};

} // namespace

TEST(UtilTree, EmptyTree)
{
  IntFixture f;
  EXPECT_TRUE(f.Tree.IsEmpty());
  EXPECT_EQ(vxm_UtilTreeLowerBound(f.Tree, 5), nullptr);
  EXPECT_EQ(vxm_UtilTreeUpperBound(f.Tree, 5), nullptr);
  EXPECT_EQ(vxm_UtilTreeFind(f.Tree, 5), nullptr);
  EXPECT_FALSE(vxm_UtilTreeNodeIsKey(static_cast<IntNode*>(nullptr), 5));
  IntNode* n = f.Make(IntEntry(5, 0));
  f.Tree.InsertBefore(nullptr, n);
  EXPECT_EQ(f.Tree.GetRoot(), n);
  EXPECT_EQ(f.Tree.GetFirst(), n);
  EXPECT_EQ(f.Tree.GetLast(), n);
  EXPECT_EQ(n->GetNext(), nullptr);
  vxm_UtilTreeInsertSorted(f.Tree, static_cast<IntNode*>(nullptr)); // ignored
  EXPECT_EQ(f.Seq().size(), 1u);
}

// Keys 1, 2, 2, 3: the bounds of 2, and where a new 2 lands by each kind of insertion.
TEST(UtilTree, BoundsWithEqualKeys)
{
  IntFixture f;
  IntNode* one = f.Sorted(1, 10);
  IntNode* twoA = f.Sorted(2, 20);
  IntNode* twoB = f.Sorted(2, 21);
  IntNode* three = f.Sorted(3, 30);
  ASSERT_EQ(f.Ids(), (std::vector<int>{10, 20, 21, 30}));
  EXPECT_EQ(vxm_UtilTreeLowerBound(f.Tree, 2), twoA);
  EXPECT_EQ(vxm_UtilTreeFind(f.Tree, 2), twoA);
  EXPECT_EQ(vxm_UtilTreeUpperBound(f.Tree, 2), three);
  EXPECT_EQ(vxm_UtilTreeLowerBound(f.Tree, 0), one);
  EXPECT_EQ(vxm_UtilTreeUpperBound(f.Tree, 0), one);
  EXPECT_EQ(vxm_UtilTreeUpperBound(f.Tree, 3), nullptr);
  EXPECT_EQ(vxm_UtilTreeFind(f.Tree, 4), nullptr);
  EXPECT_TRUE(vxm_UtilTreeNodeIsKey(twoB, 2));
  EXPECT_FALSE(vxm_UtilTreeNodeIsKey(three, 2));

  f.AtLowerBound(2, 1); // before the first 2
  EXPECT_EQ(f.Ids(), (std::vector<int>{10, 1, 20, 21, 30}));
  f.Sorted(2, 2); // after the last 2, before the 3
  EXPECT_EQ(f.Ids(), (std::vector<int>{10, 1, 20, 21, 2, 30}));
}

// A key greater than every payload: no lower bound, and the keyed insertion appends.
TEST(UtilTree, KeyAboveAllGoesToTheBack)
{
  IntFixture f;
  for (int k : {5, 1, 3})
    f.AtLowerBound(k, k);
  EXPECT_EQ(vxm_UtilTreeLowerBound(f.Tree, 9), nullptr);
  IntNode* n = f.AtLowerBound(9, 9);
  EXPECT_EQ(f.Tree.GetLast(), n);
  EXPECT_EQ(f.Keys(), (std::vector<int>{1, 3, 5, 9}));
}

// Random keys with many repeats, inserted half at the lower bound and half sorted: the sequence stays in key
// order, every lower-bound insertion lands at the front of its equal keys and every sorted one at their back,
// and every search agrees with a binary search of the sequence.
TEST(UtilTree, RandomKeysAgreeWithSortedSequence)
{
  IntFixture f;
  std::mt19937 rng(7);
  std::vector<bool> atLower;
  for (int id = 0; id < 3000; ++id) {
    int key = static_cast<int>(rng() % 200) - 100;
    atLower.push_back(rng() % 2 != 0);
    if (atLower.back())
      f.AtLowerBound(key, id);
    else
      f.Sorted(key, id);
  }
  std::vector<IntNode*> seq;
  for (IntNode* n = f.Tree.GetFirst(); n; n = n->GetNext())
    seq.push_back(n);
  ASSERT_EQ(seq.size(), 3000u);
  // Within a run of equal keys: the lower-bound ones (descending ids), then the sorted ones (ascending ids).
  auto before = [&atLower](IntNode* a, IntNode* b) {
    if (a->Payload.Key != b->Payload.Key)
      return a->Payload.Key < b->Payload.Key;
    bool la = atLower[a->Payload.Data], lb = atLower[b->Payload.Data];
    if (la != lb)
      return la;
    return la ? a->Payload.Data > b->Payload.Data : a->Payload.Data < b->Payload.Data;
  };
  ASSERT_TRUE(std::is_sorted(seq.begin(), seq.end(), before));
  for (int key = -102; key <= 102; ++key) {
    auto lo = std::partition_point(seq.begin(), seq.end(), [key](IntNode* n) { return n->Payload.Key < key; });
    auto hi = std::partition_point(seq.begin(), seq.end(), [key](IntNode* n) { return n->Payload.Key <= key; });
    IntNode* expectLo = lo == seq.end() ? nullptr : *lo;
    IntNode* expectHi = hi == seq.end() ? nullptr : *hi;
    EXPECT_EQ(vxm_UtilTreeLowerBound(f.Tree, key), expectLo) << key;
    EXPECT_EQ(vxm_UtilTreeUpperBound(f.Tree, key), expectHi) << key;
    EXPECT_EQ(vxm_UtilTreeFind(f.Tree, key), lo != hi ? expectLo : nullptr) << key;
  }
}

TEST(UtilTree, InsertionOrderAmongEqualKeys)
{
  IntFixture lower, sorted;
  for (int id = 0; id < 5; ++id) {
    lower.AtLowerBound(7, id);
    sorted.Sorted(7, id);
  }
  EXPECT_EQ(lower.Ids(), (std::vector<int>{4, 3, 2, 1, 0}));
  EXPECT_EQ(sorted.Ids(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(sorted.Tree.GetLast()->Payload.Data, 4); // the latest of equal priorities is last
}

TEST(UtilTree, ExtractOfUnlinkedNodeAndDestructionOfLinkedNode)
{
  IntFixture f;
  for (int k = 1; k <= 6; ++k)
    f.Sorted(k, k);
  IntNode loose(IntEntry(3, 99));
  loose.Extract(); // never inserted
  EXPECT_EQ(f.Keys(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  IntNode* four = vxm_UtilTreeFind(f.Tree, 4);
  four->Extract();
  four->Extract(); // already extracted
  EXPECT_EQ(f.Keys(), (std::vector<int>{1, 2, 3, 5, 6}));
  {
    IntNode temp(IntEntry(4, 44));
    f.Tree.InsertBefore(vxm_UtilTreeLowerBound(f.Tree, 4), &temp);
    EXPECT_EQ(f.Keys(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  } // destroyed while linked
  EXPECT_EQ(f.Keys(), (std::vector<int>{1, 2, 3, 5, 6}));
  EXPECT_EQ(vxm_UtilTreeFind(f.Tree, 4), nullptr);
}

namespace {
struct Opaque; // never defined: the fake addresses below are never dereferenced
Opaque* Fake(std::uintptr_t A) { return reinterpret_cast<Opaque*>(A); }
} // namespace

// Pointer keys sort as unsigned addresses: an address with the top bit set after every address without it.
TEST(UtilTree, PointerKeysInUnsignedAddressOrder)
{
  const std::uintptr_t top = std::uintptr_t(1) << (sizeof(std::uintptr_t) * 8 - 1);
  std::vector<std::uintptr_t> addrs = {top + 0x40, 0x10, top - 0x10, ~std::uintptr_t(0xf), top, 0x1000};
  typedef vxm_CUtilKeyEntry<Opaque*, int> Entry;
  Fixture<Entry> f;
  for (std::uintptr_t a : addrs) {
    auto* n = f.Make(Entry(Fake(a), 0));
    f.Tree.InsertBefore(vxm_UtilTreeLowerBound(f.Tree, Fake(a)), n);
  }
  std::vector<std::uintptr_t> got;
  for (const Entry& e : f.Seq())
    got.push_back(reinterpret_cast<std::uintptr_t>(e.Key));
  std::sort(addrs.begin(), addrs.end());
  EXPECT_EQ(got, addrs);
  EXPECT_EQ(vxm_UtilTreeLowerBound(f.Tree, Fake(top - 1))->Payload.Key, Fake(top));
  EXPECT_EQ(vxm_UtilTreeFind(f.Tree, Fake(top + 0x40))->Payload.Key, Fake(top + 0x40));
  EXPECT_EQ(vxm_UtilTreeFind(f.Tree, Fake(top + 0x41)), nullptr);

  // A set-like tree of bare pointers orders the same way.
  Fixture<Opaque*> bare;
  for (std::uintptr_t a : {top + 8, std::uintptr_t(8)})
    vxm_UtilTreeInsertSorted(bare.Tree, bare.Make(Fake(a)));
  EXPECT_EQ(bare.Seq(), (std::vector<Opaque*>{Fake(8), Fake(top + 8)}));
}

namespace {
struct Counted : vxm_CUtilPtrBase {
  static inline int Alive = 0;
  Counted() { ++Alive; }
  ~Counted() override { --Alive; }
};
} // namespace

// Counted-pointer keys order by the address of the object and are searched with raw or counted pointers; a
// node holds one reference, which goes with the node.
TEST(UtilTree, CountedPointerKeys)
{
  typedef vxm_CUtilKeyEntry<vxm_CUtilPtr<Counted>, int> Entry;
  std::vector<vxm_CUtilPtr<Counted>> objs;
  for (int i = 0; i < 5; ++i)
    objs.push_back(vxm_CUtilPtr<Counted>(new Counted));
  {
    Fixture<Entry> f;
    for (auto& o : objs)
      f.Tree.InsertBefore(vxm_UtilTreeLowerBound(f.Tree, static_cast<Counted*>(o)), f.Make(Entry(o, 0)));
    for (auto& o : objs) {
      EXPECT_EQ(o->RefCnt(), 2);
      EXPECT_EQ(vxm_UtilTreeFind(f.Tree, static_cast<Counted*>(o))->Payload.Key, o);
      EXPECT_EQ(vxm_UtilTreeFind(f.Tree, o)->Payload.Key, o);
    }
    std::vector<std::uintptr_t> got, want;
    for (const Entry& e : f.Seq())
      got.push_back(reinterpret_cast<std::uintptr_t>(static_cast<Counted*>(e.Key)));
    for (auto& o : objs)
      want.push_back(reinterpret_cast<std::uintptr_t>(static_cast<Counted*>(o)));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  for (auto& o : objs)
    EXPECT_EQ(o->RefCnt(), 1);
  objs.clear();
  EXPECT_EQ(Counted::Alive, 0);
}

// Float keys: a NaN fails every comparison, so its upper bound is the first node and a sorted insertion puts
// it at the front of a non-empty tree; the other keys keep their order and the latest equal one stays last.
TEST(UtilTree, NanFloatKeys)
{
  typedef vxm_CUtilKeyEntry<float, int> Entry;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Fixture<Entry> f;
  auto sorted = [&f](float Key, int Id) {
    auto* n = f.Make(Entry(Key, Id));
    vxm_UtilTreeInsertSorted(f.Tree, n);
    return n;
  };
  auto* nanAlone = sorted(nan, 0);
  EXPECT_EQ(f.Tree.GetFirst(), nanAlone);
  nanAlone->Extract();
  auto* first = sorted(1.0f, 1);
  sorted(2.0f, 2);
  sorted(3.0f, 3);
  EXPECT_EQ(vxm_UtilTreeUpperBound(f.Tree, nan), first);
  EXPECT_EQ(vxm_UtilTreeLowerBound(f.Tree, nan), first);
  auto* nanNode = sorted(nan, 4);
  EXPECT_EQ(f.Tree.GetFirst(), nanNode);
  auto* lastTwo = sorted(3.0f, 5);
  EXPECT_EQ(f.Tree.GetLast(), lastTwo);
  std::vector<int> ids;
  for (const Entry& e : f.Seq())
    ids.push_back(e.Data);
  EXPECT_EQ(ids, (std::vector<int>{4, 1, 2, 3, 5}));
  EXPECT_EQ(Entry().Key, 0.0f); // default entry: key 0.0
  EXPECT_EQ(Entry().Data, 0);
}

namespace {
// A payload with its own comparisons against its key type, found by the primary order.
struct Point {
  float X, Y;
  bool operator<(const Point& Key) const { return X < Key.X || (X == Key.X && Y < Key.Y); }
  bool operator==(const Point& Key) const { return X == Key.X && Y == Key.Y; }
};
// A key type that sorts in descending order through a specialisation of the order.
struct Desc {
  int V;
};
} // namespace
template <> struct vxm_CUtilTreeOrder<Desc, Desc> {
  static bool Less(const Desc& P, const Desc& K) { return P.V > K.V; }
  static bool Equal(const Desc& P, const Desc& K) { return P.V == K.V; }
};

// The two ways of adding a payload type: own operators, or a specialisation that key entries pick up.
TEST(UtilTree, PayloadOrderExtensions)
{
  Fixture<Point> pts;
  for (Point p : {Point{1, 2}, Point{0, 5}, Point{1, 1}}) {
    auto* n = pts.Make(p);
    pts.Tree.InsertBefore(vxm_UtilTreeLowerBound(pts.Tree, p), n);
  }
  std::vector<float> ys;
  for (const Point& p : pts.Seq())
    ys.push_back(p.Y);
  EXPECT_EQ(ys, (std::vector<float>{5, 1, 2}));
  EXPECT_NE(vxm_UtilTreeFind(pts.Tree, Point{1, 1}), nullptr);
  EXPECT_EQ(vxm_UtilTreeFind(pts.Tree, Point{1, 3}), nullptr);

  typedef vxm_CUtilKeyEntry<Desc, int> Entry;
  Fixture<Entry> desc;
  for (int v : {2, 9, 4})
    vxm_UtilTreeInsertSorted(desc.Tree, desc.Make(Entry(Desc{v}, v)));
  std::vector<int> vs;
  for (const Entry& e : desc.Seq())
    vs.push_back(e.Data);
  EXPECT_EQ(vs, (std::vector<int>{9, 4, 2}));
  EXPECT_EQ(vxm_UtilTreeFind(desc.Tree, Desc{4})->Payload.Data, 4);
}
