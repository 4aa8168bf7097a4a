// Test support for font models: vxm_TestModelFont, a font stand-in whose lifetime and glyphs a test controls;
// vxm_TestMesh, the five sub-meshes of a mesh build; vxm_TestGlyphOf, a vector glyph made from given arrays, and
// vxm_TestGlyphOfLoops, one made from polygon loops as glyph creation lays an outline out.
#pragma once
#include <map>
#include <vector>

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_vecglyph.h"
#include "eng/font/std/eng_font_std_vectriang.h"
#include "util/base/util_ptr.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_util/util_mempool.h"

// A font that hands out the glyphs it was given (null for other codes), says whether it is vectorizable,
// and sets *Destroyed when it goes; metrics are fixed (ascender 12, height 16).
class vxm_TestModelFont : public vxm_CEngFont {
public:
  explicit vxm_TestModelFont(bool* Destroyed = nullptr, bool Vectorizable = true)
      : m_Destroyed(Destroyed), m_Vectorizable(Vectorizable)
  {
  }
  ~vxm_TestModelFont() override
  {
    if (m_Destroyed)
      *m_Destroyed = true;
  }
  vxm_CUtilStr GetInfo() override { return "font ctx"; }
  vxm_CUtilStr GetDesc() override { return "test#12,,"; }
  bool RegisterNotif(vxm_CUtilNotifRecip*) override { return false; }
  bool IsRasterizable() override { return !m_Vectorizable; }
  bool IsVectorizable() override { return m_Vectorizable; }
  vxm_CUtilPtr<vxm_CEngGlyph> GetGlyph(int Code) override
  {
    auto it = Glyphs.find(Code);
    return it == Glyphs.end() ? vxm_CUtilPtr<vxm_CEngGlyph>() : it->second;
  }
  float GetHeight() override { return 16.0f; }
  float GetAscender() override { return 12.0f; }
  float GetDescender() override { return 4.0f; }
  vxm_CUtilVec2f GetLineAdvance() override { return vxm_CUtilVec2f(0.0f, 16.0f); }
  vxm_CUtilVec2f CalcTextAdvance(const vxm_CUtilStr&) override { return vxm_CUtilVec2f(0.0f); }
  void PrepareText(const vxm_CUtilStr&) override {}

  std::map<int, vxm_CUtilPtr<vxm_CEngGlyph>> Glyphs;

private:
  bool* m_Destroyed;
  bool m_Vectorizable;
};

// The 20 arrays of a mesh build, sub-mesh S = 0 front, 1 back, 2 side, 3 front bevel, 4 back bevel.
struct vxm_TestMesh {
  enum { Front, Back, Side, FrontBev, BackBev };
  vxm_CUtilMemPoolArray<unsigned int> Idx[5];
  vxm_CUtilMemPoolArray<vxm_CUtilVec3f> Point[5];
  vxm_CUtilMemPoolArray<vxm_CUtilVec3f> Normal[5];
  vxm_CUtilMemPoolArray<vxm_CUtilVec2f> TexCoord[5];

  // vxm_CEngFontStdModel::AddGlyphMesh into these arrays.
  void Add(vxm_CUtilMemPool* Pool, vxm_CEngGlyph* Glyph, const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw,
           const vxm_CUtilVec3f& Up, const vxm_CUtilVec3f& Extrude, float TexScale, float SideTexScale, float W,
           float D)
  {
    vxm_CEngFontStdModel::AddGlyphMesh(Pool, Glyph, Pos, Forw, Up, Extrude, TexScale, SideTexScale, W, D, Idx[0],
                                       Point[0], Normal[0], TexCoord[0], Idx[1], Point[1], Normal[1], TexCoord[1],
                                       Idx[2], Point[2], Normal[2], TexCoord[2], Idx[3], Point[3], Normal[3],
                                       TexCoord[3], Idx[4], Point[4], Normal[4], TexCoord[4]);
  }
  int VertCnt(int S) const { return Point[S].GetCnt(); }
  int IdxCnt(int S) const { return Idx[S].GetCnt(); }
};

// What GetGeometry of a glyph hands out into a pool.
struct vxm_TestGeometry {
  int N = 0, OutIdxCnt = 0, TriIdxCnt = 0;
  vxm_CUtilVec2f *P = nullptr, *Nrm = nullptr;
  float* C = nullptr;
  unsigned int *O = nullptr, *T = nullptr;

