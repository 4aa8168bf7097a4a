// The model supplier: setup from the environment and the font supplier, requests that create models,
// the reports of fonts that are not vectorizable, and requests it cannot serve.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "eng/font/std/eng_font_std_module.h"
#include "support/rast_fixture.h"
#include "support/test_child.h"
#include "support/test_hooks.h"
#include "vexmora_util/util_qlb.h"

namespace {
const char* const kTooManyVerts = "eng/model/special/eng_font_std_model.too_many_vertices";

std::string Repeat(const std::string& S, int N)
{
  std::string r;
  for (int i = 0; i < N; ++i)
    r += S;
  return r;
}

constexpr const char* kVersion = "vexmora_c164x12u";
constexpr const char* kModelSrc = "src/eng/font/std/eng_font_std_model";

// A font supplier that records what it is asked for and hands out one font.
class RecordingSuppl : public vxm_CCompSuppl {
public:
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler*, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                      const vxm_CUtilStr& Version) override
  {
    Asked.push_back(std::string(Desc.GetChars()) + " @" + Version.GetChars() + " for " + Info.GetChars());
    return vxm_CUtilPtr<vxm_CCompObj>(Font);
  }
  std::vector<std::string> Asked;
  vxm_CUtilPtr<vxm_CCompObj> Font;
};
} // namespace

class ModelSupplFixture : public RastFixture {
protected:
  void SetUp() override
  {
    RastFixture::SetUp();
    VecSuppl = MakeVecSuppl();
    RastSuppl = MakeSuppl();
    Registry->Add("vecfonts", VecSuppl);
    Registry->Add("rastfonts", RastSuppl);
  }
  // A model supplier set up with "env" = EnvName and "font_suppl" = FontSuppl.
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> MakeModelSuppl(const char* FontSuppl = "vecfonts",
                                                         const char* EnvName = "engine_env")
  {
    vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s(new vxm_CEngFontStdModelSuppl());
    Setup(s, FontSuppl, EnvName);
    return s;
  }
  void Setup(vxm_CEngFontStdModelSuppl* S, const char* FontSuppl, const char* EnvName)
  {
    vxm_CUtilQlbChunk chunk;
    chunk.Add("env", EnvName, "test setup");
    chunk.Add("font_suppl", FontSuppl, "test setup");
    S->SetupInit(Rec, "", Registry, &chunk);
    S->SetupDone();
  }
  // The model of Desc from S (context "req"), or null.
  vxm_CUtilPtr<vxm_CEngFontStdModel> Model(vxm_CEngFontStdModelSuppl* S, const char* Desc,
                                           const char* Version = kVersion)
  {
    vxm_CUtilPtr<vxm_CCompObj> obj = S->SupplObj(Rec, "req", Desc, Version);
    if (!obj)
      return vxm_CUtilPtr<vxm_CEngFontStdModel>();
    void* p = obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel);
    EXPECT_NE(p, nullptr);
    return vxm_CUtilPtr<vxm_CEngFontStdModel>(static_cast<vxm_CEngFontStdModel*>(static_cast<vxm_CEngModel*>(p)));
  }

  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> VecSuppl;
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> RastSuppl;
};

// A bevelled text in DejaVu Sans at 32 pixels, usage "draw", two layers.
constexpr const char* kDejaVuModel =
    "draw,shadow|a,b,c,d,e,f,g,h,i,j|DejaVuSans.ttf#32,,3|0,0,0|1,0,0|0,1,0|0,0,-10|2,0.15|0.01,0.02|cm|Vexmora";

