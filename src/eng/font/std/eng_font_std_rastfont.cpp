#include "eng/font/std/eng_font_std_rastfont.h"

#include FT_SYNTHESIS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "eng/font/std/eng_font_std_texsuppl.h"
#include "util/base/util_allocator.h"
#include "util/base/util_intoffloat.h"
#include "util/base/util_msgreport.h"
#include "vexmora_util/util_strutil.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_rast";

long vxm_EngFontStdFloatToFtPos(float X) { return vxm_UtilIntOfFloatNearest(X * 64.0f); }
long vxm_EngFontStdFloatToFtFixed(float X) { return vxm_UtilIntOfFloatNearest(X * 65536.0f); }

namespace {
// The most pixels of one glyph, whatever the size: the area of the largest font texture, so that a glyph
// that no texture could hold whole never takes more than 64 MB.
constexpr long kGlyphAreaLimit = long(vxm_EngFontStdTexMaxSide) * vxm_EngFontStdTexMaxSide;

bool GlyphFits(long Width, long Height, long SideLimit)
{
  return Width <= SideLimit && Height <= SideLimit && Width * Height <= kGlyphAreaLimit;
}
} // namespace

void vxm_EngFontStdCopyCoverage(const FT_Bitmap& Bmp, int Width, int Height, unsigned char* Out)
{
  const int pitch = Bmp.pitch;
  for (int y = 0; y < Height; ++y) {
    // Rows stored bottom-up (a negative pitch) start at the last row in memory.
    const unsigned char* src =
        Bmp.buffer + (pitch >= 0 ? static_cast<long>(y) * pitch : static_cast<long>(Height - 1 - y) * -pitch);
    unsigned char* dst = Out + static_cast<long>(y) * Width;
    switch (Bmp.pixel_mode) {
    case FT_PIXEL_MODE_MONO: // the most significant bit is the leftmost pixel
      for (int x = 0; x < Width; ++x)
        dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      break;
    case FT_PIXEL_MODE_GRAY:
      std::memcpy(dst, src, static_cast<std::size_t>(Width));
      break;
    default: // other depths draw nothing; the glyph keeps its size and advance
      std::memset(dst, 0, static_cast<std::size_t>(Width));
      break;
    }
  }
}

vxm_CEngFontStdRastFont::vxm_CEngFontStdRastFont(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr& Info_,
                                                 vxm_CCompResMgr* ResMgr_, vxm_CEngFontStdFreeTypeLib* FreeTypeLib_,
                                                 const vxm_CUtilStr& FontDir_, const vxm_CEngFontStdRastParam& Param_,
                                                 const vxm_CUtilStr& Desc_)
    : MsgHandler(MsgHandler_), Info(Info_), FontDir(FontDir_), FreeTypeLib(FreeTypeLib_), ResMgr(ResMgr_),
      Param(Param_), Desc(Desc_), FileSize(0)
{
  ReloadRecip.Bind(this, &vxm_CEngFontStdRastFont::Reload);
  Load();
}

vxm_CEngFontStdRastFont::~vxm_CEngFontStdRastFont() = default;

vxm_CUtilStr vxm_CEngFontStdRastFont::GetInfo() { return Info; }
vxm_CUtilStr vxm_CEngFontStdRastFont::GetDesc() { return Desc; }
bool vxm_CEngFontStdRastFont::RegisterNotif(vxm_CUtilNotifRecip* Recip) { return NotifMgr.Register(Recip); }
bool vxm_CEngFontStdRastFont::IsRasterizable() { return true; }
bool vxm_CEngFontStdRastFont::IsVectorizable() { return false; }

const char* vxm_CEngFontStdRastFont::RttiTypeName() { return "vxm_CEngFontStdRastFont"; }

void* vxm_CEngFontStdRastFont::RttiCast(const vxm_CUtilRttiDesc* D)
{
  if (void* p = vxm_CEngFont::RttiCast(D))
    return p;
  if (void* p = vxm_CCompUniqueBase::RttiCast(D))
    return p;
  return vxm_CCompSerBase::RttiCast(D);
}

void vxm_CEngFontStdRastFont::Reset()
{
  ReloadRecip.Unregister();
  FileSize = 0;
  Face.Reset(); // closes the face before the bytes it reads go
  vxm_CUtilOwnArray<unsigned char> none;
  FileData.Transfer(none);
  GlyphMap.Reset();
}

