// The font model's mesh build: layout along the elements' frames, alignment, the merge of the five
// sub-meshes into packets and families, bounds, the driver banks, font registrations and compositions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/model_mesh_support.h"

namespace {
// A 4 x 4 square at the glyph origin, laid out as glyph creation lays an outline out: the first vertex is
// the corner (0, 0); advance (10, 0).
vxm_CUtilPtr<vxm_CEngGlyph> Square()
{
  return vxm_TestGlyphOfLoops({{vxm_CUtilVec2f(0.0f, 0.0f), vxm_CUtilVec2f(4.0f, 0.0f), vxm_CUtilVec2f(4.0f, 4.0f),
                                vxm_CUtilVec2f(0.0f, 4.0f)}});
}
// A glyph without outline (a space), advance (10, 0).
vxm_CUtilPtr<vxm_CEngGlyph> Blank() { return vxm_TestGlyphOf({}, {}, {}, {}, {}); }

// A font whose 'a', 'c' and 'x' are squares and ' ' is blank; 'b' has no glyph.
vxm_CUtilPtr<vxm_TestNotifFont> SquareFont()
{
  vxm_CUtilPtr<vxm_TestNotifFont> f(new vxm_TestNotifFont());
  f->Glyphs['a'] = f->Glyphs['c'] = f->Glyphs['x'] = Square();
  f->Glyphs[' '] = Blank();
  return f;
}

struct Build {
  vxm_CUtilPtr<vxm_CUtilMemPool> Pool{new vxm_CUtilMemPool()};
  vxm_CUtilPtr<vxm_CEngFontStdModel> Model;
  vxm_CEngMeshData Mesh;
  // Builds Elems once more into Mesh, with Store when given (the model's own build has run already).
  explicit Build(const std::vector<vxm_CEngFontStdModelElem>& Elems, vxm_CUtilNotifStore* Store = nullptr,
                 int Layers = 1)
      : Model(vxm_TestMakeModel(Pool, Elems, Layers)), Frm(Pool)
  {
    Model->BuildMeshData(Pool, nullptr, &Mesh, Store);
  }
  vxm_CUtilMemPoolFrm Frm;
};

// The first front vertex of the first glyph: the pen position of that glyph when the bevel width is 0.
vxm_CUtilVec3f FirstFrontPoint(const vxm_TestMeshView& V) { return V.Pos.at(0); }

void ExpectVec(const vxm_CUtilVec3f& A, float X, float Y, float Z)
{
  EXPECT_FLOAT_EQ(A.x, X);
  EXPECT_FLOAT_EQ(A.y, Y);
  EXPECT_FLOAT_EQ(A.z, Z);
}
} // namespace

