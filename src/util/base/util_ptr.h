// vxm_CUtilPtr<T>: owning reference to a reference-counted object (T derives from vxm_CUtilPtrBase).
#pragma once
#include "vexmora_util/util_ptrbase.h"

// One machine word; null allowed throughout. A non-null pointer holds exactly one reference.
// A change of target stores the new value before the old object loses its reference, so code that
// runs while the old object is destroyed already sees the new target (or null after Reset).
template <class T> class vxm_CUtilPtr {
public:
  vxm_CUtilPtr() : p(nullptr) {}                                         // null, no call
  vxm_CUtilPtr(T* q) : p(q) { vxm_CUtilPtrBase::RefAddOf(p); }           // adds a reference
  vxm_CUtilPtr(const vxm_CUtilPtr& o) : p(o.p) { vxm_CUtilPtrBase::RefAddOf(p); } // adds a reference
  ~vxm_CUtilPtr() { vxm_CUtilPtrBase::RefReleaseOf(p); }                 // the field is not cleared
  vxm_CUtilPtr& operator=(T* q) // stores q, then adds to q before it releases the old target
  {
    T* old = p;
    p = q;
    vxm_CUtilPtrBase::RefAddReleaseOf(p, old);
    return *this;
  }
  vxm_CUtilPtr& operator=(const vxm_CUtilPtr& o) // the same with o's target; self-assignment is safe
  {
    T* old = p;
    p = o.p;
    vxm_CUtilPtrBase::RefAddReleaseOf(p, old);
    return *this;
  }
  void Reset()                                                             // null, then release
  {
    T* old = p;
    p = nullptr;
    vxm_CUtilPtrBase::RefReleaseOf(old);
  }
  T* operator->() const { return p; }                                      // unchecked
  operator T*() const { return p; }                                        // unchecked

private:
  T* p;
};
