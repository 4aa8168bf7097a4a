// The fonts of a model's elements: equal identifiers share one font (one fetch, one registration, one rebuild when
// the font's file changes), and the bound on the distinct fonts of one model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/model_fixture.h"
#include "support/model_mesh_support.h"
#include "support/test_child.h"
#include "support/test_hooks.h"

namespace {
const char* const kModelSrc = "src/eng/font/std/eng_font_std_model";
const char* const kTooManyFonts = "eng/model/special/eng_font_std_model.too_many_fonts";

// A font supplier that records the identifiers it is asked for and passes each request on to Inner.
class CountingSuppl : public vxm_CCompSuppl {
public:
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* Handler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                      const vxm_CUtilStr& Version) override
  {
    Asked.push_back(Desc.GetChars());
    return vxm_CompSupplObj(Handler, Info, Inner, Desc, Version);
  }
  std::vector<std::string> Asked;
  vxm_CUtilPtr<vxm_CCompSuppl> Inner;
};

// The keys of the recorder's messages, in order.
std::vector<std::string> Keys(const vxm_CUtilMsgHandlerRecorder& Rec)
{
  std::vector<std::string> keys;
  for (int i = 0; i < Rec.GetCnt(); ++i)
    keys.push_back(Rec.Get(i).Msg.Key.GetChars());
  return keys;
}

vxm_CEngFont* FontOf(vxm_CEngFontStdModel* M, int Elem) { return M->ElemArray.RefAt(Elem).Font; }
} // namespace

class ModelFontsFixture : public ModelFixture {
protected:
  void SetUp() override
  {
    ModelFixture::SetUp();
    CopyRes("tiny.ttf", "changing.ttf", true);
    Counting = new CountingSuppl();
    Counting->Inner = MakeVecSuppl();
    Registry->Add("counting", Counting);
  }
  vxm_CUtilPtr<vxm_CEngFontStdModel> CountedModel(const std::string& Elems)
  {
    return Model("draw|a,b,c,d,e|" + Elems, Rec, "counting");
  }
  vxm_CUtilPtr<CountingSuppl> Counting;
};

TEST_F(ModelFontsFixture, EqualIdentifiersShareOneFontFetchedWhereTheFirstOfThemStands)
{
  // A font, one whose file is missing (a font without glyphs, reported), another font, and an identifier
  // without a name (no font).
  const std::string a = "changing.ttf#24,,2", missing = "missing.ttf#24,,2", b = "DejaVuSans.ttf#24,,2",
                    none = "#24,,2";
  // Each element alone: the reports its font's fetch makes.
  std::vector<std::vector<std::string>> alone;
  for (const std::string& f : {a, missing, b, none}) {
    Rec->Clear();
    ASSERT_TRUE(CountedModel(vxm_TestElemStr(f, "A")));
    alone.push_back(Keys(*Rec));
  }
  ASSERT_FALSE(alone[1].empty()); // the missing file is reported

  Counting->Asked.clear();
  Rec->Clear();
  vxm_TestAllocRecorder hooks;
  // Element 2 has a faulty alignment, element 5 no text.
  std::string elems = vxm_TestElemStr(a, "AB") + "|" + vxm_TestElemStr(missing, "A", 40) + "|" +
                      vxm_TestElemStr(a, "O", 80) + "|" + vxm_TestElemStr(missing, "B", 120) + "|" +
                      vxm_TestElemStr(b, "8", 160) + "|" + vxm_TestElemStr(a, "", 200) + "|" +
                      vxm_TestElemStr(none, "A", 240) + "|" + vxm_TestElemStr(none, "B", 280);
  elems.replace(elems.find("|l|O"), 4, "|xq|O");
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = CountedModel(elems);
  ASSERT_TRUE(m);
  // One fetch per identifier, in the order of their first elements; the reports come in that order too, the
  // alignment's where its element stands, and a failed fetch is not tried again.
  EXPECT_EQ(Counting->Asked, (std::vector<std::string>{a, missing, b, none}));
  std::vector<std::string> want = alone[0];
  want.insert(want.end(), alone[1].begin(), alone[1].end());
  want.push_back("eng/font/std/eng_font_std_model.align_syntax");
  want.insert(want.end(), alone[2].begin(), alone[2].end());
  want.insert(want.end(), alone[3].begin(), alone[3].end());
  EXPECT_EQ(Keys(*Rec), want);
  ASSERT_EQ(m->ElemArray.GetCnt(), 8);
  const std::vector<int> sameAs = {0, 1, 0, 1, 4, 0, 6, 6};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(FontOf(m, i), FontOf(m, sameAs[i])) << "element " << i;
  EXPECT_NE(FontOf(m, 0), FontOf(m, 1));
  EXPECT_NE(FontOf(m, 0), FontOf(m, 4));
  EXPECT_NE(FontOf(m, 1), nullptr);
  EXPECT_EQ(FontOf(m, 6), nullptr);
  // The model, its five keys and one registration with each of the three fonts.
  EXPECT_EQ(hooks.Live(kModelSrc), 9);
}

