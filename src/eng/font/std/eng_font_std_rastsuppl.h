// vxm_CEngFontStdRastFontSuppl: the supplier that creates raster fonts from font identifiers.
#pragma once
#include "eng/font/std/eng_font_std_freetypelib.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_comp/comp_resmgr.h"

// Holds what its fonts share: the message handler, the resource manager, the FreeType library and the
// fonts folder. Reference counted; also the setup side (vxm_CCompSetup).
class vxm_CEngFontStdRastFontSuppl : public vxm_CCompSuppl, public vxm_CCompSetup {
public:
  vxm_CEngFontStdRastFontSuppl(); // unconfigured until SetupInit
  // Ready at once: FontDir as given (it must end with a separator for "@" names), FreeType started.
  vxm_CEngFontStdRastFontSuppl(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompResMgr* ResMgr,
                               const vxm_CUtilStr& FontDir);
  ~vxm_CEngFontStdRastFontSuppl() override;

  // Reads "env" from Chunk, fetches that environment through Suppl and takes its resource manager,
  // sets the fonts folder to the Windows directory + "\FONTS" + "\" and starts FreeType.
  void SetupInit(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompSuppl* Suppl,
                 const vxm_CUtilQlbChunk* Chunk) override;
  void SetupDone() override; // nothing
  // A new raster font for the identifier Desc, or null (refused version, malformed identifier, empty
  // name or a size of 0 or less).
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override;
  void InitFreeType(); // a new FreeType library holder; null after a failed start (reported)
  const char* RttiTypeName() override;                    // "vxm_CEngFontStdRastFontSuppl"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // the supplier part, then the setup part

  vxm_CUtilPtr<vxm_CUtilMsgHandler> MsgHandler;        // the FreeType start message; handed to every font
  vxm_CUtilStr Info;                                    // the explicit constructor's info; empty otherwise
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;                 // handed to every font; null before setup
  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> FreeTypeLib; // shared by all fonts; null before setup or after a failed start
  vxm_CUtilStr FontDir;                                 // fonts folder handed to every font
};
