// The font model object: layer strings, compositions per usage atom, rebuilds on font changes with one
// registration per font, the recipients it tells, its type information and its lifetime with its fonts.
#include <gtest/gtest.h>

#include <cstring>

#include "support/model_mesh_support.h"
#include "support/test_hooks.h"

namespace {
vxm_CUtilPtr<vxm_CEngGlyph> Square(float Side)
{
  return vxm_TestGlyphOfLoops({{vxm_CUtilVec2f(0.0f, 0.0f), vxm_CUtilVec2f(Side, 0.0f), vxm_CUtilVec2f(Side, Side),
                                vxm_CUtilVec2f(0.0f, Side)}});
}

vxm_CUtilPtr<vxm_TestNotifFont> FontOf(float Side)
{
  vxm_CUtilPtr<vxm_TestNotifFont> f(new vxm_TestNotifFont());
  f->Glyphs['a'] = Square(Side);
  return f;
}

struct Atoms {
  vxm_CUtilPtr<vxm_CUtilAtomMgr> Mgr{new vxm_CUtilAtomMgr()};
  vxm_CUtilPtr<vxm_CUtilAtom> Draw = Mgr->GetAtom("draw"), Shadow = Mgr->GetAtom("shadow"),
                              Other = Mgr->GetAtom("other");
};
} // namespace

TEST(Model, LayerStringsAreFiveTokensPerLayer)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = vxm_TestMakeModel(pool, {}, 2);
  EXPECT_EQ(m->GetLayerStrCnt(), 10);
  EXPECT_STREQ(m->GetLayerStr(7).GetChars(), "1.2");
  EXPECT_STREQ(m->GetLayerStr(0).GetChars(), "0.0");
  EXPECT_STREQ(m->GetLayerStr(9).GetChars(), "1.4");
  for (int idx : {10, -1, -5, 1 << 30})
    EXPECT_TRUE(m->GetLayerStr(idx).IsEmpty()) << idx;
}

TEST(Model, CompositionsOnlyForTheUsageAtomsOfItsSet)
{
  Atoms atoms;
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_TestNotifFont> font = FontOf(4.0f);
  vxm_CUtilPtr<vxm_CEngFontStdModel> m =
      vxm_TestMakeModel(pool, {vxm_TestElem(font, "a")}, 2, {atoms.Draw, atoms.Shadow});
  vxm_CUtilMemPool engine;
  vxm_CUtilMemPoolFrm frm(&engine);

  // Another atom, or none: the record keeps every byte the caller put there.
  vxm_CEngMeshCompos out;
  std::memset(static_cast<void*>(&out), 0x6B, sizeof out);
  vxm_CEngMeshCompos before = out;
  for (vxm_CUtilAtom* atom : {static_cast<vxm_CUtilAtom*>(atoms.Other), static_cast<vxm_CUtilAtom*>(nullptr)}) {
    m->GetMeshCompos(0, 0, &engine, atom, 0, 0, 0.0f, 0.0f, true, out);
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);
  }
  vxm_CUtilMemPoolArray<vxm_CEngMeshCompos> list;
  m->CollectMeshCompos(0, 0, &engine, atoms.Other, list);
  EXPECT_EQ(list.GetCnt(), 0);

  // Without the mesh: key, the model's bounds and the layer tables.
  vxm_CUtilVec3f cen, ext;
  m->GetBound(cen, ext);
  m->GetMeshCompos(0, 0, &engine, atoms.Shadow, 0, 0, 0.0f, 0.0f, false, out);
  EXPECT_EQ(out.MeshData, nullptr);
  EXPECT_EQ(out.Key, static_cast<vxm_CUtilPtrBase*>(m->ComposKey));
  EXPECT_TRUE(out.BoundCen.x == cen.x && out.BoundCen.y == cen.y && out.BoundCen.z == cen.z);
  EXPECT_TRUE(out.BoundExt.x == ext.x && out.BoundExt.y == ext.y && out.BoundExt.z == ext.z);
  EXPECT_EQ(out.LayerStrCnt, 10);
  EXPECT_EQ(out.LayerTableA[9], 9);

  // With it, for the atom asked.
  m->GetMeshCompos(0, 0, &engine, atoms.Draw, 0, 0, 0.0f, 0.0f, true, out);
  ASSERT_NE(out.MeshData, nullptr);
  EXPECT_EQ(out.MeshData->UsageAtom, static_cast<vxm_CUtilAtom*>(atoms.Draw));
  EXPECT_GT(out.MeshData->Topol.IdxCnt, 0);

  m->CollectMeshCompos(0, 0, &engine, atoms.Draw, list);
  ASSERT_EQ(list.GetCnt(), 1);
  const vxm_CEngMeshCompos got = list[0];
  EXPECT_NE(got.MeshData, nullptr);
  EXPECT_EQ(got.Word4, 0u);
  EXPECT_EQ(got.Word5, 0u);
  EXPECT_EQ(got.Key, out.Key);
  // The engine's builds change nothing of the model: same bounds, no new registration.
  EXPECT_EQ(font->RegisterCnt, 1);
  vxm_CUtilVec3f cen2, ext2;
  m->GetBound(cen2, ext2);
  EXPECT_TRUE(cen2.x == cen.x && ext2.y == ext.y);
}

