// The glyph mesh of real glyphs (DejaVu Sans, TrueType, and Nimbus Sans, CFF, at 48 pixels through the vector
// font): closed, consistently wound surfaces whose volume is the outline area times the extrusion, and finite
// arrays for every glyph of both fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "support/model_support.h"
#include "support/rast_fixture.h"
#include "eng/font/std/eng_font_std_modelinset.h"
#include "support/vecglyph_check.h"

namespace {
typedef vxm_CUtilVec3f V3;
typedef std::array<float, 3> Key;

const char* const kTriangFailed = "eng/tex/font/eng_font_std_fontvec.triangul_failed";
const char* const kNimbusSans = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
const char* const kC059 = "/usr/share/fonts/opentype/urw-base35/C059-Roman.otf";

#if defined(__SANITIZE_ADDRESS__)
constexpr int kEveryGlyph = 5; // a sample, so that the sanitized build stays quick
#else
constexpr int kEveryGlyph = 1;
#endif

// The triangles of the chosen sub-meshes with their vertices identified by exact position (+0 and -0 as one).
struct Surface {
  std::map<Key, int> Ids;
  std::map<std::pair<int, int>, int> Edges; // directed edge to its number of uses
  double Volume = 0.0;                      // signed, sum of the tetrahedra towards the origin
  int Degenerate = 0;                       // triangles with two corners at one position

  int IdOf(const V3& P)
  {
    const Key k = {P.x + 0.0f, P.y + 0.0f, P.z + 0.0f};
    return Ids.emplace(k, static_cast<int>(Ids.size())).first->second;
  }
  void Add(const vxm_TestMesh& M, int S)
  {
    for (int k = 0; k + 2 < M.IdxCnt(S); k += 3) {
      const V3 a = M.Point[S][static_cast<int>(M.Idx[S][k])], b = M.Point[S][static_cast<int>(M.Idx[S][k + 1])],
               c = M.Point[S][static_cast<int>(M.Idx[S][k + 2])];
      const int ia = IdOf(a), ib = IdOf(b), ic = IdOf(c);
      if (ia == ib || ib == ic || ic == ia)
        ++Degenerate;
      ++Edges[{ia, ib}];
      ++Edges[{ib, ic}];
      ++Edges[{ic, ia}];
      Volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                 double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                 double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
                6.0;
    }
  }
  // "" when every directed edge is used once and its opposite once as well; else the first fault.
  std::string ClosedFault() const
  {
    if (Degenerate)
      return std::to_string(Degenerate) + " degenerate triangles";
    for (const auto& [e, n] : Edges) {
      auto back = Edges.find({e.second, e.first});
      const int nb = back == Edges.end() ? 0 : back->second;
      if (n != 1 || nb != 1)
        return "edge " + std::to_string(e.first) + "-" + std::to_string(e.second) + " used " + std::to_string(n) +
               " times, its opposite " + std::to_string(nb) + " times";
    }
    return "";
  }
};

double Det(const V3& A, const V3& B, const V3& C)
{
  return double(A.x) * (double(B.y) * C.z - double(B.z) * C.y) - double(A.y) * (double(B.x) * C.z - double(B.z) * C.x) +
         double(A.z) * (double(B.x) * C.y - double(B.y) * C.x);
}

class ModelMeshFonts : public RastFixture {
protected:
  void SetUp() override
  {
    RastFixture::SetUp();
    const std::string nimbus = ReadFile(kNimbusSans);
    ASSERT_FALSE(nimbus.empty()) << kNimbusSans << " is missing: install fonts-urw-base35";
    WriteRes("NimbusSans.otf", nimbus);
    const std::string c059 = ReadFile(kC059);
    ASSERT_FALSE(c059.empty()) << kC059 << " is missing: install fonts-urw-base35";
    WriteRes("C059.otf", c059);
    Suppl = MakeVecSuppl();
  }

  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> Suppl;
  vxm_CUtilMemPool Pool;
};

struct Frame {
  V3 Forw, Up, Extrude;
};
} // namespace

