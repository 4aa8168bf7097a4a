// The font model's mesh build: layout of the elements, merge of the five sub-meshes, bounds, driver
// banks and the mesh and composition records.
#include <cfloat>

#include "eng/font/std/eng_font_std_drvbank.h"
#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelinset.h"
#include "util/base/util_allocator.h"
#include "util/base/util_msgreport.h"
#include "util/mempool/util_mempool_set.h"
#include "vexmora_sys/sys_alloc.h"
#include "vexmora_util/util_strutil.h"

// Turns the elements' texts into one indexed triangle mesh and its driver banks. BuildMeshData
// walks a pen position along each text, lets AddGlyphMesh grow five separate sub-meshes, joins
// them through AppendSubMesh, and then measures the bounds and wraps the merged arrays. A non-null
// Store marks the model's own build, which also registers fonts and updates MeshTooLarge; a null
// Store leaves the model's fields as they are. CalcMeshCompos builds in the second way and takes
// its bounds from the fields stored earlier. Mesh data comes from the caller's pool, so it must
// not be used after that pool's frame ends.
static const char* const kSrc = "src/eng/font/std/eng_font_std_model";

// The merged arrays are handed to the driver as its element types without copying.
static_assert(sizeof(vxm_CUtilVec3f) == sizeof(vxm_CDrvFloat32X3) &&
                  sizeof(vxm_CUtilVec2f) == sizeof(vxm_CDrvFloat32X2) && sizeof(unsigned int) == sizeof(vxm_CDrvInt32u),
              "mesh arrays and driver elements share their layout");

namespace {
// The four arrays of one sub-mesh.
struct SubMesh {
  vxm_CUtilMemPoolArray<unsigned int> Idx;
  // Point, Normal and TexCoord run in parallel: entry i of each belongs to vertex i, so they must
  // keep equal counts.
  vxm_CUtilMemPoolArray<vxm_CUtilVec3f> Point;
  vxm_CUtilMemPoolArray<vxm_CUtilVec3f> Normal;
  vxm_CUtilMemPoolArray<vxm_CUtilVec2f> TexCoord;
};

// True when every position, normal and texture coordinate of the five sub-meshes is finite.
bool SubMeshesAreFinite(SubMesh* const* Subs)
{
  for (int k = 0; k < 5; ++k) {
    const SubMesh* sub = Subs[k];
    const int n = sub->Point.GetCnt();
    const vxm_CUtilVec3f* points = sub->Point.GetPtr();
    const vxm_CUtilVec3f* normals = sub->Normal.GetPtr();
    const vxm_CUtilVec2f* texCoords = sub->TexCoord.GetPtr();
    for (int i = 0; i < n; ++i)
      if (!points[i].IsFinite() || !normals[i].IsFinite() || !vxm_EngFontStdModelIsFinite(texCoords[i]))
        return false;
  }
  return true;
}

// (A + B) * 0.5, and A * 0.5 + B * 0.5 where that sum of two finite floats overflows. Halving is exact outside
// the subnormals, so the second form differs from the first only where the first is infinite.
float HalfSum(float A, float B)
{
  const float h = (A + B) * 0.5f;
  return vxm_UtilFloatIsFinite(h) || !vxm_UtilFloatIsFinite(A) || !vxm_UtilFloatIsFinite(B) ? h : A * 0.5f + B * 0.5f;
}

// The bank refers to the array's own elements, so the array must have its final contents first: a
// later insertion could move them. T has to match E in size, which the assertion above checks for
// the three pairs that differ in type.
template <class T, class E> vxm_CDrvBank* NewBank(vxm_CUtilMemPool* MemPool, const vxm_CUtilMemPoolArray<E>& Array)
{
  return new (MemPool) vxm_CDrvBankArray<T>(Array.GetCnt(), reinterpret_cast<T*>(Array.GetPtr()), 0);
}
} // namespace

