/*
 * Keeps one rendered glyph as coverage bytes and draws it by passing them, with the computed
 * top-left pixel, to the blend routine that all clipping is left to. The constructor stores
 * everything the other methods read, and none of them changes it, so they can be called in any
 * order.
 */
#include "eng/font/std/eng_font_std_rastglyph.h"

#include "eng/font/std/eng_font_std_rastblend.h"
#include "util/base/util_intoffloat.h"
#include "vexmora_util/util_bitmap.h"

vxm_CEngFontStdRastGlyph::vxm_CEngFontStdRastGlyph(int W, int H, vxm_CUtilOwnArray<unsigned char>& Cov,
                                                   const vxm_CUtilVec2f& S, const vxm_CUtilVec2f& A)
    : Width(W), Height(H), Data(Cov), Start(S), Advance(A)
{
}

vxm_CEngFontStdRastGlyph::~vxm_CEngFontStdRastGlyph() = default;

vxm_CUtilVec2f vxm_CEngFontStdRastGlyph::GetStart() { return Start; }
vxm_CUtilVec2f vxm_CEngFontStdRastGlyph::GetAdvance() { return Advance; }

void vxm_CEngFontStdRastGlyph::DrawBitmap(vxm_CUtilBitmap* Bitmap, const vxm_CUtilVec2f& Pos, unsigned int Colour)
{
  if (!Bitmap)
    return;
  // Pen and start are added first and rounded once: a pen at 10.5 with a start of -3 gives 7.5,
  // hence column 8.
  const int x = vxm_UtilIntOfFloatRound(Pos.x + Start.x);
  const int y = vxm_UtilIntOfFloatRound(Pos.y + Start.y);
  vxm_EngFontStdBlendCoverage(Bitmap->Pixels, Bitmap->Width, Bitmap->Height, Data, Width, Height, x, y, Colour);
}

void vxm_CEngFontStdRastGlyph::GetGeometry(vxm_CUtilMemPool*, int& GlyphVertCnt, vxm_CUtilVec2f*& GlyphPointArray,
                                           vxm_CUtilVec2f*& GlyphNormalArray, float*& OutlineCoordArray,
                                           int& OutlineIdxCnt, unsigned int*& OutlineIdxArray, int& InteriorIdxCnt,
                                           unsigned int*& InteriorIdxArray)
{
  // Every output is written, so the caller may pass uninitialised variables and still read a
  // consistent empty geometry.
  GlyphVertCnt = 0;
  GlyphPointArray = nullptr;
  GlyphNormalArray = nullptr;
  OutlineCoordArray = nullptr;
  OutlineIdxCnt = 0;
  OutlineIdxArray = nullptr;
  InteriorIdxCnt = 0;
  InteriorIdxArray = nullptr;
}
