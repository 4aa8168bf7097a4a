/*
 * Gives a host its way into the module: an entrance function hands out a compatibility tag and a
 * cover object, the cover creates a root supplier, and that supplier creates the specialised ones
 * by name. The objects it creates are new on each call, while the cover is one static object
 * shared by all callers.
 */
#include "eng/font/std/eng_font_std_module.h"

#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "eng/font/std/eng_font_std_rastsuppl.h"
#include "eng/font/std/eng_font_std_texsuppl.h"
#include "eng/font/std/eng_font_std_vecsuppl.h"

#include "util/base/util_allocator.h"
#include "util/base/util_msgreport.h"
#include "vexmora_sys/sys_str.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_module";

const char* const vxm_EngFontStdModuleTag = "vexmora_c164x12u_fwin32vc7x1debug";
// The root supplier checks requests against this tag, and the model supplier sends it with each
// font request, so changing it affects both. The module tag above begins with the same text but is
// a separate literal.
const char* const vxm_EngFontStdVersionTag = "vexmora_c164x12u";

void Vexmora_Module_Entrance(int* TagLen, int TagBufSize, char* TagBuf, vxm_CCompModuleCover** Cover)
{
  static vxm_CEngFontStdModuleCover s_Cover;
  // The terminator is counted, so 33 characters give 34. A caller can ask for this length alone
  // first, then call again with a buffer of that size.
  if (TagLen)
    *TagLen = vxm_SysStrlen(vxm_EngFontStdModuleTag) + 1;
  if (TagBufSize != 0 && TagBuf)
    vxm_SysStrncpy(TagBuf, vxm_EngFontStdModuleTag, TagBufSize);
  // The caller receives a pointer to the static object and must not delete it.
  if (Cover)
    *Cover = &s_Cover;
}

vxm_CUtilStr vxm_CEngFontStdModuleCover::GetName() { return "eng_font_std"; }

vxm_CUtilStr vxm_CEngFontStdModuleCover::GetBuildIdent()
{
  return "vexmora_v5x0x6_t164x12u_c164x12u_ulmaris_win32_vc7x1_debug_fwin32vc7x1debug";
}

vxm_CUtilPtr<vxm_CCompSuppl> vxm_CEngFontStdModuleCover::CreateSuppl(vxm_CUtilMsgHandler* MsgHandler,
                                                                    const vxm_CUtilStr& Info, const vxm_CUtilStr&)
{
  vxm_UtilMsgReportNote(
      MsgHandler,
      vxm_CUtilMsg(
          "src/mod/font/mod_font.credits",
          "The font module is based on FreeType (https://freetype.org). Thanks to the FreeType team for this cool "
          "piece of software. ",
          {Info}));
  return vxm_CUtilPtr<vxm_CCompSuppl>(VXM_NEW(kSrc) vxm_CEngFontStdCompSuppl());
}

vxm_CUtilPtr<vxm_CCompObj> vxm_CEngFontStdCompSuppl::SupplObj(vxm_CUtilMsgHandler* MsgHandler,
                                                             const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                                             const vxm_CUtilStr& Version)
{
  // The version is checked before the identifier, so a refused version ends the request whatever
  // Desc names.
  if (!vxm_CompSupplCheckVersion(MsgHandler, Info, Desc, vxm_CUtilStr(vxm_EngFontStdVersionTag), Version))
    return vxm_CUtilPtr<vxm_CCompObj>();
  // The suppliers of raster fonts, vector fonts, font textures and font models, in this order.
  if (Desc == "rastfontsuppl")
    return vxm_CUtilPtr<vxm_CCompObj>(VXM_NEW(kSrc) vxm_CEngFontStdRastFontSuppl());
  if (Desc == "vecfontsuppl")
    return vxm_CUtilPtr<vxm_CCompObj>(VXM_NEW(kSrc) vxm_CEngFontStdVecFontSuppl());
  if (Desc == "texsuppl")
    return vxm_CUtilPtr<vxm_CCompObj>(VXM_NEW(kSrc) vxm_CEngFontStdTexSuppl());
  if (Desc == "modelsuppl")
    return vxm_CUtilPtr<vxm_CCompObj>(VXM_NEW(kSrc) vxm_CEngFontStdModelSuppl());
  // Reached by any other spelling, such as "ModelSuppl", because the comparisons are exact.
  vxm_CompSupplUnknownIdent(MsgHandler, Info, Desc);
  return vxm_CUtilPtr<vxm_CCompObj>();
}