void vxm_CEngFontStdModel::BuildMeshData(vxm_CUtilMemPool* Pool, vxm_CUtilAtom* Usage, vxm_CEngMeshData* Mesh,
                                         vxm_CUtilNotifStore* Store)
{
  vxm_CEngFontStdModelInsetCache InsetCache; // a text repeats its glyphs: each inset is found once per build
  SubMesh Front, Back, Side, FrontBev, BackBev;
  SubMesh* const subs[5] = {&Front, &Back, &Side, &FrontBev, &BackBev};
  // Room for what the last own build held, so that the sub-meshes of the same text are not copied as they grow.
  for (int k = 0; k < 5; ++k) {
    subs[k]->Idx.Reserve(Pool, SubIdxCntHint[k]);
    subs[k]->Point.Reserve(Pool, SubVertCntHint[k]);
    subs[k]->Normal.Reserve(Pool, SubVertCntHint[k]);
    subs[k]->TexCoord.Reserve(Pool, SubVertCntHint[k]);
  }
  // Every font in use is registered before anything is meshed, so that a build past the bound (a reload may
  // shrink the text's glyphs) or one that a glyph's report ends part way is still told of the next reload.
  if (Store)
    RegisterFonts(Pool, Store);
  // A mesh request after an own build whose mesh was left empty would only meet the same fault again.
  const bool leftEmpty = !Store && (MeshTooLarge || MeshNotFinite);
  bool tooLarge = false;
  const int elemCnt = ElemArray.GetCnt();
  for (int e = 0; e < elemCnt && !tooLarge && !leftEmpty; ++e) {
    vxm_CEngFontStdModelElem& Elem = ElemArray.RefAt(e);
    vxm_CEngFont* Font = Elem.Font;
    if (!Font)
      continue;
    const vxm_CUtilStr Text = Elem.Text;
    if (Text.IsEmpty())
      continue;
    vxm_CUtilVec3f CurBase = Elem.Base;
    // NaN factors count as not 0, as the comparisons below give.
    if (Elem.AlignDeltaX != 0.0f) {
      const vxm_CUtilVec2f TextAdvance = Font->CalcTextAdvance(Text);
      const vxm_CUtilVec3f EffTextAdvance = Elem.Forw * TextAdvance.x + Elem.Up * TextAdvance.y;
      CurBase -= EffTextAdvance * Elem.AlignDeltaX;
    }
    if (Elem.AlignDeltaY != 0.0f) {
      const vxm_CUtilVec3f EffFontAscender = Elem.Up * Font->GetAscender();
      CurBase += EffFontAscender * Elem.AlignDeltaY;
    }
    for (const char* pText = Text.GetChars(); *pText;) {
      const int c = vxm_CUtilUnicodeStr::Parse(pText);
      vxm_CUtilPtr<vxm_CEngGlyph> Glyph = Font->GetGlyph(c);
      if (!Glyph)
        continue; // no geometry, no advance
      AddGlyphMesh(Pool, Glyph, CurBase, Elem.Forw, Elem.Up, Elem.Extrude, Elem.TexScale, Elem.SideTexScale,
                   Elem.BevelWidth, Elem.BevelDepth, Front.Idx, Front.Point, Front.Normal, Front.TexCoord, Back.Idx,
                   Back.Point, Back.Normal, Back.TexCoord, Side.Idx, Side.Point, Side.Normal, Side.TexCoord,
                   FrontBev.Idx, FrontBev.Point, FrontBev.Normal, FrontBev.TexCoord, BackBev.Idx, BackBev.Point,
                   BackBev.Normal, BackBev.TexCoord, &InsetCache);
      // The vertices of the five sub-meshes so far, against vxm_EngFontStdModelMaxVerts.
      long long vertCnt = 0;
      for (const SubMesh* sub : subs)
        vertCnt += sub->Point.GetCnt();
      if (vertCnt > vxm_EngFontStdModelMaxVerts) {
        tooLarge = true;
        break;
      }
      const vxm_CUtilVec2f GlyphAdvance = Glyph->GetAdvance();
      const vxm_CUtilVec3f EffGlyphAdvance = Elem.Forw * GlyphAdvance.x + Elem.Up * GlyphAdvance.y;
      CurBase += EffGlyphAdvance;
    }
  }

  // Finite inputs may still overflow in the sums of the vertices (vectors near the float range, huge texture
  // scales); a mesh with an infinity or a NaN in it is no mesh a driver can draw.
  const bool notFinite = !tooLarge && !leftEmpty && !SubMeshesAreFinite(subs);
  if (tooLarge || notFinite) {
    // The whole mesh or none: a part of the text would be a wrong model. The own build says why, once.
    for (SubMesh* sub : subs) {
      sub->Idx.Clear();
      sub->Point.Clear();
      sub->Normal.Clear();
      sub->TexCoord.Clear();
    }
  }
  if (Store) {
    MeshTooLarge = tooLarge;
    MeshNotFinite = notFinite;
    if (tooLarge)
      vxm_UtilMsgReportError(
          MsgHandler, vxm_CUtilMsg("eng/model/special/eng_font_std_model.too_many_vertices",
                                   "The model \"[1]\" would have more than [2] vertices; its mesh is left empty. ",
                                   {Info, Desc, vxm_CUtilStrUtil::StrOfInt(vxm_EngFontStdModelMaxVerts, 0, 0)}));
    if (notFinite)
      vxm_UtilMsgReportError(MsgHandler,
                             vxm_CUtilMsg("eng/model/special/eng_font_std_model.mesh_not_finite",
                                          "The model \"[1]\" would have positions, normals or texture coordinates "
                                          "beyond the float range; its mesh is left empty. ",
                                          {Info, Desc}));
  }

  vxm_CUtilMemPoolArray<unsigned int> IdxArray;
  vxm_CUtilMemPoolArray<vxm_CUtilVec3f> PointArray, NormalArray;
  vxm_CUtilMemPoolArray<vxm_CUtilVec2f> TexCoordArray;
  vxm_CUtilMemPoolArray<vxm_CDrvMeshPacket> PacketArray;
  vxm_CUtilMemPoolArray<vxm_CEngMeshFamily> FamilyArray;
  // The merged arrays take their final size at once, so that no run is copied twice.
  int totVert = 0, totIdx = 0;
  for (const SubMesh* s : subs) {
    totVert += s->Point.GetCnt();
    totIdx += s->Idx.GetCnt();
  }
  IdxArray.Reserve(Pool, totIdx);
  PointArray.Reserve(Pool, totVert);
  NormalArray.Reserve(Pool, totVert);
  TexCoordArray.Reserve(Pool, totVert);
  PacketArray.Reserve(Pool, 5);
  FamilyArray.Reserve(Pool, 5);
  for (const SubMesh* s : subs)
    AppendSubMesh(Pool, IdxArray, PointArray, NormalArray, TexCoordArray, PacketArray, FamilyArray, s->Idx, s->Point,
                  s->Normal, s->TexCoord);

  const int VertCnt = PointArray.GetCnt();
  const int IdxCnt = IdxArray.GetCnt();
  vxm_CUtilVec3f BoundMin(FLT_MAX), BoundMax(-FLT_MAX);
  const vxm_CUtilVec3f* points = PointArray.GetPtr();
  for (int j = 0; j < VertCnt; ++j) {
    BoundMin.AssignMin(points[j]);
    BoundMax.AssignMax(points[j]);
  }
  vxm_CUtilVec3f BoundCen(0.0f), BoundExt(0.0f);
  // No point at all, or a component that is NaN in every point, leaves the minimum above the maximum.
  if (!BoundMin.IsAnyGreater(BoundMax)) {
    BoundCen = vxm_CUtilVec3f(HalfSum(BoundMax.x, BoundMin.x), HalfSum(BoundMax.y, BoundMin.y),
                              HalfSum(BoundMax.z, BoundMin.z));
    BoundExt = vxm_CUtilVec3f(HalfSum(BoundMax.x, -BoundMin.x), HalfSum(BoundMax.y, -BoundMin.y),
                              HalfSum(BoundMax.z, -BoundMin.z));
  }

  vxm_CDrvBank* PacketBank = NewBank<vxm_CDrvMeshPacket>(Pool, PacketArray);
  vxm_CDrvBank* IdxBank = NewBank<vxm_CDrvInt32u>(Pool, IdxArray);
  vxm_CDrvBank* PosBank = NewBank<vxm_CDrvFloat32X3>(Pool, PointArray);
  vxm_CDrvBank* NormalBank = NewBank<vxm_CDrvFloat32X3>(Pool, NormalArray);
  vxm_CDrvBank* TexCoordBank = NewBank<vxm_CDrvFloat32X2>(Pool, TexCoordArray);
  vxm_CEngMeshBankRef* TexCoordRef = new (Pool) vxm_CEngMeshBankRef();
  VXM_SYS_ASSERT(PacketBank && IdxBank && PosBank && NormalBank && TexCoordBank && TexCoordRef, kSrc);
  TexCoordRef->Key = TexCoordBankKey;
  TexCoordRef->Bank = TexCoordBank;

  Mesh->NameText = Info.GetChars();
  Mesh->NameText2 = Info.GetChars();
  Mesh->UsageAtom = Usage;
  Mesh->BoundCen = BoundCen;
  Mesh->BoundExt = BoundExt;
  vxm_CEngMeshTopol& Topol = Mesh->Topol;
  Topol.Key = MeshKey;
  Topol.VertCnt = Topol.VertCnt2 = VertCnt;
  Topol.IdxCnt = Topol.IdxCnt2 = IdxCnt;
  Topol.FamilyCnt = FamilyArray.GetCnt();
  Topol.PacketCnt = PacketArray.GetCnt();
  Topol.Families = FamilyArray.GetPtr();
  Topol.PacketBank = PacketBank;
  Topol.IdxBank = IdxBank;
  Mesh->AttribBanks[vxm_EngMeshAttribPos].Key = PosBankKey;
  Mesh->AttribBanks[vxm_EngMeshAttribPos].Bank = PosBank;
  Mesh->AttribBanks[vxm_EngMeshAttribNormal].Key = NormalBankKey;
  Mesh->AttribBanks[vxm_EngMeshAttribNormal].Bank = NormalBank;
  Mesh->TexCoordBankCnt = 1;
  Mesh->TexCoordBanks = TexCoordRef;
}

