// The raster glyph (an 8-bit coverage bitmap with its start and advance) and the raster face holder.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include "eng/font/std/eng_font_std_fontload.h"
#include "util/base/util_ownarray.h"
#include "util/base/util_vec.h"
#include "vexmora_eng_interf/engi_font.h"

// Coverage glyph of a raster font; never changes after construction; reference counted.
class vxm_CEngFontStdRastGlyph : public vxm_CEngGlyph {
public:
  // Takes over Data (Width * Height coverage bytes, top row first; left empty in the caller).
  // Start: offset from the pen to the top-left pixel, y down. Advance: pen advance. Pixels.
  vxm_CEngFontStdRastGlyph(int Width, int Height, vxm_CUtilOwnArray<unsigned char>& Data,
                           const vxm_CUtilVec2f& Start, const vxm_CUtilVec2f& Advance);
  ~vxm_CEngFontStdRastGlyph() override;
  vxm_CUtilVec2f GetStart() override;
  vxm_CUtilVec2f GetAdvance() override;
  // Blends the coverage in Colour into Bitmap with the pen at Pos; the top-left pixel is at
  // Pos + Start rounded half up; clipped on all four sides; a null bitmap draws nothing.
  void DrawBitmap(vxm_CUtilBitmap* Bitmap, const vxm_CUtilVec2f& Pos, unsigned int Colour) override;
  // A raster glyph has no outline: every count 0, every array null, nothing taken from the pool.
  void GetGeometry(vxm_CUtilMemPool* MemPool, int& GlyphVertCnt, vxm_CUtilVec2f*& GlyphPointArray,
                   vxm_CUtilVec2f*& GlyphNormalArray, float*& OutlineCoordArray, int& OutlineIdxCnt,
                   unsigned int*& OutlineIdxArray, int& InteriorIdxCnt, unsigned int*& InteriorIdxArray) override;

  int Width;                              // columns of the coverage bitmap
  int Height;                             // rows
  vxm_CUtilOwnArray<unsigned char> Data;  // Width * Height bytes; empty when either is 0
  vxm_CUtilVec2f Start;                   // pen to top-left pixel, pixels, y down
  vxm_CUtilVec2f Advance;                 // pen advance, pixels
};

// Owns one FreeType face of a raster font (null when FreeType refused the bytes); the last
// reference closes it. Reference counted.
class vxm_CEngFontStdRastFace : public vxm_CEngFontStdFtFace {
public:
  using vxm_CEngFontStdFtFace::vxm_CEngFontStdFtFace;
};
