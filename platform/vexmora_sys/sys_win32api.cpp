/*
 * Hands out a copy of the directory text, because the string from getenv belongs to the
 * environment and may change later.
 */
#include "vexmora_sys/sys_win32api.h"

#include <cstdlib>
#include <cstring>

#include "vexmora_sys/sys_alloc.h"

char* vxm_SysWin32ApiAllocWindowsDir()
{
  const char* dir = std::getenv("VXM_WINDOWS_DIR");
  if (!dir || !*dir)
    dir = ".";
  std::size_t n = std::strlen(dir) + 1;
  char* p = static_cast<char*>(vxm_SysMallocInfo(n, "platform/vexmora_sys/sys_win32api", __LINE__));
  if (p)
    std::memcpy(p, dir, n);
  return p;
}
