// Model strings through the model supplier, whose element fonts come from the vector font supplier over the
// fuzz fonts folder (through a cache, which leaves out fonts whose subdivision count makes every glyph take seconds).
// The input is the model string. Each model is asked for its compositions for every usage
// name of the string's first field (and for one it does not name), with the mesh; every mesh read back through
// its banks must hold whole triangles whose indices name its vertices, and counts that agree with its packets.
#include <map>
#include <string>

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "fuzz/fuzz_support.h"
#include "vexmora_drv_interf/drv_bank.h"
#include "vexmora_util/util_qlb.h"

namespace {
// Hands out the vector supplier's fonts, keeping each identifier's font, as an engine's font cache does: loading
// the same files again for every run would make the runs slow. Let go of every font after some runs or some
// identifiers, so that a long run's memory stays flat.
class CachingSuppl : public vxm_CCompSuppl {
public:
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override
  {
    const std::string key(Desc.GetChars(), Desc.GetLen());
    auto it = m_Fonts.find(key);
    if (it != m_Fonts.end())
      return it->second;
    if (m_Fonts.size() >= 64)
      m_Fonts.clear();
    // No font where every glyph of a text could take seconds (the model is then built without it, as when a
    // font is missing).
    vxm_CUtilPtr<vxm_CCompObj> obj;
    if (!vxm_FuzzVecDescIsSlow(Desc))
      obj = vxm_SFuzzWorld::Get().VecSuppl->SupplObj(MsgHandler, Info, Desc, Version);
    m_Fonts[key] = obj;
    return obj;
  }
  void NextRun()
  {
    if (++m_Runs % 1024 == 0)
      m_Fonts.clear();
  }

private:
  std::map<std::string, vxm_CUtilPtr<vxm_CCompObj>> m_Fonts;
  int m_Runs = 0;
};

const vxm_CDrvBankDesc DescOf(vxm_CDrvBank* Bank)
{
  vxm_CDrvBankDesc d{-1, nullptr, -1, nullptr};
  vxm_FuzzCheck(Bank != nullptr, "a mesh has its banks");
  Bank->GetData(0, 0, d);
  vxm_FuzzCheck(d.Cnt >= 0 && (d.Cnt == 0 || d.Data), "a bank's elements are there");
  return d;
}

void CheckMesh(const vxm_CEngMeshData& M)
{
  const vxm_CEngMeshTopol& t = M.Topol;
  vxm_FuzzCheck(t.VertCnt >= 0 && t.IdxCnt >= 0 && t.IdxCnt % 3 == 0, "a mesh is whole triangles");
  const vxm_CDrvBankDesc idx = DescOf(t.IdxBank);
  vxm_FuzzCheck(idx.Type == &vxm_DrvDataTypeDesc_vxm_CDrvInt32u && idx.Cnt == t.IdxCnt, "the index bank has the indices");
  const auto* indices = static_cast<const unsigned int*>(idx.Data);
  for (int i = 0; i < idx.Cnt; ++i)
    vxm_FuzzCheck(indices[i] < static_cast<unsigned int>(t.VertCnt), "an index names a vertex of the mesh");
  for (int slot : {vxm_EngMeshAttribPos, vxm_EngMeshAttribNormal})
    vxm_FuzzCheck(DescOf(M.AttribBanks[slot].Bank).Cnt == t.VertCnt, "positions and normals for every vertex");
  const vxm_CDrvBankDesc packets = DescOf(t.PacketBank);
  vxm_FuzzCheck(packets.Cnt == t.PacketCnt, "the packet bank has the packets");
  long long verts = 0, idxs = 0;
  for (int p = 0; p < packets.Cnt; ++p) {
    const auto& k = static_cast<const vxm_CDrvMeshPacket*>(packets.Data)[p];
    verts += k.VertCnt;
    idxs += k.IdxCnt;
  }
  vxm_FuzzCheck(verts == t.VertCnt && idxs == t.IdxCnt, "the packets add up to the mesh");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  vxm_SFuzzWorld& w = vxm_SFuzzWorld::Get();
  static vxm_CUtilPtr<CachingSuppl> fonts(new CachingSuppl());
  static vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> suppl = [&] {
    w.Registry->Add("cachedvecfonts", fonts);
    vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s(new vxm_CEngFontStdModelSuppl());
    vxm_CUtilQlbChunk chunk;
    chunk.Add("env", "env", "fuzz setup");
    chunk.Add("font_suppl", "cachedvecfonts", "fuzz setup");
    s->SetupInit(w.Sink, "fuzz", w.Registry, &chunk);
    s->SetupDone();
    vxm_FuzzCheck(s->AtomMgr && s->MemPool && s->FontSuppl, "the model supplier is set up");
    return s;
  }();
  fonts->NextRun();
  vxm_CFuzzInput in(Data, Size);
  const std::string desc = in.Rest();
  vxm_CUtilPtr<vxm_CCompObj> obj = suppl->SupplObj(w.Sink, "fuzz", vxm_CFuzzInput::Str(desc), vxm_FuzzVersion);
  vxm_FuzzCheck(!obj == desc.empty(), "a model for every string but the empty one");
  if (!obj)
    return 0;
  auto* model = static_cast<vxm_CEngModel*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel));
  vxm_FuzzCheck(model, "a model is a model");
  const std::string usages = desc.substr(0, desc.find('|'));
  std::string names = "\x01none\x01";
  for (std::size_t at = 0, comma; at <= usages.size() && names.size() < 256; at = comma + 1) {
    comma = usages.find(',', at);
    if (comma == std::string::npos)
      comma = usages.size();
    names += usages.substr(at, comma - at) + '\x01';
  }
  vxm_CUtilMemPool pool;
  for (std::size_t at = 1, end; (end = names.find('\x01', at)) != std::string::npos; at = end + 1) {
    vxm_CUtilPtr<vxm_CUtilAtom> atom = suppl->AtomMgr->GetAtom(vxm_CFuzzInput::Str(names.substr(at, end - at)));
    vxm_CUtilMemPoolFrm frame(&pool);
    vxm_CEngMeshCompos compos;
    model->GetMeshCompos(0, 0, &pool, atom, 0, 0, 0.0f, 0.0f, true, compos);
    if (compos.MeshData) {
      vxm_FuzzCheck(compos.MeshData->UsageAtom == static_cast<vxm_CUtilAtom*>(atom), "a mesh of the usage asked");
      CheckMesh(*compos.MeshData);
    }
    vxm_FuzzCheck(compos.LayerStrCnt == model->GetLayerStrCnt() || !compos.Key, "layer tables as the model's layers");
  }
  vxm_CUtilVec3f cen, ext;
  model->GetBound(cen, ext);
  return 0;
}
