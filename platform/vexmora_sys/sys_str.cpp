/*
 * Wraps the C string and memory calls so that null strings and zero sizes are harmless.
 */
#include "vexmora_sys/sys_str.h"

#include <cstring>

int vxm_SysStrlen(const char* Str) { return Str ? static_cast<int>(std::strlen(Str)) : 0; }

void vxm_SysStrncpy(char* Dst, const char* Src, int Size)
{
  if (!Dst || Size <= 0)
    return;
  int i = 0;
  // One byte is kept for the terminator: Size 4 cuts "abcdef" to "abc". A null Src gives an empty
  // string.
  if (Src)
    for (; i < Size - 1 && Src[i]; ++i)
      Dst[i] = Src[i];
  Dst[i] = 0;
}

void vxm_SysMemcpy(void* Dst, const void* Src, std::size_t Size)
{
  if (Size)
    std::memcpy(Dst, Src, Size);
}
