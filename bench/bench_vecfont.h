// vxm_SBenchFontFile and vxm_BenchVecFont: a font file of the system's fonts and a vector font made of it through
// a fresh vector font supplier, for the benchmarks of vector glyphs.
#pragma once
#include <string>

#include "eng/font/std/eng_font_std_vecfont.h"
#include "eng/font/std/eng_font_std_vecsuppl.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_util/util_mempool.h"

// A font file: its folder and its name in it.
struct vxm_SBenchFontFile {
  const char* Dir;
  const char* Name;
};

// The vector font "Name#Size,,Subdiv" of F (Subdiv in steps per radian, as the identifier writes it) from a new
// supplier over F's folder whose glyphs take their scratch memory from Pool; reports go to Handler (either may be
// null, neither is held beyond the font's own references).
inline vxm_CUtilPtr<vxm_CEngFontStdVecFont> vxm_BenchVecFont(const vxm_SBenchFontFile& F, int Size, const char* Subdiv,
                                                             vxm_CUtilMemPool* Pool,
                                                             vxm_CUtilMsgHandler* Handler = nullptr)
{
  vxm_CUtilPtr<vxm_CCompResMgr> res(new vxm_CCompResMgr(nullptr, F.Dir));
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> suppl(new vxm_CEngFontStdVecFontSuppl(Handler, "", res, ""));
  suppl->MemPool = Pool;
  const std::string desc = std::string(F.Name) + "#" + std::to_string(Size) + ",," + Subdiv;
  vxm_CUtilPtr<vxm_CCompObj> obj = suppl->SupplObj(Handler, "", desc.c_str(), "vexmora_c164x12u");
  auto* font = static_cast<vxm_CEngFont*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont));
  return vxm_CUtilPtr<vxm_CEngFontStdVecFont>(static_cast<vxm_CEngFontStdVecFont*>(font));
}
