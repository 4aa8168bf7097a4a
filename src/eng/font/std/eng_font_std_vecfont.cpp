#include "eng/font/std/eng_font_std_vecfont.h"

#include FT_SYNTHESIS_H
#include FT_OUTLINE_H

#include <cmath>
#include <utility>

#include "eng/font/std/eng_font_std_vecdecomp.h"
#include "eng/font/std/eng_font_std_vectriang.h"
#include "util/base/util_allocator.h"
#include "util/base/util_msgreport.h"
#include "util/mempool/util_mempool_array.h"
#include "vexmora_util/util_strutil.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_vec";

void vxm_EngFontStdReverseContours(FT_Outline& Outline)
{
  int first = 0;
  for (int c = 0; c < Outline.n_contours; ++c) {
    const int last = Outline.contours[c];
    if (last < first || last >= Outline.n_points)
      return;
    for (int i = first + 1, j = last; i < j; ++i, --j) {
      std::swap(Outline.points[i], Outline.points[j]);
      std::swap(Outline.tags[i], Outline.tags[j]);
    }
    first = last + 1;
  }
}

vxm_CEngFontStdVecFont::vxm_CEngFontStdVecFont(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr& Info_,
                                               vxm_CUtilMemPool* MemPool_, vxm_CCompResMgr* ResMgr_,
                                               vxm_CEngFontStdFreeTypeLib* FreeTypeLib_, const vxm_CUtilStr& FontDir_,
                                               const vxm_CEngFontStdVecParam& Param_, const vxm_CUtilStr& Desc_)
    : MsgHandler(MsgHandler_), Info(Info_), MemPool(MemPool_), ResMgr(ResMgr_), FreeTypeLib(FreeTypeLib_),
      FontDir(FontDir_), Param(Param_), Desc(Desc_), FileSize(0), NoPoolReported(false)
{
  ReloadRecip.Bind(this, &vxm_CEngFontStdVecFont::Reload);
  Load();
}

vxm_CEngFontStdVecFont::~vxm_CEngFontStdVecFont() = default;

vxm_CUtilStr vxm_CEngFontStdVecFont::GetInfo() { return Info; }
vxm_CUtilStr vxm_CEngFontStdVecFont::GetDesc() { return Desc; }
bool vxm_CEngFontStdVecFont::RegisterNotif(vxm_CUtilNotifRecip* Recip) { return NotifMgr.Register(Recip); }
bool vxm_CEngFontStdVecFont::IsRasterizable() { return false; }
bool vxm_CEngFontStdVecFont::IsVectorizable() { return true; }

const char* vxm_CEngFontStdVecFont::RttiTypeName() { return "vxm_CEngFontStdVecFont"; }

void* vxm_CEngFontStdVecFont::RttiCast(const vxm_CUtilRttiDesc* D)
{
  if (void* p = vxm_CEngFont::RttiCast(D))
    return p;
  if (void* p = vxm_CCompUniqueBase::RttiCast(D))
    return p;
  return vxm_CCompSerBase::RttiCast(D);
}

void vxm_CEngFontStdVecFont::Reset()
{
  ReloadRecip.Unregister();
  FileSize = 0;
  Face.Reset(); // closes the face before the bytes it reads go
  vxm_CUtilOwnArray<unsigned char> none;
  FileData.Transfer(none);
  GlyphMap.Reset();
  NoPoolReported = false;
}

void vxm_CEngFontStdVecFont::Reload() { Load(); }

