/*
 * Holds the shared environment and a name lookup with delegation. SupplObj searches the registry's
 * own objects first and passes a name it lacks to the fallback, with the version unchecked; only
 * when there is no fallback does it report the name as unknown.
 */
#include "vexmora_comp/comp_env.h"

#include <map>
#include <string>

const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompEnv = {"vxm_CCompEnv"};

vxm_CCompEnv::vxm_CCompEnv(vxm_CCompResMgr* ResMgr, vxm_CUtilMemPool* MemPool, vxm_CUtilAtomMgr* AtomMgr)
    : m_ResMgr(ResMgr), m_MemPool(MemPool), m_AtomMgr(AtomMgr)
{
}

vxm_CCompEnv::~vxm_CCompEnv() = default;
const char* vxm_CCompEnv::RttiTypeName() { return "vxm_CCompEnv"; }
void* vxm_CCompEnv::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  if (Desc == &vxm_UtilRttiDesc_vxm_CCompEnv)
    return static_cast<vxm_CCompEnv*>(this);
  return vxm_CCompObj::RttiCast(Desc);
}

struct vxm_CCompRegistry::Impl {
  std::map<std::string, vxm_CUtilPtr<vxm_CCompObj>> Objs;
  vxm_CUtilPtr<vxm_CCompSuppl> Fallback;
};

vxm_CCompRegistry::vxm_CCompRegistry() : m_Impl(new Impl) {}
vxm_CCompRegistry::~vxm_CCompRegistry() = default;

void vxm_CCompRegistry::Add(const vxm_CUtilStr& Name, vxm_CCompObj* Obj)
{
  // The key is built from pointer and length, and SupplObj builds it the same way, so both must
  // change together.
  m_Impl->Objs[std::string(Name.GetChars(), static_cast<std::size_t>(Name.GetLen()))] = Obj;
}

void vxm_CCompRegistry::SetFallback(vxm_CCompSuppl* Fallback) { m_Impl->Fallback = Fallback; }

void vxm_CCompRegistry::Clear()
{
  // Moved out first: releasing an object may call back into the registry.
  std::map<std::string, vxm_CUtilPtr<vxm_CCompObj>> objs;
  objs.swap(m_Impl->Objs);
  // This local reference keeps the fallback alive until the function returns, when both members
  // are already empty.
  vxm_CUtilPtr<vxm_CCompSuppl> fallback = m_Impl->Fallback;
  m_Impl->Fallback.Reset();
}

vxm_CUtilPtr<vxm_CCompObj> vxm_CCompRegistry::SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version)
{
  auto it = m_Impl->Objs.find(std::string(Desc.GetChars(), static_cast<std::size_t>(Desc.GetLen())));
  if (it != m_Impl->Objs.end()) {
    // A name found here with a refused version gives null; the fallback is not tried.
    if (!vxm_CompSupplCheckVersion(MsgHandler, Info, Desc, "vexmora_c164x12u", Version))
      return vxm_CUtilPtr<vxm_CCompObj>();
    return it->second;
  }
  if (m_Impl->Fallback)
    return m_Impl->Fallback->SupplObj(MsgHandler, Info, Desc, Version);
  vxm_CompSupplUnknownIdent(MsgHandler, Info, Desc);
  return vxm_CUtilPtr<vxm_CCompObj>();
}
