// Notification manager, recipients, stores and entries: who is told, and that changes made from inside
// a notification (unregistering, destroying, registering, resetting a store) are safe.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/base/util_ptr.h"
#include "vexmora_util/util_notif.h"

namespace {

// Appends its name to a shared log when told, then runs OnNotif if set.
class LogRecip : public vxm_CUtilNotifRecip {
public:
  LogRecip(std::string* Log, char Name) : m_Log(Log), m_Name(Name) {}
  void HandleNotif() override
  {
    ++Calls;
    *m_Log += m_Name;
    if (OnNotif)
      OnNotif();
  }
  int Calls = 0;
  std::function<void()> OnNotif;

private:
  std::string* m_Log;
  char m_Name;
};

// A manager with the recipients a, b and c registered in this order.
class UtilNotifRound : public ::testing::Test {
protected:
  UtilNotifRound()
  {
    Mgr.Register(&A);
    Mgr.Register(&B);
    Mgr.Register(&C);
  }
  std::string Log;
  vxm_CUtilNotifMgr Mgr;
  LogRecip A{&Log, 'a'}, B{&Log, 'b'}, C{&Log, 'c'};
};

TEST(UtilNotifMgr, TellsRegisteredRecipientsInOrderOfRegistration)
{
  std::string Log;
  vxm_CUtilNotifMgr Mgr;
  LogRecip A(&Log, 'a'), B(&Log, 'b'), C(&Log, 'c');
  EXPECT_TRUE(Mgr.IsEmpty());
  EXPECT_TRUE(Mgr.Register(&B));
  EXPECT_TRUE(Mgr.Register(&A));
  EXPECT_TRUE(Mgr.Register(&C));
  EXPECT_TRUE(A.IsRegistered());
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "bac");
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "bacbac");
  A.Unregister();
  EXPECT_FALSE(A.IsRegistered());
  A.Unregister(); // harmless when not registered
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "bacbacbc");
}

TEST(UtilNotifMgr, RegisterRefusesNullAndRegisteredRecipients)
{
  std::string Log;
  vxm_CUtilNotifMgr Mgr, Other;
  LogRecip A(&Log, 'a');
  EXPECT_FALSE(Mgr.Register(nullptr));
  EXPECT_TRUE(Mgr.Register(&A));
  EXPECT_FALSE(Mgr.Register(&A));   // already here: still told once
  EXPECT_FALSE(Other.Register(&A)); // registered elsewhere: stays where it is
  Mgr.PerformNotif();
  Other.PerformNotif();
  EXPECT_EQ(Log, "a");
  A.Unregister();
  EXPECT_TRUE(Other.Register(&A));
  Mgr.PerformNotif();
  Other.PerformNotif();
  EXPECT_EQ(Log, "aa");
}

TEST(UtilNotifMgr, RecipientDestroyedWhileRegisteredLeavesTheManager)
{
  std::string Log;
  vxm_CUtilNotifMgr Mgr;
  LogRecip A(&Log, 'a'), C(&Log, 'c');
  Mgr.Register(&A);
  {
    LogRecip B(&Log, 'b');
    Mgr.Register(&B);
    Mgr.Register(&C);
  }
  Mgr.PerformNotif(); // B's storage is gone: a dangling call would show under the sanitizers
  EXPECT_EQ(Log, "ac");
}

TEST(UtilNotifMgr, ManagerDestroyedLeavesRecipientsUnregistered)
{
  std::string Log;
  LogRecip A(&Log, 'a'), B(&Log, 'b');
  {
    vxm_CUtilNotifMgr Mgr;
    Mgr.Register(&A);
    Mgr.Register(&B);
  }
  EXPECT_FALSE(A.IsRegistered());
  EXPECT_FALSE(B.IsRegistered());
  A.Unregister(); // no manager to touch
  vxm_CUtilNotifMgr Next;
  EXPECT_TRUE(Next.Register(&B));
  Next.PerformNotif();
  EXPECT_EQ(Log, "b");
}

TEST_F(UtilNotifRound, RecipientRegisteringAgainInsideItsNotificationIsToldOncePerRound)
{
  // The fonts' reload recipient does this inside the resource manager's notification.
  bool Again = false;
  B.OnNotif = [&] {
    B.Unregister();
    Again = Mgr.Register(&B);
  };
  Mgr.PerformNotif();
  EXPECT_TRUE(Again);
  EXPECT_EQ(Log, "abc");
  EXPECT_TRUE(B.IsRegistered());
  Mgr.PerformNotif(); // B is now last
  EXPECT_EQ(Log, "abcacb");
}

TEST_F(UtilNotifRound, RecipientRegisteredDuringARoundWaitsForTheNextRound)
{
  LogRecip N(&Log, 'n');
  A.OnNotif = [&] { Mgr.Register(&N); };
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "abc");
  A.OnNotif = nullptr;
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "abcabcn");
}

