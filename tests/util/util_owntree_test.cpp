// The owning tree, the set, the map and the memory-pool set: references, order, allocations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "util/cont/util_map.h"
#include "util/cont/util_owntree.h"
#include "util/cont/util_set.h"
#include "util/mempool/util_mempool_set.h"
#include "support/test_hooks.h"
#include "vexmora_util/util_atom.h"

namespace {

const char* const kOwnTreeSrc = "src/util/cont/util_owntree";

// Reads the elements of a container in sequence order, for the checks of order and count.
template <class C, class T> struct Peek : C {
  std::vector<T> Seq() const
  {
    std::vector<T> out;
    for (auto* n = this->m_Tree.GetFirst(); n; n = n->GetNext())
      out.push_back(n->Payload);
    return out;
  }
};

typedef vxm_CUtilPtr<vxm_CUtilAtom> AtomPtr;
typedef Peek<vxm_CUtilSet<AtomPtr>, AtomPtr> AtomSet;

std::uintptr_t Addr(const void* P) { return reinterpret_cast<std::uintptr_t>(P); }

// The atoms of Set as addresses, in sequence order.
std::vector<std::uintptr_t> Addrs(const AtomSet& Set)
{
  std::vector<std::uintptr_t> out;
  for (const AtomPtr& a : Set.Seq())
    out.push_back(Addr(a));
  return out;
}

// A payload whose copy throws on demand; ordered by V.
struct Throwing {
  static inline int ThrowAtCopy = -1; // the copy number that throws, -1 for none
  static inline int Copies = 0;
  int V = 0;
  explicit Throwing(int Value) : V(Value) {}
  Throwing(const Throwing& O) : V(O.V)
  {
    if (Copies++ == ThrowAtCopy)
      throw 42;
  }
  Throwing& operator=(const Throwing&) = default;
  bool operator<(const Throwing& K) const { return V < K.V; }
  bool operator==(const Throwing& K) const { return V == K.V; }
};

// A stand-in for a glyph: counted, with a live count.
struct Glyph : vxm_CUtilPtrBase {
  static inline int Alive = 0;
  Glyph() { ++Alive; }
  ~Glyph() override { --Alive; }
};
typedef vxm_CUtilPtr<Glyph> GlyphPtr;
typedef vxm_CUtilKeyEntry<int, GlyphPtr> GlyphEntry;
typedef Peek<vxm_CUtilMap<int, GlyphPtr>, GlyphEntry> GlyphMap;

std::vector<int> Keys(const GlyphMap& Map)
{
  std::vector<int> out;
  for (const GlyphEntry& e : Map.Seq())
    out.push_back(e.Key);
  return out;
}

} // namespace

// Every node comes from the heap on behalf of the owning tree's source file and goes back with the plain delete;
// Assign copies in the other's order without comparing.
TEST(UtilOwnTree, NodesComeFromTheHeapAndGoBack)
{
  vxm_TestAllocRecorder heap;
  {
    vxm_CUtilOwnTree<int> a, b;
    a.InsertBack(3);
    a.InsertBack(1);
    a.InsertBefore(a.GetFirst(), 7);
    EXPECT_EQ(heap.Count(vxm_TestAllocCall::NewInfo, kOwnTreeSrc), 3);
    b.InsertBack(5);
    b.Assign(a);
    std::vector<int> seq;
    for (auto* n = b.GetFirst(); n; n = n->GetNext())
      seq.push_back(n->Payload);
    EXPECT_EQ(seq, (std::vector<int>{7, 3, 1}));
    EXPECT_EQ(heap.Live(kOwnTreeSrc), 6);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(heap.Live(kOwnTreeSrc), 3);
  } // b's destructor
  EXPECT_EQ(heap.Live(kOwnTreeSrc), 0);
  EXPECT_EQ(heap.Count(vxm_TestAllocCall::Delete, kOwnTreeSrc), 7);
  EXPECT_EQ(heap.Count(vxm_TestAllocCall::DeleteInfo, kOwnTreeSrc), 0);
}

