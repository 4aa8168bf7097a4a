/*
 * Supplies the C heap defaults behind the replaceable allocation hooks, and the end of a failed
 * assertion. A block must go back to the heap it came from, so allocating and freeing hooks have
 * to be replaced together.
 */
#include "vexmora_sys/sys_alloc.h"

#include <cstdio>
#include <cstdlib>

// malloc(0) may return null, which a caller would take for exhausted memory, so a request for 0
// bytes becomes 1.
void* vxm_SysDefaultNew(std::size_t Size) { return std::malloc(Size == 0 ? 1 : Size); }
void vxm_SysDefaultDelete(void* P) { std::free(P); }
void* vxm_SysDefaultNewInfo(std::size_t Size, const char*, int) { return std::malloc(Size == 0 ? 1 : Size); }
void vxm_SysDefaultDeleteInfo(void* P, const char*, int) { std::free(P); }
void* vxm_SysMallocInfo(std::size_t Size, const char* File, int Line) { return vxm_SysDefaultNewInfo(Size, File, Line); }

// Initialised with constant addresses, so the hooks already work for constructors of static
// objects in other source files.
void* (*vxm_SysNewFunc)(std::size_t) = vxm_SysDefaultNew;
void (*vxm_SysDeleteFunc)(void*) = vxm_SysDefaultDelete;
void* (*vxm_SysNewInfoFunc)(std::size_t, const char*, int) = vxm_SysDefaultNewInfo;
void (*vxm_SysDeleteInfoFunc)(void*, const char*, int) = vxm_SysDefaultDeleteInfo;
void* (*vxm_SysNewArrayInfoFunc)(std::size_t, const char*, int) = vxm_SysDefaultNewInfo;
void (*vxm_SysDeleteArrayFunc)(void*) = vxm_SysDefaultDelete;
void (*vxm_SysDeleteArrayInfoFunc)(void*, const char*, int) = vxm_SysDefaultDeleteInfo;
void (*vxm_SysFreeInfoFunc)(void*, const char*, int) = vxm_SysDefaultDeleteInfo;

void vxm_SysAssertFailed(const char* File, int Line)
{
  std::fprintf(stderr, "assertion failed: %s(%d)\n", File ? File : "?", Line);
  std::abort();
}