TEST(Model, FontChangeRebuildsRegistersAfreshAndTellsEachRecipientOnce)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_TestNotifFont> a = FontOf(4.0f), b = FontOf(4.0f), c = FontOf(4.0f);
  // Two elements share font a; font c has only an empty text.
  vxm_CUtilPtr<vxm_CEngFontStdModel> m =
      vxm_TestMakeModel(pool, {vxm_TestElem(a, "a"), vxm_TestElem(b, "a", vxm_CUtilVec3f(0.0f, 10.0f, 0.0f)),
                               vxm_TestElem(a, "aa"), vxm_TestElem(c, "")});
  EXPECT_EQ(a->RegisterCnt, 1);
  EXPECT_EQ(b->RegisterCnt, 1);
  EXPECT_EQ(c->RegisterCnt, 0);
  vxm_TestCountingRecip r1, r2;
  EXPECT_TRUE(m->RegisterNotif(&r1));
  EXPECT_TRUE(m->RegisterNotif(&r2));
  EXPECT_FALSE(m->RegisterNotif(&r1));
  vxm_CUtilVec3f cen, ext;
  m->GetBound(cen, ext);
  EXPECT_FLOAT_EQ(ext.x, 7.0f); // "aa" ends at 14
  EXPECT_FLOAT_EQ(ext.y, 7.0f); // b's square ends at 14

  // a reloads with larger glyphs: one rebuild, new bounds, one new entry for each font in use.
  a->Glyphs['a'] = Square(20.0f);
  a->Notify();
  EXPECT_EQ(r1.Told, 1);
  EXPECT_EQ(r2.Told, 1);
  m->GetBound(cen, ext);
  EXPECT_FLOAT_EQ(ext.x, 15.0f); // the second "a" of "aa" ends at 30
  EXPECT_FLOAT_EQ(ext.y, 10.0f);
  EXPECT_EQ(a->RegisterCnt, 2);
  EXPECT_EQ(b->RegisterCnt, 2);
  // Only the new entries are registered: each font's change rebuilds exactly once more.
  b->Notify();
  EXPECT_EQ(r1.Told, 2);
  a->Notify();
  EXPECT_EQ(r1.Told, 3);
  EXPECT_EQ(r2.Told, 3);
  c->Notify();
  EXPECT_EQ(r1.Told, 3);
  EXPECT_EQ(a->RegisterCnt, 4);
  EXPECT_EQ(c->RegisterCnt, 0);
}

TEST(Model, KeysStayTheSameAcrossRebuilds)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_TestNotifFont> font = FontOf(4.0f);
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = vxm_TestMakeModel(pool, {vxm_TestElem(font, "a")});
  vxm_CUtilPtrBase* keys[5] = {m->ComposKey, m->MeshKey, m->PosBankKey, m->NormalBankKey, m->TexCoordBankKey};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(keys[i], nullptr);
    for (int j = 0; j < i; ++j)
      EXPECT_NE(keys[i], keys[j]);
  }
  font->Notify();
  vxm_CUtilPtrBase* after[5] = {m->ComposKey, m->MeshKey, m->PosBankKey, m->NormalBankKey, m->TexCoordBankKey};
  EXPECT_EQ(std::memcmp(keys, after, sizeof keys), 0);
}

TEST(Model, WithoutElementsTheBoundsAreZeroAndNoFontIsAsked)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = vxm_TestMakeModel(pool, {});
  vxm_CUtilVec3f cen(1.0f), ext(1.0f);
  m->GetBound(cen, ext);
  EXPECT_TRUE(cen.x == 0 && cen.y == 0 && cen.z == 0 && ext.x == 0 && ext.y == 0 && ext.z == 0);
  EXPECT_TRUE(m->FontNotifStore.IsEmpty());
  EXPECT_EQ(pool->GetUsed(), 0u); // the own build gave back all it took
}

