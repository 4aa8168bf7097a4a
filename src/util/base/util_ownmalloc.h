// vxm_CUtilOwnMalloc<T>: owner of a buffer that the system library allocated.
#pragma once
#include "vexmora_sys/sys_alloc.h"

template <class T> class vxm_CUtilOwnMalloc {
public:
  explicit vxm_CUtilOwnMalloc(T* P) : p(P) {}                   // takes ownership; null allowed
  ~vxm_CUtilOwnMalloc() { vxm_SysFreeInfoFunc(p, "src/util/base/util_ownmalloc", __LINE__); } // also for null
  vxm_CUtilOwnMalloc(const vxm_CUtilOwnMalloc&) = delete;
  vxm_CUtilOwnMalloc& operator=(const vxm_CUtilOwnMalloc&) = delete;
  operator T*() const { return p; }

private:
  T* p;
};
