// Building glyph meshes: AddGlyphMesh for the printable ASCII glyphs of DejaVu Sans at 48 pixels, with a bevel and
// without, side by side with plain loops that only copy the same glyphs' geometry into the same pool arrays: once
// per vertex, and as many values into each of the 20 arrays as the bevelled build appends (the floor of any mesh
// build: the geometry fetch and one append per value). The goal: the bevelled build within 3 times the second
// copy. Each pass runs in its own pool frame, as a mesh build does; the glyphs are created once, outside the
// timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/support/model_support.h"
#include "eng/font/std/eng_font_std_freetypelib.h"
#include "eng/font/std/eng_font_std_vecfont.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_util/util_msghandler.h"

namespace {
struct Glyphs {
  vxm_CUtilPtr<vxm_CUtilMemPool> Pool = new vxm_CUtilMemPool();
  std::vector<vxm_CUtilPtr<vxm_CEngGlyph>> List;
  long long Points = 0;

  Glyphs()
  {
    vxm_CUtilPtr<vxm_CUtilMsgHandler> msg(new vxm_CUtilMsgHandlerStderr());
    vxm_CUtilPtr<vxm_CCompResMgr> res(new vxm_CCompResMgr(msg, "/usr/share/fonts/truetype/dejavu"));
    vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> lib(new vxm_CEngFontStdFreeTypeLib());
    lib->Init();
    const char* desc = "DejaVuSans.ttf#48,,";
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> font(new vxm_CEngFontStdVecFont(
        msg, "bench", Pool, res, lib, "", vxm_CEngFontStdVecParam::CalcParamOfStr(msg, "bench", desc), desc));
    for (int c = 32; c <= 126; ++c) {
      vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(c);
      if (!g)
        continue;
      List.push_back(g);
      Points += static_cast<vxm_CEngFontStdVecGlyph*>(static_cast<vxm_CEngGlyph*>(g))->PointCnt;
    }
  }
};

const Glyphs& TheGlyphs()
{
  static const Glyphs g;
  return g;
}

const vxm_CUtilVec3f kForw(1, 0, 0), kUp(0, 1, 0), kExtrude(0, 0, -8);

void Finish(benchmark::State& State, const Glyphs& G, long long Verts)
{
  State.SetItemsProcessed(State.iterations() * static_cast<long long>(G.List.size()));
  State.counters["glyph_points"] = static_cast<double>(G.Points);
  State.counters["mesh_verts"] = static_cast<double>(Verts);
}

// The glyphs one after another along x, as the mesh assembly places a text.
void MeshBuild(benchmark::State& State, float W, float D)
{
  const Glyphs& g = TheGlyphs();
  if (g.List.empty()) {
    State.SkipWithError("DejaVu Sans not found");
    return;
  }
  long long verts = 0;
  for (auto _ : State) {
    vxm_CUtilMemPoolFrm frm(g.Pool);
    vxm_TestMesh m;
    vxm_CUtilVec3f pos(0.0f);
    for (const vxm_CUtilPtr<vxm_CEngGlyph>& glyph : g.List) {
      m.Add(g.Pool, glyph, pos, kForw, kUp, kExtrude, 0.02f, 0.02f, W, D);
      pos.x += 30.0f;
    }
    verts = 0;
    for (int s = 0; s < 5; ++s)
      verts += m.VertCnt(s);
    benchmark::DoNotOptimize(m.Point[0].GetPtr());
  }
  Finish(State, g, verts);
}

void BM_AddGlyphMesh_Bevel(benchmark::State& State) { MeshBuild(State, 0.5f, 0.25f); }
void BM_AddGlyphMesh_NoBevel(benchmark::State& State) { MeshBuild(State, 0.0f, 0.0f); }

// The copies: every glyph's geometry fetched and appended without any arithmetic, positions and normals lifted to
// 3D, the arc length as a texture coordinate, triangles and edges as indices with the sub-mesh's base. Rounds
// gives how often each vertex is appended to each sub-mesh (front, back, side, front bevel, back bevel): once
// per vertex in the front alone, or as many values as a bevelled mesh build appends to all 20 arrays.
void Copy(benchmark::State& State, const int (&Rounds)[5])
{
  const Glyphs& g = TheGlyphs();
  if (g.List.empty()) {
    State.SkipWithError("DejaVu Sans not found");
    return;
  }
  vxm_CUtilMemPool* pool = g.Pool;
  long long verts = 0;
  for (auto _ : State) {
    vxm_CUtilMemPoolFrm frm(pool);
    vxm_TestMesh m;
    for (const vxm_CUtilPtr<vxm_CEngGlyph>& glyph : g.List) {
      const vxm_TestGeometry geo = vxm_TestGeometry::Of(pool, glyph);
      const int n = geo.N, oc = geo.OutIdxCnt, tc = geo.TriIdxCnt;
      const vxm_CUtilVec2f *p = geo.P, *nr = geo.Nrm;
      const float* c = geo.C;
      const unsigned int *o = geo.O, *t = geo.T;
      for (int s = 0; s < 5; ++s) {
        if (!Rounds[s])
          continue;
        const unsigned int base = static_cast<unsigned int>(m.Point[s].GetCnt());
        for (int i = 0; i < n; ++i)
          for (int r = 0; r < Rounds[s]; ++r) {
            m.Point[s].InsertBack(pool, vxm_CUtilVec3f(p[i].x, p[i].y, 0.0f));
            m.Normal[s].InsertBack(pool, vxm_CUtilVec3f(nr[i].x, nr[i].y, 0.0f));
            m.TexCoord[s].InsertBack(pool, vxm_CUtilVec2f(c[i], 0.0f));
          }
        // The faces take the triangles, the rings three indices per edge end.
        if (s < 2) {
          for (int k = 0; k < tc; ++k)
            m.Idx[s].InsertBack(pool, base + t[k]);
        } else {
          for (int k = 0; k < oc; ++k)
            for (int r = 0; r < 3; ++r)
              m.Idx[s].InsertBack(pool, base + o[k]);
        }
      }
    }
    verts = 0;
    for (int s = 0; s < 5; ++s)
      verts += m.VertCnt(s);
    benchmark::DoNotOptimize(m.Point[0].GetPtr());
  }
  Finish(State, g, verts);
}

void BM_CopyGeometry_Once(benchmark::State& State) { Copy(State, {1, 0, 0, 0, 0}); }
void BM_CopyGeometry_AsMesh(benchmark::State& State) { Copy(State, {1, 1, 2, 2, 2}); }
} // namespace

BENCHMARK(BM_CopyGeometry_Once)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyGeometry_AsMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddGlyphMesh_Bevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddGlyphMesh_NoBevel)->Unit(benchmark::kMicrosecond);
