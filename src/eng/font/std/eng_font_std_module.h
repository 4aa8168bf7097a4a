// The module's entrance, its module cover and its root supplier.
#pragma once
#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_obj.h"

// The compatibility tag the entrance hands out (33 characters, 34 bytes with the terminator).
extern const char* const vxm_EngFontStdModuleTag;
// The version tag of the module's suppliers.
extern const char* const vxm_EngFontStdVersionTag;

// The entrance, exported unmangled. Every argument may be null (TagBufSize 0 skips the copy): TagLen
// receives the tag's length with its terminator, TagBuf a copy of the tag bounded by TagBufSize, Cover
// the module's single cover, constructed at the first call and destroyed when the library is unloaded.
extern "C" __attribute__((visibility("default"))) void Vexmora_Module_Entrance(int* TagLen, int TagBufSize,
                                                                                char* TagBuf,
                                                                                vxm_CCompModuleCover** Cover);

// The module cover: name, build identification, and the root supplier with the credits note.
class vxm_CEngFontStdModuleCover : public vxm_CCompModuleCover {
public:
  vxm_CUtilStr GetName() override;       // "eng_font_std"
  vxm_CUtilStr GetBuildIdent() override; // the build identification
  // Reports the credits note (level 1, context Info) and gives a new root supplier; Args is not used.
  vxm_CUtilPtr<vxm_CCompSuppl> CreateSuppl(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                           const vxm_CUtilStr& Args) override;
};

// The root supplier: after the version check, creates the module's suppliers by identifier. No state.
class vxm_CEngFontStdCompSuppl : public vxm_CCompSuppl {
public:
  // Desc is one of "rastfontsuppl", "vecfontsuppl", "texsuppl", "modelsuppl" (compared exactly); the new
  // supplier is not set up yet. Null after a refused version or an identifier that is not served.
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override;
};