TEST_F(ModelSupplFixture, CreatesAModelOfTheStringWithItsFontsAndUsages)
{
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl();
  ASSERT_TRUE(s->AtomMgr && s->MemPool && s->FontSuppl);
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(s, kDejaVuModel);
  ASSERT_TRUE(m);
  EXPECT_EQ(Rec->GetCnt(), 1) << "only the font's loading note"; // no fault in the string
  EXPECT_STREQ(m->GetInfo().GetChars(), "req");
  EXPECT_STREQ(m->GetDesc().GetChars(), kDejaVuModel);
  EXPECT_EQ(m->GetLayerStrCnt(), 10);
  EXPECT_EQ(static_cast<vxm_CUtilMemPool*>(m->MemPool), static_cast<vxm_CUtilMemPool*>(s->MemPool));
  ASSERT_EQ(m->ElemArray.GetCnt(), 1);
  EXPECT_TRUE(m->ElemArray.RefAt(0).Font->IsVectorizable());
  // The usage atoms are the atom manager's: the same atom serves, another name does not.
  EXPECT_TRUE(m->UsageSet.Contains(s->AtomMgr->GetAtom("draw")));
  EXPECT_TRUE(m->UsageSet.Contains(s->AtomMgr->GetAtom("shadow")));
  EXPECT_FALSE(m->UsageSet.Contains(s->AtomMgr->GetAtom("other")));
  // Centred on the base point across and up and down: the box straddles the origin in x and y.
  vxm_CUtilVec3f cen, ext;
  m->GetBound(cen, ext);
  EXPECT_GT(ext.x, 50.0f);
  EXPECT_LT(cen.x - ext.x, 0.0f);
  EXPECT_GT(cen.x + ext.x, 0.0f);
  EXPECT_FLOAT_EQ(ext.z, 5.0f);
  // A second request is a new model.
  vxm_CUtilPtr<vxm_CEngFontStdModel> again = Model(s, kDejaVuModel);
  EXPECT_NE(static_cast<vxm_CEngFontStdModel*>(again), static_cast<vxm_CEngFontStdModel*>(m));
}

// Aligned 'm' or 't', an element moves along its up vector by half or all of its font's ascender, in the units of
// the glyphs at every size: at size 0 (font units / 64) DejaVu Sans's ascender is 29.7.
TEST_F(ModelSupplFixture, AlignmentUpAndDownMovesByTheAscenderInTheGlyphsUnits)
{
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl();
  for (const char* font : {"DejaVuSans.ttf#0,,", "DejaVuSans.ttf#48,,"}) {
    SCOPED_TRACE(font);
    const float ascender = VecFont(VecSuppl, font)->GetAscender();
    float centreY[3];
    const char* const aligns[] = {"b", "m", "t"};
    for (int a = 0; a < 3; ++a) {
      const std::string desc =
          std::string("u|a,b,c,d,e|") + font + "|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1|" + aligns[a] + "|H";
      vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(s, desc.c_str());
      ASSERT_TRUE(m);
      vxm_CUtilVec3f cen, ext;
      m->GetBound(cen, ext);
      ASSERT_GT(ext.y, 0.0f);
      centreY[a] = cen.y;
    }
    EXPECT_NEAR(centreY[1] - centreY[0], ascender * 0.5f, 1e-3f);
    EXPECT_NEAR(centreY[2] - centreY[0], ascender, 1e-3f);
  }
  EXPECT_NEAR(VecFont(VecSuppl, "DejaVuSans.ttf#0,,")->GetAscender(), 29.7f, 0.01f);
}

TEST_F(ModelSupplFixture, AnyVersionIsServedAndFontsAreAskedAtTheModulesOwn)
{
  vxm_CUtilPtr<RecordingSuppl> fonts(new RecordingSuppl());
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> font = VecFont(VecSuppl, "DejaVuSans.ttf#16,,");
  fonts->Font = static_cast<vxm_CEngFont*>(font);
  Registry->Add("recording", fonts);
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl("recording");
  const char* desc = "u|a,b,c,d,e|same#16,,|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||A|other#16,,|0,0,0|1,0,0|0,1,0|0,0,1|0,0|"
                     "1,1||B|same#16,,|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||C";
  for (const char* version : {kVersion, "", "vexmora_c164x11u", "anything"}) {
    SCOPED_TRACE(version);
    fonts->Asked.clear();
    EXPECT_TRUE(Model(s, desc, version));
    // One fetch per distinct identifier, in the order of their first elements, always at the module's version
    // and with the request's context.
    EXPECT_EQ(fonts->Asked, (std::vector<std::string>{"same#16,, @vexmora_c164x12u for req",
                                                      "other#16,, @vexmora_c164x12u for req"}));
  }
}

