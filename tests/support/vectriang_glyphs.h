// Test support: the outlines that glyph creation hands the triangulator, for whole fonts. vxm_TestGlyphFont
// names a font file and a size, vxm_TestGlyphFonts lists the fonts whose every glyph the tests and benchmarks
// triangulate, vxm_TestPreparedOutline loads one glyph and prepares it the way glyph creation does, and
// vxm_TestPreparedGlyphs does so for all glyphs of a font.
// Header only, so that the benchmarks use the same outlines as the tests.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "eng/font/std/eng_font_std_vecdecomp.h"
#include "vectriang_outline.h"
#include "vexmora_util/util_mempool.h"

// One font file at one size: 0 loads font units / 64 unscaled, a positive size pixels.
struct vxm_TestGlyphFont {
  std::string Name; // short name for labels, e.g. "DejaVuSans"
  std::string Path; // the font file
  int Size;
};

// The fonts measured for the interior triangulation, each at sizes 0, 12 and 48: TrueType (a Latin font and a
// CJK one), OpenType/CFF and Type 1 (both PostScript-flavoured, whose contours glyph creation turns round).
inline std::vector<vxm_TestGlyphFont> vxm_TestGlyphFonts()
{
  const std::pair<const char*, const char*> files[] = {
      {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {"DroidSansFallback", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
      {"NimbusSans.otf", "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"},
      {"NimbusSans.t1", "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1"},
      {"C059.t1", "/usr/share/fonts/type1/urw-base35/C059-Roman.t1"},
  };
  std::vector<vxm_TestGlyphFont> r;
  for (const auto& [name, path] : files)
    for (int size : {0, 12, 48})
      r.push_back(vxm_TestGlyphFont{name, path, size});
  return r;
}

// Turns every contour of a PostScript-flavoured outline round, keeping its first point first (p0, pn-1, ...,
// p1, tags likewise), so that it runs as a TrueType outline does and still starts on the same point.
inline void vxm_TestReverseContours(FT_Outline& O)
{
  int start = 0;
  for (int c = 0; c < O.n_contours; ++c) {
    const int end = O.contours[c];
    for (int a = start + 1, b = end; a < b; ++a, --b) {
      std::swap(O.points[a], O.points[b]);
      std::swap(O.tags[a], O.tags[b]);
    }
    start = end + 1;
  }
  O.flags &= ~FT_OUTLINE_REVERSE_FILL;
}

// The outline of glyph Index of Face (whose pixel size the caller set for a positive Size) as glyph creation
// prepares it: loaded unscaled at size 0, else hinted (TrueType through the auto-fitter); PostScript contours
// turned round; flattened by the module's callbacks with 5 subdivisions per radian, then vertices and edges
// reversed, so that outer loops run counter-clockwise. Pool holds the flattening's scratch during the call.
// Empty when the glyph does not load.
inline vxm_TestOutline vxm_TestPreparedOutline(vxm_CUtilMemPool* Pool, FT_Face Face, FT_UInt Index, int Size)
{
  FT_Int32 flags = FT_LOAD_NO_SCALE;
  if (Size != 0) {
    const char* format = FT_Get_Font_Format(Face);
    const bool trueType = format && (std::strcmp(format, "TrueType") == 0 || std::strcmp(format, "Type 42") == 0);
    flags = trueType ? FT_LOAD_FORCE_AUTOHINT : FT_LOAD_DEFAULT;
  }
  if (FT_Load_Glyph(Face, Index, flags) || Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return vxm_TestOutline();
  FT_Outline& outline = Face->glyph->outline;
  if (outline.flags & FT_OUTLINE_REVERSE_FILL)
    vxm_TestReverseContours(outline);
  vxm_CUtilMemPoolFrm frm(Pool);
  vxm_CEngFontStdVecDecomp d;
  d.MemPool = Pool;
  d.SubdivPerRad = 5.0f;
  d.CurPoint = vxm_CUtilVec2f(0.0f, 0.0f);
  d.CurCoord = 0.0f;
  const FT_Outline_Funcs funcs = {&vxm_EngFontStdOutlineMoveTo,
                                  &vxm_EngFontStdOutlineLineTo,
                                  &vxm_EngFontStdOutlineConicTo,
                                  &vxm_EngFontStdOutlineCubicTo,
                                  0,
                                  0};
  FT_Outline_Decompose(&outline, &funcs, &d);
  vxm_TestOutline r;
  const int n = d.PointArray.GetCnt(), k = d.IdxArray.GetCnt();
  for (int i = 0; i < n; ++i)
    r.Points.push_back(d.PointArray[n - 1 - i]);
  for (int j = 0; j < k; ++j)
    r.Indices.push_back(static_cast<unsigned int>(n - 1) - d.IdxArray[k - 1 - j]);
  return r;
}

// Every Every-th glyph of Font by glyph index (all of them by default, the font's glyph 0 included), prepared as
// above; each with its glyph index and the lowest code point that the font's character map gives it (0 for
// none). Empty when the font does not open.
struct vxm_TestPreparedGlyph {
  FT_UInt Index;
  vxm_TestOutline Outline;
  FT_ULong Code = 0;
};
inline std::vector<vxm_TestPreparedGlyph> vxm_TestPreparedGlyphs(const vxm_TestGlyphFont& Font, int Every = 1)
{
  std::vector<vxm_TestPreparedGlyph> r;
  vxm_TestTriangFace f(Font.Path);
  if (!f.Face)
    return r;
  if (Font.Size > 0)
    FT_Set_Pixel_Sizes(f.Face, 0, static_cast<FT_UInt>(Font.Size));
  std::vector<FT_ULong> codeOf(static_cast<std::size_t>(f.Face->num_glyphs), 0);
  FT_UInt mapped = 0;
  for (FT_ULong c = FT_Get_First_Char(f.Face, &mapped); mapped != 0; c = FT_Get_Next_Char(f.Face, c, &mapped))
    if (mapped < codeOf.size() && codeOf[mapped] == 0)
      codeOf[mapped] = c;
  vxm_CUtilMemPool pool;
  for (FT_Long i = 0; i < f.Face->num_glyphs; i += Every) {
    const FT_UInt index = static_cast<FT_UInt>(i);
    r.push_back(vxm_TestPreparedGlyph{index, vxm_TestPreparedOutline(&pool, f.Face, index, Font.Size), codeOf[index]});
  }
  return r;
}
