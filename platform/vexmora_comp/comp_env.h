// The engine environment, and a supplier that serves named objects (how the engine hands out its
// environment and suppliers to each other).
#pragma once
#include <memory>

#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_util/util_atom.h"
#include "vexmora_util/util_mempool.h"

extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompEnv; // "vxm_CCompEnv"

// What the engine's components share: the resource manager, the memory pool and the atom manager.
// Reference counted; each part may be null.
class vxm_CCompEnv : public vxm_CCompObj {
public:
  vxm_CCompEnv(vxm_CCompResMgr* ResMgr, vxm_CUtilMemPool* MemPool, vxm_CUtilAtomMgr* AtomMgr);
  ~vxm_CCompEnv() override;
  const vxm_CUtilPtr<vxm_CCompResMgr>& GetResMgr() const { return m_ResMgr; }
  const vxm_CUtilPtr<vxm_CUtilMemPool>& GetMemPool() const { return m_MemPool; }
  const vxm_CUtilPtr<vxm_CUtilAtomMgr>& GetAtomMgr() const { return m_AtomMgr; }
  const char* RttiTypeName() override;                    // "vxm_CCompEnv"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // answers vxm_CCompEnv, then vxm_CCompObj

private:
  vxm_CUtilPtr<vxm_CCompResMgr> m_ResMgr;
  vxm_CUtilPtr<vxm_CUtilMemPool> m_MemPool;
  vxm_CUtilPtr<vxm_CUtilAtomMgr> m_AtomMgr;
};

// Serves the objects added to it by name, at the version "vexmora_c164x12u"; other names go to the
// fallback supplier when there is one, else they are reported as unknown. Holds one reference to
// each object. Objects that refer back to the registry (a supplier set up through it) keep it alive:
// call Clear before the end.
class vxm_CCompRegistry : public vxm_CCompSuppl {
public:
  vxm_CCompRegistry();
  ~vxm_CCompRegistry() override;
  void Add(const vxm_CUtilStr& Name, vxm_CCompObj* Obj); // replaces an object of the same name
  void SetFallback(vxm_CCompSuppl* Fallback);
  void Clear();                                          // lets go of every object and the fallback
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override;

private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};
