/*
 * Serves requests for raster fonts by checking the version, parsing the identifier and building a
 * new font around the supplier's shared state. That state is filled either by the second
 * constructor or by SetupInit, and one of them has to run before fonts receive a FreeType library.
 */
#include "eng/font/std/eng_font_std_rastsuppl.h"

#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_setup.h"
#include "util/base/util_allocator.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_rast";

vxm_CEngFontStdRastFontSuppl::vxm_CEngFontStdRastFontSuppl() = default;

vxm_CEngFontStdRastFontSuppl::vxm_CEngFontStdRastFontSuppl(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr& Info_,
                                                           vxm_CCompResMgr* ResMgr_, const vxm_CUtilStr& FontDir_)
    : MsgHandler(MsgHandler_), Info(Info_), ResMgr(ResMgr_), FontDir(FontDir_)
{
  InitFreeType();
}

vxm_CEngFontStdRastFontSuppl::~vxm_CEngFontStdRastFontSuppl() = default;

void vxm_CEngFontStdRastFontSuppl::SetupInit(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr&,
                                             vxm_CCompSuppl* Suppl, const vxm_CUtilQlbChunk* Chunk)
{
  // Stored first because the shared setup reports through this member. The null argument below
  // declines the memory pool, which raster fonts do not take.
  MsgHandler = MsgHandler_;
  vxm_EngFontStdSetupFontSuppl(MsgHandler, Suppl, Chunk, ResMgr, nullptr, FontDir, FreeTypeLib);
}

void vxm_CEngFontStdRastFontSuppl::SetupDone() {}

void vxm_CEngFontStdRastFontSuppl::InitFreeType() { vxm_EngFontStdStartFreeType(MsgHandler, FreeTypeLib); }

vxm_CUtilPtr<vxm_CCompObj> vxm_CEngFontStdRastFontSuppl::SupplObj(vxm_CUtilMsgHandler* ReqHandler,
                                                                  const vxm_CUtilStr& ReqInfo, const vxm_CUtilStr& Desc,
                                                                  const vxm_CUtilStr& Version)
{
  // Checked before parsing, so a refused version produces no messages about the identifier.
  if (!vxm_CompSupplCheckVersion(ReqHandler, ReqInfo, Desc, vxm_CUtilStr(vxm_EngFontStdVersionTag), Version))
    return vxm_CUtilPtr<vxm_CCompObj>();
  // A malformed identifier comes back as the default record, whose empty name and size 0 end in
  // the null return below.
  const vxm_CEngFontStdRastParam param = vxm_CEngFontStdRastParam::CalcParamOfStr(ReqHandler, ReqInfo, Desc);
  // FreeType takes the pixel size unsigned: a negative size would open a font of 65535 pixels.
  if (param.Name.IsEmpty() || param.Size <= 0)
    return vxm_CUtilPtr<vxm_CCompObj>();
  // Parse errors went to the requester's handler, but the font gets the supplier's own.
  return vxm_CUtilPtr<vxm_CCompObj>(
      VXM_NEW(kSrc) vxm_CEngFontStdRastFont(MsgHandler, ReqInfo, ResMgr, FreeTypeLib, FontDir, param, Desc));
}

const char* vxm_CEngFontStdRastFontSuppl::RttiTypeName() { return "vxm_CEngFontStdRastFontSuppl"; }

void* vxm_CEngFontStdRastFontSuppl::RttiCast(const vxm_CUtilRttiDesc* D)
{
  // A type that both bases answer resolves to the supplier part.
  if (void* p = vxm_CCompSuppl::RttiCast(D))
    return p;
  return vxm_CCompSetup::RttiCast(D);
}
