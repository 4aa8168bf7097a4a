// The reports of the module's own bounds and refusals as a handler shows them (every placeholder filled with the
// right info), and such a report made while a model rebuilds inside a font's notification: with a handler that
// throws, or none, the font's other recipients are still told.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "eng/font/std/eng_font_std_modelstr.h"
#include "eng/font/std/eng_font_std_texsuppl.h"
#include "support/model_fixture.h"
#include "support/model_mesh_support.h"

namespace {
// The model string of one element of Text in changing.ttf at 24 pixels and Steps curve steps per radian (empty: the
// default), its vectors scaled by Scale.
std::string ChangingModel(const char* Scale, const char* Text = "AB", const char* Steps = "2")
{
  return std::string("draw|a,b,c,d,e|changing.ttf#24,,") + Steps + "|0,0,0|" + Scale + ",0,0|0," + Scale +
         ",0|0,0,-4|1,0.2|1,1|l|" + Text;
}
} // namespace

class BoundReportsFixture : public ModelFixture {
protected:
  void SetUp() override
  {
    ModelFixture::SetUp();
    CopyRes("tiny.ttf", "changing.ttf", true);
    WriteRes("huge-notdef.ttf", ReadFile(std::string(VXM_TEST_SOURCE_DIR) + "/fonts/bad/huge-notdef.ttf"));
    CopyRes("manycurves.ttf", "manycurves.ttf", true);
  }
  std::string Tail; // the rest of the string that too_many_errors names
};

