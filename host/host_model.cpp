/*
 * Chains two suppliers taken from the root, fonts and then models, and passes the resulting mesh
 * to the glTF writer. SetUp fetches and prepares each supplier. The order matters: the model chunk
 * names the font supplier as "host_fonts", so that entry goes into the registry before the model
 * supplier is set up. Each step that fails puts a line on standard error and ends the run with 1.
 */
#include "host/host_model.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host_gltf.h"
#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_drv_interf/drv_bank.h"
#include "vexmora_eng_interf/engi_model.h"
#include "vexmora_util/util_atom.h"
#include "vexmora_util/util_mempool.h"
#include "vexmora_util/util_qlb.h"

namespace {
const char* const kVersion = "vexmora_c164x12u";

// Ident from Root, set up with Chunk; null after a line on standard error.
vxm_CUtilPtr<vxm_CCompObj> SetUp(vxm_CUtilMsgHandler* Handler, const char* Info, vxm_CCompSuppl* Root,
                                 vxm_CCompRegistry* Registry, const char* Ident, const vxm_CUtilQlbChunk& Chunk,
                                 vxm_CCompSuppl*& Suppl)
{
  // Null on every failing path, so the callers test Suppl alone. On success it points into the
  // returned object, which the caller must keep for as long as it uses Suppl.
  Suppl = nullptr;
  vxm_CUtilPtr<vxm_CCompObj> obj = vxm_CompSupplObj(Handler, Info, Root, Ident, kVersion);
  auto* setup = obj ? static_cast<vxm_CCompSetup*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSetup)) : nullptr;
  Suppl = obj ? static_cast<vxm_CCompSuppl*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl)) : nullptr;
  if (!setup || !Suppl) {
    std::fprintf(stderr, "host: the module gave no %s with a setup\n", Ident);
    Suppl = nullptr;
    return vxm_CUtilPtr<vxm_CCompObj>();
  }
  // The chunk is passed by address. The caller declares its chunks before the supplier pointers,
  // so they are destroyed after them.
  setup->SetupInit(Handler, Info, Registry, &Chunk);
  setup->SetupDone();
  return obj;
}

int Fail(const std::string& Why)
{
  std::fprintf(stderr, "host: %s\n", Why.c_str());
  return 1;
}
} // namespace

int vxm_HostModelToGlb(vxm_CUtilMsgHandler* Handler, const char* Info, vxm_CCompSuppl* Root,
                       vxm_CCompRegistry* Registry, vxm_CUtilAtomMgr* Atoms, const char* ModelStr, const char* GlbPath)
{
  vxm_CUtilQlbChunk fontChunk, modelChunk;
  fontChunk.Add("env", "env", "host");
  modelChunk.Add("env", "env", "host");
  modelChunk.Add("font_suppl", "host_fonts", "host");
  vxm_CCompSuppl* fonts = nullptr;
  vxm_CUtilPtr<vxm_CCompObj> fontsObj = SetUp(Handler, Info, Root, Registry, "vecfontsuppl", fontChunk, fonts);
  if (!fonts)
    return 1;
  // The registry takes its own reference, so the font supplier outlives this function until the
  // entry is replaced or cleared.
  Registry->Add("host_fonts", fontsObj);
  vxm_CCompSuppl* models = nullptr;
  vxm_CUtilPtr<vxm_CCompObj> modelsObj = SetUp(Handler, Info, Root, Registry, "modelsuppl", modelChunk, models);
  if (!models)
    return 1;
  vxm_CUtilPtr<vxm_CCompObj> obj = vxm_CompSupplObj(Handler, Info, models, ModelStr, kVersion);
  vxm_CEngModel* model = obj ? static_cast<vxm_CEngModel*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel)) : nullptr;
  if (!model)
    return Fail(std::string("no model for \"") + ModelStr + "\"");

  // The usage the engine would draw it for: the first name of the usage part.
  const std::string str = ModelStr;
  // "a,b|c" gives "a"; without a separator find_first_of returns npos and substr keeps the whole
  // string.
  const std::string usage = str.substr(0, str.find_first_of(",|"));
  vxm_CUtilPtr<vxm_CUtilAtom> atom = Atoms->GetAtom(usage.c_str());
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  // The frame stays open until the function returns, past the writing of the file; compos is
  // declared after it and so is destroyed first.
  vxm_CUtilMemPoolFrm frm(pool);
  vxm_CEngMeshCompos compos;
  model->GetMeshCompos(0, 0, pool, atom, 0, 0, 0.0f, 0.0f, true, compos);
  if (!compos.MeshData)
    return Fail("the model serves no mesh for the usage \"" + usage + "\"");
  const vxm_CEngMeshData& mesh = *compos.MeshData;
  std::printf("model %s: %d vertices, %d triangles in %d packets, usage \"%s\"\n", obj->RttiTypeName(),
              mesh.Topol.VertCnt, mesh.Topol.IdxCnt / 3, mesh.Topol.PacketCnt, usage.c_str());
  std::printf("  bounds: centre (%g, %g, %g), half extent (%g, %g, %g)\n", mesh.BoundCen.x, mesh.BoundCen.y,
              mesh.BoundCen.z, mesh.BoundExt.x, mesh.BoundExt.y, mesh.BoundExt.z);
  std::string error;
  if (!vxm_HostWriteGlb(mesh, model->GetInfo().GetChars(), GlbPath, error))
    return Fail("cannot write the model as glTF: " + error);
  // realpath resolves only a path that exists, so it comes after the write; if it fails, the path
  // is printed as given.
  char full[PATH_MAX];
  std::printf("wrote glTF: %s\n", realpath(GlbPath, full) ? full : GlbPath);
  return 0;
}
