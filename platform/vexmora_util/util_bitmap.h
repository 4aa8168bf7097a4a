// vxm_CUtilBitmap: a 32-bit bitmap of the engine's utility library.
#pragma once
#include "util/base/util_ownarray.h"
#include "vexmora_util/util_ptrbase.h"

// Width x Height pixels of 32 bits, rows top first, pixel (x, y) at index y * Width + x. The module
// packs red in bits 0-7, green 8-15, blue 16-23, alpha 24-31. Reference counted; fields are read directly.
// Width and Height always describe Pixels: an empty bitmap is 0 x 0 and has no pixel array.
class vxm_CUtilBitmap : public vxm_CUtilPtrBase {
public:
  // A bitmap of the given size, its pixels all 0; Flags 0 is the only kind. A size below 1, a pixel
  // count above 2^31 - 1 (what the pixel array can count) and a heap without memory give an empty bitmap.
  vxm_CUtilBitmap(int Width, int Height, int Flags);
  ~vxm_CUtilBitmap() override;
  // Every pixel becomes Colour. Stores whole vectors of pixels (AVX2 when the processor has it, else SSE2).
  void Clear(unsigned int Colour);

  int Width;
  int Height;
  vxm_CUtilOwnArray<unsigned int> Pixels; // Width * Height words, null when empty
};
