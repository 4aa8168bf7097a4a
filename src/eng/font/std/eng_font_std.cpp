/*
 * Creates the standard font objects: the supplements for composition, raster fonts, vector fonts,
 * textures and models, and the font model itself. Each function builds one new object of a
 * concrete class and returns it in a vxm_CUtilPtr to its base class. Nothing is cached or shared
 * between calls, and the functions can be called in any order as far as this code goes.
 */
#include "eng/font/std/eng_font_std.h"

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_rastsuppl.h"
#include "eng/font/std/eng_font_std_texsuppl.h"
#include "eng/font/std/eng_font_std_vecsuppl.h"
#include "util/base/util_allocator.h"

// Every creator allocates with this file and the line of its new; when the constructor throws, the new
// expression gives the block back through the matching delete with the same file and line.
static const char* const kSrc = "src/eng/font/std/eng_font_std";

vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdCompSupplCreate()
{
  // The pointer is wrapped in the same expression that creates the object, so no raw pointer is
  // left to release by hand.
  return vxm_CUtilPtr<vxm_CCompSuppl>(VXM_NEW(kSrc) vxm_CEngFontStdCompSuppl());
}

vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdRastFontSupplCreate(vxm_CUtilMsgHandler* MsgHandler,
                                                               const vxm_CUtilStr& Info, vxm_CCompResMgr* ResMgr,
                                                               const vxm_CUtilStr& FontDir)
{
  // The arguments go on unchecked and in the same order; a null MsgHandler or ResMgr reaches the
  // constructor as it is.
  return vxm_CUtilPtr<vxm_CCompSuppl>(VXM_NEW(kSrc) vxm_CEngFontStdRastFontSuppl(MsgHandler, Info, ResMgr, FontDir));
}

vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdVecFontSupplCreate(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                              vxm_CCompResMgr* ResMgr, const vxm_CUtilStr& FontDir)
{
  return vxm_CUtilPtr<vxm_CCompSuppl>(VXM_NEW(kSrc) vxm_CEngFontStdVecFontSuppl(MsgHandler, Info, ResMgr, FontDir));
}

vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdTexSupplCreate()
{
  return vxm_CUtilPtr<vxm_CCompSuppl>(VXM_NEW(kSrc) vxm_CEngFontStdTexSuppl());
}

vxm_CUtilPtr<vxm_CCompSuppl> vxm_EngFontStdModelSupplCreate()
{
  return vxm_CUtilPtr<vxm_CCompSuppl>(VXM_NEW(kSrc) vxm_CEngFontStdModelSuppl());
}

vxm_CUtilPtr<vxm_CEngModel> vxm_EngFontStdModelCreate(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                      const vxm_CUtilStr& Desc, vxm_CUtilMemPool* MemPool,
                                                      const vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>>& UsageSet,
                                                      const vxm_CUtilArray<vxm_CEngFontStdModelLayer>& LayerArray,
                                                      const vxm_CUtilArray<vxm_CEngFontStdModelElem>& ElemArray)
{
  // Unlike the supplements, the result is held as a vxm_CEngModel. The set and both arrays are
  // handed on by reference, with no copy made here.
  return vxm_CUtilPtr<vxm_CEngModel>(
      VXM_NEW(kSrc) vxm_CEngFontStdModel(MsgHandler, Info, Desc, MemPool, UsageSet, LayerArray, ElemArray));
}
