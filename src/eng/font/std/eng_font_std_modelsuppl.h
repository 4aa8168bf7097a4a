// vxm_CEngFontStdModelSuppl: the supplier that creates font models from model strings.
#pragma once
#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_util/util_atom.h"
#include "vexmora_util/util_mempool.h"

// Set up with the environment ("env": atom manager and memory pool) and the supplier of the element fonts
// ("font_suppl"). Every request parses a model string, fetches each element's font from the font supplier
// at the module's version and creates a new, independent model; nothing of a request is kept. Reference
// counted; also the setup side (vxm_CCompSetup).
class vxm_CEngFontStdModelSuppl : public vxm_CCompSuppl, public vxm_CCompSetup {
public:
  vxm_CEngFontStdModelSuppl(); // the three parts null
  ~vxm_CEngFontStdModelSuppl() override;

  // Reads "env" and "font_suppl" (reporting other keys), fetches the environment through Suppl and takes
  // its atom manager and memory pool, then fetches the font supplier (null when that fails). Without a
  // usable environment nothing changes, so an earlier setup stays in force.
  void SetupInit(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompSuppl* Suppl,
                 const vxm_CUtilQlbChunk* Chunk) override;
  void SetupDone() override; // nothing
  // A new model of the model string Desc with context Info, whatever Version says; null for an empty Desc
  // (silent) or when the supplier has no memory pool for the model to build in (reported: no_mem_pool).
  // Syntax faults, fonts that cannot be fetched and fonts that are not vectorizable (cannot_vec, then
  // sic_cannot_vec) are reported and the model is still created; without a handler the first report
  // throws.
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override;
  const char* RttiTypeName() override;                    // "vxm_CEngFontStdModelSuppl"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // the supplier part, then the setup part

  vxm_CUtilPtr<vxm_CUtilAtomMgr> AtomMgr; // turns usage names into atoms
  vxm_CUtilPtr<vxm_CUtilMemPool> MemPool; // every model's scratch pool
  vxm_CUtilPtr<vxm_CCompSuppl> FontSuppl; // where the element fonts come from
};