TEST(UtilNotifMgr, RegisteringNewRecipientsFromEveryNotificationStillEnds)
{
  // Each told recipient registers a new one, as a model does with a new entry at each rebuild.
  std::string Log;
  vxm_CUtilNotifMgr Mgr;
  std::vector<std::unique_ptr<LogRecip>> Made;
  std::function<void()> Spawn = [&] {
    Made.push_back(std::make_unique<LogRecip>(&Log, 'x'));
    Made.back()->OnNotif = Spawn;
    Mgr.Register(Made.back().get());
  };
  Spawn();
  Mgr.PerformNotif();
  EXPECT_EQ(Made.size(), 2u);
  Mgr.PerformNotif();
  EXPECT_EQ(Made.size(), 4u);
  EXPECT_EQ(Log, "xxx");
}

TEST(UtilNotifMgr, DestroyingOtherRecipientsDuringARound)
{
  std::string Log;
  vxm_CUtilNotifMgr Mgr;
  auto A = std::make_unique<LogRecip>(&Log, 'a');
  auto B = std::make_unique<LogRecip>(&Log, 'b');
  auto C = std::make_unique<LogRecip>(&Log, 'c');
  auto D = std::make_unique<LogRecip>(&Log, 'd');
  Mgr.Register(A.get());
  Mgr.Register(B.get());
  Mgr.Register(C.get());
  Mgr.Register(D.get());
  // B destroys the one already told (A) and the next one (C); D is still told.
  B->OnNotif = [&] {
    A.reset();
    C.reset();
  };
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "abd");
  B->OnNotif = nullptr;
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "abdbd");
}

TEST(UtilNotifMgr, RecipientDestroyingItselfDuringItsNotification)
{
  std::string Log;
  vxm_CUtilNotifMgr Mgr;
  LogRecip A(&Log, 'a'), C(&Log, 'c');
  auto B = std::make_unique<LogRecip>(&Log, 'b');
  Mgr.Register(&A);
  Mgr.Register(B.get());
  Mgr.Register(&C);
  B->OnNotif = [&] { B.reset(); };
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "abc");
  EXPECT_EQ(B, nullptr);
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "abcac");
}

TEST(UtilNotifMgr, RecipientDestroyingTheManagerEndsTheRound)
{
  std::string Log;
  auto Mgr = std::make_unique<vxm_CUtilNotifMgr>();
  LogRecip A(&Log, 'a'), B(&Log, 'b'), C(&Log, 'c');
  Mgr->Register(&A);
  Mgr->Register(&B);
  Mgr->Register(&C);
  B.OnNotif = [&] { Mgr.reset(); };
  Mgr->PerformNotif();
  EXPECT_EQ(Log, "ab");
  EXPECT_FALSE(A.IsRegistered());
  EXPECT_FALSE(C.IsRegistered());
}

TEST_F(UtilNotifRound, NestedRoundsEachTellEveryRecipientRegisteredBeforeThem)
{
  LogRecip N(&Log, 'n');
  bool Nested = false;
  A.OnNotif = [&] {
    if (Nested)
      return;
    Nested = true;
    Mgr.Register(&N);   // before the inner round: told by it, not by the outer one
    Mgr.PerformNotif(); // inner round: a b c n
    C.Unregister();     // the outer round skips C now
  };
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "a" "abcn" "b");
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "aabcnb" "abn");
}

TEST_F(UtilNotifRound, ExceptionLeavesTheRoundAndTheManagerUsable)
{
  B.OnNotif = [] { throw std::runtime_error("reload failed"); };
  EXPECT_THROW(Mgr.PerformNotif(), std::runtime_error);
  EXPECT_EQ(Log, "ab");
  B.OnNotif = nullptr;
  C.Unregister(); // must not reach the round that the exception ended
  Mgr.PerformNotif();
  EXPECT_EQ(Log, "abab");
}

// A store that counts its notifications and runs OnNotif.
class CountStore : public vxm_CUtilNotifStore {
public:
  void HandleStoreNotif() override
  {
    ++Calls;
    if (OnNotif)
      OnNotif();
  }
  int Calls = 0;
  std::function<void()> OnNotif;
};

// An entry that records its destruction.
class TrackedEntry : public vxm_CUtilNotifEntry {
public:
  explicit TrackedEntry(int* Destroyed) : m_Destroyed(Destroyed) {}
  ~TrackedEntry() override { ++*m_Destroyed; }

private:
  int* m_Destroyed;
};

// Creates an entry, registers it with Mgr and hands it to Store, which then holds the only reference.
vxm_CUtilNotifEntry* AddEntry(vxm_CUtilNotifStore& Store, vxm_CUtilNotifMgr& Mgr, int* Destroyed)
{
  vxm_CUtilPtr<vxm_CUtilNotifEntry> Entry(new TrackedEntry(Destroyed));
  Mgr.Register(Entry);
  Store.AddNotifEntry(Entry);
  return Entry;
}