TEST_F(ModelFontsFixture, AChangedFontFileRebuildsAModelOfManyElementsOnce)
{
  std::string elems;
  for (int i = 0; i < 300; ++i)
    elems += (i ? "|" : "") + vxm_TestElemStr("changing.ttf#24,,2", i % 2 ? "AB" : "O8", 40 * i);
  vxm_TestAllocRecorder hooks;
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = CountedModel(elems);
  ASSERT_TRUE(m);
  EXPECT_EQ(Counting->Asked.size(), 1u);
  EXPECT_EQ(hooks.Live(kModelSrc), 7); // one registration
  for (int i = 1; i < m->ElemArray.GetCnt(); ++i)
    ASSERT_EQ(FontOf(m, i), FontOf(m, 0));
  vxm_TestCountingRecip builds;
  m->RegisterNotif(&builds);
  vxm_CUtilVec3f cen0, ext0;
  m->GetBound(cen0, ext0);

  WriteRes("changing.ttf", ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/tiny.otf"));
  ASSERT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
  EXPECT_EQ(builds.Told, 1);
  EXPECT_EQ(hooks.Live(kModelSrc), 7);
  vxm_CUtilVec3f cen1, ext1;
  m->GetBound(cen1, ext1);
  // Nimbus Sans's letters: hinted at 24 pixels they are as tall as DejaVu Sans's, but not as wide.
  EXPECT_NE(ext0.x, ext1.x);
  EXPECT_EQ(Counting->Asked.size(), 1u);
}

TEST_F(ModelFontsFixture, PastTheBoundNewIdentifiersAreLeftOutWithOneReport)
{
  // A bound of two, so that few fonts show it: identifiers that gave a font count, failed ones do not.
  const vxm_CUtilStr desc = "the model string";
  vxm_CEngFontStdModelFontFetch fetch(Rec, "req", desc, Counting, 2);
  Rec->Clear();
  struct Step {
    const char* Ident;
    bool Font;
  } steps[] = {
      {"changing.ttf#24,,", true},    {"#24,,", false},
      {"changing.ttf#24,,", true},    {"DejaVuSans.ttf#24,,", true},
      {"DejaVuSans.ttf#12,,", false}, {"changing.ttf#24,,", true},
      {"DejaVuSans.ttf#12,,", false}, {"DejaVuSans.ttf#13,,", false},
      {"DejaVuSans.ttf#24,,", true},
  };
  std::vector<vxm_CEngFont*> got;
  int reportsBefore = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Ident);
    if (std::string(s.Ident) == "DejaVuSans.ttf#12,," && !reportsBefore)
      reportsBefore = Rec->GetCnt();
    vxm_CUtilPtr<vxm_CEngFont> f = fetch.Fetch(s.Ident);
    EXPECT_EQ(static_cast<bool>(f), s.Font);
    got.push_back(f);
  }
  EXPECT_EQ(got[0], got[2]);
  EXPECT_EQ(got[0], got[5]);
  EXPECT_EQ(got[3], got[8]);
  EXPECT_EQ(Counting->Asked, (std::vector<std::string>{"changing.ttf#24,,", "#24,,", "DejaVuSans.ttf#24,,"}));
  // One report, where the first identifier past the bound stands, after which nothing more is said.
  ASSERT_EQ(Rec->CountKey(kTooManyFonts), 1);
  ASSERT_EQ(Rec->GetCnt(), reportsBefore + 1);
  const vxm_CUtilMsgHandlerRecorder::Entry& e = Rec->Get(reportsBefore);
  EXPECT_EQ(e.Level, 2);
  EXPECT_STREQ(e.Msg.Key.GetChars(), kTooManyFonts);
  EXPECT_STREQ(vxm_UtilMsgFormat(e.Msg).GetChars(),
               "The model \"the model string\" names more than 2 fonts; the elements of the font "
               "\"DejaVuSans.ttf#12,,\" and of every further font are left out. ");

  // Without a handler the report throws, as the model string's own reports do.
  vxm_CEngFontStdModelFontFetch quiet(nullptr, "req", desc, Counting, 1);
  EXPECT_TRUE(quiet.Fetch("changing.ttf#24,,"));
  EXPECT_THROW(quiet.Fetch("DejaVuSans.ttf#24,,"), vxm_CUtilMsg);
  EXPECT_TRUE(quiet.Fetch("changing.ttf#24,,"));
}