TEST_F(ModelSupplFixture, EmptyStringGivesNullWithoutAReport)
{
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> set = MakeModelSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> unset(new vxm_CEngFontStdModelSuppl());
  for (vxm_CEngFontStdModelSuppl* s :
       {static_cast<vxm_CEngFontStdModelSuppl*>(set), static_cast<vxm_CEngFontStdModelSuppl*>(unset)}) {
    Rec->Clear();
    EXPECT_FALSE(s->SupplObj(Rec, "req", "", kVersion));
    EXPECT_FALSE(s->SupplObj(nullptr, "req", "", kVersion)); // no throw either
    EXPECT_EQ(Rec->GetCnt(), 0);
  }
}

TEST_F(ModelSupplFixture, WithoutAMemoryPoolNoModelIsMadeAndTheReasonIsReported)
{
  // Never set up, or set up with an environment that cannot be fetched: there is no pool for a model.
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> unset(new vxm_CEngFontStdModelSuppl());
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> noEnv = MakeModelSuppl("vecfonts", "no_such_env");
  for (vxm_CEngFontStdModelSuppl* s :
       {static_cast<vxm_CEngFontStdModelSuppl*>(unset), static_cast<vxm_CEngFontStdModelSuppl*>(noEnv)}) {
    Rec->Clear();
    vxm_TestAllocRecorder hooks;
    EXPECT_FALSE(Model(s, kDejaVuModel));
    EXPECT_EQ(hooks.Count(vxm_TestAllocCall::NewInfo, kModelSrc), 0); // no model, no key, no entry
    ASSERT_EQ(Rec->GetCnt(), 1);
    const vxm_CUtilMsg& msg = Rec->Get(0).Msg;
    EXPECT_EQ(Rec->Get(0).Level, 2);
    EXPECT_STREQ(msg.Key.GetChars(), "eng/model/special/eng_font_std_model.no_mem_pool");
    ASSERT_EQ(msg.GetInfoCnt(), 2);
    EXPECT_STREQ(msg.GetInfo(0).GetChars(), "req");
    EXPECT_STREQ(msg.GetInfo(1).GetChars(), kDejaVuModel);
    EXPECT_NE(std::string(vxm_UtilMsgFormat(msg).GetChars()).find(kDejaVuModel), std::string::npos);
    // Without a handler the report is thrown, as every error of a request is.
    EXPECT_THROW(s->SupplObj(nullptr, "req", kDejaVuModel, kVersion), vxm_CUtilMsg);
  }
}

