// Placement of objects into an engine memory pool; pool memory is never given back object by object.
#pragma once
#include <cstddef>

#include "vexmora_util/util_mempool.h"

// Pool blocks are aligned to the pointer size (8 on this 64-bit target), enough for every scratch type
// of the module (pointers, floats, ints).
constexpr int vxm_UtilMemPoolAlign = static_cast<int>(alignof(void*));

// Size bytes (at least 1; the size is read as a signed 32-bit value) from MemPool->Alloc at
// vxm_UtilMemPoolAlign; MemPool must not be null and Size must fit a signed 32-bit int (both asserted).
// Null from the pool yields null.
void* operator new(std::size_t Size, vxm_CUtilMemPool* MemPool) noexcept;
void* operator new[](std::size_t Size, vxm_CUtilMemPool* MemPool) noexcept;
// Run only when a constructor after a pool new throws; the block stays in the pool.
void operator delete(void* P, vxm_CUtilMemPool* MemPool) noexcept;
void operator delete[](void* P, vxm_CUtilMemPool* MemPool) noexcept;
