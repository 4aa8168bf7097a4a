// Raster fonts end to end: the supplier's setup and requests, loading, metrics, glyph creation and the
// cache, reloading on a resource change, fonts from the fonts folder, and bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_rastsuppl.h"
#include "support/freetype_spy.h"
#include "support/rast_fixture.h"
#include "util/base/util_compfetch.h"
#include "vexmora_util/util_qlb.h"

namespace {
const char* const kV = "vexmora_c164x12u";
const char* const kFtError = "mod/font/lib_font_font.freetype_error";

// Adds up the coverage bytes of a glyph. It relies on rows being stored without padding, Width *
// Height bytes in all; for a blank glyph the product is 0 and the null Data is never read.
int CoverageSum(const vxm_CEngFontStdRastGlyph* G)
{
  int s = 0;
  for (int i = 0; i < G->Width * G->Height; ++i)
    s += G->Data[i];
  return s;
}

// Counts the font's notifications.
struct FontWatcher : vxm_CUtilNotifRecip {
  void HandleNotif() override { ++Told; }
  int Told = 0;
};
} // namespace

TEST_F(RastFixture, SetupTakesTheEnvironmentAndTheFontsFolder)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  EXPECT_EQ(static_cast<vxm_CCompResMgr*>(s->ResMgr), static_cast<vxm_CCompResMgr*>(ResMgr));
  // The folder is kept with its closing backslash because file names are appended to it directly.
  EXPECT_STREQ(s->FontDir.GetChars(), (WinDir + "\\FONTS\\").c_str());
  EXPECT_NE(static_cast<vxm_CEngFontStdFreeTypeLib*>(s->FreeTypeLib), nullptr);
  // A complete setup is silent, so tests that start from this supplier can count messages from
  // zero.
  EXPECT_EQ(Rec->GetCnt(), 0);
  EXPECT_STREQ(s->RttiTypeName(), "vxm_CEngFontStdRastFontSuppl");
  EXPECT_NE(s->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl), nullptr);
  // The setup interface is a separate base of the supplier, so the expected address is taken from
  // a pointer already converted to that base.
  EXPECT_EQ(s->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSetup), static_cast<void*>(static_cast<vxm_CCompSetup*>(s)));
}

TEST_F(RastFixture, SetupReportsUnknownKeysAndGoesOnWithoutAnEnvironment)
{
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "engine_env", "setup:1");
  chunk.Add("foo", "bar", "setup:2");
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s(new vxm_CEngFontStdRastFontSuppl());
  // The unknown "foo" is reported but does not stop the setup: "env" is still applied, which the
  // resource manager below proves.
  s->SetupInit(Rec, "", Registry, &chunk);
  EXPECT_EQ(Rec->CountKey("util/qlb/util_qlbextract.unknown_key"), 1);
  EXPECT_NE(static_cast<vxm_CCompResMgr*>(s->ResMgr), nullptr);

  // An environment name that nothing serves: no resource manager, no fonts folder, no FreeType,
  // and the supplier still makes fonts, which then have no face.
  vxm_CUtilQlbChunk bad;
  bad.Add("env", "nothing_here");
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> t(new vxm_CEngFontStdRastFontSuppl());
  t->SetupInit(Rec, "", Registry, &bad);
  EXPECT_EQ(static_cast<vxm_CCompResMgr*>(t->ResMgr), nullptr);
  EXPECT_TRUE(t->FontDir.IsEmpty());
  vxm_CUtilPtr<vxm_CCompObj> f = t->SupplObj(Rec, "req", "DejaVuSans.ttf#16,", kV);
  ASSERT_NE(static_cast<vxm_CCompObj*>(f), nullptr);
  // The checked cast leads from the component to the font interface; the static cast to the
  // concrete class relies on this supplier making no other kind of font.
  auto* font = static_cast<vxm_CEngFontStdRastFont*>(vxm_UtilRttiCastT<vxm_CEngFont>(Rec, "", f));
  // A font without a face answers with zero metrics and null glyphs, so callers need no separate
  // test for a failed load.
  EXPECT_EQ(font->GetHeight(), 0.0f);
  EXPECT_EQ(static_cast<vxm_CEngGlyph*>(font->GetGlyph('A')), nullptr);
}