TEST(ModelBuild, ModelsWithoutGeometryStillHaveFivePacketsAndEmptyBanks)
{
  vxm_CUtilPtr<vxm_TestNotifFont> font = SquareFont();
  struct Case {
    const char* What;
    std::vector<vxm_CEngFontStdModelElem> Elems;
  } cases[] = {
      {"no element", {}},
      {"a null font", {vxm_TestElem(nullptr, "abc")}},
      {"an empty text", {vxm_TestElem(font, "")}},
      {"only blanks and missing glyphs", {vxm_TestElem(font, "  b ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Build b(c.Elems);
    const vxm_TestMeshView v(b.Mesh);
    ASSERT_EQ(v.Packets.size(), 5u);
    ASSERT_EQ(v.Families.size(), 5u);
    for (int k = 0; k < 5; ++k) {
      const vxm_CDrvMeshPacket& p = v.Packets[static_cast<std::size_t>(k)];
      EXPECT_TRUE(p.VertCnt == 0 && p.VertCnt2 == 0 && p.IdxCnt == 0 && p.IdxCnt2 == 0 && p.Word4 == 0 && p.Word5 == 0);
      const vxm_CEngMeshFamily& f = v.Families[static_cast<std::size_t>(k)];
      EXPECT_TRUE(f.VertCnt == 0 && f.VertCnt2 == 0 && f.IdxCnt == 0 && f.IdxCnt2 == 0 && f.Word4 == 0 &&
                  f.Word5 == 0 && f.Word6 == 1);
    }
    EXPECT_EQ(b.Mesh.Topol.VertCnt, 0);
    EXPECT_EQ(b.Mesh.Topol.IdxCnt, 0);
    EXPECT_EQ(b.Mesh.Topol.FamilyCnt, 5);
    EXPECT_EQ(b.Mesh.Topol.PacketCnt, 5);
    ExpectVec(b.Mesh.BoundCen, 0, 0, 0);
    ExpectVec(b.Mesh.BoundExt, 0, 0, 0);
    // Index, position, normal and texture-coordinate banks: there, with nothing in them.
    for (int k = 1; k < 5; ++k) {
      EXPECT_EQ(v.Desc[k].Cnt, 0) << k;
      EXPECT_EQ(v.Desc[k].Data, nullptr) << k;
    }
    EXPECT_EQ(v.Desc[0].Cnt, 5);
    EXPECT_EQ(b.Model->BoundCenter.x, 0.0f);
  }
}

TEST(ModelBuild, RecordNamesTheModelAndItsKeysAndBanksDescribeThemselves)
{
  vxm_CUtilPtr<vxm_TestNotifFont> font = SquareFont();
  Build b({vxm_TestElem(font, "ax")});
  const vxm_CEngMeshData& m = b.Mesh;
  EXPECT_EQ(m.NameText, b.Model->Info.GetChars());
  EXPECT_EQ(m.NameText2, b.Model->Info.GetChars());
  EXPECT_EQ(m.UsageAtom, nullptr);
  EXPECT_EQ(m.Topol.Key, static_cast<vxm_CUtilPtrBase*>(b.Model->MeshKey));
  EXPECT_EQ(m.AttribBanks[vxm_EngMeshAttribPos].Key, static_cast<vxm_CUtilPtrBase*>(b.Model->PosBankKey));
  EXPECT_EQ(m.AttribBanks[vxm_EngMeshAttribNormal].Key, static_cast<vxm_CUtilPtrBase*>(b.Model->NormalBankKey));
  ASSERT_EQ(m.TexCoordBankCnt, 1);
  EXPECT_EQ(m.TexCoordBanks[0].Key, static_cast<vxm_CUtilPtrBase*>(b.Model->TexCoordBankKey));
  EXPECT_EQ(m.TexCoordBanks[0].Flag, 0);
  for (int a : {0, 1, 4, 5, 6})
    EXPECT_TRUE(!m.AttribBanks[a].Key && !m.AttribBanks[a].Bank && !m.AttribBanks[a].Flag) << a;
  // Element sizes and descriptors are checked by the view; the extra word is 0 for any selection.
  const vxm_TestMeshView v(m);
  vxm_CDrvBank* banks[] = {m.Topol.PacketBank, m.Topol.IdxBank, m.AttribBanks[vxm_EngMeshAttribPos].Bank,
                           m.AttribBanks[vxm_EngMeshAttribNormal].Bank, m.TexCoordBanks[0].Bank};
  for (vxm_CDrvBank* bank : banks)
    for (int s : {0, 1, -7})
      EXPECT_EQ(bank->GetExtra(s, 3), 0);
  EXPECT_EQ(v.Pos.size(), static_cast<std::size_t>(m.Topol.VertCnt));
  EXPECT_EQ(m.Topol.VertCnt, m.Topol.VertCnt2);
  EXPECT_EQ(m.Topol.IdxCnt, m.Topol.IdxCnt2);
  EXPECT_EQ(v.Idx.size(), static_cast<std::size_t>(m.Topol.IdxCnt));
  EXPECT_EQ(v.Normal.size(), v.Pos.size());
  EXPECT_EQ(v.Tex.size(), v.Pos.size());
}

TEST(ModelBuild, PacketsFamiliesAndIndicesDescribeTheMergedMesh)
{
  // Two glyphs with bevels in a tilted frame: every sub-mesh has content.
  vxm_CUtilPtr<vxm_TestNotifFont> font = SquareFont();
  vxm_CEngFontStdModelElem e = vxm_TestElem(font, "ax", vxm_CUtilVec3f(1.0f, -2.0f, 3.0f));
  e.Forw = vxm_CUtilVec3f(0.8f, 0.6f, 0.0f);
  e.Up = vxm_CUtilVec3f(-0.6f, 0.8f, 0.0f);
  e.Extrude = vxm_CUtilVec3f(0.0f, 0.0f, -3.0f);
  e.BevelWidth = 0.5f;
  e.BevelDepth = 0.25f;
  Build b({e});
  const vxm_TestMeshView v(b.Mesh);
  ASSERT_EQ(v.Packets.size(), 5u);
  std::size_t vertBase = 0, idxBase = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const vxm_CDrvMeshPacket& p = v.Packets[k];
    EXPECT_GT(p.IdxCnt, 0);
    EXPECT_EQ(p.VertCnt, p.VertCnt2);
    EXPECT_EQ(p.IdxCnt, p.IdxCnt2);
    EXPECT_EQ(p.IdxCnt % 3, 0);
    const vxm_CEngMeshFamily& f = v.Families[k];
    EXPECT_TRUE(f.VertCnt == p.VertCnt && f.VertCnt2 == p.VertCnt && f.IdxCnt == p.IdxCnt && f.IdxCnt2 == p.IdxCnt &&
                f.Word4 == 0 && f.Word5 == 0 && f.Word6 == 1);
    // Merged indices include the vertex offset and stay inside their own packet.
    for (std::size_t i = idxBase; i < idxBase + static_cast<std::size_t>(p.IdxCnt); ++i) {
      ASSERT_GE(v.Idx[i], vertBase);
      ASSERT_LT(v.Idx[i], vertBase + static_cast<std::size_t>(p.VertCnt));
    }
    vertBase += static_cast<std::size_t>(p.VertCnt);
    idxBase += static_cast<std::size_t>(p.IdxCnt);
  }
  EXPECT_EQ(vertBase, v.Pos.size());
  EXPECT_EQ(idxBase, v.Idx.size());
  // The box holds every point and touches the extreme ones.
  const vxm_CUtilVec3f lo = b.Mesh.BoundCen - b.Mesh.BoundExt, hi = b.Mesh.BoundCen + b.Mesh.BoundExt;
  float seenLo[3] = {INFINITY, INFINITY, INFINITY}, seenHi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const vxm_CUtilVec3f& p : v.Pos) {
    const float c[3] = {p.x, p.y, p.z};
    for (int a = 0; a < 3; ++a) {
      seenLo[a] = std::fmin(seenLo[a], c[a]);
      seenHi[a] = std::fmax(seenHi[a], c[a]);
    }
  }
  const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(l[a], seenLo[a], 1e-5f) << a;
    EXPECT_NEAR(h[a], seenHi[a], 1e-5f) << a;
  }
  EXPECT_NEAR(seenLo[2], 0.0f, 1e-6f);
  EXPECT_NEAR(seenHi[2] - seenLo[2], 3.0f, 1e-6f); // the back face lies a whole extrusion behind
}

