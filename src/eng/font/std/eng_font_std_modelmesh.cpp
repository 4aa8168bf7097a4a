#include "eng/font/std/eng_font_std_model.h"

#include <bit>
#include <cstdint>

#include "eng/font/std/eng_font_std_modelinset.h"
#include "util/mempool/util_mempool.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_model";

namespace {
// N normalised; (0, 0, 0) when that is not finite, so that a degenerate frame or a glyph normal that is not
// finite gives a zero normal rather than a NaN in the mesh.
vxm_CUtilVec3f NormalizedOrZero(const vxm_CUtilVec3f& N)
{
  const vxm_CUtilVec3f n = N.GetNormalized();
  return n.IsFinite() ? n : vxm_CUtilVec3f(0.0f);
}

// The same bits: equal values with the same signs of zero (and NaN payloads), so a copy gives what forming the
// value again would.
bool SameBits(const vxm_CUtilVec2f& A, const vxm_CUtilVec2f& B)
{
  return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

// The outline point at depth D and at depth 1 - D (rounded to float first), as the wall vertices have them.
vxm_CUtilVec3f CalcSideFrontPoint(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw, const vxm_CUtilVec3f& Up,
                                  const vxm_CUtilVec3f& Extrude, const vxm_CUtilVec2f& P, float D)
{
  return Pos + Forw * P.x + Up * P.y + Extrude * D;
}
vxm_CUtilVec3f CalcSideBackPoint(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw, const vxm_CUtilVec3f& Up,
                                 const vxm_CUtilVec3f& Extrude, const vxm_CUtilVec2f& P, float D)
{
  const float BackDepth = 1.0f - D;
  return Pos + Forw * P.x + Up * P.y + Extrude * BackDepth;
}

vxm_CUtilVec3f SideDirOf(const vxm_CUtilVec3f& DualForw, const vxm_CUtilVec3f& DualUp, const vxm_CUtilVec2f& N)
{
  return DualForw * N.x + DualUp * N.y;
}

// True when the geometry can be meshed: finite points and coordinates, every index below the vertex count.
bool IsMeshable(int VertCnt, const vxm_CUtilVec2f* Points, const float* Coords, int OutlineIdxCnt,
                const unsigned int* OutlineIdx, int InteriorIdxCnt, const unsigned int* InteriorIdx)
{
  for (int i = 0; i < VertCnt; ++i)
    if (!vxm_EngFontStdModelIsFinite(Points[i]) || !vxm_UtilFloatIsFinite(Coords[i]))
      return false;
  const unsigned int n = static_cast<unsigned int>(VertCnt);
  for (int k = 0; k < OutlineIdxCnt; ++k)
    if (OutlineIdx[k] >= n)
      return false;
  for (int k = 0; k < InteriorIdxCnt; ++k)
    if (InteriorIdx[k] >= n)
      return false;
  return true;
}

// Appends the two triangles of a ring over each outline edge (a, b): (F of a, B of a, F of b) and (F of b, B of
// a, B of b), with ring vertex 2i + FrontOfs the one at the ring's front edge and 2i + 1 - FrontOfs the other.
void AddRingIndices(vxm_CUtilMemPool* MemPool, vxm_CUtilMemPoolArray<unsigned int>& IdxArray, unsigned int Base,
                    int EdgeCnt, const unsigned int* OutlineIdx, unsigned int FrontOfs)
{
  IdxArray.Reserve(MemPool, IdxArray.GetCnt() + 6 * EdgeCnt);
  for (int e = 0; e < EdgeCnt; ++e) {
    const unsigned int Fa = Base + 2 * OutlineIdx[2 * e] + FrontOfs, Fb = Base + 2 * OutlineIdx[2 * e + 1] + FrontOfs;
    const unsigned int Ba = Fa + 1 - 2 * FrontOfs, Bb = Fb + 1 - 2 * FrontOfs;
    IdxArray.InsertBack(MemPool, Fa);
    IdxArray.InsertBack(MemPool, Ba);
    IdxArray.InsertBack(MemPool, Fb);
    IdxArray.InsertBack(MemPool, Fb);
    IdxArray.InsertBack(MemPool, Ba);
    IdxArray.InsertBack(MemPool, Bb);
  }
}

// Makes room for N more vertices in one sub-mesh's three vertex arrays.
void ReserveVerts(vxm_CUtilMemPool* MemPool, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& Points,
                  vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& Normals, vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& TexCoords,
                  int N)
{
  Points.Reserve(MemPool, Points.GetCnt() + N);
  Normals.Reserve(MemPool, Normals.GetCnt() + N);
  TexCoords.Reserve(MemPool, TexCoords.GetCnt() + N);
}

// Appends one vertex to a sub-mesh's three vertex arrays.
void AddVert(vxm_CUtilMemPool* MemPool, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& Points,
             vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& Normals, vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& TexCoords,
             const vxm_CUtilVec3f& Point, const vxm_CUtilVec3f& Normal, const vxm_CUtilVec2f& TexCoord)
{
  Points.InsertBack(MemPool, Point);
  Normals.InsertBack(MemPool, Normal);
  TexCoords.InsertBack(MemPool, TexCoord);
}
} // namespace

void vxm_CEngFontStdModel::CalcFrontVertex(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw,
                                           const vxm_CUtilVec3f& Up, const vxm_CUtilVec2f& GlyphPoint,
                                           const vxm_CUtilVec2f& GlyphBloat, float W, float TexScale,
                                           vxm_CUtilVec3f& FrontPoint, vxm_CUtilVec2f& FrontTexCoord)
{
  const vxm_CUtilVec2f GlyphBloatPoint = GlyphPoint - GlyphBloat * W;
  FrontPoint = Pos + Forw * GlyphBloatPoint.x + Up * GlyphBloatPoint.y;
  FrontTexCoord = CalcFrontTexCoord(GlyphBloatPoint, TexScale);
}

void vxm_CEngFontStdModel::CalcBackVertex(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw,
                                          const vxm_CUtilVec3f& Up, const vxm_CUtilVec3f& Extrude,
                                          const vxm_CUtilVec2f& GlyphPoint, const vxm_CUtilVec2f& GlyphBloat, float W,
                                          float TexScale, vxm_CUtilVec3f& BackPoint, vxm_CUtilVec2f& BackTexCoord)
{
  const vxm_CUtilVec2f GlyphBloatPoint = GlyphPoint - GlyphBloat * W;
  BackPoint = Pos + Forw * GlyphBloatPoint.x + Up * GlyphBloatPoint.y + Extrude;
  BackTexCoord = CalcBackTexCoord(GlyphBloatPoint, TexScale);
}

void vxm_CEngFontStdModel::CalcSideFrontVertex(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw,
                                               const vxm_CUtilVec3f& Up, const vxm_CUtilVec3f& Extrude,
                                               const vxm_CUtilVec2f& GlyphPoint, float D, float TexScale,
                                               vxm_CUtilVec3f& FrontBevPoint, vxm_CUtilVec2f& FrontBevTexCoord)
{
  FrontBevPoint = CalcSideFrontPoint(Pos, Forw, Up, Extrude, GlyphPoint, D);
  FrontBevTexCoord = CalcFrontTexCoord(GlyphPoint, TexScale);
}

void vxm_CEngFontStdModel::CalcSideBackVertex(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw,
                                              const vxm_CUtilVec3f& Up, const vxm_CUtilVec3f& Extrude,
                                              const vxm_CUtilVec2f& GlyphPoint, float D, float TexScale,
                                              vxm_CUtilVec3f& BackBevPoint, vxm_CUtilVec2f& BackBevTexCoord)
{
  BackBevPoint = CalcSideBackPoint(Pos, Forw, Up, Extrude, GlyphPoint, D);
  BackBevTexCoord = CalcBackTexCoord(GlyphPoint, TexScale);
}

vxm_CUtilVec2f vxm_CEngFontStdModel::CalcFrontTexCoord(const vxm_CUtilVec2f& Q, float TexScale) { return Q * TexScale; }

vxm_CUtilVec2f vxm_CEngFontStdModel::CalcBackTexCoord(const vxm_CUtilVec2f& Q, float TexScale)
{
  const vxm_CUtilVec2f t = Q * TexScale;
  return vxm_CUtilVec2f(1.0f - t.x, t.y);
}

vxm_CUtilVec2f vxm_CEngFontStdModel::CalcSideTexCoordFront(float U, float SideTexScale)
{
  return vxm_CUtilVec2f(U * SideTexScale, 1.0f);
}

vxm_CUtilVec2f vxm_CEngFontStdModel::CalcSideTexCoordBack(float U, float SideTexScale)
{
  return vxm_CUtilVec2f(U * SideTexScale, 0.0f);
}

vxm_CUtilVec3f vxm_CEngFontStdModel::CalcSideNormal(const vxm_CUtilVec3f& DualForw, const vxm_CUtilVec3f& DualUp,
                                                    const vxm_CUtilVec2f& GlyphNormal)
{
  return NormalizedOrZero(SideDirOf(DualForw, DualUp, GlyphNormal));
}

vxm_CUtilVec3f vxm_CEngFontStdModel::CalcFrontBevelNormal(const vxm_CUtilVec3f& DualForw, const vxm_CUtilVec3f& DualUp,
                                                          const vxm_CUtilVec3f& DualExtrude, float W, float D,
                                                          const vxm_CUtilVec2f& GlyphNormal)
{
  return NormalizedOrZero(SideDirOf(DualForw, DualUp, GlyphNormal) * D - DualExtrude * W);
}

vxm_CUtilVec3f vxm_CEngFontStdModel::CalcBackBevelNormal(const vxm_CUtilVec3f& DualForw, const vxm_CUtilVec3f& DualUp,
                                                         const vxm_CUtilVec3f& DualExtrude, float W, float D,
                                                         const vxm_CUtilVec2f& GlyphNormal)
{
  return NormalizedOrZero(SideDirOf(DualForw, DualUp, GlyphNormal) * D + DualExtrude * W);
}

void vxm_CEngFontStdModel::AddGlyphMesh(
    vxm_CUtilMemPool* MemPool, vxm_CEngGlyph* Glyph, const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw,
    const vxm_CUtilVec3f& Up, const vxm_CUtilVec3f& Extrude, float TexScale, float SideTexScale, float BevelWidth,
    float BevelDepth, vxm_CUtilMemPoolArray<unsigned int>& FrontIdxArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& FrontPointArray, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& FrontNormalArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& FrontTexCoordArray, vxm_CUtilMemPoolArray<unsigned int>& BackIdxArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& BackPointArray, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& BackNormalArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& BackTexCoordArray, vxm_CUtilMemPoolArray<unsigned int>& SideIdxArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& SidePointArray, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& SideNormalArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& SideTexCoordArray, vxm_CUtilMemPoolArray<unsigned int>& FrontBevIdxArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& FrontBevPointArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& FrontBevNormalArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& FrontBevTexCoordArray, vxm_CUtilMemPoolArray<unsigned int>& BackBevIdxArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& BackBevPointArray, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& BackBevNormalArray,
    vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& BackBevTexCoordArray, vxm_CEngFontStdModelInsetCache* InsetCache)
{
  if (!Glyph)
    return;
  int GlyphVertCnt = 0, OutlineIdxCnt = 0, InteriorIdxCnt = 0;
  vxm_CUtilVec2f* GlyphPointArray = nullptr;
  vxm_CUtilVec2f* GlyphNormalArray = nullptr;
  float* OutlineCoordArray = nullptr;
  unsigned int* OutlineIdxArray = nullptr;
  unsigned int* InteriorIdxArray = nullptr;
  Glyph->GetGeometry(MemPool, GlyphVertCnt, GlyphPointArray, GlyphNormalArray, OutlineCoordArray, OutlineIdxCnt,
                     OutlineIdxArray, InteriorIdxCnt, InteriorIdxArray);
  // Negative counts mean nothing; an odd index left over forms no edge or triangle.
  const int N = GlyphVertCnt > 0 ? GlyphVertCnt : 0;
  const int EdgeCnt = OutlineIdxCnt > 0 ? OutlineIdxCnt / 2 : 0;
  const int TriCnt = InteriorIdxCnt > 0 ? InteriorIdxCnt / 3 : 0;
  if (!IsMeshable(N, GlyphPointArray, OutlineCoordArray, 2 * EdgeCnt, OutlineIdxArray, 3 * TriCnt, InteriorIdxArray))
    return;

  const vxm_CUtilVec3f DualForw = Extrude.GetCross(Up).GetNormalized();
  const vxm_CUtilVec3f DualUp = Forw.GetCross(Extrude).GetNormalized();
  const vxm_CUtilVec3f DualExtrude = Up.GetCross(Forw).GetNormalized();
  float W = BevelWidth;
  const float D = BevelDepth;
  const bool Bevel = W > 0.0f && D > 0.0f;
  const vxm_CUtilVec2f* const P = GlyphPointArray;
  const vxm_CUtilVec2f* const Nrm = GlyphNormalArray;

  // The inset directions: the mitred bevel directions, or the glyph normals as they are. A normal that is not
  // finite (a cusp of the outline) moves nothing.
  // With a bevel the faces are triangulated over the inset points themselves (the outline's triangles, moved,
  // would fold where a stroke is thin), and a glyph whose inset is not sound at W is built with a smaller width
  // throughout: faces, rings and bevel normals.
  const vxm_CUtilVec2f* GlyphBloat = Nrm;
  const unsigned int* FaceIdx = InteriorIdxArray;
  int FaceTriCnt = TriCnt;
  if (Bevel) {
    const vxm_CEngFontStdModelInset* Inset = InsetCache ? InsetCache->Find(Glyph, W) : nullptr;
    vxm_CEngFontStdModelInset Own;
    if (!Inset) {
      vxm_EngFontStdModelCalcInset(MemPool, N, P, Nrm, EdgeCnt, OutlineIdxArray, TriCnt, InteriorIdxArray, W, Own);
      Inset = InsetCache ? InsetCache->Insert(MemPool, Glyph, W, Own) : &Own;
    }
    GlyphBloat = Inset->Bloat;
    W = Inset->Width;
    FaceIdx = Inset->TriIdx;
    FaceTriCnt = Inset->TriIdxCnt / 3;
  } else {
    bool AllFinite = true;
    for (int i = 0; i < N && AllFinite; ++i)
      AllFinite = vxm_EngFontStdModelIsFinite(Nrm[i]);
    if (!AllFinite) {
      vxm_CUtilVec2f* Dirs = new (MemPool) vxm_CUtilVec2f[N];
      VXM_SYS_ASSERT(Dirs != nullptr, kSrc);
      for (int i = 0; i < N; ++i)
        Dirs[i] = vxm_EngFontStdModelIsFinite(Nrm[i]) ? Nrm[i] : vxm_CUtilVec2f(0.0f);
      GlyphBloat = Dirs;
    }
  }

  vxm_CUtilVec3f FrontNormal = (-DualExtrude).GetNormalized();
  if (!FrontNormal.IsFinite())
    FrontNormal = vxm_CUtilVec3f(0.0f);

  vxm_CUtilVec3f Point;
  vxm_CUtilVec2f TexCoord;

  // Front: the inset outline at depth 0 with its face triangles.
  const unsigned int FrontBase = static_cast<unsigned int>(FrontPointArray.GetCnt());
  ReserveVerts(MemPool, FrontPointArray, FrontNormalArray, FrontTexCoordArray, N);
  for (int i = 0; i < N; ++i) {
    CalcFrontVertex(Pos, Forw, Up, P[i], GlyphBloat[i], W, TexScale, Point, TexCoord);
    AddVert(MemPool, FrontPointArray, FrontNormalArray, FrontTexCoordArray, Point, FrontNormal, TexCoord);
  }
  FrontIdxArray.Reserve(MemPool, FrontIdxArray.GetCnt() + 3 * FaceTriCnt);
  for (int t = 0; t < FaceTriCnt; ++t)
    for (int j = 0; j < 3; ++j)
      FrontIdxArray.InsertBack(MemPool, FrontBase + FaceIdx[3 * t + j]);

  // Exact comparison: -0 counts as 0, a NaN component as different.
  if (!(Extrude != vxm_CUtilVec3f(0.0f)))
    return;

  // Back: the inset outline at depth 1, the front's triangles from last to first, each turned round.
  const vxm_CUtilVec3f BackNormal = -FrontNormal;
  const unsigned int BackBase = static_cast<unsigned int>(BackPointArray.GetCnt());
  ReserveVerts(MemPool, BackPointArray, BackNormalArray, BackTexCoordArray, N);
  for (int i = 0; i < N; ++i) {
    CalcBackVertex(Pos, Forw, Up, Extrude, P[i], GlyphBloat[i], W, TexScale, Point, TexCoord);
    AddVert(MemPool, BackPointArray, BackNormalArray, BackTexCoordArray, Point, BackNormal, TexCoord);
  }
  BackIdxArray.Reserve(MemPool, BackIdxArray.GetCnt() + 3 * FaceTriCnt);
  for (int t = FaceTriCnt - 1; t >= 0; --t)
    for (int j = 2; j >= 0; --j)
      BackIdxArray.InsertBack(MemPool, BackBase + FaceIdx[3 * t + j]);

  // The normals of the walls and bevels depend on the glyph normal alone, which the two vertices of a line
  // share: each is formed once per run of equal normals, in a pass of its own.
  const int Rings = Bevel ? 3 : 1;
  vxm_CUtilVec3f* const RingNormals = new (MemPool) vxm_CUtilVec3f[Rings * N];
  VXM_SYS_ASSERT(RingNormals != nullptr, kSrc);
  for (int i = 0; i < N; ++i) {
    vxm_CUtilVec3f* const r = RingNormals + Rings * i;
    if (i > 0 && SameBits(Nrm[i], Nrm[i - 1])) {
      for (int k = 0; k < Rings; ++k)
        r[k] = r[k - Rings];
      continue;
    }
    r[0] = CalcSideNormal(DualForw, DualUp, Nrm[i]);
    if (Bevel) {
      r[1] = CalcFrontBevelNormal(DualForw, DualUp, DualExtrude, W, D, Nrm[i]);
      r[2] = CalcBackBevelNormal(DualForw, DualUp, DualExtrude, W, D, Nrm[i]);
    }
  }

  // Side walls: the outline at depth D (vertex 2i) and at depth 1 - D (vertex 2i + 1).
  const unsigned int SideBase = static_cast<unsigned int>(SidePointArray.GetCnt());
  ReserveVerts(MemPool, SidePointArray, SideNormalArray, SideTexCoordArray, 2 * N);
  for (int i = 0; i < N; ++i) {
    const vxm_CUtilVec3f& SideNormal = RingNormals[Rings * i];
    const float u = OutlineCoordArray[i];
    SidePointArray.InsertBack(MemPool, CalcSideFrontPoint(Pos, Forw, Up, Extrude, P[i], D));
    SidePointArray.InsertBack(MemPool, CalcSideBackPoint(Pos, Forw, Up, Extrude, P[i], D));
    SideNormalArray.InsertBack(MemPool, SideNormal);
    SideNormalArray.InsertBack(MemPool, SideNormal);
    SideTexCoordArray.InsertBack(MemPool, CalcSideTexCoordFront(u, SideTexScale));
    SideTexCoordArray.InsertBack(MemPool, CalcSideTexCoordBack(u, SideTexScale));
  }
  AddRingIndices(MemPool, SideIdxArray, SideBase, EdgeCnt, OutlineIdxArray, 0);

  if (!Bevel)
    return;

  // The bevel rings join the faces to the walls: their points and face coordinates are those already made
  // there (the same sums), read back rather than formed again.
  // Front bevel: the inset point at depth 0 (vertex 2i) and the outline at depth D (vertex 2i + 1).
  unsigned int Base = static_cast<unsigned int>(FrontBevPointArray.GetCnt());
  ReserveVerts(MemPool, FrontBevPointArray, FrontBevNormalArray, FrontBevTexCoordArray, 2 * N);
  const vxm_CUtilVec3f* FacePoints = FrontPointArray.GetPtr() + FrontBase;
  const vxm_CUtilVec2f* FaceTexCoords = FrontTexCoordArray.GetPtr() + FrontBase;
  const vxm_CUtilVec3f* WallPoints = SidePointArray.GetPtr() + SideBase;
  for (int i = 0; i < N; ++i) {
    const vxm_CUtilVec3f& FrontBevNormal = RingNormals[Rings * i + 1];
    AddVert(MemPool, FrontBevPointArray, FrontBevNormalArray, FrontBevTexCoordArray, FacePoints[i], FrontBevNormal,
            FaceTexCoords[i]);
    AddVert(MemPool, FrontBevPointArray, FrontBevNormalArray, FrontBevTexCoordArray, WallPoints[2 * i], FrontBevNormal,
            CalcFrontTexCoord(P[i], TexScale));
  }
  AddRingIndices(MemPool, FrontBevIdxArray, Base, EdgeCnt, OutlineIdxArray, 0);

  // Back bevel: the inset point at depth 1 (vertex 2i) and the outline at depth 1 - D (vertex 2i + 1), whose
  // front edge is the outline.
  Base = static_cast<unsigned int>(BackBevPointArray.GetCnt());
  ReserveVerts(MemPool, BackBevPointArray, BackBevNormalArray, BackBevTexCoordArray, 2 * N);
  FacePoints = BackPointArray.GetPtr() + BackBase;
  FaceTexCoords = BackTexCoordArray.GetPtr() + BackBase;
  WallPoints = SidePointArray.GetPtr() + SideBase;
  for (int i = 0; i < N; ++i) {
    const vxm_CUtilVec3f& BackBevNormal = RingNormals[Rings * i + 2];
    AddVert(MemPool, BackBevPointArray, BackBevNormalArray, BackBevTexCoordArray, FacePoints[i], BackBevNormal,
            FaceTexCoords[i]);
    AddVert(MemPool, BackBevPointArray, BackBevNormalArray, BackBevTexCoordArray, WallPoints[2 * i + 1], BackBevNormal,
            CalcBackTexCoord(P[i], TexScale));
  }
  AddRingIndices(MemPool, BackBevIdxArray, Base, EdgeCnt, OutlineIdxArray, 1);
}
