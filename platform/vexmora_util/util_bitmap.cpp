#include "vexmora_util/util_bitmap.h"

vxm_CUtilBitmap::vxm_CUtilBitmap(int W, int H, int) : Width(W > 0 && H > 0 ? W : 0), Height(W > 0 && H > 0 ? H : 0)
{
  if (Width > 0) {
    Pixels.Alloc(Width * Height);
    Clear(0);
  }
}

vxm_CUtilBitmap::~vxm_CUtilBitmap() = default;

void vxm_CUtilBitmap::Clear(unsigned int Colour)
{
  unsigned int* p = Pixels;
  if (!p)
    return;
  const long long n = static_cast<long long>(Width) * Height;
  for (long long i = 0; i < n; ++i)
    p[i] = Colour;
}