// Printable ASCII with no bevel: front, back and sides close up; with a bevel all five sub-meshes do.
TEST_F(ModelMeshFonts, PrintableGlyphsGiveClosedSurfacesOfTheExtrudedVolume)
{
  const Frame frames[] = {
      {V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -3)}, // the usual frame, the front towards the viewer
      {V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 3)},  // extruded the other way: turned inside out
      {V3(0.02f, 0.003f, 0), V3(-0.004f, 0.025f, 0.001f), V3(0.01f, 0.02f, -0.5f)}, // skewed and scaled
  };
  const V3 pos(5.0f, -3.0f, 2.0f);
  for (const char* desc : {"DejaVuSans.ttf#48,,", "NimbusSans.otf#48,,"}) {
    SCOPED_TRACE(desc);
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(Suppl, desc);
    ASSERT_TRUE(font);
    int closed = 0;
    for (int code = 33; code <= 126; ++code) {
      SCOPED_TRACE(code);
      const int failedBefore = Rec->CountKey(kTriangFailed);
      vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(code);
      ASSERT_TRUE(g);
      // Glyphs whose interior could not be triangulated keep triangles that tile the outline, or none: no closed
      // mesh to check.
      const bool overlapping = Rec->CountKey(kTriangFailed) != failedBefore;
      vxm_CUtilMemPoolFrm frm(&Pool);
      const double area = vxm_TestOutlineArea(*static_cast<vxm_CEngFontStdVecGlyph*>(static_cast<vxm_CEngGlyph*>(g)));
      EXPECT_GT(area, 0.0);
      for (const Frame& f : frames) {
        vxm_TestMesh plain, bevel;
        plain.Add(&Pool, g, pos, f.Forw, f.Up, f.Extrude, 0.1f, 0.2f, 0.0f, 0.0f);
        bevel.Add(&Pool, g, pos, f.Forw, f.Up, f.Extrude, 0.1f, 0.2f, 0.4f, 0.2f);
        EXPECT_TRUE(vxm_TestMeshIsFinite(plain));
        EXPECT_TRUE(vxm_TestMeshIsFinite(bevel));
        EXPECT_GT(bevel.VertCnt(vxm_TestMesh::BackBev), 0);
        if (overlapping)
          continue;
        Surface s, sb;
        for (int sub : {vxm_TestMesh::Front, vxm_TestMesh::Back, vxm_TestMesh::Side})
          s.Add(plain, sub);
        for (int sub = 0; sub < 5; ++sub)
          sb.Add(bevel, sub);
        EXPECT_EQ(s.ClosedFault(), "");
        EXPECT_EQ(sb.ClosedFault(), "");
        // The extruded prism: the outline's area times the height of Extrude over the face plane, positive
        // when Extrude points away from Forw x Up (the front then faces out).
        const double want = -area * Det(f.Forw, f.Up, f.Extrude);
        EXPECT_NEAR(s.Volume, want, 1e-4 * std::fabs(want));
        closed += s.ClosedFault().empty();
      }
    }
    EXPECT_GT(closed, 3 * 80); // the overlapping glyphs are the exception
  }
}

// Every glyph of both fonts, meshed with and without a bevel: nothing that is not finite in any array.
TEST_F(ModelMeshFonts, EveryGlyphGivesFiniteArrays)
{
  const std::pair<const char*, const char*> fonts[] = {{"DejaVuSans.ttf#48,,", kDejaVuSans},
                                                       {"NimbusSans.otf#48,,", kNimbusSans}};
  for (const auto& [desc, path] : fonts) {
    SCOPED_TRACE(desc);
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(Suppl, desc);
    ASSERT_TRUE(font);
    // The code points of the font's charmap, read with a face of its own.
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    ASSERT_EQ(FT_New_Face(lib, path, 0, &face), 0);
    int glyphs = 0, bad = 0;
    FT_UInt idx = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &idx); idx != 0; code = FT_Get_Next_Char(face, code, &idx)) {
      vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(static_cast<int>(code));
      if (!g)
        continue;
      ++glyphs;
      vxm_CUtilMemPoolFrm frm(&Pool);
      vxm_TestMesh m;
      m.Add(&Pool, g, V3(1, 2, 3), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -2), 0.1f, 0.2f, 0.0f, 0.0f);
      m.Add(&Pool, g, V3(1, 2, 3), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -2), 0.1f, 0.2f, 0.5f, 0.25f);
      if (!vxm_TestMeshIsFinite(m) && ++bad <= 5)
        ADD_FAILURE() << "code " << code << " gives values that are not finite";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    EXPECT_GT(glyphs, 800);
    EXPECT_EQ(bad, 0);
  }
}

