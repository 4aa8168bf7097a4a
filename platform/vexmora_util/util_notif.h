// The notification manager, the notification recipient, the store of notification entries and the entry.
#pragma once
#include <cstdint>

#include "vexmora_util/util_ptrbase.h"

class vxm_CUtilNotifMgr;
class vxm_CUtilNotifStore;

// Internal: the ends of an intrusive doubly-linked list threaded through Node's Prev and Next members,
// which serves the manager's recipients and the store's entries. Owns nothing.
template <class Node, Node* Node::*Prev, Node* Node::*Next> struct vxm_CUtilNotifLinks {
  Node* First = nullptr;
  Node* Last = nullptr;

  void Append(Node* N)
  {
    N->*Prev = Last;
    N->*Next = nullptr;
    if (Last)
      Last->*Next = N;
    else
      First = N;
    Last = N;
  }
  void Remove(Node* N)
  {
    if (N->*Prev)
      (N->*Prev)->*Next = N->*Next;
    else
      First = N->*Next;
    if (N->*Next)
      (N->*Next)->*Prev = N->*Prev;
    else
      Last = N->*Prev;
    N->*Prev = N->*Next = nullptr;
  }
};

// Something that wants to be told: registered with at most one manager at a time, which calls
// HandleNotif. Neither side owns the other; a recipient destroyed while registered unregisters itself,
// and a manager destroyed with recipients leaves them unregistered. Not copyable.
class vxm_CUtilNotifRecip {
public:
  vxm_CUtilNotifRecip();
  vxm_CUtilNotifRecip(const vxm_CUtilNotifRecip&) = delete;
  vxm_CUtilNotifRecip& operator=(const vxm_CUtilNotifRecip&) = delete;
  virtual ~vxm_CUtilNotifRecip();  // Unregister
  // Called by the manager's PerformNotif; may unregister or destroy this or any other recipient,
  // register recipients, or destroy the manager. This base does nothing.
  virtual void HandleNotif();
  // Leaves the manager, if any; the recipient is not told by it any more. Allowed at any time.
  void Unregister();
  bool IsRegistered() const { return m_Mgr != nullptr; }

private:
  friend class vxm_CUtilNotifMgr;
  vxm_CUtilNotifMgr* m_Mgr;     // not owned; null when unregistered
  vxm_CUtilNotifRecip* m_Prev;  // neighbours in the manager's list, in order of registration
  vxm_CUtilNotifRecip* m_Next;
  std::uint64_t m_RegRound;     // the manager's round count at registration
};

// Tells its registered recipients, in order of registration. Not copyable.
// A recipient registered during a notification round is not told in that round (so one that
// registers again from inside its own HandleNotif is told once per round, and a round always ends);
// it is told by every round that starts after its registration, a nested one included.
class vxm_CUtilNotifMgr {
public:
  vxm_CUtilNotifMgr();
  vxm_CUtilNotifMgr(const vxm_CUtilNotifMgr&) = delete;
  vxm_CUtilNotifMgr& operator=(const vxm_CUtilNotifMgr&) = delete;
  // Unregisters every recipient without telling it; a round still running stops after the current call.
  ~vxm_CUtilNotifMgr();
  // Adds Recip at the end. False, and nothing changes, when Recip is null or already registered
  // (with this manager or another one).
  bool Register(vxm_CUtilNotifRecip* Recip);
  // One round: calls HandleNotif of each recipient registered when the round starts and still
  // registered when its turn comes. Rounds may nest (a HandleNotif may call PerformNotif again).
  // An exception from a HandleNotif ends the round and passes through.
  void PerformNotif();
  bool IsEmpty() const { return m_Recips.First == nullptr; }

private:
  friend class vxm_CUtilNotifRecip;
  struct Round;
  void Unlink(vxm_CUtilNotifRecip* Recip);

  vxm_CUtilNotifLinks<vxm_CUtilNotifRecip, &vxm_CUtilNotifRecip::m_Prev, &vxm_CUtilNotifRecip::m_Next> m_Recips;
  std::uint64_t m_RoundCnt; // rounds started so far
  Round* m_Rounds;          // rounds in progress, innermost first
};

// A reference-counted recipient that tells the store that keeps it. Register its recipient part with a
// manager, hand it to a store with AddNotifEntry and let the store hold it. Unkept, it does nothing when told.
class vxm_CUtilNotifEntry : public vxm_CUtilPtrBase, public vxm_CUtilNotifRecip {
public:
  vxm_CUtilNotifEntry();
  ~vxm_CUtilNotifEntry() override; // unregisters before the entry part is gone
  void HandleNotif() override;     // the store's HandleStoreNotif
  vxm_CUtilNotifStore* GetStore() const { return m_Store; } // the store that keeps it, or null

private:
  friend class vxm_CUtilNotifStore;
  vxm_CUtilNotifStore* m_Store; // not owned (the store owns the entry)
  vxm_CUtilNotifEntry* m_StorePrev;
  vxm_CUtilNotifEntry* m_StoreNext;
};

// Keeps notification entries, each with one reference, and is told through HandleStoreNotif when one of
// them is told. Not copyable.
class vxm_CUtilNotifStore : public virtual vxm_CUtilEyeBase {
public:
  vxm_CUtilNotifStore();
  vxm_CUtilNotifStore(const vxm_CUtilNotifStore&) = delete;
  vxm_CUtilNotifStore& operator=(const vxm_CUtilNotifStore&) = delete;
  ~vxm_CUtilNotifStore() override; // Reset
  // Called when one of the entries is told; may Reset this store, which can destroy that entry.
  // This base does nothing.
  virtual void HandleStoreNotif();
  // Keeps Entry (one reference) until Reset or the destruction. Null does nothing, so does an entry
  // already kept here; an entry kept by another store moves here, staying registered where it is.
  virtual void AddNotifEntry(vxm_CUtilNotifEntry* Entry);
  // Lets go of every entry: each is unregistered from its manager and detached from this store first,
  // so an entry dropped here is not told any more even when others still hold it.
  void Reset();
  bool IsEmpty() const { return m_Entries.First == nullptr; }

private:
  void Detach(vxm_CUtilNotifEntry* Entry); // unlinks without releasing

  // The entries kept, in order of addition.
  vxm_CUtilNotifLinks<vxm_CUtilNotifEntry, &vxm_CUtilNotifEntry::m_StorePrev, &vxm_CUtilNotifEntry::m_StoreNext>
      m_Entries;
};