void vxm_CEngFontStdVecFont::Load()
{
  Reset();
  const vxm_CUtilStr sizeStr = vxm_CUtilStrUtil::StrOfInt(Param.Size, 0, 0);
  const vxm_CUtilStr subdivStr = vxm_CUtilStrUtil::StrOfFloat(Param.SubdivPerRad, 0, 0, -1);
  const vxm_CEngFontStdLoadNotes notes{
      vxm_CUtilMsg("mod/font/lib_font_fontmgr.loading_font_file",
                   "Loading font \"[1]\" size [2] subdivision-per-radians [3] from file \"[4]\".",
                   {Info, Param.Name, sizeStr, subdivStr, vxm_EngFontStdFontsFolderPath(FontDir, Param.Name)}),
      vxm_CUtilMsg("mod/font/lib_font_fontmgr.loading_font_res",
                   "Loaded font \"[1]\" size [2] subdivision-per-radians [3] from the resources.",
                   {Info, Param.Name, sizeStr, subdivStr})};
  if (!vxm_EngFontStdReadFontFile(MsgHandler, Info, Param.Name, FontDir, ResMgr, &ReloadRecip, notes, FileSize,
                                  FileData))
    return;
  if (FileSize > 0) {
    FT_Face face = vxm_EngFontStdOpenFace(MsgHandler, Info, Param.Name, FreeTypeLib, FileData, FileSize);
    Face = vxm_EngFontStdNewFaceHolder<vxm_CEngFontStdVecFace>(face, kSrc);
    if (Face && face) {
      // Size 0 or less: FreeType's smallest size, one point at 72 dots per inch.
      if (Param.Size <= 0)
        CheckFtError(FT_Set_Char_Size(face, 0, 0, 0, 0), "FT_Set_Char_Size");
      else
        CheckFtError(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(Param.Size)), "FT_Set_Pixel_Sizes");
    }
  }
  NotifMgr.PerformNotif();
}

namespace {
// The open face of a font of size 0 when its outlines are scalable, else null. Size 0 loads glyphs unscaled, in
// font units / 64, while the size metrics are those of FreeType's smallest size, an em of one pixel: such a font
// takes its metrics from the face's own design values, in the same units as its glyphs. Faces without outlines
// give bitmap glyphs in the pixels of a strike, whose size metrics already match them.
FT_Face UnscaledFace(int Size, const vxm_CEngFontStdFtFace* Holder)
{
  FT_Face f = Size == 0 && Holder ? Holder->GetFace() : nullptr;
  return f && f->size && FT_IS_SCALABLE(f) ? f : nullptr;
}
} // namespace

float vxm_CEngFontStdVecFont::GetHeight()
{
  const FT_Face f = UnscaledFace(Param.Size, Face);
  return f ? vxm_EngFontStdFtPosToFloat(f->height) : vxm_EngFontStdFaceHeight(Face);
}

float vxm_CEngFontStdVecFont::GetAscender()
{
  const FT_Face f = UnscaledFace(Param.Size, Face);
  return f ? vxm_EngFontStdFtPosToFloat(f->ascender) : vxm_EngFontStdFaceAscender(Face);
}

float vxm_CEngFontStdVecFont::GetDescender()
{
  const FT_Face f = UnscaledFace(Param.Size, Face);
  return f ? -vxm_EngFontStdFtPosToFloat(f->descender) : vxm_EngFontStdFaceDescender(Face);
}

vxm_CUtilVec2f vxm_CEngFontStdVecFont::GetLineAdvance()
{
  return vxm_EngFontStdLineAdvance((Param.Opt & vxm_EngFontStdOptVertical) != 0, GetHeight());
}

vxm_CUtilVec2f vxm_CEngFontStdVecFont::CalcTextAdvance(const vxm_CUtilStr& Text)
{
  return vxm_EngFontStdCalcTextAdvance(*this, Text);
}

void vxm_CEngFontStdVecFont::PrepareText(const vxm_CUtilStr& Text) { vxm_EngFontStdPrepareText(*this, Text); }

void vxm_CEngFontStdVecFont::ReportFtError(int Err, const char* Context)
{
  vxm_EngFontStdReportFtError(MsgHandler, Info, Param.Name, Err, Context);
}

bool vxm_CEngFontStdVecFont::CheckFtError(int Err, const char* Context)
{
  return vxm_EngFontStdCheckFtError(MsgHandler, Info, Param.Name, Err, Context);
}

vxm_CUtilPtr<vxm_CEngGlyph> vxm_CEngFontStdVecFont::GetGlyph(int Code)
{
  return vxm_EngFontStdCachedGlyph(GlyphMap, Code, *this);
}