TEST(UtilNotifStore, EntriesTellTheirStore)
{
  int Destroyed = 0;
  vxm_CUtilNotifMgr Font1, Font2;
  CountStore Store;
  vxm_CUtilNotifEntry* E1 = AddEntry(Store, Font1, &Destroyed);
  vxm_CUtilNotifEntry* E2 = AddEntry(Store, Font2, &Destroyed);
  EXPECT_EQ(E1->RefCnt(), 1);
  EXPECT_EQ(E1->GetStore(), &Store);
  EXPECT_EQ(E2->GetStore(), &Store);
  Font1.PerformNotif();
  EXPECT_EQ(Store.Calls, 1);
  Font2.PerformNotif();
  Font2.PerformNotif();
  EXPECT_EQ(Store.Calls, 3);
  EXPECT_EQ(Destroyed, 0);
}

TEST(UtilNotifStore, ResetUnregistersAndReleasesEveryEntry)
{
  int Destroyed = 0;
  vxm_CUtilNotifMgr Font1, Font2;
  CountStore Store;
  AddEntry(Store, Font1, &Destroyed);
  AddEntry(Store, Font2, &Destroyed);
  vxm_CUtilPtr<vxm_CUtilNotifEntry> Kept(AddEntry(Store, Font1, &Destroyed)); // also held by us
  Store.Reset();
  EXPECT_TRUE(Store.IsEmpty());
  EXPECT_EQ(Destroyed, 2);
  // The entry that we still hold is out of the store and no longer told by its font.
  EXPECT_EQ(Kept->RefCnt(), 1);
  EXPECT_EQ(Kept->GetStore(), nullptr);
  EXPECT_FALSE(Kept->IsRegistered());
  EXPECT_TRUE(Font1.IsEmpty());
  EXPECT_TRUE(Font2.IsEmpty());
  Font1.PerformNotif();
  Font2.PerformNotif();
  EXPECT_EQ(Store.Calls, 0);
  // Registered again by hand but kept by no store, it tells nobody.
  Font1.Register(Kept);
  Font1.PerformNotif();
  EXPECT_EQ(Store.Calls, 0);
}

TEST(UtilNotifStore, DestroyedStoreEndsItsRegistrations)
{
  int Destroyed = 0;
  vxm_CUtilNotifMgr Font;
  {
    CountStore Store;
    AddEntry(Store, Font, &Destroyed);
    AddEntry(Store, Font, &Destroyed);
  }
  EXPECT_EQ(Destroyed, 2);
  EXPECT_TRUE(Font.IsEmpty());
  Font.PerformNotif();
}

TEST(UtilNotifStore, AddingAnEntryTwiceOrToAnotherStore)
{
  int Destroyed = 0;
  vxm_CUtilNotifMgr Font;
  CountStore First, Second;
  vxm_CUtilNotifEntry* E = AddEntry(First, Font, &Destroyed);
  First.AddNotifEntry(E);
  First.AddNotifEntry(nullptr);
  EXPECT_EQ(E->RefCnt(), 1);
  Second.AddNotifEntry(E); // moves: the second store now holds the one reference
  EXPECT_EQ(E->RefCnt(), 1);
  EXPECT_TRUE(First.IsEmpty());
  EXPECT_EQ(E->GetStore(), &Second);
  Font.PerformNotif();
  EXPECT_EQ(First.Calls, 0);
  EXPECT_EQ(Second.Calls, 1);
  First.Reset(); // not First's any more
  EXPECT_EQ(Destroyed, 0);
  Second.Reset();
  EXPECT_EQ(Destroyed, 1);
}

TEST(UtilNotifStore, RebuildInsideAFontNotification)
{
  // The model: a font's notification reaches the store, which drops every entry (the one being told
  // included, destroying it) and registers one new entry with each font. Each notification gives
  // exactly one rebuild, and afterwards each font holds exactly the new registration.
  int Destroyed = 0;
  vxm_CUtilNotifMgr Font1, Font2;
  CountStore Store;
  std::vector<vxm_CUtilNotifEntry*> Current;
  auto Rebuild = [&] {
    Store.Reset();
    Current = {AddEntry(Store, Font1, &Destroyed), AddEntry(Store, Font2, &Destroyed)};
  };
  Rebuild();
  Store.OnNotif = Rebuild;
  std::string Log;
  LogRecip Other(&Log, 'o'); // another user of the font, registered after the model
  Font1.Register(&Other);

  Font1.PerformNotif();
  EXPECT_EQ(Store.Calls, 1);
  EXPECT_EQ(Destroyed, 2);
  EXPECT_EQ(Log, "o"); // the round went on past the destroyed entry
  Font2.PerformNotif();
  EXPECT_EQ(Store.Calls, 2);
  EXPECT_EQ(Destroyed, 4);
  Font1.PerformNotif();
  EXPECT_EQ(Store.Calls, 3);
  EXPECT_EQ(Destroyed, 6);
  EXPECT_EQ(Log, "oo");
  ASSERT_EQ(Current.size(), 2u);
  EXPECT_EQ(Current[0]->RefCnt(), 1);
  EXPECT_EQ(Current[0]->GetStore(), &Store);

  // Exactly one registration of the model per font: dropping it empties the fonts but for Other.
  Store.OnNotif = nullptr;
  Store.Reset();
  EXPECT_TRUE(Font2.IsEmpty());
  Other.Unregister();
  EXPECT_TRUE(Font1.IsEmpty());
}

} // namespace
