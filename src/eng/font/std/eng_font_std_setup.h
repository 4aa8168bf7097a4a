// The setup steps that the module's suppliers share: reading the setup chunk, fetching the environment, the
// Windows fonts folder and the start of a FreeType library.
#pragma once
#include "eng/font/std/eng_font_std_freetypelib.h"
#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_util/util_mempool.h"
#include "vexmora_util/util_msg.h"
#include "vexmora_util/util_qlb.h"

// What a supplier's setup chunk names: the environment (key "env") and, for the model supplier, the supplier of
// its fonts (key "font_suppl"); each as the info and the identifier that the chunk gives ("" when missing).
struct vxm_CEngFontStdSetupNames {
  vxm_CUtilStr EnvInfo, EnvIdent;
  vxm_CUtilStr FontSupplInfo, FontSupplIdent;
};

// Reads "env" and, with WithFontSuppl, "font_suppl" from Chunk, then lets the extractor report every other key.
vxm_CEngFontStdSetupNames vxm_EngFontStdReadSetup(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilQlbChunk* Chunk,
                                                  bool WithFontSuppl);
// The environment that Names names, fetched through Suppl at the module's version and checked to be one; null
// otherwise (the fetch reports why).
vxm_CUtilPtr<vxm_CCompEnv> vxm_EngFontStdFetchEnv(vxm_CUtilMsgHandler* MsgHandler, vxm_CCompSuppl* Suppl,
                                                  const vxm_CEngFontStdSetupNames& Names);
// The Windows fonts folder: the Windows directory, then "\FONTS", then one more backslash.
vxm_CUtilStr vxm_EngFontStdWindowsFontDir();
// Starts a new FreeType library for a supplier: a new holder becomes FreeTypeLib (releasing the earlier one; fonts
// made before keep theirs) and is then started. When FreeType cannot start, FreeTypeLib is set to null first and
// "mod/font/lib_font_fontmgr.init" is reported after, so a report that throws leaves it null; when the heap gives
// no holder, FreeTypeLib is null without a report.
void vxm_EngFontStdStartFreeType(vxm_CUtilMsgHandler* MsgHandler,
                                 vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib>& FreeTypeLib);

// The setup of a font supplier from Chunk. Without the environment named by "env" nothing else is set; with it,
// in this order: ResMgr and (when MemPool is not null, for the vector supplier) *MemPool from the environment,
// FontDir the Windows fonts folder, then a new FreeType library in FreeTypeLib, so that a throwing report of a
// failed start leaves the other fields set.
void vxm_EngFontStdSetupFontSuppl(vxm_CUtilMsgHandler* MsgHandler, vxm_CCompSuppl* Suppl,
                                  const vxm_CUtilQlbChunk* Chunk, vxm_CUtilPtr<vxm_CCompResMgr>& ResMgr,
                                  vxm_CUtilPtr<vxm_CUtilMemPool>* MemPool, vxm_CUtilStr& FontDir,
                                  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib>& FreeTypeLib);