TEST_F(RastFixture, RequestsThatGiveNoFont)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  // A description is a name, '#', a size, a comma and option letters. The comma is required even
  // without options: "serif#12," is well formed, "serif#12" is not. A size of zero or less and an
  // empty name are refused silently, while text that can't be parsed is reported.
  struct Case {
    const char* Desc;
    const char* Version;
    const char* Key; // the one message, or null for none
  } cases[] = {
      {"serif#0,b", kV, nullptr},
      {"DejaVuSans.ttf#-5,", kV, nullptr}, // refused like 0, not a 65535-pixel font
      {"DejaVuSans.ttf#-2147483648,b", kV, nullptr},
      {"#12,", kV, nullptr},
      {"serif#12", kV, "eng/tex/font/eng_font_std_fontrast.paramstr_format"},
      {"serif#x,", kV, "eng/tex/font/eng_font_std_fontrast.paramstr_size"},
      {"serif#12", "vexmora_c164x11u", "comp/comp_suppl.version"}, // the identifier is not even parsed
  };
  // The last row repeats the malformed "serif#12" with another version and expects the version
  // message alone, which fixes the order: version first, then parsing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Desc);
    // Each row starts with an empty recorder, so a message left by the row before can't be counted
    // for it.
    Rec->Clear();
    EXPECT_EQ(static_cast<vxm_CCompObj*>(s->SupplObj(Rec, "req", c.Desc, c.Version)), nullptr);
    if (c.Key) {
      ASSERT_EQ(Rec->GetCnt(), 1);
      EXPECT_STREQ(Rec->Get(0).Msg.Key.GetChars(), c.Key);
    } else {
      EXPECT_EQ(Rec->GetCnt(), 0);
    }
  }
}

TEST_F(RastFixture, EqualRequestsGiveIndependentFonts)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> a = Font(s, "DejaVuSans.ttf#16,b");
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> b = Font(s, "DejaVuSans.ttf#16,b");
  ASSERT_TRUE(a && b);
  EXPECT_NE(static_cast<vxm_CEngFontStdRastFont*>(a), static_cast<vxm_CEngFontStdRastFont*>(b));
  // Two load notes mean that each font reads the resource for itself; the supplier keeps no cache
  // of fonts or faces.
  EXPECT_EQ(Rec->CountKey("mod/font/lib_font_fontmgr.loading_font_res"), 2);
  // The supplier holds no reference to the fonts it hands out, so a font goes away when its last
  // user lets go.
  EXPECT_EQ(a->RefCnt(), 1);
  EXPECT_STREQ(a->RttiTypeName(), "vxm_CEngFontStdRastFont");
  EXPECT_TRUE(a->IsRasterizable());
  EXPECT_FALSE(a->IsVectorizable());
  EXPECT_STREQ(a->GetDesc().GetChars(), "DejaVuSans.ttf#16,b");
  EXPECT_STREQ(a->GetInfo().GetChars(), "req");
}

TEST_F(RastFixture, MetricsComeFromTheFaceInPixels)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, "DejaVuSans.ttf#32,");
  ASSERT_TRUE(f);
  // The font owns a face wrapper, and the wrapper holds the FreeType face. Either can be null
  // after a failed load, so both levels matter to code that reaches through them.
  FT_Face face = f->Face->GetFace();
  ASSERT_NE(face, nullptr);
  // FreeType gives size metrics in 64ths of a pixel, so a raw height of 2400 would become 37.5.
  // The fraction is kept and not rounded.
  EXPECT_EQ(f->GetHeight(), face->size->metrics.height / 64.0f);
  EXPECT_EQ(f->GetAscender(), face->size->metrics.ascender / 64.0f);
  // FreeType counts the descender as negative below the baseline. The font turns the sign, so a
  // raw -480 would be returned as 7.5, a positive distance.
  EXPECT_EQ(f->GetDescender(), -(face->size->metrics.descender / 64.0f));
  EXPECT_GT(f->GetDescender(), 0.0f);
  EXPECT_GT(f->GetAscender(), f->GetDescender());
  EXPECT_EQ(f->GetLineAdvance().x, 0.0f);
  EXPECT_EQ(f->GetLineAdvance().y, f->GetHeight());
  // With option 'v' text runs downwards and lines stand side by side, so the same line height
  // moves from y to x.
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> v = Font(s, "DejaVuSans.ttf#32,v");
  EXPECT_EQ(v->GetLineAdvance().x, v->GetHeight());
  EXPECT_EQ(v->GetLineAdvance().y, 0.0f);
}

