// vxm_CUtilBitmap: a 32-bit bitmap of the engine's utility library.
#pragma once
#include "util/base/util_ownarray.h"
#include "vexmora_util/util_ptrbase.h"

// Width x Height pixels of 32 bits, rows top first, pixel (x, y) at index y * Width + x. The module
// packs red in bits 0-7, green 8-15, blue 16-23, alpha 24-31. Reference counted; fields are read directly.
class vxm_CUtilBitmap : public vxm_CUtilPtrBase {
public:
  // A bitmap of the given size (a size below 1 gives an empty bitmap without pixels); Flags 0 is the
  // only kind. The pixels start as 0.
  vxm_CUtilBitmap(int Width, int Height, int Flags);
  ~vxm_CUtilBitmap() override;
  void Clear(unsigned int Colour); // every pixel becomes Colour

  int Width;
  int Height;
  vxm_CUtilOwnArray<unsigned int> Pixels; // Width * Height words, null when empty
};
