// Atoms and the atom manager: one atom per name, lifetimes in either order, nothing leaked.
#include <gtest/gtest.h>

#include <vector>

#include "support/test_hooks.h"
#include "vexmora_util/util_atom.h"

namespace {
const char* const kAtomSrc = "platform/vexmora_util/util_atom";
typedef vxm_CUtilPtr<vxm_CUtilAtom> AtomPtr;
} // namespace

TEST(UtilAtom, OneAtomPerName)
{
  vxm_CUtilPtr<vxm_CUtilAtomMgr> mgr(new vxm_CUtilAtomMgr);
  AtomPtr main = mgr->GetAtom("main");
  AtomPtr shadow = mgr->GetAtom("shadow");
  AtomPtr empty = mgr->GetAtom("");
  AtomPtr blank = mgr->GetAtom(" main");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(mgr->GetAtom("main"), main);
  EXPECT_EQ(mgr->GetAtom(""), empty);
  EXPECT_NE(main, shadow);
  EXPECT_NE(main, blank);
  EXPECT_NE(main, empty);
  EXPECT_TRUE(main->GetName() == "main");
  EXPECT_TRUE(empty->GetName() == "");
  EXPECT_TRUE(blank->GetName() == " main");
  EXPECT_EQ(main->RefCnt(), 1); // the manager holds none
  // Two managers are independent.
  vxm_CUtilPtr<vxm_CUtilAtomMgr> other(new vxm_CUtilAtomMgr);
  EXPECT_NE(other->GetAtom("main"), main);
}

// An atom whose last reference goes leaves the manager's index; asking again makes a fresh atom, and the others
// are still found. The sanitizer build catches any use of the freed atom.
TEST(UtilAtom, ReleasedAtomLeavesTheIndex)
{
  vxm_TestAllocRecorder heap;
  vxm_CUtilPtr<vxm_CUtilAtomMgr> mgr(new vxm_CUtilAtomMgr);
  std::vector<AtomPtr> keep;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
    keep.push_back(mgr->GetAtom(name));
  EXPECT_EQ(heap.Live(kAtomSrc), 7);
  keep[3].Reset(); // "d"
  keep[0].Reset(); // "a"
  EXPECT_EQ(heap.Live(kAtomSrc), 5);
  AtomPtr d = mgr->GetAtom("d");
  EXPECT_EQ(d->RefCnt(), 1);
  EXPECT_TRUE(d->GetName() == "d");
  EXPECT_EQ(mgr->GetAtom("g"), keep[6]);
  EXPECT_EQ(mgr->GetAtom("b"), keep[1]);
  EXPECT_EQ(heap.Live(kAtomSrc), 6);
  d.Reset();
  keep.clear();
  EXPECT_EQ(heap.Live(kAtomSrc), 0);
}

// Atoms that outlive their manager stay valid and go cleanly; a manager that outlives its atoms frees nothing of
// theirs twice.
TEST(UtilAtom, LifetimesInEitherOrder)
{
  vxm_TestAllocRecorder heap;
  AtomPtr x, y;
  {
    vxm_CUtilPtr<vxm_CUtilAtomMgr> mgr(new vxm_CUtilAtomMgr);
    x = mgr->GetAtom("x");
    y = mgr->GetAtom("y");
    mgr->GetAtom("z"); // released at once
    EXPECT_EQ(heap.Live(kAtomSrc), 2);
  } // the manager goes first
  EXPECT_TRUE(x->GetName() == "x");
  EXPECT_TRUE(y->GetName() == "y");
  x.Reset();
  y.Reset();
  EXPECT_EQ(heap.Live(kAtomSrc), 0);
  EXPECT_EQ(heap.Count(vxm_TestAllocCall::Delete, kAtomSrc), 3);
}
