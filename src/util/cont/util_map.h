// vxm_CUtilMap<K,D>: an ordered map from keys to values, its entries in heap nodes owned by the map.
#pragma once
#include "util/cont/util_owntree.h"

// Entries vxm_CUtilKeyEntry<K, D> in the order of their keys (vxm_CUtilTreeOrder<K, K>: int code points of the
// glyph caches in signed order), each key at most once. A counted value holds one reference, which may be null.
// Not copyable.
template <class K, class D> class vxm_CUtilMap {
public:
  typedef vxm_CUtilKeyEntry<K, D> Entry;

  vxm_CUtilMap() { VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilMap)), kSrc); } // empty
  ~vxm_CUtilMap() { Reset(); }

  // Removes every entry, releasing each stored value.
  void Reset()
  {
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilMap)), kSrc);
    m_Tree.RemoveAll();
  }

  // Key present: Value is assigned the stored value (which may be null) and the result is true.
  // Key absent: false, and Value stays as it was.
  bool Find(const K& Key, D& Value) const
  {
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilMap)), kSrc);
    const typename vxm_CUtilOwnTree<Entry>::Node* n = vxm_UtilTreeFind(m_Tree, Key);
    if (!n)
      return false;
    Value = n->Payload.Data;
    return true;
  }

  // Key present: the stored value is assigned Value (nothing is allocated) and the result is true.
  // Key absent: a new entry (Key, Value) and false.
  bool Set(const K& Key, const D& Value)
  {
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilMap)), kSrc);
    typename vxm_CUtilOwnTree<Entry>::Node* pos = vxm_UtilTreeLowerBound(m_Tree, Key);
    if (vxm_UtilTreeNodeIsKey(pos, Key)) {
      pos->Payload.Data = Value;
      return true;
    }
    // The temporary goes when Set returns, so the node ends up with the one new reference.
    m_Tree.InsertBefore(pos, Entry(Key, Value));
    return false;
  }

protected:
  static constexpr const char* kSrc = "src/util/cont/util_map";
  vxm_CUtilOwnTree<Entry> m_Tree; // the entries in key order; nothing else is held
};
