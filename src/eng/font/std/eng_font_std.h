// The module's exported creators: suppliers and font models made directly, for callers that link the module
// instead of reaching it through its entrance and root supplier. Each call makes a new object and hands out its
// only reference; a constructor's exception leaves the creator after the object's block has been given back.
#pragma once
#include "eng/font/std/eng_font_std_modelrec.h"
#include "eng/font/std/eng_font_std_rastparam.h"
#include "util/base/util_ptr.h"
#include "util/cont/util_array.h"
#include "util/cont/util_set.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_eng_interf/engi_model.h"
#include "vexmora_util/util_atom.h"
#include "vexmora_util/util_mempool.h"

// A new root supplier, which creates the module's suppliers by identifier.
VXM_ENG_FONT_STD_EXPORT vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdCompSupplCreate();
// A new raster font supplier, ready without a setup: its fonts report to MsgHandler (may be null), read resources
// from ResMgr (may be null) and '@' names from FontDir (ending with a separator); its FreeType starts here.
VXM_ENG_FONT_STD_EXPORT vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdRastFontSupplCreate(vxm_CUtilMsgHandler* MsgHandler,
                                                                                       const vxm_CUtilStr& Info,
                                                                                       vxm_CCompResMgr* ResMgr,
                                                                                       const vxm_CUtilStr& FontDir);
// A new vector font supplier, made as the raster one; it has no memory pool, so its fonts make no glyphs until it
// is also set up with an environment.
VXM_ENG_FONT_STD_EXPORT vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdVecFontSupplCreate(vxm_CUtilMsgHandler* MsgHandler,
                                                                                      const vxm_CUtilStr& Info,
                                                                                      vxm_CCompResMgr* ResMgr,
                                                                                      const vxm_CUtilStr& FontDir);
// A new font texture supplier, as the root supplier makes it (set it up before use).
VXM_ENG_FONT_STD_EXPORT vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdTexSupplCreate();
// A new font model supplier, as the root supplier makes it (set it up with "env" and "font_suppl" before use).
VXM_ENG_FONT_STD_EXPORT vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdModelSupplCreate();
// A new font model of the given records, built in MemPool (which it keeps; not null), described by Desc.
VXM_ENG_FONT_STD_EXPORT vxm_CUtilPtr<vxm_CEngModel>
vxm_EngFontStdModelCreate(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                          vxm_CUtilMemPool* MemPool, const vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>>& UsageSet,
                          const vxm_CUtilArray<vxm_CEngFontStdModelLayer>& LayerArray,
                          const vxm_CUtilArray<vxm_CEngFontStdModelElem>& ElemArray);
