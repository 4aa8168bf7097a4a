// vxm_CEngFontStdVecFontSuppl: the supplier that creates vector fonts from vector font identifiers.
#pragma once
#include "eng/font/std/eng_font_std_freetypelib.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_util/util_mempool.h"

// Holds what its fonts share: the message handler, the memory pool, the resource manager, the fonts folder and
// the FreeType library. Keeps no list of its fonts. Reference counted; also the setup side (vxm_CCompSetup).
class vxm_CEngFontStdVecFontSuppl : public vxm_CCompSuppl, public vxm_CCompSetup {
public:
  vxm_CEngFontStdVecFontSuppl(); // unconfigured until SetupInit
  // Ready at once, without a memory pool: FontDir as given (ending with a separator for "@" names), FreeType
  // started.
  vxm_CEngFontStdVecFontSuppl(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompResMgr* ResMgr,
                              const vxm_CUtilStr& FontDir);
  ~vxm_CEngFontStdVecFontSuppl() override;

  // Reads "env" from Chunk, fetches that environment through Suppl and takes its memory pool and resource
  // manager, sets the fonts folder to the Windows directory + "\FONTS" + "\" and starts a new FreeType library;
  // without an environment only the handler changes.
  void SetupInit(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompSuppl* Suppl,
                 const vxm_CUtilQlbChunk* Chunk) override;
  void SetupDone() override; // nothing
  // A new vector font for the identifier Desc, or null (refused version, malformed identifier, empty name). Any
  // size is accepted; 0 gives unscaled outlines.
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override;
  void InitFreeType();                 // a new FreeType library holder; null after a failed start (reported)
  const char* RttiTypeName() override; // "vxm_CEngFontStdVecFontSuppl"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // the supplier part, then the setup part

  vxm_CUtilPtr<vxm_CUtilMsgHandler> MsgHandler; // the FreeType start message; handed to every font
  vxm_CUtilStr Info;                            // the explicit constructor's info; empty otherwise
  vxm_CUtilPtr<vxm_CUtilMemPool> MemPool;       // handed to every font; null before setup
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;         // handed to every font; null before setup
  vxm_CUtilStr FontDir;                         // fonts folder handed to every font
  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib>
      FreeTypeLib; // shared by all fonts; null before setup or after a failed start
};