TEST_F(RastFixture, GlyphsAreRenderedOnceAndShared)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, "DejaVuSans.ttf#32,");
  vxm_CUtilPtr<vxm_CEngGlyph> a = f->GetGlyph('A');
  ASSERT_NE(static_cast<vxm_CEngGlyph*>(a), nullptr);
  // The inner cast takes the raw pointer out of the smart pointer, and the outer one goes down to
  // the raster class, where the bitmap fields are.
  auto* g = static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(a));
  EXPECT_GT(g->Width, 10);
  EXPECT_GT(g->Height, 10);
  EXPECT_GT(CoverageSum(g), 0);
  EXPECT_GT(g->Advance.x, 0.0f);
  EXPECT_EQ(g->Advance.y, 0.0f);
  EXPECT_LT(g->Start.y, 0.0f); // the top of an 'A' lies above the baseline: y grows downwards
  EXPECT_EQ(static_cast<vxm_CEngGlyph*>(f->GetGlyph('A')), static_cast<vxm_CEngGlyph*>(a));
  // The pointer returned by the repeated GetGlyph above was a temporary and has already given its
  // reference back.
  EXPECT_EQ(a->RefCnt(), 2); // the cache and this test
  int n;
  unsigned int *oi, *ii;
  vxm_CUtilVec2f *pts, *nrm;
  float* crd;
  int vc = 7, oc = 7, ic = 7;
  // The outputs start with values that are neither null nor zero, so the checks below prove that
  // GetGeometry writes every one of them. The address 8 is never dereferenced.
  pts = nrm = reinterpret_cast<vxm_CUtilVec2f*>(8);
  crd = reinterpret_cast<float*>(8);
  oi = ii = reinterpret_cast<unsigned int*>(8);
  a->GetGeometry(nullptr, vc, pts, nrm, crd, oc, oi, ic, ii);
  EXPECT_EQ(vc, 0);
  EXPECT_EQ(oc, 0);
  EXPECT_EQ(ic, 0);
  EXPECT_EQ(pts, nullptr);
  EXPECT_EQ(nrm, nullptr);
  EXPECT_EQ(crd, nullptr);
  EXPECT_EQ(oi, nullptr);
  EXPECT_EQ(ii, nullptr);
  (void)n;
  // Code points 0 and below give nothing and cache nothing.
  EXPECT_EQ(static_cast<vxm_CEngGlyph*>(f->GetGlyph(0)), nullptr);
  EXPECT_EQ(static_cast<vxm_CEngGlyph*>(f->GetGlyph(-5)), nullptr);
  vxm_CUtilPtr<vxm_CEngFontStdRastGlyph> probe;
  // Find would succeed on a cached null as well, so false shows that no entry was made. This
  // differs from a positive code point whose rendering fails, which is stored as null.
  EXPECT_FALSE(f->GlyphMap.Find(0, probe));
  EXPECT_FALSE(f->GlyphMap.Find(-5, probe));
  // A blank has no bitmap but its advance.
  vxm_CUtilPtr<vxm_CEngGlyph> sp = f->GetGlyph(' ');
  auto* b = static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(sp));
  ASSERT_NE(b, nullptr);
  // The product is tested because one empty dimension is enough to leave no pixels.
  EXPECT_EQ(b->Width * b->Height, 0);
  EXPECT_EQ(b->Data.Get(), nullptr);
  EXPECT_GT(b->Advance.x, 0.0f);
  // The advance of a text is the sum of its glyphs' advances; no kerning.
  vxm_CUtilVec2f ab = f->CalcTextAdvance("AB");
  // Exact comparison of floats works here because the font adds the same two advances in the same
  // order.
  EXPECT_EQ(ab.x, f->GetGlyph('A')->GetAdvance().x + f->GetGlyph('B')->GetAdvance().x);
  EXPECT_EQ(f->CalcTextAdvance("").x, 0.0f);
  // The two bytes decode to one code point: 0xC3 gives 3, 0xA9 gives 0x29, and 3 * 64 + 0x29 is
  // 0xE9. Reading them as single characters would add two advances.
  EXPECT_EQ(f->CalcTextAdvance("\xC3\xA9").x, f->GetGlyph(0xE9)->GetAdvance().x); // UTF-8
}

