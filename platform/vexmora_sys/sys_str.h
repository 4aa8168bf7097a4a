// String and memory functions of the engine's system library.
#pragma once
#include <cstddef>

// Length of the zero-terminated Str without its terminator; 0 for null.
int vxm_SysStrlen(const char* Str);
// Copies Src into Dst, at most Size bytes including the terminator; Dst is always terminated when
// Size > 0 (a longer Src is cut). Size <= 0 or a null Dst copies nothing.
void vxm_SysStrncpy(char* Dst, const char* Src, int Size);
// Copies Size bytes from Src to Dst (the ranges must not overlap).
void vxm_SysMemcpy(void* Dst, const void* Src, std::size_t Size);
