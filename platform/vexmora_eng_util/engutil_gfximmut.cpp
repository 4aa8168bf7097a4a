/*
 * Keeps the manager an object is assigned to and answers casts to its base parts. GfxUnassign goes
 * through the virtual GfxAssign with null, so an override of GfxAssign sees unassignment too.
 */
#include "vexmora_eng_util/engutil_gfximmut.h"

const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngUtilGfxBase = {"vxm_CEngUtilGfxBase"};

vxm_CEngUtilGfxBase::vxm_CEngUtilGfxBase() = default;
vxm_CEngUtilGfxBase::~vxm_CEngUtilGfxBase() = default;

void vxm_CEngUtilGfxBase::GfxUnassign() { GfxAssign(nullptr); }

void vxm_CEngUtilGfxBase::GfxAssign(vxm_CEngGfxMgr* Mgr)
{
  // Stored before the hook runs, so that an override of GfxMgrChanged already finds the new
  // manager through GfxGetMgr. The hook also runs when Mgr is unchanged.
  m_Mgr = Mgr;
  GfxMgrChanged();
}

vxm_CEngGfxMgr* vxm_CEngUtilGfxBase::GfxGetMgr() { return m_Mgr; }

vxm_CUtilPtr<vxm_CCompObj> vxm_CEngUtilGfxBase::GfxGetObj(vxm_CEngGfxMgr*) { return vxm_CUtilPtr<vxm_CCompObj>(); }

void vxm_CEngUtilGfxBase::GfxMgrChanged() {}

void* vxm_CEngUtilGfxBase::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  return Desc == &vxm_UtilRttiDesc_vxm_CEngUtilGfxBase ? this : nullptr;
}

vxm_CEngUtilGfxImmut::~vxm_CEngUtilGfxImmut() = default;

void* vxm_CEngUtilGfxImmut::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  if (void* p = vxm_CEngUtilGfxBase::RttiCast(Desc))
    return p;
  return vxm_CCompSerBase::RttiCast(Desc);
}
