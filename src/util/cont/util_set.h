// vxm_CUtilSet<T>: an ordered set whose elements live in heap nodes owned by the set.
#pragma once
#include "util/cont/util_owntree.h"

// Elements in the order of vxm_CUtilTreeOrder<T, T> (counted pointers, such as the usage atoms of a model: by
// the address of the object, unsigned), each at most once. Every element is a copy, so a counted pointer in the
// set holds one reference, released when the element goes.
template <class T> class vxm_CUtilSet {
public:
  vxm_CUtilSet() { VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilSet)), kSrc); } // empty
  ~vxm_CUtilSet() { Reset(); }

  // This set becomes a copy of Other, element by element in Other's order; itself assigned stays unchanged.
  vxm_CUtilSet& operator=(const vxm_CUtilSet& Other)
  {
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilSet)), kSrc);
    m_Tree.Assign(Other.m_Tree);
    return *this;
  }

  // True when an element equal to Key is present (nothing changes); otherwise adds a copy of Key and is false.
  bool Insert(const T& Key)
  {
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilSet)), kSrc);
    typename vxm_CUtilOwnTree<T>::Node* pos = vxm_UtilTreeLowerBound(m_Tree, Key);
    if (vxm_UtilTreeNodeIsKey(pos, Key))
      return true;
    m_Tree.InsertBefore(pos, Key);
    return false;
  }

  // True when an element equal to Key is present.
  bool Contains(const T& Key) const
  {
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilSet)), kSrc);
    return vxm_UtilTreeFind(m_Tree, Key) != nullptr;
  }

  // Removes every element, releasing what each one holds.
  void Reset()
  {
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilSet)), kSrc);
    m_Tree.RemoveAll();
  }

protected:
  static constexpr const char* kSrc = "src/util/cont/util_set";
  vxm_CUtilOwnTree<T> m_Tree; // the elements in order; nothing else is held
};