TEST_F(ModelSupplFixture, RasterFontsAreReportedTwiceAndStillUsed)
{
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl("rastfonts");
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(s, "u|a,b,c,d,e|DejaVuSans.ttf#16,|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||Ab|"
                                                  "DejaVuSans.ttf#20,|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||c");
  ASSERT_TRUE(m);
  ASSERT_EQ(Rec->CountKey("eng/tex/font/eng_font_std_tex.cannot_vec"), 2);
  ASSERT_EQ(Rec->CountKey("eng/tex/font/eng_font_std_tex.sic_cannot_vec"), 2);
  // Each pair in order: the request's context first, then the font's, with the identifier third.
  std::vector<const vxm_CUtilMsg*> pairs;
  for (int i = 0; i < Rec->GetCnt(); ++i) {
    const std::string key = Rec->Get(i).Msg.Key.GetChars();
    if (key.find("cannot_vec") != std::string::npos) {
      EXPECT_EQ(Rec->Get(i).Level, 2);
      pairs.push_back(&Rec->Get(i).Msg);
    }
  }
  ASSERT_EQ(pairs.size(), 4u);
  const char* idents[] = {"DejaVuSans.ttf#16,", "DejaVuSans.ttf#20,"};
  for (int e = 0; e < 2; ++e) {
    const vxm_CUtilMsg& first = *pairs[2 * e];
    const vxm_CUtilMsg& sic = *pairs[2 * e + 1];
    EXPECT_STREQ(first.Key.GetChars(), "eng/tex/font/eng_font_std_tex.cannot_vec");
    EXPECT_STREQ(first.Text.GetChars(), "The font \"[2]\" of \"[1]\" is not vectorizable. ");
    EXPECT_STREQ(sic.Text.GetChars(), "Sic: This font \"[2]\" used for \"[1]\" is not vectorizable. ");
    ASSERT_EQ(first.GetInfoCnt(), 3);
    ASSERT_EQ(sic.GetInfoCnt(), 3);
    EXPECT_STREQ(first.GetInfo(0).GetChars(), "req");
    EXPECT_STREQ(first.GetInfo(1).GetChars(), "req"); // the raster font's own context is the request's
    EXPECT_STREQ(first.GetInfo(2).GetChars(), idents[e]);
    EXPECT_STREQ(sic.GetInfo(0).GetChars(), first.GetInfo(1).GetChars());
    EXPECT_STREQ(sic.GetInfo(1).GetChars(), first.GetInfo(0).GetChars());
    EXPECT_STREQ(sic.GetInfo(2).GetChars(), idents[e]);
  }
  // The fonts stay in the elements; their glyphs add no geometry.
  ASSERT_EQ(m->ElemArray.GetCnt(), 2);
  EXPECT_TRUE(m->ElemArray.RefAt(0).Font && m->ElemArray.RefAt(1).Font);
  vxm_CUtilVec3f cen(1.0f), ext(1.0f);
  m->GetBound(cen, ext);
  EXPECT_TRUE(ext.x == 0 && ext.y == 0 && ext.z == 0);
  // Without a handler the first report ends the request.
  EXPECT_THROW(
      s->SupplObj(nullptr, "req", "u|a,b,c,d,e|DejaVuSans.ttf#16,|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||A", kVersion),
      vxm_CUtilMsg);
}

TEST_F(ModelSupplFixture, FaultyStringsStillGiveAModelUnlessThereIsNoHandler)
{
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl();
  vxm_TestAllocRecorder hooks;
  for (const char* desc :
       {"u", "u|a,b|", "|||||||||", "u|a,b,c,d,e|DejaVuSans.ttf#16,,|x,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1|q|A"}) {
    SCOPED_TRACE(desc);
    Rec->Clear();
    EXPECT_TRUE(Model(s, desc));
    EXPECT_GT(Rec->GetCnt(), 0);
    EXPECT_THROW(s->SupplObj(nullptr, "req", desc, kVersion), vxm_CUtilMsg);
  }
  // Whatever was made on the way, a thrown request included, is gone again.
  EXPECT_EQ(hooks.Live(kModelSrc), 0);
}

TEST_F(ModelSupplFixture, ASecondSetupWithoutEnvironmentKeepsTheFirst)
{
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl();
  vxm_CUtilAtomMgr* atoms = s->AtomMgr;
  vxm_CUtilMemPool* pool = s->MemPool;
  vxm_CCompSuppl* fonts = s->FontSuppl;
  Setup(s, "rastfonts", "no_such_env");
  EXPECT_EQ(static_cast<vxm_CUtilAtomMgr*>(s->AtomMgr), atoms);
  EXPECT_EQ(static_cast<vxm_CUtilMemPool*>(s->MemPool), pool);
  EXPECT_EQ(static_cast<vxm_CCompSuppl*>(s->FontSuppl), fonts);
  // An environment without a usable font supplier: the pool is taken, the fonts are not.
  Setup(s, "no_such_suppl", "engine_env");
  EXPECT_EQ(static_cast<vxm_CCompSuppl*>(s->FontSuppl), nullptr);
  EXPECT_EQ(static_cast<vxm_CUtilMemPool*>(s->MemPool), pool);
  Rec->Clear();
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(s, kDejaVuModel);
  ASSERT_TRUE(m);
  EXPECT_EQ(static_cast<vxm_CEngFont*>(m->ElemArray.RefAt(0).Font), nullptr);
}

