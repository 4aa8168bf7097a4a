/*
 * Supplies the defaults of the type information base and the report for a failed cast. The base
 * cast answers null for every descriptor, so a class that wants to be found must override
 * RttiCast.
 */
#include "vexmora_util/util_rtti.h"

#include "vexmora_util/util_msg.h"

vxm_CUtilRttiBase::~vxm_CUtilRttiBase() = default;
const char* vxm_CUtilRttiBase::RttiTypeName() { return "vxm_CUtilRttiBase"; }
void* vxm_CUtilRttiBase::RttiCast(const vxm_CUtilRttiDesc*) { return nullptr; }

void vxm_UtilRttiCastWrongType(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                               const vxm_CUtilStr& TypeName, const vxm_CUtilStr& WantedName)
{
  // Info is the context at index 0, which leaves "[1]" for the actual type and "[2]" for the
  // wanted one.
  vxm_UtilMsgReportIfHandler(MsgHandler, 2,
                             vxm_CUtilMsg("util/base/util_rtti.wrong_type",
                                          "Object of type \"[1]\" cannot be used as \"[2]\". ",
                                          {Info, TypeName, WantedName}));
}
