#include "util/mempool/util_mempool.h"

#include "vexmora_sys/sys_alloc.h"

static const char* const kSrc = "src/util/mempool/util_mempool";

static void* PoolAlloc(std::size_t Size, vxm_CUtilMemPool* MemPool)
{
  int size = static_cast<int>(static_cast<unsigned int>(Size));
  if (size <= 0)
    size = 1;
  const int align = vxm_UtilMemPoolAlign;
  VXM_SYS_ASSERT((align & (align - 1)) == 0, kSrc);
  VXM_SYS_ASSERT(MemPool != nullptr, kSrc);
  // A larger request would be cut to a small block by the 32-bit size of the pool.
  VXM_SYS_ASSERT(Size <= 0x7FFFFFFFu, kSrc);
  return MemPool->Alloc(size, align);
}

void* operator new(std::size_t Size, vxm_CUtilMemPool* MemPool) noexcept { return PoolAlloc(Size, MemPool); }
void* operator new[](std::size_t Size, vxm_CUtilMemPool* MemPool) noexcept { return PoolAlloc(Size, MemPool); }
void operator delete(void*, vxm_CUtilMemPool*) noexcept {}
void operator delete[](void*, vxm_CUtilMemPool*) noexcept {}
