// The engine's run-time type information: type descriptors, the RTTI base and the wrong-type report.
#pragma once

class vxm_CUtilMsgHandler;
class vxm_CUtilStr;

// Descriptor of one type; exported by the library that declares the type. Compared by address.
struct vxm_CUtilRttiDesc {
  const char* Name; // the type's class name
};

// Virtual base of every engine object.
class vxm_CUtilRttiBase {
public:
  virtual ~vxm_CUtilRttiBase();
  virtual const char* RttiTypeName();                    // the object's class name
  virtual void* RttiCast(const vxm_CUtilRttiDesc* Desc); // the object as the described type, or null
};

// Reports (level 2, when a handler exists; never throws) that an object of type TypeName was used
// where WantedName was expected. Key "util/base/util_rtti.wrong_type", infos: Info, TypeName, WantedName.
void vxm_UtilRttiCastWrongType(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                               const vxm_CUtilStr& TypeName, const vxm_CUtilStr& WantedName);
