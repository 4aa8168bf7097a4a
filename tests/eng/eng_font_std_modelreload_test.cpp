// Font models over real font files: rebuilds when a font's file changes on disk, a model that outlives its
// suppliers, and element fonts that fail (missing, empty or corrupted files, a raster font).
#include <gtest/gtest.h>

#include <string>

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "support/model_mesh_support.h"
#include "support/rast_fixture.h"
#include "support/test_hooks.h"
#include "vexmora_util/util_qlb.h"

namespace {
constexpr const char* kVersion = "vexmora_c164x12u";
constexpr const char* kModelSrc = "src/eng/font/std/eng_font_std_model";

// One element of a model string: Text in the font FontIdent, extruded by 4, bevelled.
std::string ElemStr(const std::string& FontIdent, const std::string& Text, float X = 0.0f)
{
  return FontIdent + "|" + std::to_string(X) + ",0,0|1,0,0|0,1,0|0,0,-4|1,0.2|0.1,0.1|l|" + Text;
}

bool SameVec(const vxm_CUtilVec3f& A, const vxm_CUtilVec3f& B) { return A.x == B.x && A.y == B.y && A.z == B.z; }
} // namespace

class ModelReloadFixture : public RastFixture {
protected:
  void SetUp() override
  {
    RastFixture::SetUp();
    CopyRes("tiny.ttf", "changing.ttf", true);
    TinyTtf = ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/tiny.ttf");
    TinyOtf = ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/tiny.otf");
    ASSERT_FALSE(TinyTtf.empty() || TinyOtf.empty());
    Registry->Add("vecfonts", MakeVecSuppl());
    Registry->Add("rastfonts", MakeSuppl());
  }
  vxm_CUtilPtr<vxm_CEngFontStdModel> Model(const std::string& Elems, const char* FontSuppl = "vecfonts")
  {
    vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s(new vxm_CEngFontStdModelSuppl());
    vxm_CUtilQlbChunk chunk;
    chunk.Add("env", "engine_env", "test setup");
    chunk.Add("font_suppl", FontSuppl, "test setup");
    s->SetupInit(Rec, "", Registry, &chunk);
    vxm_CUtilPtr<vxm_CCompObj> obj = s->SupplObj(Rec, "req", ("draw|a,b,c,d,e|" + Elems).c_str(), kVersion);
    if (!obj)
      return vxm_CUtilPtr<vxm_CEngFontStdModel>();
    return vxm_CUtilPtr<vxm_CEngFontStdModel>(static_cast<vxm_CEngFontStdModel*>(
        static_cast<vxm_CEngModel*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel))));
  }
  std::string TinyTtf, TinyOtf;
};

TEST_F(ModelReloadFixture, ChangedFontFileRebuildsTheModelInsideTheNotification)
{
  vxm_TestAllocRecorder hooks;
  vxm_CUtilPtr<vxm_CEngFontStdModel> m =
      Model(ElemStr("changing.ttf#32,,3", "AB") + "|" + ElemStr("DejaVuSans.ttf#32,,3", "O", 60.0f) + "|" +
            ElemStr("changing.ttf#32,,3", "", 90.0f));
  ASSERT_TRUE(m);
  // The model, its five keys and one entry for each of the two fonts in use (the empty text asks none).
  EXPECT_EQ(hooks.Live(kModelSrc), 8);
  vxm_TestCountingRecip recip;
  ASSERT_TRUE(m->RegisterNotif(&recip));
  vxm_CUtilVec3f cen0, ext0;
  m->GetBound(cen0, ext0);

  WriteRes("changing.ttf", TinyOtf); // DejaVu's letters become Nimbus Sans's
  ASSERT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
  EXPECT_EQ(recip.Told, 1);
  vxm_CUtilVec3f cen1, ext1;
  m->GetBound(cen1, ext1);
  EXPECT_FALSE(SameVec(cen0, cen1) && SameVec(ext0, ext1));
  EXPECT_EQ(hooks.Live(kModelSrc), 8);

  WriteRes("changing.ttf", TinyTtf);
  ASSERT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
  EXPECT_EQ(recip.Told, 2);
  vxm_CUtilVec3f cen2, ext2;
  m->GetBound(cen2, ext2);
  EXPECT_TRUE(SameVec(cen0, cen2) && SameVec(ext0, ext2)); // the same file gives the same model

  m.Reset();
  EXPECT_EQ(hooks.Live(kModelSrc), 0);
}