TEST_F(ModelSupplFixture, RootSupplierServesTheModelSupplier)
{
  vxm_CUtilPtr<vxm_CCompSuppl> root(new vxm_CEngFontStdCompSuppl());
  vxm_CUtilPtr<vxm_CCompObj> obj = root->SupplObj(Rec, "ctx", "modelsuppl", kVersion);
  ASSERT_TRUE(obj);
  EXPECT_STREQ(obj->RttiTypeName(), "vxm_CEngFontStdModelSuppl");
  auto* suppl = static_cast<vxm_CCompSuppl*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl));
  auto* setup = static_cast<vxm_CCompSetup*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSetup));
  ASSERT_TRUE(suppl && setup);
  EXPECT_EQ(static_cast<void*>(static_cast<vxm_CEngFontStdModelSuppl*>(suppl)),
            static_cast<void*>(static_cast<vxm_CEngFontStdModelSuppl*>(setup)));
  EXPECT_EQ(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont), nullptr);
}

TEST_F(ModelSupplFixture, HostileModelStringsEndWithAModelAndAMesh)
{
  // A model string is a user's input: what it names is built as it says, whatever the numbers and lengths (the
  // sanitizer build finds what would leak or overrun); glyphs beyond the font bounds are left out with a report.
  const std::string elem = "|DejaVuSans.ttf#16,,3|";
  struct Case {
    const char* What;
    std::string Desc;
    int Elems = 0; // the elements the model must keep, when given
  } cases[] = {
      {"not-a-number and infinite placements",
       "u|a,b,c,d,e" + elem + "nan,inf,-inf|1e30,0,0|0,1e30,0|0,0,1e38|1e30,1e30|inf,nan|cm|AB"},
      {"a degenerate frame", "u|a,b,c,d,e" + elem + "0,0,0|0,0,0|0,0,0|0,0,0|-5,7|0,0|rt|AB"},
      {"a huge bevel", "u|a,b,c,d,e" + elem + "0,0,0|1,0,0|0,1,0|0,0,1|1e6,0.4|1,1||ABBA"},
      {"ten thousand bars", "u|a,b,c,d,e|" + std::string(10000, '|')},
      {"ten thousand commas", "u|" + std::string(10000, ',')},
      {"malformed UTF-8 in the text", "u|a,b,c,d,e" + elem +
                                          "0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||A\xC3\xFF\xE2\x82"
                                          "B"},
      {"twenty thousand characters",
       "u|a,b,c,d,e" + elem + "0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||" + std::string(20000, 'W')},
      {"a megabyte of blanks", "u|a,b,c,d,e" + elem + "0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||" + std::string(1 << 20, ' ')},
      {"ten thousand elements", "u|a,b,c,d,e" + Repeat("|tiny.otf#12,,|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||AB", 10000),
       10000},
      {"subdivision 1e30", "u|a,b,c,d,e|DejaVuSans.ttf#16,b,1e30|0,0,0|1,0,0|0,1,0|0,0,1|1,0.2|1,1||Wag@"},
      {"a damaged font and an outline of thousands of curves",
       "u|a,b,c,d,e|huge-notdef.ttf#200,b,1e30|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||abc|manycurves.ttf#0,,|0,0,0|1,0,0|"
       "0,1,0|0,0,1|0,0|1,1||AAB",
       2},
  };
  WriteRes("huge-notdef.ttf", ReadFile(std::string(VXM_TEST_SOURCE_DIR) + "/fonts/bad/huge-notdef.ttf"));
  CopyRes("manycurves.ttf", "manycurves.ttf", true);
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Rec->Clear();
    vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(s, c.Desc.c_str());
    ASSERT_TRUE(m);
    vxm_CUtilMemPool engine;
    vxm_CUtilMemPoolFrm frm(&engine);
    vxm_CUtilPtr<vxm_CUtilAtom> u = s->AtomMgr->GetAtom("u");
    vxm_CEngMeshCompos compos;
    m->GetMeshCompos(0, 0, &engine, u, 0, 0, 0.0f, 0.0f, true, compos);
    ASSERT_NE(compos.MeshData, nullptr);
    if (c.Elems > 0) {
      EXPECT_EQ(m->ElemArray.GetCnt(), c.Elems);
    }
    const vxm_CEngMeshTopol& t = compos.MeshData->Topol;
    EXPECT_EQ(t.IdxCnt % 3, 0);
    EXPECT_GE(t.VertCnt, 0);
  }
}

