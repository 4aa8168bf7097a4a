// vxm_CEngGfxMgr: the engine's graphics manager, as the objects drawn on it reach it.
#pragma once
#include "util/base/util_ptr.h"
#include "vexmora_drv_interf/drv_gfx.h"
#include "vexmora_util/util_ptrbase.h"

// One graphics manager: it draws through one driver graphics engine, which it holds. Reference counted.
class vxm_CEngGfxMgr : public vxm_CUtilPtrBase {
public:
  explicit vxm_CEngGfxMgr(vxm_CDrvGfxEng* Eng); // holds Eng (may be null: a manager without a driver)
  ~vxm_CEngGfxMgr() override;

  vxm_CUtilPtr<vxm_CDrvGfxEng> DrvGfxEng; // the driver graphics engine; read directly
};