TEST(Model, WithoutAPoolTheModelBuildsNothingAndStillAnswers)
{
  // A model needs a pool to build in; given none it registers nothing and has empty bounds.
  vxm_CUtilPtr<vxm_TestNotifFont> font = FontOf(4.0f);
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = vxm_TestMakeModel(nullptr, {vxm_TestElem(font, "a")});
  vxm_CUtilVec3f cen(1.0f), ext(1.0f);
  m->GetBound(cen, ext);
  EXPECT_TRUE(cen.x == 0 && ext.x == 0);
  EXPECT_EQ(font->RegisterCnt, 0);
  vxm_CUtilMemPool engine;
  vxm_CUtilMemPoolFrm frm(&engine);
  vxm_CEngMeshData mesh;
  m->BuildMeshData(&engine, nullptr, &mesh, nullptr); // the engine's pool serves as ever
  EXPECT_GT(mesh.Topol.VertCnt, 0);
}

TEST(Model, RttiCastAsksTheModelInterfaceFirst)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = vxm_TestMakeModel(pool, {});
  vxm_CEngFontStdModel* p = m;
  EXPECT_STREQ(p->RttiTypeName(), "vxm_CEngFontStdModel");
  EXPECT_EQ(p->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel), static_cast<void*>(static_cast<vxm_CEngModel*>(p)));
  // The component object part is the model interface's answer, reached before the later bases.
  EXPECT_EQ(p->RttiCast(&vxm_UtilRttiDesc_vxm_CCompObj), static_cast<void*>(static_cast<vxm_CCompObj*>(p)));
  EXPECT_EQ(p->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSerBase), static_cast<void*>(static_cast<vxm_CCompSerBase*>(p)));
  EXPECT_EQ(p->RttiCast(&vxm_UtilRttiDesc_vxm_CCompUniqueBase),
            static_cast<void*>(static_cast<vxm_CCompUniqueBase*>(p)));
  EXPECT_EQ(p->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont), nullptr);
  EXPECT_EQ(p->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl), nullptr);
}

TEST(Model, HoldsItsFontsAndLetsGoOfRegistrationsFirst)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  bool gone = false;
  vxm_TestNotifFont* font = new vxm_TestNotifFont(&gone);
  font->Glyphs['a'] = Square(4.0f);
  vxm_CUtilPtr<vxm_TestNotifFont> held(font);
  vxm_TestAllocRecorder hooks;
  {
    vxm_CUtilPtr<vxm_CEngFontStdModel> m = vxm_TestMakeModel(pool, {vxm_TestElem(font, "a"), vxm_TestElem(font, "a")});
    EXPECT_EQ(font->RefCnt(), 3); // the test and the model's two elements
    EXPECT_FALSE(font->NotifMgr.IsEmpty());
    // Its five keys and one notification entry for the font of both elements, made with the model's source.
    EXPECT_EQ(hooks.Live("src/eng/font/std/eng_font_std_model"), 6);
    held.Reset();
    EXPECT_FALSE(gone); // the model keeps it
  }
  EXPECT_TRUE(gone); // released with the model, after its registration ended
  EXPECT_EQ(hooks.Live("src/eng/font/std/eng_font_std_model"), 0);
}

namespace {
// A recipient that lets go of the model when told, as a user that drops a model on its change may do.
struct DroppingRecip : vxm_CUtilNotifRecip {
  void HandleNotif() override
  {
    ++Told;
    Model.Reset();
  }
  vxm_CUtilPtr<vxm_CEngFontStdModel> Model;
  int Told = 0;
};
} // namespace

TEST(Model, ARecipientMayDropTheModelInsideTheRebuild)
{
  // The model holds the last reference to its pool, and in the second round also to its font: both go while
  // the rebuild and the font's notification are still running (the sanitizer build sees any use after).
  for (bool fontHeldElsewhere : {true, false}) {
    SCOPED_TRACE(fontHeldElsewhere ? "font held by the test" : "font held by the model only");
    bool fontGone = false;
    vxm_CUtilPtr<vxm_TestNotifFont> font(new vxm_TestNotifFont(&fontGone));
    font->Glyphs['a'] = Square(4.0f);
    vxm_TestNotifFont* raw = font;
    DroppingRecip recip;
    recip.Model = vxm_TestMakeModel(new vxm_CUtilMemPool(), {vxm_TestElem(font, "a")});
    ASSERT_TRUE(recip.Model->RegisterNotif(&recip));
    if (!fontHeldElsewhere)
      font.Reset();
    raw->Notify();
    EXPECT_EQ(recip.Told, 1);
    EXPECT_FALSE(recip.Model);
    EXPECT_EQ(fontGone, !fontHeldElsewhere);
  }
}