TEST_F(BoundReportsFixture, EveryAddedReportReadsWithItsOwnInfos)
{
  const std::string overflow = ChangingModel("1e38");
  const std::string commaText = "u|a,b,c,d,e|changing.ttf#24,,2|0,0,0|1,0,0|0,1,0|0,0,1|0,0|1,1||Hello, world";
  struct Row {
    const char* Key;
    std::function<void()> Provoke; // reports to the fixture's recorder
    std::string Text;              // as the handler shows it; "#W" and "#H" stand for digits
  } rows[] = {
      {"mod/font/lib_font_font.glyph_too_large",
       [&] { (void)VecFont(MakeVecSuppl(), "huge-notdef.ttf#200,b,")->GetGlyph('q'); },
       "Font \"huge-notdef.ttf\". The glyph of code point 113 would be #W x #H pixels, far beyond its size; it is "
       "left out. "},
      {"mod/font/lib_font_font.glyph_too_complex",
       [&] { (void)VecFont(MakeVecSuppl(), "manycurves.ttf#200,,")->GetGlyph('A'); },
       "Font \"manycurves.ttf\". The outline of the glyph of code point 65 would have more than " +
           std::to_string(vxm_EngFontStdVecMaxGlyphPoints) + " vertices; it is left out. "},
      {"mod/font/lib_font_font.no_mem_pool",
       [&] {
         vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
         s->MemPool.Reset();
         (void)VecFont(s, "changing.ttf#24,,")->GetGlyph('A');
       },
       "Font \"changing.ttf\" has no memory pool: its glyphs cannot be created. "},
      {"mod/font/lib_font_fontmgr.font_file_name", [&] { (void)VecFont(MakeVecSuppl(), "@../x.ttf#24,,"); },
       "Font file name \"@../x.ttf\" does not name a file inside the fonts folder. "},
      {"eng/model/special/eng_font_std_model.no_mem_pool",
       [&] {
         vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> unset(new vxm_CEngFontStdModelSuppl());
         (void)unset->SupplObj(Rec, "req", overflow.c_str(), "");
       },
       "The model \"" + overflow +
           "\" cannot be created: its supplier has no memory pool (it was not set up with an environment). "},
      {"eng/font/std/eng_font_std_tex.size_too_large",
       [&] {
         vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> s(new vxm_CEngFontStdTexSuppl());
         (void)s->SupplObj(Rec, "req", "8193,1|m", "vexmora_c164x12u");
       },
       "Font texture \"8193,1|m\": Size \"8193,1\" is larger than 8192 x 8192 pixels. "},
      {"eng/model/special/eng_model_special_rect.expect_bar_or_end", [&] { (void)Model(commaText, Rec); },
       "Rectangle model string: Expecting bar or end before \", world\"."},
      {"eng/model/special/eng_model_special_rect.too_many_errors",
       [&] {
         // Bars alone: every element reports. With no room for any report, the closing one names the rest of
         // the string from the first report on, as the parse without a budget reports it.
         const std::string flood = "u|a,b,c,d,e|" + std::string(16, '|');
         vxm_CUtilStr usage;
         vxm_CUtilArray<vxm_CEngFontStdModelLayer> layers;
         vxm_CUtilArray<vxm_CEngFontStdModelElem> elems;
         auto parse = [&](vxm_CUtilMsgHandler* Handler, long long Limit) {
           vxm_EngFontStdModelParseDesc(
               Handler, "req", flood.c_str(), usage, layers, elems,
               [](const vxm_CUtilStr&) { return vxm_CUtilPtr<vxm_CEngFont>(); }, [](vxm_CEngFont*) {}, Limit);
         };
         vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> unlimited(new vxm_CUtilMsgHandlerRecorder());
         parse(unlimited, vxm_CEngFontStdModelReportBudget::kBudget);
         ASSERT_GT(unlimited->GetCnt(), 0);
         Tail = unlimited->Get(0).Msg.GetInfo(2).GetChars();
         EXPECT_TRUE(!Tail.empty() && flood.ends_with(Tail));
         parse(Rec, 0);
       },
       "Rectangle model string: Too many errors; ignoring the rest \"#T\"."},
      {"eng/model/special/eng_font_std_model.too_many_fonts",
       [&] {
         vxm_CEngFontStdModelFontFetch fetch(Rec, "req", "a model string", MakeVecSuppl(), 1);
         (void)fetch.Fetch("changing.ttf#24,,");
         (void)fetch.Fetch("changing.ttf#12,,");
       },
       "The model \"a model string\" names more than 1 fonts; the elements of the font \"changing.ttf#12,,\" and "
       "of every further font are left out. "},
      {"eng/model/special/eng_font_std_model.mesh_not_finite", [&] { (void)Model(overflow, Rec); },
       "The model \"" + overflow +
           "\" would have positions, normals or texture coordinates beyond the float range; its mesh is left "
           "empty. "},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.Key);
    Rec->Clear();
    r.Provoke();
    ASSERT_EQ(Rec->CountKey(r.Key), 1);
    for (int i = 0; i < Rec->GetCnt(); ++i) {
      const vxm_CUtilMsgHandlerRecorder::Entry& e = Rec->Get(i);
      if (!(e.Msg.Key == r.Key))
        continue;
      EXPECT_EQ(e.Level, 2);
      EXPECT_STREQ(e.Msg.GetInfo(0).GetChars(), "req");
      std::string want = r.Text;
      if (std::size_t at = want.find("#W"); at != std::string::npos) {
        // The glyph's pixel size, infos 3 and 4: numbers far beyond 200 pixels.
        const std::string w = e.Msg.GetInfo(3).GetChars(), h = e.Msg.GetInfo(4).GetChars();
        EXPECT_GT(std::stol(w) + std::stol(h), 2000L);
        want.replace(at, 2, w);
        want.replace(want.find("#H"), 2, h);
      }
      if (std::size_t at = want.find("#T"); at != std::string::npos)
        want.replace(at, 2, Tail);
      EXPECT_EQ(std::string(vxm_UtilMsgFormat(e.Msg).GetChars()), want);
    }
  }
}

