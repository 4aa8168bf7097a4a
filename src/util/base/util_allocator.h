// Heap allocation operators that route every new and delete of the module through the engine's
// allocation hooks, with the source file and line of each new.
#pragma once
#include <cstddef>

// Single-object new on behalf of File at Line: vxm_SysNewInfoFunc; null yields null and no constructor runs.
void* operator new(std::size_t Size, const char* File, int Line) noexcept;
// Runs only when the constructor after the new above throws: vxm_SysDeleteInfoFunc with the same File and Line.
void operator delete(void* P, const char* File, int Line) noexcept;
// Array new on behalf of File at Line: vxm_SysNewArrayInfoFunc.
void* operator new[](std::size_t Size, const char* File, int Line) noexcept;
// Runs only when an element constructor after the array new above throws: vxm_SysDeleteArrayInfoFunc.
void operator delete[](void* P, const char* File, int Line) noexcept;
// The plain forms, which the module replaces as well (defined in util_allocator.cpp):
//   operator new(size_t) -> vxm_SysNewFunc; operator delete(void*) and its sized form -> vxm_SysDeleteFunc;
//   operator new[](size_t) -> vxm_SysNewArrayInfoFunc (file "", line 0), so it pairs with delete[];
//   operator delete[](void*) and its sized form -> vxm_SysDeleteArrayFunc;
//   the nothrow forms new(size_t, nothrow_t), new[](size_t, nothrow_t) and their deletes take the same
//   hooks as the plain forms, so that a block from either form may go to either delete of its kind.
// The plain new forms throw std::bad_alloc on a null block, as every plain new must; the nothrow forms
// give null. No new expression of the module uses them. Inside the shared module they bind locally, so
// the host's own allocations are not affected; a program that links the module's objects gets the whole
// family, never a new from the C++ runtime paired with a delete from here. The over-aligned forms
// (std::align_val_t) stay the runtime's: the hooks know no alignment, and those forms pair among themselves.

// new with the calling file's path and the current line, as in VXM_NEW("src/util/cont/util_owntree") T(...).
#define VXM_NEW(File) new ((File), __LINE__)