TEST_F(RastFixture, OptionsShapeTheGlyph)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  // The font is local to the lambda and is released on return. The glyph survives because the
  // returned pointer holds its own reference.
  auto glyph = [&](const char* desc, int code) {
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, desc);
    vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(code);
    return vxm_CUtilPtr<vxm_CEngFontStdRastGlyph>(static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(g)));
  };
  auto plain = glyph("DejaVuSans.ttf#32,", 'O');
  auto bold = glyph("DejaVuSans.ttf#32,b", 'O');
  auto slant = glyph("DejaVuSans.ttf#32,s", 'I');
  auto upright = glyph("DejaVuSans.ttf#32,", 'I');
  auto mono = glyph("DejaVuSans.ttf#32,m", 'O');
  auto vert = glyph("DejaVuSans.ttf#32,v", 'O');
  ASSERT_TRUE(plain && bold && slant && upright && mono && vert);
  // Bold must thicken the strokes and also widen the advance, or the heavier letters would run
  // into each other.
  EXPECT_GT(CoverageSum(bold), CoverageSum(plain));
  EXPECT_GT(bold->Advance.x, plain->Advance.x);
  EXPECT_GT(slant->Width, upright->Width); // a slanted stem is wider than an upright one
  // Both flags are needed: onlyFull would stay true for an empty or fully blank bitmap, and
  // anyFull rules that out.
  bool onlyFull = true, anyFull = false;
  for (int i = 0; i < mono->Width * mono->Height; ++i) {
    // Option 'm' gives one-bit rendering spread to bytes, so a pixel is 0 or 255 with no grey
    // between them.
    onlyFull &= mono->Data[i] == 0 || mono->Data[i] == 255;
    anyFull |= mono->Data[i] == 255;
  }
  EXPECT_TRUE(onlyFull);
  EXPECT_TRUE(anyFull);
  // Vertical text moves the pen along y alone, and the step is positive because y grows downwards.
  EXPECT_EQ(vert->Advance.x, 0.0f);
  EXPECT_GT(vert->Advance.y, 0.0f);
}

TEST_F(RastFixture, FontsFolderNamesAndTheirSafety)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  // A leading '@' sends the name to the fonts folder instead of the resource manager; the sign
  // itself is not part of the path.
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, "@DejaVuSans.ttf#16,");
  ASSERT_TRUE(f);
  ASSERT_EQ(Rec->CountKey("mod/font/lib_font_fontmgr.loading_font_file"), 1);
  EXPECT_STREQ(Rec->Get(0).Msg.GetInfo(3).GetChars(), (WinDir + "\\FONTS\\DejaVuSans.ttf").c_str());
  EXPECT_GT(f->GetHeight(), 0.0f);
  EXPECT_FALSE(f->ReloadRecip.IsRegistered()); // a file of the fonts folder is not watched

  // "@" alone names the folder itself, which is no font file: no face.
  Rec->Clear();
  // Nothing is left after the '@', so the path ends at the folder's backslash. The request still
  // yields a font object, since a failed load is no reason to refuse it.
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> dir = Font(s, "@#16,");
  ASSERT_TRUE(dir);
  const vxm_CUtilMsg* note = nullptr;
  // The note is searched by key because the failed load may record other messages around it. If
  // several matched, the last would be kept.
  for (int i = 0; i < Rec->GetCnt(); ++i)
    if (Rec->Get(i).Msg.Key == "mod/font/lib_font_fontmgr.loading_font_file")
      note = &Rec->Get(i).Msg;
  ASSERT_NE(note, nullptr);
  EXPECT_STREQ(note->GetInfo(3).GetChars(), (WinDir + "\\FONTS\\").c_str());
  EXPECT_EQ(dir->GetHeight(), 0.0f);
  EXPECT_EQ(static_cast<vxm_CEngFontStdRastFace*>(dir->Face), nullptr);
}