TEST_F(ModelReloadFixture, TenThousandReloadsKeepOneRegistrationPerFont)
{
  CopyRes("tiny.otf", "other.otf", true);
  vxm_CUtilPtr<vxm_CEngFontStdModel> m =
      Model(ElemStr("changing.ttf#24,,2", "ABO8") + "|" + ElemStr("other.otf#24,,2", "BA", 80.0f));
  ASSERT_TRUE(m);
  vxm_TestCountingRecip recip;
  m->RegisterNotif(&recip);
  vxm_CUtilMemPool* pool = m->MemPool;
  std::size_t reserved = 0;
  const int rounds = 10000;
  for (int i = 0; i < rounds; ++i) {
    WriteRes("changing.ttf", i % 2 ? TinyTtf : TinyOtf);
    ASSERT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
    if (i == 1)
      reserved = pool->GetReserved();
    if (i % 500 == 0)
      Rec->Clear(); // every reload notes that it read the file
  }
  // One rebuild per reload: one entry with the changing font, whatever the rounds before left.
  EXPECT_EQ(recip.Told, rounds);
  EXPECT_EQ(pool->GetUsed(), 0u); // every build gave back what it took
  EXPECT_EQ(pool->GetReserved(), reserved);
  {
    // The entries made from here on are counted: each rebuild replaces the entries of both fonts.
    vxm_TestAllocRecorder hooks;
    ASSERT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
    ASSERT_TRUE(ResMgr->NotifyChanged("other.otf"));
    EXPECT_EQ(recip.Told, rounds + 2); // the other font too has exactly one
    EXPECT_EQ(hooks.Live(kModelSrc), 2);
    m.Reset();
    EXPECT_EQ(hooks.Live(kModelSrc), 0);
  }
}

TEST_F(ModelReloadFixture, ModelOutlivesItsSuppliersAndFonts)
{
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(ElemStr("changing.ttf#24,,2", "AB"));
  ASSERT_TRUE(m);
  // The suppliers go, and with the registry the environment; the model keeps its fonts and its pool.
  Registry->Clear();
  vxm_CUtilVec3f cen, ext;
  m->GetBound(cen, ext);
  EXPECT_GT(ext.x, 0.0f);
  vxm_CUtilMemPool engine;
  {
    vxm_CUtilMemPoolFrm frm(&engine);
    vxm_CEngMeshData mesh;
    m->BuildMeshData(&engine, nullptr, &mesh, nullptr);
    EXPECT_GT(mesh.Topol.IdxCnt, 0);
  }
  // Its fonts still reload through the resource manager, and the model with them.
  vxm_TestCountingRecip recip;
  m->RegisterNotif(&recip);
  WriteRes("changing.ttf", TinyOtf);
  EXPECT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
  EXPECT_EQ(recip.Told, 1);
  m.Reset(); // the last of it: fonts, FreeType library and pool go with the model
  EXPECT_TRUE(ResMgr->NotifyChanged("changing.ttf")); // nobody is left to tell, and nothing breaks
}

