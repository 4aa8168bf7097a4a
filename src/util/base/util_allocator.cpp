#include "util/base/util_allocator.h"

#include <new>

#include "vexmora_sys/sys_alloc.h"

void* operator new(std::size_t Size, const char* File, int Line) noexcept { return vxm_SysNewInfoFunc(Size, File, Line); }
void operator delete(void* P, const char* File, int Line) noexcept { vxm_SysDeleteInfoFunc(P, File, Line); }
void* operator new[](std::size_t Size, const char* File, int Line) noexcept
{
  return vxm_SysNewArrayInfoFunc(Size, File, Line);
}
void operator delete[](void* P, const char* File, int Line) noexcept { vxm_SysDeleteArrayInfoFunc(P, File, Line); }

// The replaceable global forms. A plain new that finds no memory must throw rather than give null.
void* operator new(std::size_t Size)
{
  void* p = vxm_SysNewFunc(Size);
  if (!p)
    throw std::bad_alloc();
  return p;
}
// A plain array new pairs with the array delete below, so it takes its block from the array hook.
void* operator new[](std::size_t Size)
{
  void* p = vxm_SysNewArrayInfoFunc(Size, "", 0);
  if (!p)
    throw std::bad_alloc();
  return p;
}
void operator delete(void* P) noexcept { vxm_SysDeleteFunc(P); }
void operator delete(void* P, std::size_t) noexcept { vxm_SysDeleteFunc(P); }
void operator delete[](void* P) noexcept { vxm_SysDeleteArrayFunc(P); }
void operator delete[](void* P, std::size_t) noexcept { vxm_SysDeleteArrayFunc(P); }

// The nothrow forms take the plain forms' hooks, so that their blocks pair with the deletes above.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return vxm_SysNewFunc(Size); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return vxm_SysNewArrayInfoFunc(Size, "", 0); }
void operator delete(void* P, const std::nothrow_t&) noexcept { vxm_SysDeleteFunc(P); }
void operator delete[](void* P, const std::nothrow_t&) noexcept { vxm_SysDeleteArrayFunc(P); }
