/*
 * Ties a graphics manager's lifetime to its reference on one driver engine.
 */
#include "vexmora_eng_interf/engi_gfx.h"

vxm_CEngGfxMgr::vxm_CEngGfxMgr(vxm_CDrvGfxEng* Eng) : DrvGfxEng(Eng) {}
vxm_CEngGfxMgr::~vxm_CEngGfxMgr() = default;
