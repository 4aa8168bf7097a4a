// The engine's module loader: opens a module file, calls its entrance and checks its compatibility tag.
#pragma once
#include "vexmora_comp/comp_obj.h"

// The entrance every module exports under the unmangled name "Vexmora_Module_Entrance".
using vxm_CompModuleEntranceFunc = void (*)(int* TagLen, int TagBufSize, char* TagBuf, vxm_CCompModuleCover** Cover);

// The compatibility tag of this engine build; a module must hand out exactly this tag.
extern const char* const vxm_CompModuleTag; // "vexmora_c164x12u_fwin32vc7x1debug"

// One loaded module. Everything the module created must be released before Unload or destruction,
// which close the library.
class vxm_CCompModuleLib {
public:
  vxm_CCompModuleLib();
  ~vxm_CCompModuleLib();                    // unloads
  vxm_CCompModuleLib(const vxm_CCompModuleLib&) = delete;
  vxm_CCompModuleLib& operator=(const vxm_CCompModuleLib&) = delete;

  // Opens the file at Path (a host path), finds the entrance, reads the tag and the cover. False after
  // a report to MsgHandler (key "comp/comp_modulelib.<reason>", level 2, when there is a handler) if the
  // file cannot be opened, has no entrance, or hands out a tag other than ExpectedTag or no cover.
  bool Load(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Path,
            const vxm_CUtilStr& ExpectedTag = vxm_CompModuleTag);
  void Unload();
  vxm_CCompModuleCover* GetCover() const { return m_Cover; } // null unless loaded
  const vxm_CUtilStr& GetTag() const { return m_Tag; }        // the tag the module handed out
  vxm_CompModuleEntranceFunc GetEntrance() const { return m_Entrance; }

private:
  void* m_Handle;
  vxm_CompModuleEntranceFunc m_Entrance;
  vxm_CCompModuleCover* m_Cover;
  vxm_CUtilStr m_Tag;
};
