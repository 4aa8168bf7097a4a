// The component framework's object and supplier interfaces, the setup interface and the module cover.
#pragma once
#include "vexmora_util/util_msg.h"
#include "vexmora_util/util_ptrbase.h"
#include "vexmora_util/util_rtti.h"
#include "vexmora_util/util_str.h"

#include "util/base/util_ptr.h"
class vxm_CUtilQlbChunk;

extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompObj;   // "vxm_CCompObj"
extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompSuppl; // "vxm_CCompSuppl"
extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompSetup; // "vxm_CCompSetup"

// Any engine object that a supplier hands out: reference counted, with the eye and RTTI virtual bases.
class vxm_CCompObj : public vxm_CUtilPtrBase, public virtual vxm_CUtilEyeBase, public virtual vxm_CUtilRttiBase {
public:
  ~vxm_CCompObj() override;
  const char* RttiTypeName() override;                    // "vxm_CCompObj"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // answers vxm_CCompObj
};

// A supplier: creates objects from a descriptive string at a requested version.
class vxm_CCompSuppl : public vxm_CCompObj {
public:
  ~vxm_CCompSuppl() override;
  // The object that Desc describes, or null after a report to MsgHandler; Info is the requester's context.
  virtual vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                              const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) = 0;
  const char* RttiTypeName() override;                    // "vxm_CCompSuppl"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // answers vxm_CCompSuppl, then vxm_CCompObj
};

// The setup side of a supplier: the engine calls SetupInit with a setup chunk, then SetupDone.
class vxm_CCompSetup {
public:
  virtual ~vxm_CCompSetup();
  // Info is the engine's context for the setup; Suppl is the supplier through which other components
  // are fetched; Chunk holds the setup keys.
  virtual void SetupInit(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompSuppl* Suppl,
                         const vxm_CUtilQlbChunk* Chunk) = 0;
  virtual void SetupDone() = 0;
  void* RttiCast(const vxm_CUtilRttiDesc* Desc); // this setup part for vxm_CCompSetup, else null
};

// What a module hands the engine through its entrance: its name, build and root supplier.
class vxm_CCompModuleCover {
public:
  vxm_CCompModuleCover();
  virtual ~vxm_CCompModuleCover();
  virtual vxm_CUtilStr GetName() = 0;
  virtual vxm_CUtilStr GetBuildIdent() = 0;
  // The module's root supplier; Args carries the engine's arguments for the module (may be empty).
  virtual vxm_CUtilPtr<vxm_CCompSuppl> CreateSuppl(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                   const vxm_CUtilStr& Args) = 0;
};

// True when a supplier whose own tag is OwnTag may serve Version (the tags are equal); otherwise
// reports "comp/comp_suppl.version" (level 2, only when there is a handler) and gives false.
bool vxm_CompSupplCheckVersion(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                               const vxm_CUtilStr& OwnTag, const vxm_CUtilStr& Version);
// Asks Suppl for the object described by Desc; null when Suppl is null (reported) or gives nothing.
vxm_CUtilPtr<vxm_CCompObj> vxm_CompSupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                            vxm_CCompSuppl* Suppl, const vxm_CUtilStr& Desc,
                                            const vxm_CUtilStr& Version);
// Reports "comp/comp_suppl.unknown_ident" (level 2, only when there is a handler): Desc is not served.
void vxm_CompSupplUnknownIdent(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc);