TEST_F(BoundReportsFixture, AReportInsideAFontsNotificationEndsNeitherTheRebuildNorTheRound)
{
  // The font's file is empty at first: no glyph, so the models build without a report. The new file's letters
  // then overflow at 1e38 in three models, each of which reports while it rebuilds inside its font's notification:
  // the first model's handler throws, the second and fourth have none.
  WriteRes("changing.ttf", "");
  vxm_CUtilPtr<ThrowingHandler> throwing(new ThrowingHandler());
  vxm_CUtilPtr<vxm_CEngFontStdModel> a = Model(ChangingModel("1e38"), throwing);
  vxm_CUtilPtr<vxm_CEngFontStdModel> b = Model(ChangingModel("1e38"), nullptr);
  vxm_CUtilPtr<vxm_CEngFontStdModel> c = Model(ChangingModel("1"), throwing);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(throwing->Errors, 0);
  vxm_CEngFont* font = a->ElemArray.RefAt(0).Font;
  ASSERT_TRUE(font);
  // A fourth model, without a handler, on the very font of the first (each request fetches its own).
  vxm_CUtilPtr<vxm_CEngFontStdModel> d(
      new vxm_CEngFontStdModel(nullptr, "d", "", a->MemPool, a->UsageSet, a->LayerArray, a->ElemArray));
  // After the models, a recipient of each font itself.
  vxm_TestCountingRecip toldModel[4], toldFont[2];
  vxm_CEngFontStdModel* const models[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(models[i]->RegisterNotif(&toldModel[i]));
  ASSERT_TRUE(font->RegisterNotif(&toldFont[0]));
  vxm_CUtilPtr<vxm_CEngFont> fontB = b->ElemArray.RefAt(0).Font;
  ASSERT_TRUE(fontB && fontB != font);
  ASSERT_TRUE(fontB->RegisterNotif(&toldFont[1]));

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    // The first round brings letters, the second the same file again; either way every recipient is told.
    CopyRes("tiny.ttf", "changing.ttf", true);
    EXPECT_NO_THROW(ResMgr->NotifyChanged("changing.ttf"));
    EXPECT_EQ(throwing->Errors, round);
    for (const vxm_TestCountingRecip& r : toldModel)
      EXPECT_EQ(r.Told, round);
    for (const vxm_TestCountingRecip& r : toldFont)
      EXPECT_EQ(r.Told, round);
    EXPECT_TRUE(a->MeshNotFinite && b->MeshNotFinite && d->MeshNotFinite);
  }
  vxm_CUtilVec3f cen, ext;
  c->GetBound(cen, ext);
  EXPECT_GT(ext.x, 0.0f); // the third model was built with the new letters
}

TEST_F(BoundReportsFixture, AGlyphThatThrowsInsideAFontsNotificationLeavesTheModelRegistered)
{
  // The font has no handler, so its refusal of a glyph of thousands of curves throws, from inside the model's
  // rebuild: the model is left without bounds, is still told of the next change, and builds then.
  WriteRes("changing.ttf", "");
  vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model(ChangingModel("1", "A", ""), Rec);
  ASSERT_TRUE(m);
  vxm_CEngFontStdVecFont* font =
      static_cast<vxm_CEngFontStdVecFont*>(static_cast<vxm_CEngFont*>(m->ElemArray.RefAt(0).Font));
  font->MsgHandler.Reset();
  vxm_TestCountingRecip told, toldFont;
  m->RegisterNotif(&told);
  ASSERT_TRUE(font->RegisterNotif(&toldFont));

  WriteRes("changing.ttf", ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/manycurves.ttf"));
  EXPECT_NO_THROW(ResMgr->NotifyChanged("changing.ttf"));
  EXPECT_EQ(told.Told, 1);
  EXPECT_EQ(toldFont.Told, 1);
  vxm_CUtilVec3f cen, ext;
  m->GetBound(cen, ext);
  EXPECT_EQ(ext.x, 0.0f);

  CopyRes("tiny.ttf", "changing.ttf", true);
  EXPECT_NO_THROW(ResMgr->NotifyChanged("changing.ttf"));
  EXPECT_EQ(told.Told, 2);
  m->GetBound(cen, ext);
  EXPECT_GT(ext.x, 0.0f);
}