TEST_F(ModelFontsFixture, ThousandsOfElementsStayWithinTheirMemory)
{
  // One font for a thousand elements of one identifier; for two thousand distinct sizes, the first
  // vxm_EngFontStdModelMaxFonts of them, one report, and the rest left out. The models are made in a child
  // process whose peak resident memory the parent reads (it starts with the parent's pages).
  std::string same, distinct;
  for (int i = 0; i < 1000; ++i)
    same += (i ? "|" : "") +
            vxm_TestElemStr("DejaVuSans.ttf#48,,3", std::string(1, static_cast<char>('A' + i % 26)), 30 * i);
  for (int i = 0; i < 2000; ++i)
    distinct += "|" + vxm_TestElemStr("DejaVuSans.ttf#" + std::to_string(i + 1) + ",,3", "A", 30 * i);
  // After them, an element of the first size again: its font is the first element's.
  distinct = distinct.substr(1) + "|" + vxm_TestElemStr("DejaVuSans.ttf#1,,3", "B", 60000);

  const vxm_TestChildEnd sameEnd = vxm_TestRunInCappedChild(1L << 30, [&] {
    vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(same);
    return m && m->ElemArray.GetCnt() == 1000 ? 0 : 2;
  });
  ASSERT_TRUE(sameEnd.Exited);
  EXPECT_EQ(sameEnd.Status, 0);

  const vxm_TestChildEnd distinctEnd = vxm_TestRunInCappedChild(2L << 30, [&] {
    Rec->Clear();
    vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(distinct);
    if (!m || m->ElemArray.GetCnt() != 2001 || Rec->CountKey(kTooManyFonts) != 1)
      return 2;
    for (int i = 0; i < 2000; ++i)
      if ((FontOf(m, i) != nullptr) != (i < vxm_EngFontStdModelMaxFonts))
        return 3;
    return FontOf(m, 2000) == FontOf(m, 0) ? 0 : 4;
  });
  ASSERT_TRUE(distinctEnd.Exited);
  EXPECT_EQ(distinctEnd.Status, 0);
#if !defined(__SANITIZE_ADDRESS__)
  // (AddressSanitizer's quarantine and shadow make the figures meaningless there.)
  EXPECT_LT(sameEnd.PeakKb, 100L * 1024) << "peak resident memory in KB";
  EXPECT_LT(distinctEnd.PeakKb, 600L * 1024) << "peak resident memory in KB";
#endif
}
