// Allocation hooks of the engine's system library: variables holding function pointers that the
// engine may replace at any time; callers read them at every call. Sizes are size_t on this 64-bit target.
#pragma once
#include <cstddef>

// Plain allocation of Size bytes; null when memory runs out.
extern void* (*vxm_SysNewFunc)(std::size_t Size);
// Frees a block of vxm_SysNewFunc or vxm_SysNewInfoFunc; null is allowed.
extern void (*vxm_SysDeleteFunc)(void* P);
// Allocation of Size bytes on behalf of the source File at Line.
extern void* (*vxm_SysNewInfoFunc)(std::size_t Size, const char* File, int Line);
// Frees a block of vxm_SysNewInfoFunc when the constructor after it threw; File and Line are the new's.
extern void (*vxm_SysDeleteInfoFunc)(void* P, const char* File, int Line);
// Array allocation of Size bytes on behalf of File at Line.
extern void* (*vxm_SysNewArrayInfoFunc)(std::size_t Size, const char* File, int Line);
// Frees a block of vxm_SysNewArrayInfoFunc.
extern void (*vxm_SysDeleteArrayFunc)(void* P);
// Frees a block of vxm_SysNewArrayInfoFunc when an element constructor threw.
extern void (*vxm_SysDeleteArrayInfoFunc)(void* P, const char* File, int Line);
// Frees a buffer that the system library allocated (such as vxm_SysWin32ApiAllocWindowsDir's).
extern void (*vxm_SysFreeInfoFunc)(void* P, const char* File, int Line);

// The default hooks: the C heap (malloc and free), the heap the C++ runtime uses as well.
void* vxm_SysDefaultNew(std::size_t Size);
void vxm_SysDefaultDelete(void* P);
void* vxm_SysDefaultNewInfo(std::size_t Size, const char* File, int Line);
void vxm_SysDefaultDeleteInfo(void* P, const char* File, int Line);
// Allocates with the C heap on behalf of File at Line; such buffers go back through vxm_SysFreeInfoFunc.
void* vxm_SysMallocInfo(std::size_t Size, const char* File, int Line);

// A failed debug assertion at File and Line: writes one line to standard error and aborts.
[[noreturn]] void vxm_SysAssertFailed(const char* File, int Line);

// Checks Cond and reports a failure with the given source path and the current line.
#define VXM_SYS_ASSERT(Cond, File) ((Cond) ? (void)0 : vxm_SysAssertFailed((File), __LINE__))
