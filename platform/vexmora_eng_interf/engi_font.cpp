/*
 * Answers run-time type questions for fonts, matching the descriptor by address and leaving any
 * other to vxm_CCompObj; glyphs take no part.
 */
#include "vexmora_eng_interf/engi_font.h"

const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngFont = {"vxm_CEngFont"};

vxm_CEngGlyph::~vxm_CEngGlyph() = default;
vxm_CEngFont::~vxm_CEngFont() = default;
const char* vxm_CEngFont::RttiTypeName() { return "vxm_CEngFont"; }
void* vxm_CEngFont::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  if (Desc == &vxm_UtilRttiDesc_vxm_CEngFont)
    return static_cast<vxm_CEngFont*>(this);
  return vxm_CCompObj::RttiCast(Desc);
}