void vxm_CEngFontStdModel::RegisterFonts(vxm_CUtilMemPool* Pool, vxm_CUtilNotifStore* Store)
{
  vxm_CUtilMemPoolSet<vxm_CEngFont*> UsedFontSet;
  const int elemCnt = ElemArray.GetCnt();
  for (int e = 0; e < elemCnt; ++e) {
    const vxm_CEngFontStdModelElem& Elem = ElemArray.RefAt(e);
    vxm_CEngFont* Font = Elem.Font;
    if (!Font || Elem.Text.IsEmpty() || UsedFontSet.Insert(Pool, Font))
      continue;
    vxm_CUtilPtr<vxm_CUtilNotifEntry> NotifEntry(VXM_NEW(kSrc) vxm_CUtilNotifEntry());
    if (NotifEntry) {
      Font->RegisterNotif(static_cast<vxm_CUtilNotifRecip*>(NotifEntry));
      Store->AddNotifEntry(NotifEntry);
    }
  }
}

void vxm_CEngFontStdModel::AppendSubMesh(vxm_CUtilMemPool* Pool, vxm_CUtilMemPoolArray<unsigned int>& IdxArray,
                                         vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& PointArray,
                                         vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& NormalArray,
                                         vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& TexCoordArray,
                                         vxm_CUtilMemPoolArray<vxm_CDrvMeshPacket>& PacketArray,
                                         vxm_CUtilMemPoolArray<vxm_CEngMeshFamily>& FamilyArray,
                                         const vxm_CUtilMemPoolArray<unsigned int>& SubIdxArray,
                                         const vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& SubPointArray,
                                         const vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& SubNormalArray,
                                         const vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& SubTexCoordArray)
{
  // Must be read before the points are appended below. With 100 vertices already merged, index 7
  // of this sub-mesh becomes 107.
  const unsigned int VertBase = static_cast<unsigned int>(PointArray.GetCnt());
  const int SubIdxCnt = SubIdxArray.GetCnt();
  const int SubVertCnt = SubPointArray.GetCnt();
  // Reserve takes the total capacity wanted, not the number of additional entries.
  IdxArray.Reserve(Pool, IdxArray.GetCnt() + SubIdxCnt);
  const unsigned int* sub = SubIdxArray.GetPtr();
  for (int i = 0; i < SubIdxCnt; ++i) {
    // Checked before the shift, since afterwards a stray index could fall into the next sub-mesh
    // and look valid.
    VXM_SYS_ASSERT(sub[i] < static_cast<unsigned int>(SubVertCnt), kSrc);
    IdxArray.InsertBack(Pool, sub[i] + VertBase);
  }
  PointArray.InsertBackArray(Pool, SubPointArray);
  NormalArray.InsertBackArray(Pool, SubNormalArray);
  TexCoordArray.InsertBackArray(Pool, SubTexCoordArray);
  // These are the sub-mesh's own counts, not running totals; over the five packets they add up to
  // the counts stored in Topol.
  PacketArray.InsertBack(Pool, vxm_CDrvMeshPacket{SubVertCnt, SubVertCnt, SubIdxCnt, SubIdxCnt, 0, 0});
  FamilyArray.InsertBack(Pool, vxm_CEngMeshFamily{SubVertCnt, SubVertCnt, SubIdxCnt, SubIdxCnt, 0, 0, 1});
}