// A payload copy that throws during node creation: the memory goes back through the matching delete with the
// new's file and line, nothing is linked and nothing stays allocated; this holds for the set's Insert and for a
// copy in the middle of Assign as well.
TEST(UtilOwnTree, ThrowingCopyLeavesNoAllocation)
{
  vxm_TestAllocRecorder heap;
  Throwing::Copies = 0;
  Throwing::ThrowAtCopy = 0;
  {
    vxm_CUtilOwnTree<Throwing> tree;
    EXPECT_THROW(tree.InsertBack(Throwing(1)), int);
    EXPECT_TRUE(tree.IsEmpty());
    EXPECT_EQ(heap.Count(vxm_TestAllocCall::NewInfo, kOwnTreeSrc), 1);
    EXPECT_EQ(heap.Count(vxm_TestAllocCall::DeleteInfo, kOwnTreeSrc), 1);
    EXPECT_EQ(heap.Live(kOwnTreeSrc), 0);
    const auto news = heap.Calls(vxm_TestAllocCall::NewInfo, kOwnTreeSrc);
    const auto infoDeletes = heap.Calls(vxm_TestAllocCall::DeleteInfo, kOwnTreeSrc);
    ASSERT_FALSE(news.empty());
    ASSERT_FALSE(infoDeletes.empty());
    EXPECT_EQ(infoDeletes.back().File, kOwnTreeSrc);
    EXPECT_EQ(infoDeletes.back().Line, news.back().Line);

    vxm_CUtilSet<Throwing> set;
    Throwing::Copies = 0;
    Throwing::ThrowAtCopy = 1;
    EXPECT_FALSE(set.Insert(Throwing(1)));
    EXPECT_THROW(set.Insert(Throwing(2)), int);
    EXPECT_TRUE(set.Contains(Throwing(1)));
    EXPECT_FALSE(set.Contains(Throwing(2)));
    EXPECT_EQ(heap.Live(kOwnTreeSrc), 1);

    vxm_CUtilOwnTree<Throwing> src, dst;
    Throwing::ThrowAtCopy = -1;
    for (int v = 0; v < 4; ++v)
      src.InsertBack(Throwing(v));
    Throwing::Copies = 0;
    Throwing::ThrowAtCopy = 2;
    EXPECT_THROW(dst.Assign(src), int);
    EXPECT_EQ(heap.Live(kOwnTreeSrc), 1 + 4 + 2); // the set's, the source's, the two copies made before the throw
  }
  Throwing::ThrowAtCopy = -1;
  EXPECT_EQ(heap.Live(kOwnTreeSrc), 0);
  EXPECT_EQ(heap.Count(vxm_TestAllocCall::DeleteInfo, kOwnTreeSrc), 3);
}

class UtilSetAtoms : public ::testing::Test {
protected:
  UtilSetAtoms() : Mgr(new vxm_CUtilAtomMgr)
  {
    for (const char* name : {"main", "shadow", "glow", "edge", "fill"})
      Atoms.push_back(Mgr->GetAtom(name));
  }
  vxm_CUtilPtr<vxm_CUtilAtomMgr> Mgr;
  std::vector<AtomPtr> Atoms; // each held once here
};

TEST_F(UtilSetAtoms, InsertSameAtomTwiceKeepsOneElementAndOneReference)
{
  AtomSet set;
  EXPECT_FALSE(set.Insert(Atoms[0]));
  EXPECT_EQ(Atoms[0]->RefCnt(), 2);
  EXPECT_TRUE(set.Insert(Mgr->GetAtom("main")));
  EXPECT_EQ(Atoms[0]->RefCnt(), 2);
  EXPECT_EQ(set.Seq().size(), 1u);
  EXPECT_TRUE(set.Contains(Atoms[0]));
  EXPECT_FALSE(set.Contains(Atoms[1]));
  EXPECT_FALSE(set.Contains(AtomPtr()));
  set.Reset();
  EXPECT_EQ(Atoms[0]->RefCnt(), 1);
  EXPECT_FALSE(set.Contains(Atoms[0]));
}

TEST_F(UtilSetAtoms, ElementsInAddressOrderAndReleasedByDestructor)
{
  {
    AtomSet set;
    for (int i : {3, 0, 4, 1, 2})
      set.Insert(Atoms[i]);
    std::vector<std::uintptr_t> want;
    for (const AtomPtr& a : Atoms)
      want.push_back(Addr(a));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Addrs(set), want);
    for (const AtomPtr& a : Atoms)
      EXPECT_EQ(a->RefCnt(), 2);
  }
  for (const AtomPtr& a : Atoms)
    EXPECT_EQ(a->RefCnt(), 1);
  AtomSet empty; // destroyed empty: nothing happens
  empty.Reset();
}

// A set of three assigned to a set of two: exactly the three, in address order, one more reference each; the two
// old atoms lose theirs. Assigning a set to itself leaves it as it is.
TEST_F(UtilSetAtoms, AssignThreeToTwoAndToItself)
{
  AtomSet three, two;
  for (int i : {2, 0, 4})
    three.Insert(Atoms[i]);
  two.Insert(Atoms[1]);
  two.Insert(Atoms[3]);
  two = three;
  EXPECT_EQ(Addrs(two), Addrs(three));
  EXPECT_EQ(two.Seq().size(), 3u);
  for (int i : {0, 2, 4})
    EXPECT_EQ(Atoms[i]->RefCnt(), 3) << i;
  for (int i : {1, 3})
    EXPECT_EQ(Atoms[i]->RefCnt(), 1) << i;

  std::vector<std::uintptr_t> before = Addrs(three);
  AtomSet& alias = three;
  three = alias;
  EXPECT_EQ(Addrs(three), before);
  for (int i : {0, 2, 4})
    EXPECT_EQ(Atoms[i]->RefCnt(), 3) << i;
  EXPECT_TRUE(three.Contains(Atoms[4]));
}

