// vxm_UtilRttiCastT<T> and vxm_CompSupplObjT<T>: component objects fetched from a supplier and cast
// to the wanted interface through the engine's RTTI, with a report for an object of the wrong type.
#pragma once
#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_util/util_rtti.h"
#include "vexmora_util/util_str.h"

// vxm_CUtilRttiDescOf<T>::Get() gives T's type descriptor (the one that T's RttiCast answers to).
// The primary template is left undefined: a type without a descriptor cannot be fetched.
template <class T> struct vxm_CUtilRttiDescOf;

// Declares that T's descriptor is vxm_UtilRttiDesc_T, at namespace scope after that descriptor's
// declaration: VXM_UTIL_RTTI_DESC_OF(vxm_CCompSuppl);
#define VXM_UTIL_RTTI_DESC_OF(T)                                                                               \
  template <> struct vxm_CUtilRttiDescOf<T> {                                                                  \
    static const vxm_CUtilRttiDesc& Get() { return vxm_UtilRttiDesc_##T; }                                     \
  }

// The three interfaces the module fetches; their descriptors belong to the libraries that declare them.
class vxm_CCompEnv;
class vxm_CEngFont;
extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompEnv; // component framework
extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngFont; // engine interfaces
VXM_UTIL_RTTI_DESC_OF(vxm_CCompEnv);   // the environment named by a supplier's setup key "env"
VXM_UTIL_RTTI_DESC_OF(vxm_CCompSuppl); // the font supplier named by the model supplier's "font_suppl"
VXM_UTIL_RTTI_DESC_OF(vxm_CEngFont);   // the font of each model element

// Obj as T when Obj's RttiCast accepts T's descriptor (also for classes derived from T); no reference
// is added. Null Obj gives null without a report. An object that refuses the descriptor gives null
// after one vxm_UtilRttiCastWrongType report (MsgHandler, Info, Obj's RttiTypeName, the descriptor's name).
template <class T>
T* vxm_UtilRttiCastT(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CUtilRttiBase* Obj)
{
  if (!Obj)
    return nullptr;
  const vxm_CUtilRttiDesc& Desc = vxm_CUtilRttiDescOf<T>::Get();
  if (void* Cast = Obj->RttiCast(&Desc))
    return static_cast<T*>(Cast);
  vxm_UtilRttiCastWrongType(MsgHandler, Info, vxm_CUtilStr(Obj->RttiTypeName()), vxm_CUtilStr(Desc.Name));
  return nullptr;
}

// Asks Suppl for the object described by Desc at Version (vxm_CompSupplObj, whose reports are its own)
// and casts it with vxm_UtilRttiCastT<T>. On success the result holds the only reference that the call
// adds; on failure (no object, or one of the wrong type) the result is null and the fetched object keeps
// only the references others hold, so one that nobody else holds is destroyed before the return.
template <class T>
vxm_CUtilPtr<T> vxm_CompSupplObjT(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompSuppl* Suppl,
                                  const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version)
{
  vxm_CUtilPtr<vxm_CCompObj> Obj = vxm_CompSupplObj(MsgHandler, Info, Suppl, Desc, Version);
  vxm_CUtilRttiBase* Rtti = Obj ? static_cast<vxm_CUtilRttiBase*>(static_cast<vxm_CCompObj*>(Obj)) : nullptr;
  // The cast's reference is taken before Obj lets go of the fetch's own.
  vxm_CUtilPtr<T> Res(vxm_UtilRttiCastT<T>(MsgHandler, Info, Rtti));
  return Res;
}