// The mitre on real outlines: every vertex's bevel direction has the component 1 along its own normal, so each
// inset edge runs at the bevel width from its outline edge, unless the mitre limit cut it back to length 4 along
// the same direction; vertices at one position share one direction.
TEST_F(ModelMeshFonts, BevelDirectionsOfRealOutlinesAreMitres)
{
  for (const char* desc : {"DejaVuSans.ttf#48,,", "NimbusSans.otf#48,,"}) {
    SCOPED_TRACE(desc);
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(Suppl, desc);
    ASSERT_TRUE(font);
    for (int code = 33; code <= 126; ++code) {
      SCOPED_TRACE(code);
      vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(code);
      ASSERT_TRUE(g);
      vxm_CUtilMemPoolFrm frm(&Pool);
      const vxm_TestGeometry geo = vxm_TestGeometry::Of(&Pool, g);
      const int n = geo.N;
      const vxm_CUtilVec2f *p = geo.P, *nr = geo.Nrm;
      const vxm_CUtilVec2f* d = vxm_CEngFontStdModel::CalcBloatDirs(&Pool, n, p, nr);
      std::map<std::pair<float, float>, vxm_CUtilVec2f> shared;
      int off = 0;
      for (int i = 0; i < n; ++i) {
        const double along = double(d[i].x) * nr[i].x + double(d[i].y) * nr[i].y;
        const double len = d[i].GetLen();
        EXPECT_LE(len, 4.0 * (1.0 + 1e-6)) << i;
        if (std::fabs(len - 4.0) > 1e-5)
          off += std::fabs(along - 1.0) > 1e-5 * std::max(1.0, len);
        else
          off += along > 1.0 + 1e-5 * len; // cut back: less than the mitre's 1
        auto [it, fresh] = shared.emplace(std::make_pair(p[i].x + 0.0f, p[i].y + 0.0f), d[i]);
        if (!fresh) {
          EXPECT_EQ(it->second, d[i]) << i;
        }
      }
      EXPECT_EQ(off, 0);
    }
  }
}

