// Member-bound notification recipient and store: calls go to the bound member of the bound object only.
#include <gtest/gtest.h>

#include <stdexcept>

#include "util/base/util_notif.h"
#include "util/base/util_ptr.h"

namespace {

struct Owner {
  void Reload() { ++Reloads; }
  void Other() { ++Others; }
  void Fail() { throw std::runtime_error("member failed"); }
  int Reloads = 0;
  int Others = 0;
};

// Both templates behave alike when told; these run a case on either.
struct RecipSide {
  vxm_CUtilNotifRecipMember<Owner> Bound;
  vxm_CUtilNotifMgr Mgr;
  RecipSide() { Mgr.Register(&Bound); }
  void Tell() { Mgr.PerformNotif(); }
};

struct StoreSide {
  vxm_CUtilNotifStoreMember<Owner> Bound;
  vxm_CUtilNotifMgr Mgr;
  StoreSide()
  {
    vxm_CUtilPtr<vxm_CUtilNotifEntry> Entry(new vxm_CUtilNotifEntry());
    Mgr.Register(Entry);
    Bound.AddNotifEntry(Entry);
  }
  void Tell() { Mgr.PerformNotif(); }
};

template <class Side> class UtilNotifMember : public ::testing::Test {};
using Sides = ::testing::Types<RecipSide, StoreSide>;
TYPED_TEST_SUITE(UtilNotifMember, Sides);

TYPED_TEST(UtilNotifMember, UnboundDoesNothing)
{
  TypeParam S;
  S.Tell(); // nothing to call, nothing to crash
  Owner O;
  S.Bound.Bind(&O, nullptr);
  S.Tell();
  S.Bound.Bind(nullptr, &Owner::Reload);
  S.Tell();
  EXPECT_EQ(O.Reloads, 0);
  EXPECT_EQ(O.Others, 0);
}

TYPED_TEST(UtilNotifMember, CallsTheMemberOfTheLatestBinding)
{
  TypeParam S;
  Owner A, B;
  S.Bound.Bind(&A, &Owner::Reload);
  S.Tell();
  EXPECT_EQ(A.Reloads, 1);
  S.Bound.Bind(&B, &Owner::Other);
  S.Tell();
  S.Tell();
  EXPECT_EQ(A.Reloads, 1);
  EXPECT_EQ(A.Others, 0);
  EXPECT_EQ(B.Others, 2);
  EXPECT_EQ(B.Reloads, 0);
  S.Bound.Bind(nullptr, nullptr); // back to doing nothing
  S.Tell();
  EXPECT_EQ(B.Others, 2);
}

TYPED_TEST(UtilNotifMember, ExceptionOfTheMemberPassesThrough)
{
  TypeParam S;
  Owner O;
  S.Bound.Bind(&O, &Owner::Fail);
  EXPECT_THROW(S.Tell(), std::runtime_error);
}

TYPED_TEST(UtilNotifMember, DestructionCallsNothingOfTheTarget)
{
  Owner O;
  {
    TypeParam S;
    S.Bound.Bind(&O, &Owner::Reload);
  }
  EXPECT_EQ(O.Reloads, 0);
}

// A font-like owner: it binds its reload recipient in its constructor and registers it with a
// resource manager; its Reload unregisters and registers again, as a reload through the manager does.
class ReloadingOwner {
public:
  explicit ReloadingOwner(vxm_CUtilNotifMgr* ResMgr) : m_ResMgr(ResMgr)
  {
    ReloadRecip.Bind(this, &ReloadingOwner::Reload);
    m_ResMgr->Register(&ReloadRecip);
  }
  void Reload()
  {
    ++Reloads;
    ReloadRecip.Unregister();
    m_ResMgr->Register(&ReloadRecip);
    Users.PerformNotif();
  }
  int Reloads = 0;
  vxm_CUtilNotifMgr Users; // told after every reload
  vxm_CUtilNotifRecipMember<ReloadingOwner> ReloadRecip;

private:
  vxm_CUtilNotifMgr* m_ResMgr;
};

// A model-like owner: at each build it drops its earlier entries and registers one new entry with
// each of its fonts, through its store; a font's notification makes it build again.
class RebuildingOwner {
public:
  RebuildingOwner(ReloadingOwner* F1, ReloadingOwner* F2) : m_Fonts{F1, F2}
  {
    FontNotifStore.Bind(this, &RebuildingOwner::HandleFontNotif);
    Rebuild();
  }
  void HandleFontNotif() { Rebuild(); }
  void Rebuild()
  {
    ++Builds;
    FontNotifStore.Reset();
    for (ReloadingOwner* Font : m_Fonts) {
      vxm_CUtilPtr<vxm_CUtilNotifEntry> Entry(new vxm_CUtilNotifEntry());
      Font->Users.Register(Entry);
      FontNotifStore.AddNotifEntry(Entry);
    }
  }
  int Builds = 0;
  vxm_CUtilNotifStoreMember<RebuildingOwner> FontNotifStore;

private:
  ReloadingOwner* m_Fonts[2];
};

TEST(UtilNotifMemberChain, ResourceChangeReachesTheModelOncePerReload)
{
  vxm_CUtilNotifMgr ResMgr;
  ReloadingOwner Font1(&ResMgr), Font2(&ResMgr);
  {
    RebuildingOwner Model(&Font1, &Font2);
    EXPECT_EQ(Model.Builds, 1);
    ResMgr.PerformNotif(); // both fonts reload; each tells the model, which builds again each time
    EXPECT_EQ(Font1.Reloads, 1);
    EXPECT_EQ(Font2.Reloads, 1);
    EXPECT_EQ(Model.Builds, 3);
    ResMgr.PerformNotif();
    EXPECT_EQ(Font1.Reloads, 2);
    EXPECT_EQ(Model.Builds, 5);
  }
  // The model is gone and its registrations with it.
  EXPECT_TRUE(Font1.Users.IsEmpty());
  EXPECT_TRUE(Font2.Users.IsEmpty());
  ResMgr.PerformNotif();
  EXPECT_EQ(Font2.Reloads, 3);
}

} // namespace
