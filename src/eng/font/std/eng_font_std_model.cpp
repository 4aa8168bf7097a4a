#include "eng/font/std/eng_font_std_model.h"

#include "util/base/util_allocator.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_model";

vxm_CEngFontStdModel::vxm_CEngFontStdModel(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr& Info_,
                                           const vxm_CUtilStr& Desc_, vxm_CUtilMemPool* MemPool_,
                                           const vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>>& UsageSet_,
                                           const vxm_CUtilArray<vxm_CEngFontStdModelLayer>& LayerArray_,
                                           const vxm_CUtilArray<vxm_CEngFontStdModelElem>& ElemArray_)
{
  MsgHandler = MsgHandler_;
  Info = Info_;
  Desc = Desc_;
  UsageSet = UsageSet_;
  LayerArray = LayerArray_;
  ElemArray = ElemArray_;
  ComposKey = VXM_NEW(kSrc) vxm_CUtilPtrBase();
  MeshKey = VXM_NEW(kSrc) vxm_CUtilPtrBase();
  PosBankKey = VXM_NEW(kSrc) vxm_CUtilPtrBase();
  NormalBankKey = VXM_NEW(kSrc) vxm_CUtilPtrBase();
  TexCoordBankKey = VXM_NEW(kSrc) vxm_CUtilPtrBase();
  MemPool = MemPool_;
  // Cleared before Rebuild, which sets the counts only when there is a memory pool.
  for (int k = 0; k < 5; ++k)
    SubVertCntHint[k] = SubIdxCntHint[k] = 0;
  // Must come before Rebuild, which hands the store to BuildMeshData; font changes noted there
  // have to find their way to HandleFontNotif.
  FontNotifStore.Bind(this, &vxm_CEngFontStdModel::HandleFontNotif);
  Rebuild();
}

vxm_CEngFontStdModel::~vxm_CEngFontStdModel() = default;

void vxm_CEngFontStdModel::Rebuild()
{
  BuildOwn();
  // A recipient may let go of the model: nothing of it is touched after this.
  NotifMgr.PerformNotif();
}

void vxm_CEngFontStdModel::BuildOwn()
{
  if (!MemPool) {
    FontNotifStore.Reset();
    BoundCenter = BoundHalfExtent = vxm_CUtilVec3f(0.0f);
    return;
  }
  vxm_CUtilMemPoolFrm frm(MemPool);
  // The store's entries are unregistered from their fonts as it lets go of them, so a font that
  // reloads later tells only the entries of this build.
  FontNotifStore.Reset();
  vxm_CEngMeshData mesh;
  BuildMeshData(MemPool, nullptr, &mesh, &FontNotifStore);
  BoundCenter = mesh.BoundCen;
  BoundHalfExtent = mesh.BoundExt;
  for (int k = 0; k < 5; ++k) {
    SubVertCntHint[k] = mesh.Topol.Families[k].VertCnt;
    SubIdxCntHint[k] = mesh.Topol.Families[k].IdxCnt;
  }
}

void vxm_CEngFontStdModel::HandleFontNotif()
{
  // This runs inside the font's round of notifications: an exception would end that round, and the font's
  // recipients after this model would not be told.
  try {
    BuildOwn();
  } catch (...) {
    // The build stopped part way (a report of the model's, a font's or a glyph's, to a handler that throws or to
    // none): no bounds, but the model was registered with every font it uses before meshing, so that the next
    // reload builds it again.
    BoundCenter = BoundHalfExtent = vxm_CUtilVec3f(0.0f);
  }
  try {
    NotifMgr.PerformNotif();
  } catch (...) {
    // A recipient of the model that throws ends the model's round, not the font's. The model may be gone.
  }
}

vxm_CUtilStr vxm_CEngFontStdModel::GetInfo() { return Info; }
vxm_CUtilStr vxm_CEngFontStdModel::GetDesc() { return Desc; }
bool vxm_CEngFontStdModel::RegisterNotif(vxm_CUtilNotifRecip* Recip) { return NotifMgr.Register(Recip); }
int vxm_CEngFontStdModel::GetSubCnt() { return 1; }
vxm_CUtilStr vxm_CEngFontStdModel::GetSubName(int) { return vxm_CUtilStr(); }
void vxm_CEngFontStdModel::GetSubRange(int, int& First, int& Last) { First = Last = 0; }
int vxm_CEngFontStdModel::GetAuxCnt() { return 0; }
vxm_CUtilStr vxm_CEngFontStdModel::GetAuxName(int) { return vxm_CUtilStr(); }
int vxm_CEngFontStdModel::GetLayerStrCnt() { return 5 * LayerArray.GetCnt(); }

vxm_CUtilStr vxm_CEngFontStdModel::GetLayerStr(int Idx)
{
  // Tested before the division, which rounds towards zero: -3 / 5 is 0 and would pass as layer 0
  // with string index -3.
  if (Idx < 0)
    return vxm_CUtilStr();
  const int layer = Idx / 5;
  if (layer >= LayerArray.GetCnt())
    return vxm_CUtilStr();
  // Idx 13 gives layer 2 and its string 13 - 10 = 3.
  return LayerArray.RefAt(layer).Str[Idx - 5 * layer];
}

void vxm_CEngFontStdModel::GetBound(vxm_CUtilVec3f& Center, vxm_CUtilVec3f& HalfExtent)
{
  // Answers from the last Rebuild without building anything.
  Center = BoundCenter;
  HalfExtent = BoundHalfExtent;
}

void vxm_CEngFontStdModel::GetMeshCompos(int Sel0, int Sel1, vxm_CUtilMemPool* Pool, vxm_CUtilAtom* Usage, int, int,
                                         float, float, bool WithMesh, vxm_CEngMeshCompos& Compos)
{
  // For a usage outside the set Compos is left as the caller passed it, so the caller has to give
  // it a meaningful start value.
  if (UsageSet.Contains(vxm_CUtilPtr<vxm_CUtilAtom>(Usage)))
    CalcMeshCompos(Sel0, Sel1, Pool, Usage, WithMesh, Compos);
}

void vxm_CEngFontStdModel::CollectMeshCompos(int Sel0, int Sel1, vxm_CUtilMemPool* Pool, vxm_CUtilAtom* Usage,
                                             vxm_CUtilMemPoolArray<vxm_CEngMeshCompos>& List)
{
  if (!UsageSet.Contains(vxm_CUtilPtr<vxm_CUtilAtom>(Usage)))
    return;
  vxm_CEngMeshCompos compos;
  // Asks for the mesh in every case, where GetMeshCompos leaves that choice to its caller.
  CalcMeshCompos(Sel0, Sel1, Pool, Usage, true, compos);
  List.InsertBack(Pool, compos);
}

int vxm_CEngFontStdModel::QueryAux(int, int, int, int) { return 0; }
bool vxm_CEngFontStdModel::CheckAux(int, int) { return true; }
void vxm_CEngFontStdModel::ApplyAux(int, int, int, int, int) {}
void vxm_CEngFontStdModel::Refresh() {}

const char* vxm_CEngFontStdModel::RttiTypeName() { return "vxm_CEngFontStdModel"; }

void* vxm_CEngFontStdModel::RttiCast(const vxm_CUtilRttiDesc* D)
{
  // Each base is asked in turn and returns the address of its own part of the object, which can
  // differ between bases; the first that knows D decides.
  if (void* p = vxm_CEngModel::RttiCast(D))
    return p;
  if (void* p = vxm_CCompSerBase::RttiCast(D))
    return p;
  return vxm_CCompUniqueBase::RttiCast(D);
}