TEST(UtilMap, SignedKeyOrder)
{
  GlyphMap map;
  for (int k : {65, -1, 0})
    EXPECT_FALSE(map.Set(k, GlyphPtr()));
  EXPECT_EQ(Keys(map), (std::vector<int>{-1, 0, 65}));
}

// Find distinguishes a code point stored with a null glyph (true, assigns null) from one never set (false,
// caller's pointer unchanged).
TEST(UtilMap, FindOfNullAndAbsentKeys)
{
  GlyphMap map;
  GlyphPtr g(new Glyph);
  map.Set(65, GlyphPtr());
  map.Set(66, g);
  GlyphPtr out(g);
  EXPECT_TRUE(map.Find(65, out));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(g->RefCnt(), 2);
  out = g;
  EXPECT_FALSE(map.Find(67, out));
  EXPECT_EQ(out, g);
  GlyphPtr found;
  EXPECT_TRUE(map.Find(66, found));
  EXPECT_EQ(found, g);
  EXPECT_EQ(g->RefCnt(), 4); // g, out, found, the map
}

// Set of a present key with another glyph: true, the old glyph loses the map's reference, the new one gains it,
// and nothing is allocated. Reset releases every glyph; an empty Reset does nothing.
TEST(UtilMap, SetPresentKeyMovesReferencesWithoutAllocating)
{
  vxm_TestAllocRecorder heap;
  {
    GlyphMap map;
    map.Reset();
    GlyphPtr a(new Glyph), b(new Glyph);
    EXPECT_FALSE(map.Set(7, a));
    EXPECT_EQ(a->RefCnt(), 2); // the temporary entry has gone again
    EXPECT_EQ(heap.Count(vxm_TestAllocCall::NewInfo, kOwnTreeSrc), 1);
    EXPECT_TRUE(map.Set(7, b));
    EXPECT_EQ(heap.Count(vxm_TestAllocCall::NewInfo, kOwnTreeSrc), 1);
    EXPECT_EQ(a->RefCnt(), 1);
    EXPECT_EQ(b->RefCnt(), 2);
    EXPECT_EQ(map.Seq().size(), 1u);
    map.Set(8, a);
    map.Reset();
    EXPECT_EQ(a->RefCnt(), 1);
    EXPECT_EQ(b->RefCnt(), 1);
    EXPECT_EQ(heap.Live(kOwnTreeSrc), 0);
    map.Set(9, b);
  } // the destructor releases b's reference
  EXPECT_EQ(heap.Live(kOwnTreeSrc), 0);
  EXPECT_EQ(Glyph::Alive, 0);
}

namespace {
struct Font; // never defined: the pool set holds the pointers only
Font* FakeFont(std::uintptr_t A) { return reinterpret_cast<Font*>(A); }
typedef Peek<vxm_CUtilMemPoolSet<Font*>, Font*> FontSet;
} // namespace

// The pool set: false for a new font, true for one met before, which takes nothing from the pool; address order
// as unsigned numbers.
TEST(UtilMemPoolSet, InsertTakesFromThePoolOnlyForNewKeys)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool);
  vxm_CUtilMemPoolFrm frm(pool);
  const std::uintptr_t top = std::uintptr_t(1) << (sizeof(std::uintptr_t) * 8 - 1);
  FontSet set;
  std::size_t used = pool->GetUsed();
  EXPECT_FALSE(set.Insert(pool, FakeFont(top + 0x100)));
  EXPECT_GT(pool->GetUsed(), used);
  EXPECT_FALSE(set.Insert(pool, FakeFont(0x200)));
  EXPECT_FALSE(set.Insert(pool, FakeFont(top - 0x100)));
  used = pool->GetUsed();
  EXPECT_TRUE(set.Insert(pool, FakeFont(0x200)));
  EXPECT_TRUE(set.Insert(pool, FakeFont(top + 0x100)));
  EXPECT_EQ(pool->GetUsed(), used);
  EXPECT_EQ(set.Seq(), (std::vector<Font*>{FakeFont(0x200), FakeFont(top - 0x100), FakeFont(top + 0x100)}));
}