  static vxm_TestGeometry Of(vxm_CUtilMemPool* Pool, vxm_CEngGlyph* G)
  {
    vxm_TestGeometry g;
    G->GetGeometry(Pool, g.N, g.P, g.Nrm, g.C, g.OutIdxCnt, g.O, g.TriIdxCnt, g.T);
    return g;
  }
};

// True when every position, normal and texture coordinate of M is finite.
inline bool vxm_TestMeshIsFinite(const vxm_TestMesh& M)
{
  for (int s = 0; s < 5; ++s)
    for (int i = 0; i < M.VertCnt(s); ++i) {
      const vxm_CUtilVec2f t = M.TexCoord[s][i];
      if (!M.Point[s][i].IsFinite() || !M.Normal[s][i].IsFinite() || !vxm_UtilFloatIsFinite(t.x) ||
          !vxm_UtilFloatIsFinite(t.y))
        return false;
    }
  return true;
}

// A vector glyph holding exactly the given arrays (no check of any kind), start (0, 0), advance (10, 0).
inline vxm_CUtilPtr<vxm_CEngGlyph> vxm_TestGlyphOf(const std::vector<vxm_CUtilVec2f>& Points,
                                                   const std::vector<vxm_CUtilVec2f>& Normals,
                                                   const std::vector<float>& Coords,
                                                   const std::vector<unsigned int>& Outline,
                                                   const std::vector<unsigned int>& Interior)
{
  vxm_CUtilOwnArray<vxm_CUtilVec2f> p, n;
  vxm_CUtilOwnArray<float> c;
  vxm_CUtilOwnArray<unsigned int> o, t;
  const int cnt = static_cast<int>(Points.size());
  p.Alloc(cnt);
  n.Alloc(cnt);
  c.Alloc(cnt);
  for (int i = 0; i < cnt; ++i) {
    p[i] = Points[i];
    n[i] = Normals[i];
    c[i] = Coords[i];
  }
  o.Alloc(static_cast<int>(Outline.size()));
  for (std::size_t k = 0; k < Outline.size(); ++k)
    o[static_cast<int>(k)] = Outline[k];
  t.Alloc(static_cast<int>(Interior.size()));
  for (std::size_t k = 0; k < Interior.size(); ++k)
    t[static_cast<int>(k)] = Interior[k];
  return new vxm_CEngFontStdVecGlyph(vxm_CUtilVec2f(0.0f), vxm_CUtilVec2f(10.0f, 0.0f), cnt, p, n, c,
                                     static_cast<int>(Outline.size()), o, static_cast<int>(Interior.size()), t);
}

// A glyph of closed polygon loops (filled area on the left: outer loops counter-clockwise, holes clockwise), laid
// out as glyph creation lays an outline out: each edge owns its two end vertices with the edge's unit normal
// (pointing out of the filled area), arc lengths run on across the loops, and the interior comes from the
// module's triangulator. Triangulated, when given, tells whether the triangulator succeeded.
inline vxm_CUtilPtr<vxm_CEngGlyph> vxm_TestGlyphOfLoops(const std::vector<std::vector<vxm_CUtilVec2f>>& Loops,
                                                        bool* Triangulated = nullptr)
{
  std::vector<vxm_CUtilVec2f> p, n;
  std::vector<float> c;
  std::vector<unsigned int> o;
  float len = 0.0f;
  for (const std::vector<vxm_CUtilVec2f>& loop : Loops)
    for (std::size_t j = 0; j < loop.size(); ++j) {
      const vxm_CUtilVec2f a = loop[j], b = loop[(j + 1) % loop.size()];
      const vxm_CUtilVec2f d = b - a;
      const vxm_CUtilVec2f normal = vxm_CUtilVec2f(d.y, -d.x).GetNormalized();
      o.push_back(static_cast<unsigned int>(p.size()));
      o.push_back(static_cast<unsigned int>(p.size() + 1));
      p.push_back(a);
      p.push_back(b);
      n.push_back(normal);
      n.push_back(normal);
      c.push_back(len);
      len += d.GetLen();
      c.push_back(len);
    }
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frm(&pool);
  vxm_CUtilMemPoolArray<unsigned int> tri;
  const bool ok =
      vxm_EngFontStdTriangulate(&pool, static_cast<int>(p.size()), p.data(), static_cast<int>(o.size()), o.data(), tri);
  if (Triangulated)
    *Triangulated = ok;
  std::vector<unsigned int> t(tri.GetPtr(), tri.GetPtr() + tri.GetCnt());
  return vxm_TestGlyphOf(p, n, c, o, t);
}