TEST_F(ModelReloadFixture, FontsThatFailStillGiveAModel)
{
  WriteRes("empty.ttf", "");
  WriteRes("garbage.ttf", std::string(3000, '\x5a'));
  WriteRes("truncated.ttf", TinyTtf.substr(0, TinyTtf.size() / 3));
  std::string flipped = TinyTtf;
  for (std::size_t i = 200; i < flipped.size(); i += 7)
    flipped[i] = static_cast<char>(flipped[i] ^ 0xA5);
  WriteRes("flipped.ttf", flipped);
  struct Case {
    const char* What;
    std::string Elems;
    const char* FontSuppl;
  } cases[] = {
      {"a missing file", ElemStr("missing.ttf#24,,2", "AB"), "vecfonts"},
      {"an empty file", ElemStr("empty.ttf#24,,2", "AB"), "vecfonts"},
      {"bytes that are no font", ElemStr("garbage.ttf#24,,2", "AB"), "vecfonts"},
      {"a truncated font", ElemStr("truncated.ttf#24,,2", "ABO8"), "vecfonts"},
      {"a font with corrupted bytes", ElemStr("flipped.ttf#24,,2", "ABO8"), "vecfonts"},
      {"an identifier that names no font", ElemStr("#,,", "AB"), "vecfonts"},
      // Raster fonts for every element: no geometry at all, but a model.
      {"a raster font", ElemStr("changing.ttf#24,", "AB"), "rastfonts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Rec->Clear();
    vxm_TestAllocRecorder hooks;
    {
      const bool vector = std::string(c.FontSuppl) == "vecfonts";
      vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(
          c.Elems + "|" + ElemStr(vector ? "DejaVuSans.ttf#24,,2" : "DejaVuSans.ttf#24,", "B", 50.0f), c.FontSuppl);
      ASSERT_TRUE(m);
      EXPECT_GT(Rec->GetCnt(), 0); // the failure was reported
      // The good element is there whatever became of the other.
      vxm_CUtilVec3f cen, ext;
      m->GetBound(cen, ext);
      EXPECT_EQ(ext.x > 0.0f, vector);
      EXPECT_TRUE(cen.IsFinite() && ext.IsFinite());
      // The engine's mesh is sound: indices inside their packets, positions finite.
      vxm_CUtilMemPool engine;
      vxm_CUtilMemPoolFrm frm(&engine);
      vxm_CEngMeshData mesh;
      m->BuildMeshData(&engine, nullptr, &mesh, nullptr);
      const vxm_TestMeshView v(mesh);
      std::size_t base = 0, at = 0;
      for (const vxm_CDrvMeshPacket& p : v.Packets) {
        for (int i = 0; i < p.IdxCnt; ++i, ++at)
          ASSERT_TRUE(v.Idx[at] >= base && v.Idx[at] < base + static_cast<std::size_t>(p.VertCnt));
        base += static_cast<std::size_t>(p.VertCnt);
      }
      for (const vxm_CUtilVec3f& p : v.Pos)
        ASSERT_TRUE(p.IsFinite());
    }
    EXPECT_EQ(hooks.Live(kModelSrc), 0);
  }
}

TEST_F(ModelReloadFixture, AUserMayDropTheModelWhenItIsToldOfTheChange)
{
  // Only the model holds its font: dropping the model inside its rebuild ends the font inside the font's own
  // reload, while the resource manager is still telling its recipients.
  struct Dropper : vxm_CUtilNotifRecip {
    void HandleNotif() override
    {
      ++Told;
      Model.Reset();
    }
    vxm_CUtilPtr<vxm_CEngFontStdModel> Model;
    int Told = 0;
  } dropper;
  vxm_TestAllocRecorder hooks;
  dropper.Model = Model(ElemStr("changing.ttf#24,,2", "AB"));
  ASSERT_TRUE(dropper.Model);
  dropper.Model->RegisterNotif(&dropper);
  WriteRes("changing.ttf", TinyOtf);
  EXPECT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
  EXPECT_EQ(dropper.Told, 1);
  EXPECT_FALSE(dropper.Model);
  EXPECT_EQ(hooks.Live(kModelSrc), 0);
  EXPECT_TRUE(ResMgr->NotifyChanged("changing.ttf")); // the font is gone and tells nobody
}
