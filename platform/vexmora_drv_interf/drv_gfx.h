// The driver's graphics engine and its textures, as the engine's graphics managers reach them.
#pragma once
#include "util/base/util_ownarray.h"
#include "util/base/util_ptr.h"
#include "vexmora_util/util_ptrbase.h"

class vxm_CDrvGfxEng;

// One driver texture: Width x Height x Depth pixels of 32 bits that it keeps in memory, rows top first
// (pixel (x, y) of layer z at (z * Height + y) * Width + x), in the layout of vxm_CUtilBitmap (red in
// bits 0-7, green 8-15, blue 16-23, alpha 24-31). Made by vxm_CDrvGfxEng::CreateTex. Reference counted.
class vxm_CDrvGfxTex : public vxm_CUtilPtrBase {
public:
  ~vxm_CDrvGfxTex() override;

  int GetWidth() const { return m_Width; }
  int GetHeight() const { return m_Height; }
  int GetDepth() const { return m_Depth; }
  int GetTexProp() const { return m_TexProp; } // the property bits it was created with, unchanged
  // The pixels last loaded (all 0 before the first load); never null.
  const unsigned int* GetPixels() const { return m_Pixels; }
  // The graphics engine's load count at this texture's last load: 0 before the first load, and of two
  // textures of one engine the one loaded later has the greater number.
  unsigned long long GetLoadSeq() const { return m_LoadSeq; }
  int GetLoadCnt() const { return m_LoadCnt; } // loads so far

private:
  friend class vxm_CDrvGfxEng;
  vxm_CDrvGfxTex(int TexProp, int Width, int Height, int Depth); // allocates the pixels, all 0

  int m_TexProp;
  int m_Width;
  int m_Height;
  int m_Depth;
  vxm_CUtilOwnArray<unsigned int> m_Pixels;
  unsigned long long m_LoadSeq;
  int m_LoadCnt;
};

// The driver's graphics engine: creates textures and uploads pixels into them. This stand-in keeps
// every texture in memory and counts what it was asked to do. Reference counted.
class vxm_CDrvGfxEng : public vxm_CUtilPtrBase {
public:
  vxm_CDrvGfxEng();
  ~vxm_CDrvGfxEng() override;

  // A texture of Width x Height x Depth pixels (each at least 1, and at most 2^31 - 1 pixels in all),
  // all 0; null for another size or when the heap gives no memory. TexProp is kept as it is.
  vxm_CUtilPtr<vxm_CDrvGfxTex> CreateTex(int TexProp, int Width, int Height, int Depth);
  // Copies Width x Height pixels (rows Width words apart, top first) into layer 0 of Tex, whose size
  // they must have; false (and nothing copied) for a null texture or pixel array or another size.
  bool LoadTex(vxm_CDrvGfxTex* Tex, const unsigned int* Pixels, int Width, int Height);

  int GetTexCreateCnt() const { return m_TexCreateCnt; }          // textures created so far
  unsigned long long GetTexLoadCnt() const { return m_TexLoadCnt; } // successful loads so far

private:
  int m_TexCreateCnt;
  unsigned long long m_TexLoadCnt;
};
