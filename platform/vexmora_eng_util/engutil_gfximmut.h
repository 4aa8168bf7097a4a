// The engine utilities' graphics-object bases: vxm_CEngUtilGfxBase and vxm_CEngUtilGfxImmut.
#pragma once
#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_bases.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_eng_interf/engi_gfx.h"

extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngUtilGfxBase; // "vxm_CEngUtilGfxBase"

// An object that can be shown on graphics managers: it may be assigned to one manager, and it hands out
// its graphics object for any manager that asks.
class vxm_CEngUtilGfxBase {
public:
  vxm_CEngUtilGfxBase();
  virtual ~vxm_CEngUtilGfxBase();
  virtual void GfxUnassign();                   // releases the assigned manager, then GfxMgrChanged
  virtual void GfxAssign(vxm_CEngGfxMgr* Mgr);  // holds Mgr (null unassigns), then GfxMgrChanged
  virtual vxm_CEngGfxMgr* GfxGetMgr();          // the assigned manager, null when none; no reference added
  // The object's graphics object for Mgr, held by the caller; this base has none and gives null.
  virtual vxm_CUtilPtr<vxm_CCompObj> GfxGetObj(vxm_CEngGfxMgr* Mgr);
  virtual void GfxMgrChanged();                 // told after every assignment change; does nothing here
  void* RttiCast(const vxm_CUtilRttiDesc* Desc); // this part for vxm_CEngUtilGfxBase, else null

private:
  vxm_CUtilPtr<vxm_CEngGfxMgr> m_Mgr;
};

// The base of graphics objects that never change once made (they are serialised by their creator and
// not rebuilt when their manager changes): a serialisation part, then the graphics-object part.
class vxm_CEngUtilGfxImmut : public vxm_CCompUtilSerImmut, public vxm_CEngUtilGfxBase {
public:
  ~vxm_CEngUtilGfxImmut() override;
  // The graphics-object part for vxm_CEngUtilGfxBase, the serialisation part for vxm_CCompSerBase, else null.
  void* RttiCast(const vxm_CUtilRttiDesc* Desc);
};
