// Reference counting through vxm_CUtilPtr: when references are added and released, and in which order
// a change of target becomes visible.
#include <gtest/gtest.h>

#include "util/base/util_ptr.h"

namespace {
// A counted object that records its destruction and what a watched pointer held at that moment.
struct Probe : vxm_CUtilPtrBase {
  explicit Probe(int* Destroyed, vxm_CUtilPtr<Probe>* Watch = nullptr, Probe** SeenInDtor = nullptr)
      : m_Destroyed(Destroyed), m_Watch(Watch), m_Seen(SeenInDtor)
  {
  }
  ~Probe() override
  {
    ++*m_Destroyed;
    if (m_Watch && m_Seen)
      *m_Seen = *m_Watch;
  }
  int* m_Destroyed;
  vxm_CUtilPtr<Probe>* m_Watch;
  Probe** m_Seen;
};

vxm_CUtilPtr<Probe> MakeProbe(int* Destroyed) { return vxm_CUtilPtr<Probe>(new Probe(Destroyed)); }
} // namespace

TEST(UtilPtr, NullPointersChangeNothing)
{
  vxm_CUtilPtr<Probe> a, b;
  a = b;
  a = static_cast<Probe*>(nullptr);
  a.Reset();
  vxm_CUtilPtr<Probe> c(a);
  EXPECT_EQ(static_cast<Probe*>(c), nullptr);
}

TEST(UtilPtr, CopiesCountAndTheLastReleaseDestroys)
{
  int destroyed = 0;
  {
    vxm_CUtilPtr<Probe> a = MakeProbe(&destroyed);
    EXPECT_EQ(a->RefCnt(), 1); // a function result holds the first and only reference
    {
      vxm_CUtilPtr<Probe> b(a);
      vxm_CUtilPtr<Probe> c;
      c = a;
      EXPECT_EQ(a->RefCnt(), 3);
    }
    EXPECT_EQ(a->RefCnt(), 1);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
  MakeProbe(&destroyed); // a dropped result destroys at once
  EXPECT_EQ(destroyed, 2);
}

TEST(UtilPtr, SelfAssignmentKeepsTheOnlyReference)
{
  int destroyed = 0;
  vxm_CUtilPtr<Probe> a = MakeProbe(&destroyed);
  vxm_CUtilPtr<Probe>& alias = a;
  a = alias;
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(a->RefCnt(), 1);
  a = static_cast<Probe*>(a); // its own raw pointer
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(a->RefCnt(), 1);
}

TEST(UtilPtr, TheNewTargetIsVisibleWhileTheOldOneIsDestroyed)
{
  struct Case {
    const char* Name;
    int Op; // 0 assign null, 1 assign another object, 2 Reset, 3 assign from another pointer
  };
  for (Case c : {Case{"assign null", 0}, Case{"assign other", 1}, Case{"reset", 2}, Case{"assign pointer", 3}}) {
    SCOPED_TRACE(c.Name);
    int destroyed = 0, otherDestroyed = 0;
    vxm_CUtilPtr<Probe> holder;
    Probe* seen = reinterpret_cast<Probe*>(1);
    holder = new Probe(&destroyed, &holder, &seen);
    Probe* other = new Probe(&otherDestroyed);
    vxm_CUtilPtr<Probe> otherPtr(other);
    if (c.Op == 0)
      holder = static_cast<Probe*>(nullptr);
    else if (c.Op == 1)
      holder = other;
    else if (c.Op == 2)
      holder.Reset();
    else
      holder = otherPtr;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(seen, c.Op == 0 || c.Op == 2 ? nullptr : other);
    EXPECT_EQ(static_cast<Probe*>(holder), seen);
    EXPECT_EQ(otherDestroyed, 0);
  }
}
