// vxm_CUtilMemPoolSet<T>: an ordered set whose nodes are placed in a memory pool and never freed one by one.
#pragma once
#include "util/cont/util_tree.h"
#include "util/mempool/util_mempool.h"
#include "vexmora_sys/sys_alloc.h"

// Elements in the order of vxm_CUtilTreeOrder<T, T> (raw pointers, such as the fonts of a model build: by
// address, unsigned), each at most once; a pointer element holds no reference. Each insertion names the pool
// of its node; the pool (and the frame that hands the memory out) must outlive the set. Not copyable.
template <class T> class vxm_CUtilMemPoolSet {
public:
  vxm_CUtilMemPoolSet() { VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilMemPoolSet)), kSrc); } // empty
  // Ends the typed tree only; the nodes stay in the pool and their payloads are not destroyed.
  ~vxm_CUtilMemPoolSet() {}

  // True when Key is present (nothing changes, nothing is taken from the pool); otherwise a node holding a
  // copy of Key is placed in MemPool (not null) and linked, and the result is false.
  bool Insert(vxm_CUtilMemPool* MemPool, const T& Key)
  {
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(this, alignof(vxm_CUtilMemPoolSet)), kSrc);
    vxm_CUtilTreeNode<T>* pos = vxm_UtilTreeLowerBound(m_Tree, Key);
    if (vxm_UtilTreeNodeIsKey(pos, Key))
      return true;
    vxm_CUtilTreeNode<T>* n = new (MemPool) vxm_CUtilTreeNode<T>(Key);
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(n, alignof(vxm_CUtilTreeNode<T>)), kSrc);
    m_Tree.InsertBefore(pos, n);
    return false;
  }

protected:
  static constexpr const char* kSrc = "src/util/mempool/util_mempool_set";
  vxm_CUtilTree<T> m_Tree; // the elements in order; nothing else is held
};