TEST_F(ModelSupplFixture, ReportsBeyondTheBudgetCostNoElement)
{
  // 3,000 elements, each with an alignment that is rejected: every report carries the whole string of 170 KB, so
  // only about half of them reach the handler. Every element is still built: the mesh is 3,000 times that of one
  // element, and one report says that reports were dropped.
  struct Counter : vxm_CUtilMsgHandler {
    std::map<std::string, int> Keys;
    void Report(int, const vxm_CUtilMsg& Msg) override { ++Keys[Msg.Key.GetChars()]; }
  };
  auto elems = [](int Count) {
    std::string d = "u|a,b,c,d,e";
    for (int i = 0; i < Count; ++i)
      d += "|tiny.otf#12,,|" + std::to_string(i * 40) + ",0,0|1,0,0|0,1,0|0,0,1|0,0|1,1|xq|AB";
    return d;
  };
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl();
  struct Built {
    int Elems = 0, Verts = 0, Triangles = 0;
  };
  auto build = [&](const std::string& Desc, Counter* Handler) {
    Built b;
    vxm_CUtilPtr<vxm_CCompObj> obj = s->SupplObj(Handler, "req", Desc.c_str(), kVersion);
    auto* m = obj ? static_cast<vxm_CEngFontStdModel*>(
                        static_cast<vxm_CEngModel*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel)))
                  : nullptr;
    if (!m)
      return b;
    vxm_CUtilMemPool engine;
    vxm_CUtilMemPoolFrm frm(&engine);
    vxm_CEngMeshCompos compos;
    m->GetMeshCompos(0, 0, &engine, s->AtomMgr->GetAtom("u"), 0, 0, 0.0f, 0.0f, true, compos);
    b.Elems = m->ElemArray.GetCnt();
    if (compos.MeshData) {
      b.Verts = compos.MeshData->Topol.VertCnt;
      b.Triangles = compos.MeshData->Topol.IdxCnt / 3;
    }
    return b;
  };
  const char* const align = "eng/font/std/eng_font_std_model.align_syntax";
  const char* const tooMany = "eng/model/special/eng_model_special_rect.too_many_errors";
  vxm_CUtilPtr<Counter> one(new Counter()), many(new Counter());
  const Built single = build(elems(1), one);
  ASSERT_GT(single.Triangles, 0);
  EXPECT_EQ(one->Keys[align], 1);
  EXPECT_EQ(one->Keys[tooMany], 0);
  const std::string desc = elems(3000);
  ASSERT_GT(desc.size(), 160000u);
  const Built all = build(desc, many);
  EXPECT_EQ(all.Elems, 3000);
  EXPECT_EQ(all.Verts, 3000 * single.Verts);
  EXPECT_EQ(all.Triangles, 3000 * single.Triangles);
  EXPECT_GT(many->Keys[align], 1000);
  EXPECT_LT(many->Keys[align], 3000);
  EXPECT_EQ(many->Keys[tooMany], 1);
}