vxm_CUtilPtr<vxm_CEngFontStdVecGlyph> vxm_CEngFontStdVecFont::CreateGlyph(int Code)
{
  typedef vxm_CUtilPtr<vxm_CEngFontStdVecGlyph> TGlyphPtr;
  if (!Face || Code <= 0)
    return TGlyphPtr();
  // Flattening and triangulation work in pool memory; a font of a supplier without an environment has none.
  if (!MemPool) {
    if (!NoPoolReported) {
      NoPoolReported = true;
      vxm_UtilMsgReportError(MsgHandler, vxm_CUtilMsg("mod/font/lib_font_font.no_mem_pool",
                                                      "Font \"[1]\" has no memory pool: its glyphs cannot be created. ",
                                                      {Info, Param.Name}));
    }
    return TGlyphPtr();
  }
  FT_Face face = Face->GetFace();
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(Code));
  FT_Int32 flags = FT_LOAD_DEFAULT;
  if (Param.Size == 0)
    flags |= FT_LOAD_NO_SCALE;
  if (Param.Opt & vxm_EngFontStdOptVertical)
    flags |= FT_LOAD_VERTICAL_LAYOUT;
  // As for raster fonts: scaled TrueType outlines are hinted by the auto-fitter, as the engine's FreeType does.
  if (Param.Size != 0 && vxm_EngFontStdIsTrueTypeFace(face))
    flags |= FT_LOAD_FORCE_AUTOHINT;
  if (!CheckFtError(FT_Load_Glyph(face, index, flags), "FT_Load_Glyph"))
    return TGlyphPtr();
  FT_GlyphSlot slot = face->glyph;
  if (Param.Opt & vxm_EngFontStdOptBold)
    FT_GlyphSlot_Embolden(slot);
  if (Param.Opt & vxm_EngFontStdOptOblique)
    FT_GlyphSlot_Oblique(slot);

  // A damaged font can make one outline thousands of em large. Outlines beyond the bound of raster glyphs (at
  // size 0 the em is the font's units per em, in the 1/64 units of unscaled outlines) are refused before they
  // are flattened, as raster glyphs are before they are rendered.
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    const double em = Param.Size == 0 ? face->units_per_EM / 64.0 : vxm_EngFontStdFacePixelEm(face);
    const long limit = vxm_EngFontStdGlyphSideLimit(em, 1.0);
    long w, h;
    vxm_EngFontStdOutlinePixelSize(slot->outline, w, h);
    if (w > limit || h > limit) {
      vxm_EngFontStdReportGlyphTooLarge(MsgHandler, Info, Param.Name, Code, w, h);
      return TGlyphPtr();
    }
  }

  const FT_Glyph_Metrics& m = slot->metrics;
  const bool vertical = (flags & FT_LOAD_VERTICAL_LAYOUT) != 0;
  const vxm_CUtilVec2f start = vertical ? vxm_CUtilVec2f(vxm_EngFontStdVecFtPosToFloat(m.vertBearingX),
                                                         vxm_EngFontStdVecFtPosToFloat(m.vertBearingY))
                                        : vxm_CUtilVec2f(vxm_EngFontStdVecFtPosToFloat(m.horiBearingX),
                                                         vxm_EngFontStdVecFtPosToFloat(m.horiBearingY));
  const vxm_CUtilVec2f advance = vertical ? vxm_CUtilVec2f(0.0f, vxm_EngFontStdVecFtPosToFloat(m.vertAdvance))
                                          : vxm_CUtilVec2f(vxm_EngFontStdVecFtPosToFloat(m.horiAdvance), 0.0f);

  vxm_CUtilMemPoolFrm frame(MemPool);
  // An identifier without a count, or with one of 0 or less, flattens with 5 steps per radian; so does a NaN.
  float subdiv = Param.SubdivPerRad;
  if (!(subdiv > 0.0f))
    subdiv = 5.0f;
  vxm_CEngFontStdVecDecomp decomp;
  decomp.MemPool = MemPool;
  decomp.SubdivPerRad = subdiv;
  decomp.CurPoint = vxm_CUtilVec2f(0.0f, 0.0f);
  decomp.CurCoord = 0.0f;
  FT_Outline_Funcs funcs;
  funcs.move_to = vxm_EngFontStdOutlineMoveTo;
  funcs.line_to = vxm_EngFontStdOutlineLineTo;
  funcs.conic_to = vxm_EngFontStdOutlineConicTo;
  funcs.cubic_to = vxm_EngFontStdOutlineCubicTo;
  funcs.shift = 0;
  funcs.delta = 0;
  // The reversal below expects TrueType outlines (outer contours clockwise); PostScript-flavoured ones run the
  // other way and are turned first, so that both come out with the filled area on the left.
  if (slot->outline.flags & FT_OUTLINE_REVERSE_FILL)
    vxm_EngFontStdReverseContours(slot->outline);
  // Every curve takes the steps its turning asks for, so a large count per radian (the identifier is outside
  // input), or a damaged font's thousands of curves, could ask for billions of vertices. They are counted first,
  // without making any, and a glyph beyond the bound is refused before it costs memory or time.
  if (vxm_EngFontStdVecOutlineVertCnt(slot->outline, subdiv) > vxm_EngFontStdVecMaxGlyphPoints) {
    vxm_UtilMsgReportError(
        MsgHandler, vxm_CUtilMsg("mod/font/lib_font_font.glyph_too_complex",
                                 "Font \"[1]\". The outline of the glyph of code point [2] would have more than [3] "
                                 "vertices; it is left out. ",
                                 {Info, Param.Name, vxm_CUtilStrUtil::StrOfInt(Code, 0, 0),
                                  vxm_CUtilStrUtil::StrOfInt(vxm_EngFontStdVecMaxGlyphPoints, 0, 0)}));
    return TGlyphPtr();
  }
  CheckFtError(FT_Outline_Decompose(&slot->outline, &funcs, &decomp), "FT_Outline_Decompose");

  // Reverse the vertices: the last vertex of the walk becomes the first, and the coordinates are counted from
  // the new start so that they increase again.
  const int n = decomp.PointArray.GetCnt();
  vxm_CUtilOwnArray<vxm_CUtilVec2f> points, normals;
  vxm_CUtilOwnArray<float> coords;
  points.Alloc(n);
  normals.Alloc(n);
  coords.Alloc(n);
  if (n > 0 && (!points || !normals || !coords))
    return TGlyphPtr();
  const vxm_CUtilVec2f* dPoints = decomp.PointArray.GetPtr();
  const vxm_CUtilVec2f* dNormals = decomp.NormalArray.GetPtr();
  const float* dCoords = decomp.CoordArray.GetPtr();
  for (int i = 0; i < n; ++i) {
    const int r = n - 1 - i;
    points[i] = dPoints[r];
    normals[i] = dNormals[r];
    coords[i] = decomp.CurCoord - dCoords[r];
  }
  // Reverse the edges: edge (a, b) becomes (n-1-b, n-1-a) at the mirrored pair, so every contour keeps its
  // vertices and runs the other way.
  const int k = decomp.IdxArray.GetCnt();
  vxm_CUtilOwnArray<unsigned int> outline;
  outline.Alloc(k);
  if (k > 0 && !outline)
    return TGlyphPtr();
  const unsigned int* dIdx = decomp.IdxArray.GetPtr();
  for (int j = 0; j < k; ++j)
    outline[j] = static_cast<unsigned int>(n - 1) - dIdx[k - 1 - j];

  // Where the ear clipping gives up (contours that touch, overlap or cross), each outer loop is triangulated
  // with its holes on its own: overlapping contours then give overlapping triangles, which fill as FreeType's
  // nonzero rule does. When that fails too, the glyph keeps the fallback's triangles only if they tile its
  // outline, and no interior otherwise.
  vxm_CUtilMemPoolArray<unsigned int> tri;
  if (!vxm_EngFontStdTriangulateGlyph(MemPool, n, points, k, outline, tri))
    vxm_UtilMsgReportError(MsgHandler,
                           vxm_CUtilMsg("eng/tex/font/eng_font_std_fontvec.triangul_failed",
                                        "Could not triangulate interiour of glyph \"[2]\" (code [3]) of font \"[1]\". ",
                                        {Info, Desc, vxm_CUtilStr::ByChar(static_cast<char>(Code & 0xFF)),
                                         vxm_CUtilStrUtil::StrOfInt(Code, 0, 0)}));
  const int t = tri.GetCnt();
  vxm_CUtilOwnArray<unsigned int> interior;
  interior.Alloc(t);
  if (t > 0 && !interior)
    return TGlyphPtr();
  const unsigned int* tIdx = tri.GetPtr();
  for (int j = 0; j < t; ++j)
    interior[j] = tIdx[j];
  return TGlyphPtr(VXM_NEW(kSrc)
                       vxm_CEngFontStdVecGlyph(start, advance, n, points, normals, coords, k, outline, t, interior));
}