void vxm_CEngFontStdRastFont::Reload() { Load(); }

void vxm_CEngFontStdRastFont::Load()
{
  Reset();
  const vxm_CUtilStr sizeStr = vxm_CUtilStrUtil::StrOfInt(Param.Size, 0, 0);
  const vxm_CEngFontStdLoadNotes notes{
      vxm_CUtilMsg("mod/font/lib_font_fontmgr.loading_font_file", "Loading font \"[1]\" size [2] from file \"[3]\".",
                   {Info, Param.Name, sizeStr, vxm_EngFontStdFontsFolderPath(FontDir, Param.Name)}),
      vxm_CUtilMsg("mod/font/lib_font_fontmgr.loading_font_res", "Loaded font \"[1]\" size [2] from the resources.",
                   {Info, Param.Name, sizeStr})};
  if (!vxm_EngFontStdReadFontFile(MsgHandler, Info, Param.Name, FontDir, ResMgr, &ReloadRecip, notes, FileSize,
                                  FileData))
    return;
  if (FileSize > 0) {
    FT_Face face = vxm_EngFontStdOpenFace(MsgHandler, Info, Param.Name, FreeTypeLib, FileData, FileSize);
    Face = vxm_EngFontStdNewFaceHolder<vxm_CEngFontStdRastFace>(face, kSrc);
    if (Face && face)
      CheckFtError(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(Param.Size)), "FT_Set_Pixel_Sizes");
  }
  NotifMgr.PerformNotif();
}

float vxm_CEngFontStdRastFont::GetHeight() { return vxm_EngFontStdFaceHeight(Face); }
float vxm_CEngFontStdRastFont::GetAscender() { return vxm_EngFontStdFaceAscender(Face); }
float vxm_CEngFontStdRastFont::GetDescender() { return vxm_EngFontStdFaceDescender(Face); }

vxm_CUtilVec2f vxm_CEngFontStdRastFont::GetLineAdvance()
{
  return vxm_EngFontStdLineAdvance((Param.Opt & vxm_EngFontStdOptVertical) != 0, GetHeight());
}

vxm_CUtilVec2f vxm_CEngFontStdRastFont::CalcTextAdvance(const vxm_CUtilStr& Text)
{
  return vxm_EngFontStdCalcTextAdvance(*this, Text);
}

void vxm_CEngFontStdRastFont::PrepareText(const vxm_CUtilStr& Text) { vxm_EngFontStdPrepareText(*this, Text); }

void vxm_CEngFontStdRastFont::ReportFtError(int Err, const char* Context)
{
  vxm_EngFontStdReportFtError(MsgHandler, Info, Param.Name, Err, Context);
}

bool vxm_CEngFontStdRastFont::CheckFtError(int Err, const char* Context)
{
  return vxm_EngFontStdCheckFtError(MsgHandler, Info, Param.Name, Err, Context);
}

vxm_CUtilPtr<vxm_CEngGlyph> vxm_CEngFontStdRastFont::GetGlyph(int Code)
{
  return vxm_EngFontStdCachedGlyph(GlyphMap, Code, *this);
}