TEST_F(RastFixture, ResourceChangesReloadAndTellTheFontsUsers)
{
  // The test works on its own copy, so replacing the file does not disturb the font other tests
  // read.
  CopyRes("DejaVuSans.ttf", "changing.ttf");
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, "changing.ttf#16,");
  FontWatcher w;
  // Registration can't come before the font exists, and by then the first load is over.
  ASSERT_TRUE(f->RegisterNotif(&w));
  EXPECT_EQ(w.Told, 0); // the first load reached nobody
  vxm_CUtilPtr<vxm_CEngGlyph> before = f->GetGlyph('A');
  float widthBefore = before->GetAdvance().x;
  CopyRes("tiny.otf", "changing.ttf", true);
  // The return value counts the changed resources. The call also drives the whole chain: the
  // resource manager tells ReloadRecip, the font reloads and empties its cache, and then it
  // notifies its own watchers.
  EXPECT_EQ(ResMgr->CheckForChanges(), 1);
  EXPECT_EQ(w.Told, 1);
  // The font must still be registered after a reload, or the first change would also be the last
  // one it hears of.
  EXPECT_TRUE(f->ReloadRecip.IsRegistered());
  vxm_CUtilPtr<vxm_CEngGlyph> after = f->GetGlyph('A');
  ASSERT_NE(static_cast<vxm_CEngGlyph*>(after), nullptr);
  // Holding the old glyph keeps its memory occupied, so the new one can't get the same address by
  // chance and the comparison is reliable.
  EXPECT_NE(static_cast<vxm_CEngGlyph*>(after), static_cast<vxm_CEngGlyph*>(before)); // the cache was emptied
  EXPECT_EQ(before->GetAdvance().x, widthBefore); // a glyph held by a user stays valid
  // A direct notice reloads as well, although the file has not changed since the last check.
  EXPECT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
  EXPECT_EQ(w.Told, 2);
}

TEST_F(RastFixture, EmptyAndRefusedFiles)
{
  WriteRes("empty.ttf", "");
  WriteRes("garbage.ttf", std::string(1000, 'x'));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> e = Font(s, "empty.ttf#16,");
  ASSERT_TRUE(e);
  // An empty file is dropped before FreeType sees it, so there is not even a wrapper. The garbage
  // file below gets a wrapper whose FreeType face is null.
  EXPECT_EQ(static_cast<vxm_CEngFontStdRastFace*>(e->Face), nullptr);
  EXPECT_EQ(e->GetHeight() + e->GetAscender() + e->GetDescender(), 0.0f);
  EXPECT_EQ(static_cast<vxm_CEngGlyph*>(e->GetGlyph('A')), nullptr);

  Rec->Clear();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> g = Font(s, "garbage.ttf#16,");
  ASSERT_TRUE(g);
  ASSERT_EQ(Rec->CountKey(kFtError), 1);
  // Info 2 names the FreeType function that failed, which tells a failure at opening from one at
  // loading a glyph.
  EXPECT_STREQ(Rec->Get(Rec->GetCnt() - 1).Msg.GetInfo(2).GetChars(), "FT_New_Memory_Face");
  ASSERT_NE(static_cast<vxm_CEngFontStdRastFace*>(g->Face), nullptr);
  EXPECT_EQ(g->Face->GetFace(), nullptr);
  EXPECT_EQ(g->GetHeight(), 0.0f);
  // Each failing code point is reported once, then served from the cache as null.
  EXPECT_EQ(static_cast<vxm_CEngGlyph*>(g->GetGlyph('A')), nullptr);
  EXPECT_EQ(static_cast<vxm_CEngGlyph*>(g->GetGlyph('A')), nullptr);
  // One message comes from opening the face and one from the first 'A'; the second 'A' adds none.
  // The count has to be taken before the text advance below, which asks for 'B' for the first
  // time.
  EXPECT_EQ(Rec->CountKey(kFtError), 2);
  EXPECT_STREQ(Rec->Get(Rec->GetCnt() - 1).Msg.GetInfo(2).GetChars(), "FT_Load_Glyph");
  EXPECT_EQ(g->CalcTextAdvance("AB").x, 0.0f);

  // A missing resource: no face, no crash.
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> m = Font(s, "missing.ttf#16,");
  ASSERT_TRUE(m);
  EXPECT_EQ(static_cast<vxm_CEngFontStdRastFace*>(m->Face), nullptr);
}

