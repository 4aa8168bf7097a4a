/*
 * Parses a font texture string and builds a new font texture from it. The string is cut at its
 * first '|' into size and property letters, and the size at its first ',' into width and height.
 * The bitmap is allocated only after the version, the separators and the range of both sides have
 * passed. Setup stores nothing, so a request depends on its arguments alone.
 */
#include "eng/font/std/eng_font_std_texsuppl.h"

#include "eng/font/std/eng_font_std_rastparam.h"
#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_setup.h"
#include "eng/font/std/eng_font_std_tex.h"
#include "util/base/util_allocator.h"
#include "util/base/util_msgreport.h"
#include "vexmora_util/util_strutil.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_tex";

namespace {
// The property bits of the letters of TexPropStr: each letter that occurs sets its bit; 0 when empty.
int TexPropOfStr(const vxm_CUtilStr& TexPropStr)
{
  static const struct {
    char Letter;
    int Bit;
  } kLetters[] = {{'m', 0x10}, {'c', 0x20}, {'d', 0x40}, {'r', 0x02}};
  int texProp = 0;
  // The order and repetition of letters do not matter, since bits are only added: "dm" and "mdm"
  // both give 0x40 | 0x10 = 0x50. SearchChar returns a position, so 0 is a hit too.
  for (const auto& l : kLetters)
    if (TexPropStr.SearchChar(l.Letter, 0) >= 0)
      texProp |= l.Bit;
  return texProp;
}
} // namespace

vxm_CEngFontStdTexSuppl::vxm_CEngFontStdTexSuppl() = default;
vxm_CEngFontStdTexSuppl::~vxm_CEngFontStdTexSuppl() = default;

void vxm_CEngFontStdTexSuppl::SetupInit(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr&, vxm_CCompSuppl*,
                                        const vxm_CUtilQlbChunk* Chunk)
{
  // Font textures need nothing of the environment: "env" is read and dropped.
  vxm_EngFontStdReadSetup(MsgHandler, Chunk, false);
}

void vxm_CEngFontStdTexSuppl::SetupDone() {}

vxm_CUtilPtr<vxm_CCompObj> vxm_CEngFontStdTexSuppl::SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                            const vxm_CUtilStr& Param, const vxm_CUtilStr& Version)
{
  if (!vxm_CompSupplCheckVersion(MsgHandler, Info, Param, vxm_CUtilStr(vxm_EngFontStdVersionTag), Version))
    return vxm_CUtilPtr<vxm_CCompObj>();
  // For "256,64|m" the bar is at 6, leaving "m" for the properties (0x10) and "256,64" for the
  // size; the comma at 3 then gives "256" and "64".
  const int bar = Param.SearchChar('|', 0);
  if (bar < 0) {
    // The null last argument means that there is no part to quote: this text uses [1] alone, while
    // the reports below pass the faulty part for [2].
    vxm_EngFontStdParamReportError(MsgHandler, "eng/font/std/eng_font_std_tex.missing_sep",
                                   "Font texture \"[1]\": Missing '|' separator. ", Info, Param, nullptr);
    return vxm_CUtilPtr<vxm_CCompObj>();
  }
  const int texProp = TexPropOfStr(Param.GetTail(bar + 1));
  const vxm_CUtilStr sizeStr = Param.GetSub(0, bar);
  const int comma = sizeStr.SearchChar(',', 0);
  if (comma < 0) {
    vxm_EngFontStdParamReportError(MsgHandler, "eng/font/std/eng_font_std_tex.missing_sep",
                                   "Font texture \"[1]\": Missing ',' separator in \"[2]\". ", Info, Param, &sizeStr);
    return vxm_CUtilPtr<vxm_CCompObj>();
  }
  const vxm_CUtilStr widthStr = sizeStr.GetSub(0, comma);
  const vxm_CUtilStr heightStr = sizeStr.GetTail(comma + 1);
  // Both sides are parsed before either can end the request, so one string can report two syntax
  // errors. A side that does not parse counts as 0 and is then refused by the test for values
  // below 1.
  int width = 0;
  if (!vxm_CUtilStrUtil::ParseInt(width, widthStr))
    vxm_EngFontStdParamReportError(MsgHandler, "eng/font/std/eng_font_std_tex.width_syntax",
                                   "Font texture \"[1]\": Syntax error in width \"[2]\". ", Info, Param, &widthStr);
  int height = 0;
  if (!vxm_CUtilStrUtil::ParseInt(height, heightStr))
    vxm_EngFontStdParamReportError(MsgHandler, "eng/font/std/eng_font_std_tex.Height_syntax",
                                   "Font texture \"[1]\": Syntax error in height \"[2]\". ", Info, Param, &heightStr);
  if (width < 1 || height < 1)
    return vxm_CUtilPtr<vxm_CCompObj>();
  // The bitmap and every manager's texture each take 4 bytes a pixel, all at once: a side beyond what the
  // engine's graphics hardware takes (8192) would let one string claim gigabytes of a 32-bit process.
  if (width > vxm_EngFontStdTexMaxSide || height > vxm_EngFontStdTexMaxSide) {
    // A side of exactly 8192 passes; at 8192 x 8192 the bitmap alone takes 268435456 bytes. The
    // limit is written out in the message text, so a change of vxm_EngFontStdTexMaxSide has to be
    // made there as well.
    vxm_EngFontStdParamReportError(MsgHandler, "eng/font/std/eng_font_std_tex.size_too_large",
                                   "Font texture \"[1]\": Size \"[2]\" is larger than 8192 x 8192 pixels. ", Info,
                                   Param, &sizeStr);
    return vxm_CUtilPtr<vxm_CCompObj>();
  }
  // The texture keeps the request's handler and info, and uses them for reports long after this
  // call, when text is drawn or a driver texture is created.
  return vxm_CUtilPtr<vxm_CCompObj>(VXM_NEW(kSrc) vxm_CEngFontStdTex(MsgHandler, Info, texProp, width, height));
}

const char* vxm_CEngFontStdTexSuppl::RttiTypeName() { return "vxm_CEngFontStdTexSuppl"; }

void* vxm_CEngFontStdTexSuppl::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  // The supplier base is asked first, so a type that both bases answer for gives the supplier's
  // pointer.
  if (void* p = vxm_CCompSuppl::RttiCast(Desc))
    return p;
  return vxm_CCompSetup::RttiCast(Desc);
}