vxm_CUtilPtr<vxm_CEngFontStdRastGlyph> vxm_CEngFontStdRastFont::CreateGlyph(int Code)
{
  if (!Face || Code <= 0)
    return vxm_CUtilPtr<vxm_CEngFontStdRastGlyph>();
  FT_Face face = Face->GetFace();
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(Code));
  // Every code point that the face lacks gets glyph 0. One rendering of it serves them all, kept in the
  // cache under 0, which no code point uses: a text of many code points a font lacks then costs a cache
  // entry each, not a bitmap each.
  vxm_CUtilPtr<vxm_CEngFontStdRastGlyph> notdef;
  if (index == 0 && GlyphMap.Find(0, notdef) && notdef)
    return notdef;
  if (Param.Delta != vxm_CUtilVec2f(0.0f) || Param.Matrix != vxm_CUtilMat2x2f(1.0f)) {
    FT_Matrix m;
    m.xx = vxm_EngFontStdFloatToFtFixed(Param.Matrix.xx);
    m.xy = vxm_EngFontStdFloatToFtFixed(Param.Matrix.xy);
    m.yx = vxm_EngFontStdFloatToFtFixed(Param.Matrix.yx);
    m.yy = vxm_EngFontStdFloatToFtFixed(Param.Matrix.yy);
    FT_Vector d;
    d.x = vxm_EngFontStdFloatToFtPos(Param.Delta.x);
    d.y = vxm_EngFontStdFloatToFtPos(Param.Delta.y);
    FT_Set_Transform(face, &m, &d);
  }
  FT_Int32 flags = FT_LOAD_DEFAULT;
  if (Param.Opt & vxm_EngFontStdOptVertical)
    flags |= FT_LOAD_VERTICAL_LAYOUT;
  // Debian's FreeType runs TrueType bytecode; the engine's FreeType has no bytecode interpreter and
  // hints TrueType outlines (plain, or wrapped as Type 42) with the auto-fitter, which forcing the
  // auto-hinter reproduces.
  if (Param.Size > 0 && vxm_EngFontStdIsTrueTypeFace(face))
    flags |= FT_LOAD_FORCE_AUTOHINT;
  if (!CheckFtError(FT_Load_Glyph(face, index, flags), "FT_Load_Glyph"))
    return vxm_CUtilPtr<vxm_CEngFontStdRastGlyph>();
  FT_GlyphSlot slot = face->glyph;
  if (Param.Opt & vxm_EngFontStdOptBold)
    FT_GlyphSlot_Embolden(slot);
  if (Param.Opt & vxm_EngFontStdOptOblique)
    FT_GlyphSlot_Oblique(slot);
  // A damaged font can make one outline thousands of em large: its bitmap would take gigabytes. The
  // outline's control box bounds the bitmap, so it is tested before FreeType renders it; the bitmap
  // itself is tested afterwards (it also covers bitmap glyphs, which need no rendering).
  const long sideLimit = vxm_EngFontStdGlyphSideLimit(
      vxm_EngFontStdFacePixelEm(face),
      std::max({1.0, std::fabs(double(Param.Matrix.xx)) + std::fabs(double(Param.Matrix.xy)),
                std::fabs(double(Param.Matrix.yx)) + std::fabs(double(Param.Matrix.yy))}));
  auto tooLarge = [&](long W, long H) {
    vxm_EngFontStdReportGlyphTooLarge(MsgHandler, Info, Param.Name, Code, W, H);
    return vxm_CUtilPtr<vxm_CEngFontStdRastGlyph>();
  };
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    long w, h;
    vxm_EngFontStdOutlinePixelSize(slot->outline, w, h);
    if (!GlyphFits(w, h, sideLimit))
      return tooLarge(w, h);
  }
  const FT_Render_Mode mode = (Param.Opt & vxm_EngFontStdOptMono) ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;
  if (!CheckFtError(FT_Render_Glyph(slot, mode), "FT_Render_Glyph"))
    return vxm_CUtilPtr<vxm_CEngFontStdRastGlyph>();

  const FT_Bitmap& bmp = slot->bitmap;
  int width = static_cast<int>(bmp.width);
  int height = static_cast<int>(bmp.rows);
  if (!bmp.buffer)
    width = height = 0;
  if (!GlyphFits(width, height, sideLimit))
    return tooLarge(width, height);
  vxm_CUtilOwnArray<unsigned char> cov;
  if (width > 0 && height > 0) {
    cov.Alloc(width * height);
    if (!cov)
      return vxm_CUtilPtr<vxm_CEngFontStdRastGlyph>();
    vxm_EngFontStdCopyCoverage(bmp, width, height, cov);
  }
  const vxm_CUtilVec2f start(static_cast<float>(slot->bitmap_left), static_cast<float>(-slot->bitmap_top));
  const vxm_CUtilVec2f advance = (Param.Opt & vxm_EngFontStdOptVertical)
                                     ? vxm_CUtilVec2f(0.0f, vxm_EngFontStdFtPosToFloat(slot->metrics.vertAdvance))
                                     : vxm_CUtilVec2f(vxm_EngFontStdFtPosToFloat(slot->metrics.horiAdvance), 0.0f);
  vxm_CUtilPtr<vxm_CEngFontStdRastGlyph> glyph(VXM_NEW(kSrc)
                                                   vxm_CEngFontStdRastGlyph(width, height, cov, start, advance));
  if (index == 0)
    GlyphMap.Set(0, glyph);
  return glyph;
}