TEST_F(RastFixture, WithoutAHandlerFreeTypeErrorsAreThrown)
{
  WriteRes("garbage2.ttf", std::string(64, 'y'));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s(new vxm_CEngFontStdRastFontSuppl(nullptr, "", ResMgr, ""));
  // With a null handler the message itself is thrown as the exception, so callers that pass none
  // must be ready to catch it.
  EXPECT_THROW(s->SupplObj(nullptr, "", "garbage2.ttf#16,", kV), vxm_CUtilMsg);
  // The same supplier serves a good font afterwards: the exception leaves it and its FreeType
  // library usable.
  EXPECT_NE(static_cast<vxm_CCompObj*>(s->SupplObj(nullptr, "", "DejaVuSans.ttf#16,", kV)), nullptr);
}

TEST_F(RastFixture, AFailedFreeTypeStartIsReportedAndFontsStillCome)
{
  // The failure is armed before construction because this constructor starts FreeType. It is
  // cleared right after, so that no later start fails by accident.
  FreeTypeSpy::Get().FailNextInit = FT_Err_Out_Of_Memory;
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s(new vxm_CEngFontStdRastFontSuppl(Rec, "", ResMgr, ""));
  FreeTypeSpy::Get().FailNextInit = 0;
  ASSERT_EQ(Rec->CountKey("mod/font/lib_font_fontmgr.init"), 1);
  const vxm_CUtilMsg& m = Rec->Get(0).Msg;
  EXPECT_STREQ(m.GetInfo(0).GetChars(), "");
  EXPECT_STREQ(m.GetInfo(1).GetChars(), "out of memory");
  // The constructor does not throw here. The supplier lives on without a library, and its fonts
  // are made without usable metrics.
  EXPECT_EQ(static_cast<vxm_CEngFontStdFreeTypeLib*>(s->FreeTypeLib), nullptr);
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, "DejaVuSans.ttf#16,");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetHeight(), 0.0f);
}

TEST_F(RastFixture, TheLibraryLivesUntilTheSupplierAndItsFontsLetGo)
{
  // The counters are shared by the whole test program, so they are cleared before the first start
  // that matters here.
  FreeTypeSpy::Reset();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> f;
  {
    // The inner block ends the supplier while its font lives on. The font must therefore hold the
    // library itself, or FreeType would be shut down beneath its face.
    vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s(new vxm_CEngFontStdRastFontSuppl(Rec, "", ResMgr, ""));
    f = Font(s, "DejaVuSans.ttf#16,");
  }
  EXPECT_EQ(FreeTypeSpy::Get().DoneCalls, 0);
  EXPECT_NE(static_cast<vxm_CEngGlyph*>(f->GetGlyph('A')), nullptr); // still usable
  f.Reset();
  // The font was the last holder, so releasing it shuts FreeType down, and exactly once.
  EXPECT_EQ(FreeTypeSpy::Get().DoneCalls, 1);
}

TEST_F(RastFixture, TheRootSupplierServesRasterFontSuppliers)
{
  vxm_CUtilPtr<vxm_CCompSuppl> root(new vxm_CEngFontStdCompSuppl());
  vxm_CUtilPtr<vxm_CCompObj> a = root->SupplObj(Rec, "", "rastfontsuppl", kV);
  vxm_CUtilPtr<vxm_CCompObj> b = root->SupplObj(Rec, "", "rastfontsuppl", kV);
  ASSERT_NE(static_cast<vxm_CCompObj*>(a), nullptr);
  // Each request builds a new supplier; the root supplier does not share one between callers.
  EXPECT_NE(static_cast<vxm_CCompObj*>(a), static_cast<vxm_CCompObj*>(b));
  EXPECT_STREQ(a->RttiTypeName(), "vxm_CEngFontStdRastFontSuppl");
  // A supplier fresh from the root is silent, and the credits note belongs to the cover's
  // CreateSuppl, which this test bypasses by constructing the root directly.
  EXPECT_EQ(Rec->GetCnt(), 0);
}
