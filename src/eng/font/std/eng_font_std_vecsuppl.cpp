/*
 * Creates vector fonts on request and hands each one the shared state held here. The explicit
 * constructor or SetupInit fills that state, which has to happen before SupplObj is called, as a
 * request brings only its identifier, version, info and handler. SupplObj then checks the version,
 * parses the identifier and builds the font.
 */
#include "eng/font/std/eng_font_std_vecsuppl.h"

#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_setup.h"
#include "eng/font/std/eng_font_std_vecfont.h"
#include "util/base/util_allocator.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_vec";

vxm_CEngFontStdVecFontSuppl::vxm_CEngFontStdVecFontSuppl() = default;

vxm_CEngFontStdVecFontSuppl::vxm_CEngFontStdVecFontSuppl(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr& Info_,
                                                         vxm_CCompResMgr* ResMgr_, const vxm_CUtilStr& FontDir_)
    : MsgHandler(MsgHandler_), Info(Info_), ResMgr(ResMgr_), FontDir(FontDir_)
{
  InitFreeType();
}

vxm_CEngFontStdVecFontSuppl::~vxm_CEngFontStdVecFontSuppl() = default;

void vxm_CEngFontStdVecFontSuppl::SetupInit(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr&,
                                            vxm_CCompSuppl* Suppl, const vxm_CUtilQlbChunk* Chunk)
{
  // Stored first, because the setup call below is given the member and not the parameter.
  MsgHandler = MsgHandler_;
  vxm_EngFontStdSetupFontSuppl(MsgHandler, Suppl, Chunk, ResMgr, &MemPool, FontDir, FreeTypeLib);
}

void vxm_CEngFontStdVecFontSuppl::SetupDone() {}

void vxm_CEngFontStdVecFontSuppl::InitFreeType() { vxm_EngFontStdStartFreeType(MsgHandler, FreeTypeLib); }

vxm_CUtilPtr<vxm_CCompObj> vxm_CEngFontStdVecFontSuppl::SupplObj(vxm_CUtilMsgHandler* ReqHandler,
                                                                 const vxm_CUtilStr& ReqInfo, const vxm_CUtilStr& Desc,
                                                                 const vxm_CUtilStr& Version)
{
  if (!vxm_CompSupplCheckVersion(ReqHandler, ReqInfo, Desc, vxm_CUtilStr(vxm_EngFontStdVersionTag), Version))
    return vxm_CUtilPtr<vxm_CCompObj>();
  const vxm_CEngFontStdVecParam param = vxm_CEngFontStdVecParam::CalcParamOfStr(ReqHandler, ReqInfo, Desc);
  // A malformed identifier comes back as the default record, so this one test covers it along with
  // an identifier such as "#12" that names no resource.
  if (param.Name.IsEmpty())
    return vxm_CUtilPtr<vxm_CCompObj>();
  // The font is given the supplier's own handler; ReqHandler serves just the version check and the
  // parsing.
  return vxm_CUtilPtr<vxm_CCompObj>(
      VXM_NEW(kSrc) vxm_CEngFontStdVecFont(MsgHandler, ReqInfo, MemPool, ResMgr, FreeTypeLib, FontDir, param, Desc));
}

const char* vxm_CEngFontStdVecFontSuppl::RttiTypeName() { return "vxm_CEngFontStdVecFontSuppl"; }

void* vxm_CEngFontStdVecFontSuppl::RttiCast(const vxm_CUtilRttiDesc* D)
{
  // The supplier base is asked first, so its answer wins if both bases know D.
  if (void* p = vxm_CCompSuppl::RttiCast(D))
    return p;
  return vxm_CCompSetup::RttiCast(D);
}