TEST(ModelBuild, AppendSubMeshRaisesIndicesByTheVerticesBeforeIt)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilMemPoolFrm frm(pool);
  vxm_CUtilMemPoolArray<unsigned int> idx, frontIdx, backIdx;
  vxm_CUtilMemPoolArray<vxm_CUtilVec3f> pts, nrm, frontPts, frontNrm, backPts, backNrm;
  vxm_CUtilMemPoolArray<vxm_CUtilVec2f> tex, frontTex, backTex;
  vxm_CUtilMemPoolArray<vxm_CDrvMeshPacket> packets;
  vxm_CUtilMemPoolArray<vxm_CEngMeshFamily> families;
  for (int i = 0; i < 4; ++i) {
    frontPts.InsertBack(pool, vxm_CUtilVec3f(static_cast<float>(i), 0.0f, 0.0f));
    backPts.InsertBack(pool, vxm_CUtilVec3f(static_cast<float>(i), 0.0f, 1.0f));
    for (auto* a : {&frontNrm, &backNrm})
      a->InsertBack(pool, vxm_CUtilVec3f(0.0f, 0.0f, 1.0f));
    for (auto* a : {&frontTex, &backTex})
      a->InsertBack(pool, vxm_CUtilVec2f(static_cast<float>(i), 0.5f));
  }
  for (unsigned int i : {0u, 1u, 2u, 0u, 2u, 3u})
    frontIdx.InsertBack(pool, i);
  for (unsigned int i : {2u, 1u, 0u, 3u, 2u, 0u})
    backIdx.InsertBack(pool, i);
  vxm_CEngFontStdModel::AppendSubMesh(pool, idx, pts, nrm, tex, packets, families, frontIdx, frontPts, frontNrm,
                                      frontTex);
  vxm_CEngFontStdModel::AppendSubMesh(pool, idx, pts, nrm, tex, packets, families, backIdx, backPts, backNrm, backTex);
  const std::vector<unsigned int> merged(idx.GetPtr(), idx.GetPtr() + idx.GetCnt());
  EXPECT_EQ(merged, (std::vector<unsigned int>{0, 1, 2, 0, 2, 3, 6, 5, 4, 7, 6, 4}));
  ASSERT_EQ(pts.GetCnt(), 8);
  EXPECT_EQ(pts[5].z, 1.0f);
  EXPECT_EQ(tex[7].x, 3.0f);
  ASSERT_EQ(packets.GetCnt(), 2);
  const vxm_CDrvMeshPacket p = packets[0];
  EXPECT_TRUE(p.VertCnt == 4 && p.VertCnt2 == 4 && p.IdxCnt == 6 && p.IdxCnt2 == 6 && p.Word4 == 0 && p.Word5 == 0);
  const vxm_CEngMeshFamily f = families[0];
  EXPECT_TRUE(f.VertCnt == 4 && f.VertCnt2 == 4 && f.IdxCnt == 6 && f.IdxCnt2 == 6 && f.Word4 == 0 && f.Word5 == 0 &&
              f.Word6 == 1);
}