namespace {
// Twice the signed area of the triangle A, B, C in the plane z = const, in double.
double Area2(const V3& A, const V3& B, const V3& C)
{
  return (double(B.x) - A.x) * (double(C.y) - A.y) - (double(B.y) - A.y) * (double(C.x) - A.x);
}

// The triangles of sub-mesh S whose winding normal points against one of their vertex normals.
int AgainstNormals(const vxm_TestMesh& M, int S)
{
  int bad = 0;
  for (int k = 0; k + 2 < M.IdxCnt(S); k += 3) {
    const int i[3] = {static_cast<int>(M.Idx[S][k]), static_cast<int>(M.Idx[S][k + 1]),
                      static_cast<int>(M.Idx[S][k + 2])};
    const V3 a = M.Point[S][i[0]], b = M.Point[S][i[1]], c = M.Point[S][i[2]];
    const double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double v[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    bool against = false;
    for (int j : i) {
      const V3 vn = M.Normal[S][j];
      against |= n[0] * vn.x + n[1] * vn.y + n[2] * vn.z < 0.0;
    }
    bad += against;
  }
  return bad;
}

// Nonzero winding number of the glyph's outline around Q.
int Winding(const vxm_TestGeometry& G, double X, double Y)
{
  int w = 0;
  for (int e = 0; e + 1 < G.OutIdxCnt; e += 2) {
    const vxm_CUtilVec2f a = G.P[G.O[e]], b = G.P[G.O[e + 1]];
    const double side = (double(b.x) - a.x) * (Y - a.y) - (double(b.y) - a.y) * (X - a.x);
    if (a.y <= Y && b.y > Y && side > 0)
      ++w;
    else if (a.y > Y && b.y <= Y && side < 0)
      --w;
  }
  return w;
}
} // namespace

// Bevelled glyphs of a TrueType and two CFF fonts at 48 pixels, at bevel widths from well inside the strokes to
// wider than the thinnest of them: no triangle of any sub-mesh against its vertex normals, the face triangles
// cover the inset outline once (their areas add up to its area), the five sub-meshes close up, and every inset
// point lies inside the outline (on it where a glyph is built without inset). Glyphs whose inset at W is not sound
// are built at a smaller width; those are few at widths inside the strokes.
TEST_F(ModelMeshFonts, BevelledFacesNeverFoldAndStayInsideTheOutline)
{
  const V3 X(1, 0, 0), Y(0, 1, 0), Ext(0, 0, -10);
  // C059's serifs end in edges a fraction of a pixel long, which turn round at any width worth the name.
  const std::pair<const char*, bool> fonts[] = {
      {"DejaVuSans.ttf#48,,", false}, {"NimbusSans.otf#48,,", false}, {"C059.otf#48,,", true}};
  for (const auto& [desc, hairlines] : fonts) {
    SCOPED_TRACE(desc);
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(Suppl, desc);
    ASSERT_TRUE(font);
    for (const float w : {0.5f, 1.0f, 2.0f, 4.0f}) {
      SCOPED_TRACE(w);
      int glyphs = 0, narrowed = 0;
      for (int code = 33; code <= 126; code += kEveryGlyph) {
        SCOPED_TRACE(code);
        const int failedBefore = Rec->CountKey(kTriangFailed);
        vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(code);
        ASSERT_TRUE(g);
        if (Rec->CountKey(kTriangFailed) != failedBefore)
          continue; // no complete interior to begin with
        ++glyphs;
        vxm_CUtilMemPoolFrm frm(&Pool);
        const vxm_TestGeometry geo = vxm_TestGeometry::Of(&Pool, g);
        vxm_CEngFontStdModelInset inset;
        vxm_EngFontStdModelCalcInset(&Pool, geo.N, geo.P, geo.Nrm, geo.OutIdxCnt / 2, geo.O, geo.TriIdxCnt / 3, geo.T,
                                     w, inset);
        narrowed += inset.Width < w;
        vxm_TestMesh m;
        m.Add(&Pool, g, V3(0), X, Y, Ext, 0.1f, 0.2f, w, 0.15f);
        for (int sub = 0; sub < 5; ++sub)
          EXPECT_EQ(AgainstNormals(m, sub), 0) << "sub-mesh " << sub;
        Surface surf;
        for (int sub = 0; sub < 5; ++sub)
          surf.Add(m, sub);
        EXPECT_EQ(surf.ClosedFault(), "");
        // The front's vertices are the inset points (the frame is the glyph's own).
        const vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& F = m.Point[vxm_TestMesh::Front];
        ASSERT_EQ(F.GetCnt(), geo.N);
        double outline = 0.0, faces = 0.0;
        for (int e = 0; e + 1 < geo.OutIdxCnt; e += 2) {
          const V3 a = F[static_cast<int>(geo.O[e])], b = F[static_cast<int>(geo.O[e + 1])];
          outline += double(a.x) * b.y - double(b.x) * a.y;
        }
        const vxm_CUtilMemPoolArray<unsigned int>& T = m.Idx[vxm_TestMesh::Front];
        for (int k = 0; k + 2 < T.GetCnt(); k += 3)
          faces += Area2(F[static_cast<int>(T[k])], F[static_cast<int>(T[k + 1])], F[static_cast<int>(T[k + 2])]);
        EXPECT_GT(outline, 0.0);
        EXPECT_NEAR(faces, outline, 1e-4 * outline);
        int outside = 0;
        for (int i = 0; i < geo.N; ++i) {
          const bool onOutline = F[i].x == geo.P[i].x && F[i].y == geo.P[i].y;
          outside += !(inset.Width == 0.0f ? onOutline : Winding(geo, F[i].x, F[i].y) != 0);
        }
        EXPECT_EQ(outside, 0);
      }
      // Where the bevel lies well inside the strokes (DejaVu Sans and Nimbus Sans have stems of 4 pixels at this
      // size), nearly every glyph keeps it; at 4 none can.
      if (w >= 4.0f) {
        EXPECT_EQ(narrowed, glyphs);
      }
      if (w <= 1.0f && !hairlines) {
        EXPECT_LE(narrowed, glyphs / 5);
      }
    }
  }
}