void vxm_CEngFontStdModel::CalcMeshCompos(int, int, vxm_CUtilMemPool* Pool, vxm_CUtilAtom* Usage, bool WithMesh,
                                          vxm_CEngMeshCompos& Compos)
{
  vxm_CEngMeshData* MeshData = nullptr;
  if (WithMesh) {
    MeshData = new (Pool) vxm_CEngMeshData();
    VXM_SYS_ASSERT(MeshData != nullptr, kSrc);
    // With a null Store a request registers no fonts and reports nothing, so it can be repeated
    // without piling up notification entries.
    BuildMeshData(Pool, Usage, MeshData, nullptr);
  }
  const int layerCnt = LayerArray.GetCnt();
  const int c = 5 * layerCnt;
  int* A = vxm_UtilMemPoolNewArray<int>(Pool, c);
  int* B = vxm_UtilMemPoolNewArray<int>(Pool, c);
  VXM_SYS_ASSERT(A && B, kSrc);
  for (int i = 0; i < c; ++i) {
    // Two layers give ten entries: 0 to 9 in A and 64 throughout B. Without layers both tables are
    // empty.
    A[i] = i;
    B[i] = 64;
  }
  Compos.Key = ComposKey;
  // Taken from the stored fields rather than from MeshData, so the bounds are there even when no
  // mesh was asked for.
  Compos.BoundCen = BoundCenter;
  Compos.BoundExt = BoundHalfExtent;
  Compos.MeshData = MeshData;
  Compos.LayerStrCnt = c;
  Compos.LayerCnt = layerCnt;
  Compos.LayerTableA = A;
  Compos.LayerTableB = B;
}