TEST(ModelBuild, GlyphsArePlacedByAlignmentAndAdvance)
{
  // The first front vertex is the pen position of the first glyph (bevel width 0, glyph corner at 0, 0).
  vxm_CUtilPtr<vxm_TestNotifFont> font = SquareFont();
  font->TextAdvance = vxm_CUtilVec2f(10.0f, 0.0f);
  font->Ascender = 8.0f;
  const vxm_CUtilVec3f base(1.0f, 2.0f, 3.0f);
  struct Case {
    const char* What;
    const char* Text;
    float AlignX, AlignY;
    vxm_CUtilVec3f First; // where the first glyph with geometry starts
  } cases[] = {
      {"left, base line", "a", 0.0f, 0.0f, base},
      {"right: back by the whole advance", "a", 1.0f, 0.0f, base - vxm_CUtilVec3f(10.0f, 0.0f, 0.0f)},
      {"centre: back by half of it", "a", 0.5f, 0.0f, base - vxm_CUtilVec3f(5.0f, 0.0f, 0.0f)},
      {"top: along Up by the ascender", "a", 0.0f, 1.0f, base + vxm_CUtilVec3f(0.0f, 8.0f, 0.0f)},
      {"middle: half the ascender", "a", 0.0f, 0.5f, base + vxm_CUtilVec3f(0.0f, 4.0f, 0.0f)},
      {"a blank advances the pen", " a", 0.0f, 0.0f, base + vxm_CUtilVec3f(10.0f, 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    vxm_CEngFontStdModelElem e = vxm_TestElem(font, c.Text, base);
    e.AlignDeltaX = c.AlignX;
    e.AlignDeltaY = c.AlignY;
    Build b({e});
    const vxm_TestMeshView v(b.Mesh);
    ExpectVec(FirstFrontPoint(v), c.First.x, c.First.y, c.First.z);
  }
}

TEST(ModelBuild, CodePointWithoutGlyphAddsNothingAndDoesNotAdvance)
{
  vxm_CUtilPtr<vxm_TestNotifFont> font = SquareFont();
  Build withGap({vxm_TestElem(font, "abc")});
  Build without({vxm_TestElem(font, "ac")});
  const vxm_TestMeshView a(withGap.Mesh), b(without.Mesh);
  ASSERT_EQ(a.Pos.size(), b.Pos.size());
  for (std::size_t i = 0; i < a.Pos.size(); ++i)
    ASSERT_TRUE(a.Pos[i].x == b.Pos[i].x && a.Pos[i].y == b.Pos[i].y && a.Pos[i].z == b.Pos[i].z) << i;
  // The second square starts one advance (10) after the first: front vertices 8 to 15 belong to it.
  ExpectVec(a.Pos.at(8), 10.0f, 0.0f, 0.0f);
}

TEST(ModelBuild, MultiByteTextsAreReadByCodePoint)
{
  vxm_CUtilPtr<vxm_TestNotifFont> font = SquareFont();
  font->Glyphs[0x20AC] = Square(); // the euro sign, three bytes in UTF-8
  Build b({vxm_TestElem(font, "\xE2\x82\xAC"
                              "a")});
  const vxm_TestMeshView v(b.Mesh);
  ASSERT_EQ(v.Packets[0].VertCnt, 16);
  ExpectVec(v.Pos.at(8), 10.0f, 0.0f, 0.0f);
}

TEST(ModelBuild, OneRegistrationPerDistinctFontInUseAndNoneWithoutAStore)
{
  vxm_CUtilPtr<vxm_TestNotifFont> a = SquareFont(), b = SquareFont(), c = SquareFont();
  const std::vector<vxm_CEngFontStdModelElem> elems = {vxm_TestElem(a, "a"), vxm_TestElem(b, "x"),
                                                       vxm_TestElem(a, "ca"), vxm_TestElem(c, "")};
  {
    vxm_TestCountingStore store;
    Build build(elems, &store);
    // Each font now tells the model's own entry and, once, an entry of this store.
    a->Notify();
    EXPECT_EQ(store.Told, 1);
    b->Notify();
    EXPECT_EQ(store.Told, 2);
    c->Notify();
    EXPECT_EQ(store.Told, 2); // the empty text registers nothing
    EXPECT_EQ(c->RegisterCnt, 0);
  }
  {
    Build build(elems);
    const int aBefore = a->RegisterCnt, bBefore = b->RegisterCnt;
    vxm_CEngMeshData again;
    build.Model->BuildMeshData(build.Pool, nullptr, &again, nullptr);
    EXPECT_EQ(a->RegisterCnt, aBefore);
    EXPECT_EQ(b->RegisterCnt, bBefore);
  }
}

TEST(ModelBuild, CompositionsCarryLayerTablesAndTheStoredBounds)
{
  vxm_CUtilPtr<vxm_TestNotifFont> font = SquareFont();
  struct Case {
    int Layers;
    bool WithMesh;
  } cases[] = {{2, false}, {2, true}, {0, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Layers << " layers, mesh " << c.WithMesh);
    Build b({vxm_TestElem(font, "a")}, nullptr, c.Layers);
    vxm_CEngMeshCompos compos;
    compos.Word4 = 0xA5A5u;
    compos.Word5 = 0x5A5Au;
    b.Model->CalcMeshCompos(3, 4, b.Pool, nullptr, c.WithMesh, compos);
    EXPECT_EQ(compos.Key, static_cast<vxm_CUtilPtrBase*>(b.Model->ComposKey));
    EXPECT_EQ(std::memcmp(&compos.BoundCen, &b.Model->BoundCenter, sizeof compos.BoundCen), 0);
    EXPECT_EQ(std::memcmp(&compos.BoundExt, &b.Model->BoundHalfExtent, sizeof compos.BoundExt), 0);
    EXPECT_EQ(compos.MeshData != nullptr, c.WithMesh);
    EXPECT_EQ(compos.Word4, 0xA5A5u);
    EXPECT_EQ(compos.Word5, 0x5A5Au);
    EXPECT_EQ(compos.LayerCnt, c.Layers);
    ASSERT_EQ(compos.LayerStrCnt, 5 * c.Layers);
    // Valid blocks of their own also for 0 layers (one byte each; the sanitizer build sees a write past it).
    ASSERT_NE(compos.LayerTableA, nullptr);
    ASSERT_NE(compos.LayerTableB, nullptr);
    EXPECT_NE(compos.LayerTableA, compos.LayerTableB);
    for (int i = 0; i < compos.LayerStrCnt; ++i) {
      EXPECT_EQ(compos.LayerTableA[i], i);
      EXPECT_EQ(compos.LayerTableB[i], 64);
    }
    *reinterpret_cast<volatile unsigned char*>(compos.LayerTableA) = 1;
    *reinterpret_cast<volatile unsigned char*>(compos.LayerTableB) = 1;
    if (c.WithMesh) {
      EXPECT_GT(compos.MeshData->Topol.VertCnt, 0);
      EXPECT_EQ(compos.MeshData->NameText, b.Model->Info.GetChars());
    }
  }
}
