#include "vexmora_util/util_notif.h"

// One PerformNotif in progress, on that call's stack. Next is the recipient whose turn comes next;
// Unregister moves it on when that recipient leaves, and the manager's destructor clears Mgr, so the
// round never touches a recipient or a manager that is gone.
struct vxm_CUtilNotifMgr::Round {
  vxm_CUtilNotifMgr* Mgr;
  std::uint64_t Id;
  vxm_CUtilNotifRecip* Next;
  Round* Outer;

  explicit Round(vxm_CUtilNotifMgr* M) : Mgr(M), Id(++M->m_RoundCnt), Next(M->m_Recips.First), Outer(M->m_Rounds)
  {
    M->m_Rounds = this;
  }
  // Rounds end innermost first, also when an exception passes through.
  ~Round()
  {
    if (Mgr)
      Mgr->m_Rounds = Outer;
  }
  Round(const Round&) = delete;
  Round& operator=(const Round&) = delete;
};

vxm_CUtilNotifRecip::vxm_CUtilNotifRecip() : m_Mgr(nullptr), m_Prev(nullptr), m_Next(nullptr), m_RegRound(0) {}

vxm_CUtilNotifRecip::~vxm_CUtilNotifRecip() { Unregister(); }

void vxm_CUtilNotifRecip::HandleNotif() {}

void vxm_CUtilNotifRecip::Unregister()
{
  if (m_Mgr)
    m_Mgr->Unlink(this);
}

vxm_CUtilNotifMgr::vxm_CUtilNotifMgr() : m_RoundCnt(0), m_Rounds(nullptr) {}

vxm_CUtilNotifMgr::~vxm_CUtilNotifMgr()
{
  for (Round* R = m_Rounds; R; R = R->Outer)
    R->Mgr = nullptr;
  for (vxm_CUtilNotifRecip* Recip = m_Recips.First; Recip;) {
    vxm_CUtilNotifRecip* Next = Recip->m_Next;
    Recip->m_Mgr = nullptr;
    Recip->m_Prev = Recip->m_Next = nullptr;
    Recip = Next;
  }
}

bool vxm_CUtilNotifMgr::Register(vxm_CUtilNotifRecip* Recip)
{
  if (!Recip || Recip->m_Mgr)
    return false;
  Recip->m_Mgr = this;
  // Rounds that have started so far skip it: their Id is at most this count.
  Recip->m_RegRound = m_RoundCnt;
  m_Recips.Append(Recip);
  return true;
}

void vxm_CUtilNotifMgr::Unlink(vxm_CUtilNotifRecip* Recip)
{
  for (Round* R = m_Rounds; R; R = R->Outer)
    if (R->Next == Recip)
      R->Next = Recip->m_Next;
  m_Recips.Remove(Recip);
  Recip->m_Mgr = nullptr;
}

// The round's address stays in m_Rounds only while the round runs (~Round takes it out, or the manager
// is gone); GCC cannot see that through the conditional in ~Round.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
void vxm_CUtilNotifMgr::PerformNotif()
{
  Round R(this);
  // Only R is read after a call: the recipient told, others, and this manager may be gone by then.
  while (R.Mgr && R.Next) {
    vxm_CUtilNotifRecip* Recip = R.Next;
    R.Next = Recip->m_Next;
    if (Recip->m_RegRound < R.Id)
      Recip->HandleNotif();
  }
}
#pragma GCC diagnostic pop

vxm_CUtilNotifStore::vxm_CUtilNotifStore() = default;

vxm_CUtilNotifStore::~vxm_CUtilNotifStore() { Reset(); }

void vxm_CUtilNotifStore::HandleStoreNotif() {}

void vxm_CUtilNotifStore::AddNotifEntry(vxm_CUtilNotifEntry* Entry)
{
  if (!Entry || Entry->m_Store == this)
    return;
  if (vxm_CUtilNotifStore* Old = Entry->m_Store)
    Old->Detach(Entry); // the old store's reference becomes this store's
  else
    vxm_CUtilPtrBase::RefAddOf(Entry);
  Entry->m_Store = this;
  m_Entries.Append(Entry);
}

void vxm_CUtilNotifStore::Detach(vxm_CUtilNotifEntry* Entry)
{
  m_Entries.Remove(Entry);
  Entry->m_Store = nullptr;
}

void vxm_CUtilNotifStore::Reset()
{
  // The list is taken over first, so the store is already empty while the entries go.
  vxm_CUtilNotifEntry* Entry = m_Entries.First;
  m_Entries.First = m_Entries.Last = nullptr;
  while (Entry) {
    vxm_CUtilNotifEntry* Next = Entry->m_StoreNext;
    Entry->Unregister();
    Entry->m_Store = nullptr;
    Entry->m_StorePrev = Entry->m_StoreNext = nullptr;
    vxm_CUtilPtrBase::RefReleaseOf(Entry);
    Entry = Next;
  }
}

vxm_CUtilNotifEntry::vxm_CUtilNotifEntry() : m_Store(nullptr), m_StorePrev(nullptr), m_StoreNext(nullptr) {}

vxm_CUtilNotifEntry::~vxm_CUtilNotifEntry() { Unregister(); }

void vxm_CUtilNotifEntry::HandleNotif()
{
  // The store may Reset and so destroy this entry: nothing of the entry is touched after the call.
  if (vxm_CUtilNotifStore* Store = m_Store)
    Store->HandleStoreNotif();
}
