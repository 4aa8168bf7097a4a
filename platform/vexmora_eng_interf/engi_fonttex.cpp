/*
 * Answers run-time type questions for font textures and for their per-manager graphics objects.
 * The two are siblings under vxm_CCompObj, so neither casts to the other; getting from one to the
 * other takes GetTex or GetTexGfx.
 */
#include "vexmora_eng_interf/engi_fonttex.h"

const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngFontTex = {"vxm_CEngFontTex"};
const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngTexGfx = {"vxm_CEngTexGfx"};

vxm_CEngTexGfx::~vxm_CEngTexGfx() = default;
const char* vxm_CEngTexGfx::RttiTypeName() { return "vxm_CEngTexGfx"; }
void* vxm_CEngTexGfx::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  if (Desc == &vxm_UtilRttiDesc_vxm_CEngTexGfx)
    return static_cast<vxm_CEngTexGfx*>(this);
  return vxm_CCompObj::RttiCast(Desc);
}

vxm_CEngFontTex::~vxm_CEngFontTex() = default;
const char* vxm_CEngFontTex::RttiTypeName() { return "vxm_CEngFontTex"; }
void* vxm_CEngFontTex::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  if (Desc == &vxm_UtilRttiDesc_vxm_CEngFontTex)
    return static_cast<vxm_CEngFontTex*>(this);
  return vxm_CCompObj::RttiCast(Desc);
}
