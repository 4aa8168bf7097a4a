// vxm_CUtilNotifRecipMember<T> and vxm_CUtilNotifStoreMember<T>: a notification recipient and a
// notification store that call a member function of the object they are bound to.
#pragma once
#include "vexmora_util/util_notif.h"

// Target and member of a binding. The owner binds itself in its own constructor and holds the recipient
// or store as a member, so the target outlives the binding: no reference is held.
// The member is held as a plain pointer to a member function.
template <class T> struct vxm_CUtilNotifBinding {
  typedef void (T::*MemberFunc)();

  T* Target = nullptr;          // not owned; null until bound
  MemberFunc Member = nullptr;  // null until bound

  // Replaces the binding; either value may be null.
  void Set(T* NewTarget, MemberFunc NewMember)
  {
    Target = NewTarget;
    Member = NewMember;
  }
  // Calls Member on Target when both are set; otherwise does nothing. Exceptions of the member pass.
  void Call() const
  {
    if (Target && Member)
      (Target->*Member)();
  }
};

// A recipient that calls Target->Member() when told (the fonts' reload recipients). Unbound, or bound
// with a null target or member, it does nothing when told.
template <class T> class vxm_CUtilNotifRecipMember : public vxm_CUtilNotifRecip {
public:
  vxm_CUtilNotifRecipMember() = default;
  // Replaces any earlier binding; no check.
  void Bind(T* Target, typename vxm_CUtilNotifBinding<T>::MemberFunc Member) { m_Binding.Set(Target, Member); }
  void HandleNotif() override { m_Binding.Call(); }

private:
  vxm_CUtilNotifBinding<T> m_Binding;
};

// A store that calls Target->Member() when one of its entries is told (the model's font notification
// store). Unbound, or bound with a null target or member, it does nothing when told.
template <class T> class vxm_CUtilNotifStoreMember : public vxm_CUtilNotifStore {
public:
  vxm_CUtilNotifStoreMember() = default;
  // Replaces any earlier binding; no check.
  void Bind(T* Target, typename vxm_CUtilNotifBinding<T>::MemberFunc Member) { m_Binding.Set(Target, Member); }
  void HandleStoreNotif() override { m_Binding.Call(); }

private:
  vxm_CUtilNotifBinding<T> m_Binding;
};