TEST_F(ModelSupplFixture, AMegabyteOfLettersGivesAnEmptyMeshAndOneReportWithinBoundedMemory)
{
  // Every letter adds tens of vertices, so a megabyte of text would mean a mesh of gigabytes. Past the bound on a
  // model's vertices the mesh is left empty, and the own build says so once; the mesh requests stay silent. A
  // model just below the bound is built as usual.
  const std::string head = "u|a,b,c,d,e|DejaVuSans.ttf#16,,3|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||";
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s = MakeModelSuppl();
  const std::string desc = head + std::string(1 << 20, 'W');
  const vxm_TestChildEnd end = vxm_TestRunInCappedChild(2L << 30, [&] {
    Rec->Clear();
    vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(s, desc.c_str());
    if (!m || Rec->CountKey(kTooManyVerts) != 1)
      return 2;
    const int reports = Rec->GetCnt();
    vxm_CUtilMemPool engine;
    vxm_CUtilMemPoolFrm frm(&engine);
    vxm_CEngMeshCompos compos;
    m->GetMeshCompos(0, 0, &engine, s->AtomMgr->GetAtom("u"), 0, 0, 0.0f, 0.0f, true, compos);
    if (!compos.MeshData || compos.MeshData->Topol.VertCnt != 0 || compos.MeshData->Topol.IdxCnt != 0 ||
        compos.MeshData->Topol.PacketCnt != 5 || Rec->GetCnt() != reports)
      return 3;
    vxm_CUtilVec3f c, e;
    m->GetBound(c, e);
    return c.x == 0.0f && c.y == 0.0f && c.z == 0.0f && e.x == 0.0f && e.y == 0.0f && e.z == 0.0f ? 0 : 4;
  });
  ASSERT_TRUE(end.Exited) << end.Status;
  EXPECT_EQ(end.Status, 0);
#if !defined(__SANITIZE_ADDRESS__)
  // The child starts with the parent's pages; the whole mesh would take gigabytes. (AddressSanitizer keeps freed
  // blocks in quarantine and adds its shadow, so the figure means little there.)
  EXPECT_LT(end.PeakKb, 1200L * 1024) << "peak resident memory in KB";
#endif

  // The report (after the font's loading note) names the model and the bound.
  Rec->Clear();
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(s, desc.c_str());
  ASSERT_TRUE(m);
  ASSERT_EQ(Rec->CountKey(kTooManyVerts), 1);
  const int last = Rec->GetCnt() - 1;
  const vxm_CUtilMsg& msg = Rec->Get(last).Msg;
  EXPECT_EQ(Rec->Get(last).Level, 2);
  EXPECT_STREQ(msg.Key.GetChars(), kTooManyVerts);
  ASSERT_EQ(msg.GetInfoCnt(), 3);
  EXPECT_STREQ(msg.GetInfo(0).GetChars(), "req");
  EXPECT_EQ(msg.GetInfo(1).GetChars(), desc);
  EXPECT_EQ(msg.GetInfo(2).GetChars(), std::to_string(vxm_EngFontStdModelMaxVerts));
  EXPECT_EQ(std::string(vxm_UtilMsgFormat(msg).GetChars()),
            "The model \"" + desc + "\" would have more than 8388608 vertices; its mesh is left empty. ");
  // The font is still registered: a reload rebuilds the model.
  EXPECT_FALSE(m->FontNotifStore.IsEmpty());

  // A tenth of the text stays below the bound and is built.
  Rec->Clear();
  const std::string smaller = head + std::string(1 << 16, 'W');
  vxm_CUtilPtr<vxm_CEngFontStdModel> ok = Model(s, smaller.c_str());
  ASSERT_TRUE(ok);
  EXPECT_EQ(Rec->CountKey(kTooManyVerts), 0);
  vxm_CUtilVec3f c, e;
  ok->GetBound(c, e);
  EXPECT_GT(e.x, 0.0f);
}
