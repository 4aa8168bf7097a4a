#include "util/mempool/util_mempool.h"

#include "vexmora_sys/sys_alloc.h"

static const char* const kSrc = "src/util/mempool/util_mempool";

static void* PoolAlloc(std::size_t Size, vxm_CUtilMemPool* Pool)
{
  int size = static_cast<int>(static_cast<unsigned int>(Size));
  if (size <= 0)
    size = 1;
  const int align = vxm_UtilMemPoolAlign;
  VXM_SYS_ASSERT((align & (align - 1)) == 0, kSrc);
  VXM_SYS_ASSERT(Pool != nullptr, kSrc);
  return Pool->Alloc(size, align);
}

void* operator new(std::size_t Size, vxm_CUtilMemPool* Pool) noexcept { return PoolAlloc(Size, Pool); }
void* operator new[](std::size_t Size, vxm_CUtilMemPool* Pool) noexcept { return PoolAlloc(Size, Pool); }
void operator delete(void*, vxm_CUtilMemPool*) noexcept {}
void operator delete[](void*, vxm_CUtilMemPool*) noexcept {}
