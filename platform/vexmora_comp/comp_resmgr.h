// The engine's resource manager over a folder of resource files, which tells recipients of changes.
#pragma once
#include <memory>

#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_util/util_notif.h"
#include "vexmora_util/util_stream.h"

extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompResMgr; // "vxm_CCompResMgr"

// Resources are files below one folder, named by relative paths with '\' or '/' between the parts.
// Reference counted.
class vxm_CCompResMgr : public vxm_CCompObj {
public:
  // Serves the files below Folder (a host path); reports go to MsgHandler (may be null).
  vxm_CCompResMgr(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Folder);
  ~vxm_CCompResMgr() override;

  // Opens the resource Name for reading. Mode 1 reads, Flags 1 asks to be told of changes (other values
  // are taken the same way). On success Stream holds the stream, ResInfo the resource's host path and
  // Final true. A name that would leave the folder (empty, absolute, a drive letter, or with a ".."
  // part) gives no stream and is reported ("comp/comp_resmgr.name_outside", level 2). For any other
  // name Recip (may be null) is registered for changes of that resource, also when the file does not
  // exist yet; a missing file gives no stream and is reported ("comp/comp_resmgr.cannot_open").
  void GetResStream(const vxm_CUtilStr& Info, const vxm_CUtilStr& Name, int Mode, int Flags, vxm_CUtilStr& ResInfo,
                    vxm_CUtilPtr<vxm_CUtilStream>& Stream, bool& Final, vxm_CUtilNotifRecip* Recip);

  // Tells the recipients of resource Name that it changed (Name as given to GetResStream, separators
  // either way). False when nobody ever asked for it.
  bool NotifyChanged(const vxm_CUtilStr& Name);
  // Compares the modification time and size of every resource asked for with what was seen last and
  // tells the recipients of each one that changed (or appeared or vanished). Gives the number told.
  int CheckForChanges();

  const char* RttiTypeName() override;                    // "vxm_CCompResMgr"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // answers vxm_CCompResMgr, then vxm_CCompObj

  // True when Name stays inside the folder: not empty, not absolute, no drive letter, no ".." part.
  static bool IsNameInside(const vxm_CUtilStr& Name);

private:
  struct Impl;
  vxm_CUtilPtr<vxm_CUtilMsgHandler> m_MsgHandler;
  std::unique_ptr<Impl> m_Impl;
};
