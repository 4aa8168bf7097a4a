/*
 * Answers run-time type questions for the component base classes and holds small helpers around
 * object suppliers. A cast compares descriptors by address, so each descriptor must exist once in
 * the program, and passes what it does not know to its base class. vxm_CompSupplObj forwards a
 * request to a supplier, while the two other helpers report a version mismatch or an unserved
 * description.
 */
#include "vexmora_comp/comp_obj.h"

const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompObj = {"vxm_CCompObj"};
const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompSuppl = {"vxm_CCompSuppl"};
const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompSetup = {"vxm_CCompSetup"};

vxm_CCompObj::~vxm_CCompObj() = default;
const char* vxm_CCompObj::RttiTypeName() { return "vxm_CCompObj"; }
void* vxm_CCompObj::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  return Desc == &vxm_UtilRttiDesc_vxm_CCompObj ? static_cast<vxm_CCompObj*>(this) : nullptr;
}

vxm_CCompSuppl::~vxm_CCompSuppl() = default;
const char* vxm_CCompSuppl::RttiTypeName() { return "vxm_CCompSuppl"; }
void* vxm_CCompSuppl::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  // The void pointer must be cast back to exactly the type Desc names, since another base of the
  // same object may lie at a different address.
  if (Desc == &vxm_UtilRttiDesc_vxm_CCompSuppl)
    return static_cast<vxm_CCompSuppl*>(this);
  return vxm_CCompObj::RttiCast(Desc);
}

vxm_CCompSetup::~vxm_CCompSetup() = default;
void* vxm_CCompSetup::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  // This class does not derive from vxm_CCompObj, so there is no base to ask and a request for
  // vxm_CCompObj gives null here.
  return Desc == &vxm_UtilRttiDesc_vxm_CCompSetup ? this : nullptr;
}

vxm_CCompModuleCover::vxm_CCompModuleCover() = default;
vxm_CCompModuleCover::~vxm_CCompModuleCover() = default;

bool vxm_CompSupplCheckVersion(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                               const vxm_CUtilStr& OwnTag, const vxm_CUtilStr& Version)
{
  // Only equal tags match; there is no notion of a newer or compatible version.
  if (Version == OwnTag)
    return true;
  vxm_UtilMsgReportIfHandler(
      MsgHandler, 2,
      vxm_CUtilMsg("comp/comp_suppl.version",
                   "Version \"[3]\" of \"[1]\" was requested, but the supplier serves version \"[2]\". ",
                   {Info, Desc, OwnTag, Version}));
  return false;
}

vxm_CUtilPtr<vxm_CCompObj> vxm_CompSupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                            vxm_CCompSuppl* Suppl, const vxm_CUtilStr& Desc,
                                            const vxm_CUtilStr& Version)
{
  // Only the null supplier is handled here; Desc and Version go on unchecked, so judging them is
  // up to SupplObj.
  if (!Suppl) {
    vxm_UtilMsgReportIfHandler(
        MsgHandler, 2, vxm_CUtilMsg("comp/comp_suppl.no_suppl", "No supplier to ask for \"[1]\". ", {Info, Desc}));
    return vxm_CUtilPtr<vxm_CCompObj>();
  }
  return Suppl->SupplObj(MsgHandler, Info, Desc, Version);
}

void vxm_CompSupplUnknownIdent(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc)
{
  vxm_UtilMsgReportIfHandler(
      MsgHandler, 2,
      vxm_CUtilMsg("comp/comp_suppl.unknown_ident", "The supplier does not serve \"[1]\". ", {Info, Desc}));
}
