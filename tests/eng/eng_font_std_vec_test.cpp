// The vector font, its glyphs and its supplier: setup and requests, loading and reloading, glyph creation
// (unscaled and scaled outlines, vertical layout, subdivisions, PostScript orientation), the glyph's geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_vecdecomp.h"
#include "support/freetype_spy.h"
#include "support/rast_fixture.h"
#include "support/vecglyph_check.h"
#include "util/mempool/util_mempool.h"
#include "vexmora_util/util_qlb.h"

namespace {
// The vector glyph behind an interface pointer, or null.
vxm_CEngFontStdVecGlyph* VecGlyph(const vxm_CUtilPtr<vxm_CEngGlyph>& G)
{
  return static_cast<vxm_CEngFontStdVecGlyph*>(static_cast<vxm_CEngGlyph*>(G));
}

// A glyph's arrays as plain vectors, to compare two glyphs exactly.
struct TArrays {
  std::vector<float> P, N, C;
  std::vector<unsigned int> O, I;
  vxm_CUtilVec2f Start, Advance;
  bool operator==(const TArrays& B) const
  {
    return P == B.P && N == B.N && C == B.C && O == B.O && I == B.I && Start == B.Start && Advance == B.Advance;
  }
};
TArrays ArraysOf(const vxm_CEngFontStdVecGlyph& G)
{
  TArrays a;
  for (int i = 0; i < G.PointCnt; ++i) {
    a.P.insert(a.P.end(), {G.PointArray[i].x, G.PointArray[i].y});
    a.N.insert(a.N.end(), {G.NormalArray[i].x, G.NormalArray[i].y});
    a.C.push_back(G.CoordArray[i]);
  }
  a.O.assign(G.OutlineIdxArray.Get(), G.OutlineIdxArray.Get() + G.OutlineIdxCnt);
  a.I.assign(G.InteriorIdxArray.Get(), G.InteriorIdxArray.Get() + G.InteriorIdxCnt);
  a.Start = G.Start;
  a.Advance = G.Advance;
  return a;
}

struct FontWatcher : vxm_CUtilNotifRecip {
  int Told = 0;
  void HandleNotif() override { ++Told; }
};

// A FreeType face of its own on a file, for values to compare with.
struct TDirectFace {
  explicit TDirectFace(const std::string& Path)
  {
    FT_Init_FreeType(&Lib);
    if (FT_New_Face(Lib, Path.c_str(), 0, &Face))
      Face = nullptr;
  }
  ~TDirectFace()
  {
    if (Face)
      FT_Done_Face(Face);
    FT_Done_FreeType(Lib);
  }
  FT_Library Lib = nullptr;
  FT_Face Face = nullptr;
};

std::string Gen(const char* Name) { return std::string(VXM_TEST_FONTS_DIR) + "/" + Name; }
} // namespace

class VecFixture : public RastFixture {
protected:
  void SetUp() override
  {
    RastFixture::SetUp();
    for (const char* f : {"square.ttf", "square.otf", "hole.ttf", "hole.otf", "empty.ttf", "tinyvert.ttf"})
      CopyRes(f, f, true);
    WriteFile(ResDir + "/NimbusSans.otf", ReadFile("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf"));
  }
};

// --- The supplier -------------------------------------------------------------------------------------------

TEST_F(VecFixture, SupplierRequests)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  EXPECT_TRUE(static_cast<vxm_CUtilMemPool*>(s->MemPool));
  EXPECT_TRUE(static_cast<vxm_CCompResMgr*>(s->ResMgr));
  EXPECT_STREQ(s->FontDir.GetChars(), (WinDir + "\\FONTS\\").c_str());
  // Any size: 0 gives unscaled outlines (the raster supplier refuses it), negative ones are kept.
  for (const char* desc :
       {"DejaVuSans.ttf#0,,", "DejaVuSans.ttf#-3,,", "DejaVuSans.ttf#,,", "DejaVuSans.ttf#48,vsb,2.5"})
    EXPECT_TRUE(VecFont(s, desc)) << desc;
  // An empty name gives nothing and says nothing.
  Rec->Clear();
  EXPECT_FALSE(VecFont(s, "#12,,"));
  EXPECT_EQ(Rec->GetCnt(), 0);
  // A refused version: null whatever the identifier, which is not even parsed.
  Rec->Clear();
  EXPECT_FALSE(s->SupplObj(Rec, "req", "no identifier at all", "vexmora_c999"));
  EXPECT_EQ(Rec->CountKey("eng/tex/font/eng_font_std_fontvec.paramstr_format"), 0);
  EXPECT_GE(Rec->GetCnt(), 1);
  // A malformed identifier is reported by the parser and gives nothing.
  Rec->Clear();
  EXPECT_FALSE(VecFont(s, "DejaVuSans.ttf#12"));
  EXPECT_EQ(Rec->CountKey("eng/tex/font/eng_font_std_fontvec.paramstr_format"), 1);
  // Every request is a new font.
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> a = VecFont(s, "DejaVuSans.ttf#12,,"), b = VecFont(s, "DejaVuSans.ttf#12,,");
  EXPECT_NE(static_cast<vxm_CEngFontStdVecFont*>(a), static_cast<vxm_CEngFontStdVecFont*>(b));
  EXPECT_STREQ(a->RttiTypeName(), "vxm_CEngFontStdVecFont");
  EXPECT_STREQ(s->RttiTypeName(), "vxm_CEngFontStdVecFontSuppl");
  EXPECT_STREQ(a->GetDesc().GetChars(), "DejaVuSans.ttf#12,,");
  EXPECT_STREQ(a->GetInfo().GetChars(), "req");
  EXPECT_FALSE(a->IsRasterizable());
  EXPECT_TRUE(a->IsVectorizable());
}

TEST_F(VecFixture, SupplierSetups)
{
  // The root supplier serves it, not set up yet.
  vxm_CEngFontStdCompSuppl root;
  vxm_CUtilPtr<vxm_CCompObj> obj = root.SupplObj(Rec, "", "vecfontsuppl", vxm_EngFontStdVersionTag);
  ASSERT_TRUE(obj);
  EXPECT_STREQ(obj->RttiTypeName(), "vxm_CEngFontStdVecFontSuppl");

  // An unknown key is reported, and the setup still happens.
  setenv("VXM_WINDOWS_DIR", "C:\\WINDOWS", 1);
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "engine_env", "test setup");
  chunk.Add("colour", "blue", "test setup");
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s(new vxm_CEngFontStdVecFontSuppl());
  Rec->Clear();
  s->SetupInit(Rec, "", Registry, &chunk);
  EXPECT_EQ(Rec->GetCnt(), 1);
  EXPECT_STREQ(s->FontDir.GetChars(), "C:\\WINDOWS\\FONTS\\");
  EXPECT_TRUE(static_cast<vxm_CUtilMemPool*>(s->MemPool));
  // Every setup starts a library of its own; a font keeps the one it was made with.
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> before = VecFont(s, "DejaVuSans.ttf#12,,");
  vxm_CUtilQlbChunk envOnly;
  envOnly.Add("env", "engine_env", "test setup");
  s->SetupInit(Rec, "", Registry, &envOnly);
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> after = VecFont(s, "DejaVuSans.ttf#12,,");
  EXPECT_NE(static_cast<vxm_CEngFontStdFreeTypeLib*>(before->FreeTypeLib),
            static_cast<vxm_CEngFontStdFreeTypeLib*>(after->FreeTypeLib));
  EXPECT_TRUE(before->GetGlyph('A'));
  // A setup without a usable environment changes nothing but the handler.
  vxm_CUtilQlbChunk none;
  none.Add("env", "no_such_env", "test setup");
  vxm_CEngFontStdFreeTypeLib* lib = s->FreeTypeLib;
  s->SetupInit(Rec, "", Registry, &none);
  EXPECT_EQ(static_cast<vxm_CEngFontStdFreeTypeLib*>(s->FreeTypeLib), lib);
  EXPECT_TRUE(static_cast<vxm_CUtilMemPool*>(s->MemPool));
}

TEST_F(VecFixture, FreeTypeThatCannotStart)
{
  FreeTypeSpy::Reset();
  FreeTypeSpy::Get().FailNextInit = FT_Err_Out_Of_Memory;
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  EXPECT_EQ(Rec->CountKey("mod/font/lib_font_fontmgr.init"), 1);
  EXPECT_FALSE(static_cast<vxm_CEngFontStdFreeTypeLib*>(s->FreeTypeLib));
  // Fonts are still made: the bytes count as refused, so the glyphs fail with FreeType's own answer.
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, "DejaVuSans.ttf#12,,");
  ASSERT_TRUE(f);
  ASSERT_TRUE(static_cast<vxm_CEngFontStdVecFace*>(f->Face));
  EXPECT_EQ(f->Face->GetFace(), nullptr);
  Rec->Clear();
  EXPECT_FALSE(f->GetGlyph('A'));
  EXPECT_FALSE(f->GetGlyph('A'));
  EXPECT_EQ(Rec->CountKey("mod/font/lib_font_font.freetype_error"), 1);
  EXPECT_STREQ(Rec->Get(0).Msg.GetInfo(2).GetChars(), "FT_Load_Glyph");
  EXPECT_EQ(f->GetHeight(), 0.0f);
}

namespace {
// What FT_Init_FreeType finds: the library holder that the supplier holds at that moment, and how many
// libraries had been shut down by then.
struct TInitWatch {
  std::function<vxm_CEngFontStdFreeTypeLib*()> Current;
  vxm_CEngFontStdFreeTypeLib* AtInit = nullptr;
  int DoneCallsAtInit = -1;
  static void OnInit(void* Arg)
  {
    TInitWatch& w = *static_cast<TInitWatch*>(Arg);
    w.AtInit = w.Current();
    w.DoneCallsAtInit = FreeTypeSpy::Get().DoneCalls;
  }
};
} // namespace

// Both font suppliers take the environment's objects and the fonts folder before they start FreeType, so a failed
// start whose report throws (a throwing handler, or none) leaves them set, and the library null, also after an
// earlier library.
TEST_F(VecFixture, AFailedStartWhoseReportThrowsLeavesTheRestOfTheSetup)
{
  vxm_CUtilPtr<vxm_CUtilMsgHandler> thrower(new ThrowingHandler());
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "engine_env", "test setup");
  const auto failedSetups = [&](auto* S, vxm_CUtilMsgHandler* Handler) {
    FreeTypeSpy::Get().FailNextInit = FT_Err_Out_Of_Memory;
    EXPECT_THROW(S->SetupInit(Handler, "", Registry, &chunk), vxm_CUtilMsg);
    if constexpr (requires { S->MemPool; }) { // the vector supplier's
      EXPECT_TRUE(static_cast<vxm_CUtilMemPool*>(S->MemPool));
    }
    EXPECT_TRUE(static_cast<vxm_CCompResMgr*>(S->ResMgr));
    EXPECT_STREQ(S->FontDir.GetChars(), (WinDir + "\\FONTS\\").c_str());
    EXPECT_FALSE(static_cast<vxm_CEngFontStdFreeTypeLib*>(S->FreeTypeLib));
    S->SetupInit(Rec, "", Registry, &chunk);
    ASSERT_TRUE(static_cast<vxm_CEngFontStdFreeTypeLib*>(S->FreeTypeLib));
    FreeTypeSpy::Get().FailNextInit = FT_Err_Out_Of_Memory;
    EXPECT_THROW(S->SetupInit(Handler, "", Registry, &chunk), vxm_CUtilMsg);
    EXPECT_FALSE(static_cast<vxm_CEngFontStdFreeTypeLib*>(S->FreeTypeLib));
  };
  for (vxm_CUtilMsgHandler* handler :
       {static_cast<vxm_CUtilMsgHandler*>(thrower), static_cast<vxm_CUtilMsgHandler*>(nullptr)}) {
    SCOPED_TRACE(handler ? "throwing handler" : "no handler");
    FreeTypeSpy::Reset();
    vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> vec(new vxm_CEngFontStdVecFontSuppl());
    failedSetups(static_cast<vxm_CEngFontStdVecFontSuppl*>(vec), handler);
    vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> rast(new vxm_CEngFontStdRastFontSuppl());
    failedSetups(static_cast<vxm_CEngFontStdRastFontSuppl*>(rast), handler);
  }
}

// FreeType starts in a holder that is already the supplier's, the earlier holder released before (and so, with
// no font holding it, its library shut down first).
TEST_F(VecFixture, TheNewLibraryIsTheSuppliersBeforeItStarts)
{
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "engine_env", "test setup");
  const auto check = [&](auto* S) {
    FreeTypeSpy::Reset();
    S->SetupInit(Rec, "", Registry, &chunk);
    ASSERT_TRUE(static_cast<vxm_CEngFontStdFreeTypeLib*>(S->FreeTypeLib));
    // A second setup, then a start of its own.
    for (bool setup : {true, false}) {
      SCOPED_TRACE(setup ? "SetupInit" : "InitFreeType");
      const int done = FreeTypeSpy::Get().DoneCalls;
      TInitWatch watch;
      watch.Current = [S] { return static_cast<vxm_CEngFontStdFreeTypeLib*>(S->FreeTypeLib); };
      FreeTypeSpy::Get().OnInitArg = &watch;
      FreeTypeSpy::Get().OnInit = &TInitWatch::OnInit;
      if (setup)
        S->SetupInit(Rec, "", Registry, &chunk);
      else
        S->InitFreeType();
      FreeTypeSpy::Get().OnInit = nullptr;
      EXPECT_TRUE(watch.AtInit);
      EXPECT_EQ(watch.AtInit, static_cast<vxm_CEngFontStdFreeTypeLib*>(S->FreeTypeLib));
      EXPECT_EQ(watch.DoneCallsAtInit, done + 1);
      EXPECT_EQ(FreeTypeSpy::Get().DoneCalls, done + 1);
    }
  };
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> vec(new vxm_CEngFontStdVecFontSuppl());
  check(static_cast<vxm_CEngFontStdVecFontSuppl*>(vec));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> rast(new vxm_CEngFontStdRastFontSuppl());
  check(static_cast<vxm_CEngFontStdRastFontSuppl*>(rast));
}

// A supplier made ready at once has no memory pool: its fonts load, but make no glyphs, and say so once.
TEST_F(VecFixture, FontsWithoutAMemoryPool)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s(new vxm_CEngFontStdVecFontSuppl(Rec, "creator", ResMgr, ""));
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, "DejaVuSans.ttf#12,,");
  ASSERT_TRUE(f);
  EXPECT_GT(f->GetHeight(), 0.0f);
  Rec->Clear();
  EXPECT_FALSE(f->GetGlyph('A'));
  EXPECT_FALSE(f->GetGlyph('B'));
  EXPECT_EQ(f->CalcTextAdvance("AB"), vxm_CUtilVec2f(0.0f, 0.0f));
  EXPECT_EQ(Rec->GetCnt(), 1);
  EXPECT_EQ(Rec->CountKey("mod/font/lib_font_font.no_mem_pool"), 1);
  EXPECT_STREQ(Rec->Get(0).Msg.GetInfo(1).GetChars(), "DejaVuSans.ttf");
}

// --- The font -------------------------------------------------------------------------------------------------

TEST_F(VecFixture, LoadingNotesAndSizes)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  Rec->Clear();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> res = VecFont(s, "DejaVuSans.ttf#48,,");
  ASSERT_EQ(Rec->CountKey("mod/font/lib_font_fontmgr.loading_font_res"), 1);
  // The count as stored: 0 when the identifier gives none, not the 5 that glyph creation uses.
  EXPECT_STREQ(Rec->Get(0).Msg.GetInfo(2).GetChars(), "48");
  EXPECT_STREQ(Rec->Get(0).Msg.GetInfo(3).GetChars(), "0");
  EXPECT_TRUE(res->ReloadRecip.IsRegistered());
  Rec->Clear();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> file = VecFont(s, "@DejaVuSans.ttf#48,,2.5");
  ASSERT_EQ(Rec->CountKey("mod/font/lib_font_fontmgr.loading_font_file"), 1);
  EXPECT_STREQ(Rec->Get(0).Msg.GetInfo(3).GetChars(), "2.5");
  EXPECT_STREQ(Rec->Get(0).Msg.GetInfo(4).GetChars(), (WinDir + "\\FONTS\\DejaVuSans.ttf").c_str());
  EXPECT_FALSE(file->ReloadRecip.IsRegistered());

  // Positive sizes are pixel sizes; negative ones take FreeType's smallest size, an em of one pixel, to which
  // their glyphs are scaled too (size 0 has a test of its own).
  TDirectFace direct(kDejaVuSans);
  FT_Set_Pixel_Sizes(direct.Face, 0, 48);
  EXPECT_EQ(res->GetHeight(), static_cast<float>(direct.Face->size->metrics.height) / 64.0f);
  EXPECT_EQ(res->GetAscender(), static_cast<float>(direct.Face->size->metrics.ascender) / 64.0f);
  EXPECT_EQ(res->GetDescender(), -static_cast<float>(direct.Face->size->metrics.descender) / 64.0f);
  EXPECT_GT(res->GetDescender(), 0.0f);
  FT_Set_Char_Size(direct.Face, 0, 0, 0, 0);
  for (const char* desc : {"DejaVuSans.ttf#-1,,", "DejaVuSans.ttf#-5,,"}) {
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, desc);
    EXPECT_EQ(f->GetHeight(), static_cast<float>(direct.Face->size->metrics.height) / 64.0f) << desc;
    EXPECT_EQ(f->GetAscender(), static_cast<float>(direct.Face->size->metrics.ascender) / 64.0f) << desc;
    EXPECT_EQ(f->GetDescender(), -static_cast<float>(direct.Face->size->metrics.descender) / 64.0f) << desc;
    EXPECT_LT(f->GetHeight(), 3.0f) << desc;
  }
  // The line advance follows the layout.
  EXPECT_EQ(res->GetLineAdvance(), vxm_CUtilVec2f(0.0f, res->GetHeight()));
  EXPECT_EQ(VecFont(s, "DejaVuSans.ttf#48,v,")->GetLineAdvance(), vxm_CUtilVec2f(res->GetHeight(), 0.0f));
}

// Size 0 gives unscaled glyphs, in font units / 64, and metrics in the same units: the face's own design values,
// standing to the glyphs as the metrics of a pixel size stand to the glyphs of that size.
TEST_F(VecFixture, UnscaledMetricsAreInTheUnitsOfTheGlyphs)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f0 = VecFont(s, "DejaVuSans.ttf#0,,"), f48 = VecFont(s, "DejaVuSans.ttf#48,,");
  TDirectFace direct(kDejaVuSans);
  ASSERT_TRUE(direct.Face);
  EXPECT_EQ(f0->GetHeight(), static_cast<float>(direct.Face->height) / 64.0f);
  EXPECT_EQ(f0->GetAscender(), static_cast<float>(direct.Face->ascender) / 64.0f);
  EXPECT_EQ(f0->GetDescender(), -static_cast<float>(direct.Face->descender) / 64.0f);
  EXPECT_NEAR(f0->GetAscender(), 29.7f, 0.01f);
  EXPECT_EQ(f0->GetLineAdvance(), vxm_CUtilVec2f(0.0f, f0->GetHeight()));
  EXPECT_EQ(VecFont(s, "DejaVuSans.ttf#0,v,")->GetLineAdvance(), vxm_CUtilVec2f(f0->GetHeight(), 0.0f));

  // The proportion to the glyphs: 'H' is about 23 units tall at size 0 and 35 pixels at 48; every metric, and
  // the advance, scaled by that ratio comes within a pixel of its value at 48 (which FreeType rounds to whole
  // pixels, as the hinting does the letter).
  const auto tallness = [](const vxm_CUtilPtr<vxm_CEngGlyph>& G) {
    const vxm_CEngFontStdVecGlyph& v = *VecGlyph(G);
    float lo = v.PointArray[0].y, hi = lo;
    for (int i = 1; i < v.PointCnt; ++i) {
      lo = std::min(lo, v.PointArray[i].y);
      hi = std::max(hi, v.PointArray[i].y);
    }
    return hi - lo;
  };
  vxm_CUtilPtr<vxm_CEngGlyph> h0 = f0->GetGlyph('H'), h48 = f48->GetGlyph('H');
  ASSERT_TRUE(h0 && h48);
  EXPECT_NEAR(tallness(h0), 23.3f, 0.1f);
  const float k = tallness(h48) / tallness(h0);
  EXPECT_NEAR(f0->GetHeight() * k, f48->GetHeight(), 1.0f);
  EXPECT_NEAR(f0->GetAscender() * k, f48->GetAscender(), 1.0f);
  EXPECT_NEAR(f0->GetDescender() * k, f48->GetDescender(), 1.0f);
  EXPECT_NEAR(h0->GetAdvance().x * k, h48->GetAdvance().x, 1.0f);
}

TEST_F(VecFixture, FilesThatGiveNoFace)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  // No resource: no message of the font's own, nothing to open.
  Rec->Clear();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> missing = VecFont(s, "missing.ttf#12,,");
  ASSERT_TRUE(missing);
  EXPECT_FALSE(static_cast<vxm_CEngFontStdVecFace*>(missing->Face));
  EXPECT_FALSE(missing->GetGlyph('A'));
  // An empty file: no face holder, users told, metrics 0, glyphs null.
  WriteRes("empty.font", "");
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> empty = VecFont(s, "empty.font#12,,");
  EXPECT_FALSE(static_cast<vxm_CEngFontStdVecFace*>(empty->Face));
  EXPECT_EQ(empty->GetHeight() + empty->GetAscender() + empty->GetDescender(), 0.0f);
  EXPECT_FALSE(empty->GetGlyph('A'));
  // Bytes FreeType refuses: reported once; each glyph request reports FreeType's refusal once.
  WriteRes("junk.font", std::string(100, 'x'));
  Rec->Clear();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> junk = VecFont(s, "junk.font#12,,");
  EXPECT_EQ(Rec->CountKey("mod/font/lib_font_font.freetype_error"), 1);
  EXPECT_EQ(junk->GetHeight(), 0.0f);
  Rec->Clear();
  EXPECT_FALSE(junk->GetGlyph('A'));
  EXPECT_FALSE(junk->GetGlyph('A'));
  EXPECT_EQ(Rec->CountKey("mod/font/lib_font_font.freetype_error"), 1);
}

TEST_F(VecFixture, CacheAndTextAdvance)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, "DejaVuSans.ttf#24,,");
  EXPECT_FALSE(f->GetGlyph(0));
  EXPECT_FALSE(f->GetGlyph(-5));
  vxm_CUtilPtr<vxm_CEngFontStdVecGlyph> cached;
  EXPECT_FALSE(f->GlyphMap.Find(0, cached));
  EXPECT_FALSE(f->GlyphMap.Find(-5, cached));
  vxm_CUtilPtr<vxm_CEngGlyph> a = f->GetGlyph('A');
  EXPECT_EQ(static_cast<vxm_CEngGlyph*>(f->GetGlyph('A')), static_cast<vxm_CEngGlyph*>(a));
  EXPECT_EQ(f->CalcTextAdvance(""), vxm_CUtilVec2f(0.0f, 0.0f));
  const vxm_CUtilVec2f aa = f->CalcTextAdvance("AA");
  EXPECT_EQ(aa, a->GetAdvance() * 2.0f);
  // A code point the font lacks takes glyph 0, whose advance counts.
  vxm_CUtilPtr<vxm_CEngGlyph> lacking = f->GetGlyph(0x10FFFD);
  ASSERT_TRUE(lacking);
  EXPECT_GT(lacking->GetAdvance().x, 0.0f);
  EXPECT_EQ(f->CalcTextAdvance("A\xF4\x8F\xBF\xBD"), a->GetAdvance() + lacking->GetAdvance());
  EXPECT_FALSE(f->GlyphMap.Find('y', cached));
  f->PrepareText("xyz");
  EXPECT_TRUE(f->GlyphMap.Find('y', cached));
  EXPECT_TRUE(cached);
}

TEST_F(VecFixture, ReloadEmptiesTheCacheAndTellsTheUsers)
{
  CopyRes("DejaVuSans.ttf", "changing.ttf");
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, "changing.ttf#32,,");
  FontWatcher w;
  ASSERT_TRUE(f->RegisterNotif(&w));
  vxm_CUtilPtr<vxm_CEngGlyph> before = f->GetGlyph('A');
  const TArrays old = ArraysOf(*VecGlyph(before));
  CopyRes("square.ttf", "changing.ttf", true);
  EXPECT_EQ(ResMgr->CheckForChanges(), 1);
  EXPECT_EQ(w.Told, 1);
  vxm_CUtilPtr<vxm_CEngGlyph> after = f->GetGlyph('A');
  ASSERT_TRUE(after);
  EXPECT_NE(static_cast<vxm_CEngGlyph*>(after), static_cast<vxm_CEngGlyph*>(before));
  EXPECT_EQ(VecGlyph(after)->PointCnt, 8);         // the square
  EXPECT_TRUE(ArraysOf(*VecGlyph(before)) == old); // the old glyph stays as it was for its holder
  f.Reset();
  EXPECT_TRUE(ArraysOf(*VecGlyph(before)) == old); // and outlives its font
}

// --- Glyphs -------------------------------------------------------------------------------------------------

TEST_F(VecFixture, TheSquareContour)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, "square.ttf#0,,");
  Rec->Clear();
  vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph('A');
  ASSERT_TRUE(g);
  EXPECT_EQ(Rec->GetCnt(), 0);
  const vxm_CEngFontStdVecGlyph& v = *VecGlyph(g);
  // Four lines: two vertices each; font units / 64 at size 0.
  ASSERT_EQ(v.PointCnt, 8);
  ASSERT_EQ(v.OutlineIdxCnt, 8);
  ASSERT_EQ(v.InteriorIdxCnt, 6);
  EXPECT_EQ(v.Advance, vxm_CUtilVec2f(700.0f / 64.0f, 0.0f));
  EXPECT_EQ(v.Start, vxm_CUtilVec2f(100.0f / 64.0f, 500.0f / 64.0f));
  EXPECT_EQ(v.CoordArray[0], 0.0f);
  EXPECT_EQ(v.CoordArray[7], 2000.0f / 64.0f); // the perimeter
  // The walk's last vertex comes first: TrueType runs (100,0) up to (100,500), ... and back down to (100,0).
  EXPECT_EQ(v.PointArray[0], vxm_CUtilVec2f(100.0f / 64.0f, 0.0f));
  EXPECT_EQ(v.PointArray[1], vxm_CUtilVec2f(600.0f / 64.0f, 0.0f));
  // Edge (a, b) of the walk became (n-1-b, n-1-a): here the pairs (0,1), (2,3), ... again.
  for (int e = 0; e < 4; ++e) {
    EXPECT_EQ(v.OutlineIdxArray[2 * e], static_cast<unsigned int>(2 * e));
    EXPECT_EQ(v.OutlineIdxArray[2 * e + 1], static_cast<unsigned int>(2 * e + 1));
  }
  EXPECT_TRUE(vxm_TestVecOutlineIsSound(v));
  EXPECT_TRUE(vxm_TestVecInteriorTiles(v));
  EXPECT_EQ(vxm_TestOutlineArea(v), 500.0 * 500.0 / 64.0 / 64.0); // counter-clockwise now
}

TEST_F(VecFixture, GeometryGoesToThePoolAndSharesTheCoordinates)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, "hole.ttf#48,,");
  vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph('O');
  ASSERT_TRUE(g);
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilMemPoolFrm frame(pool);
  struct TGeom {
    int VertCnt, OutlineCnt, InteriorCnt;
    vxm_CUtilVec2f *P, *N;
    float* C;
    unsigned int *O, *I;
  } a, b;
  g->GetGeometry(pool, a.VertCnt, a.P, a.N, a.C, a.OutlineCnt, a.O, a.InteriorCnt, a.I);
  const std::size_t used = pool->GetUsed();
  g->GetGeometry(pool, b.VertCnt, b.P, b.N, b.C, b.OutlineCnt, b.O, b.InteriorCnt, b.I);
  EXPECT_GT(pool->GetUsed(), used);
  const vxm_CEngFontStdVecGlyph& v = *VecGlyph(g);
  ASSERT_EQ(a.VertCnt, v.PointCnt);
  EXPECT_EQ(a.OutlineCnt, v.OutlineIdxCnt);
  EXPECT_EQ(a.InteriorCnt, v.InteriorIdxCnt);
  EXPECT_NE(a.P, b.P);
  EXPECT_NE(a.N, b.N);
  EXPECT_NE(a.O, b.O);
  EXPECT_NE(a.I, b.I);
  EXPECT_EQ(a.C, b.C);
  EXPECT_EQ(a.C, v.CoordArray.Get());
  for (int i = 0; i < a.VertCnt; ++i) {
    EXPECT_EQ(a.P[i], v.PointArray[i]);
    EXPECT_EQ(b.N[i], v.NormalArray[i]);
  }
  for (int i = 0; i < a.InteriorCnt; ++i)
    EXPECT_EQ(b.I[i], v.InteriorIdxArray[i]);

  // A glyph without points: counts of 0 and pointers all the same.
  vxm_CUtilPtr<vxm_CEngGlyph> space = VecFont(s, "empty.ttf#0,,")->GetGlyph(' ');
  ASSERT_TRUE(space);
  space->GetGeometry(pool, a.VertCnt, a.P, a.N, a.C, a.OutlineCnt, a.O, a.InteriorCnt, a.I);
  EXPECT_EQ(a.VertCnt + a.OutlineCnt + a.InteriorCnt, 0);
  EXPECT_NE(a.P, nullptr);
  EXPECT_NE(a.N, nullptr);
  EXPECT_NE(a.O, nullptr);
  EXPECT_NE(a.I, nullptr);
  EXPECT_EQ(space->GetAdvance(), vxm_CUtilVec2f(300.0f / 64.0f, 0.0f));
}

TEST_F(VecFixture, UnscaledScaledAndVerticalMetrics)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  TDirectFace direct(kDejaVuSans);
  const FT_UInt index = FT_Get_Char_Index(direct.Face, 'A');
  // Size 0: font units divided by 64 as if they were 26.6.
  FT_Load_Glyph(direct.Face, index, FT_LOAD_NO_SCALE);
  vxm_CUtilPtr<vxm_CEngGlyph> a0 = VecFont(s, "DejaVuSans.ttf#0,,")->GetGlyph('A');
  EXPECT_EQ(a0->GetAdvance(),
            vxm_CUtilVec2f(static_cast<float>(direct.Face->glyph->metrics.horiAdvance) / 64.0f, 0.0f));
  EXPECT_EQ(a0->GetAdvance().x, 1401.0f / 64.0f);
  EXPECT_EQ(a0->GetStart(), vxm_CUtilVec2f(static_cast<float>(direct.Face->glyph->metrics.horiBearingX) / 64.0f,
                                           static_cast<float>(direct.Face->glyph->metrics.horiBearingY) / 64.0f));
  // Vertical layout: the vertical bearing and (0, vertical advance).
  TDirectFace vert(Gen("tinyvert.ttf"));
  FT_Set_Pixel_Sizes(vert.Face, 0, 32);
  FT_Load_Glyph(vert.Face, FT_Get_Char_Index(vert.Face, 0x6C34), FT_LOAD_VERTICAL_LAYOUT | FT_LOAD_FORCE_AUTOHINT);
  const FT_Glyph_Metrics m = vert.Face->glyph->metrics;
  vxm_CUtilPtr<vxm_CEngGlyph> v = VecFont(s, "tinyvert.ttf#32,v,")->GetGlyph(0x6C34);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->GetStart(), vxm_CUtilVec2f(m.vertBearingX / 64.0f, m.vertBearingY / 64.0f));
  EXPECT_EQ(v->GetAdvance(), vxm_CUtilVec2f(0.0f, m.vertAdvance / 64.0f));
  EXPECT_GT(v->GetAdvance().y, 0.0f);
}

TEST_F(VecFixture, SubdivisionCounts)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  const TArrays five = ArraysOf(*VecGlyph(VecFont(s, "hole.ttf#48,,5")->GetGlyph('O')));
  // No count, 0, a negative one and NaN all flatten with 5 steps per radian.
  for (const char* desc : {"hole.ttf#48,,", "hole.ttf#48,,0", "hole.ttf#48,,-2", "hole.ttf#48,,nan"}) {
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, desc);
    if (!f) // the parser may refuse "nan"; then there is nothing to flatten
      continue;
    EXPECT_TRUE(ArraysOf(*VecGlyph(f->GetGlyph('O'))) == five) << desc;
  }
  vxm_CEngFontStdVecParam nanParam = vxm_CEngFontStdVecParam::CalcParamOfStr(Rec, "", "hole.ttf#48,,5");
  nanParam.SubdivPerRad = std::numeric_limits<float>::quiet_NaN();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> nanFont(
      new vxm_CEngFontStdVecFont(Rec, "", s->MemPool, ResMgr, s->FreeTypeLib, "", nanParam, "hole.ttf#48,,nan"));
  EXPECT_TRUE(ArraysOf(*VecGlyph(nanFont->GetGlyph('O'))) == five);
  // A count whose product with a curve's turning lies beyond the int range gives one step per curve, as the
  // smallest counts do: the ring's eight arcs become their chords, 16 vertices. 1e8 asks for over a billion
  // vertices, and the glyph is refused with a report.
  const TArrays one = ArraysOf(*VecGlyph(VecFont(s, "hole.ttf#48,,1e-9")->GetGlyph('O')));
  EXPECT_EQ(one.C.size(), 16u);
  vxm_CEngFontStdVecParam infParam = nanParam;
  infParam.SubdivPerRad = std::numeric_limits<float>::infinity();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> infFont(
      new vxm_CEngFontStdVecFont(Rec, "", s->MemPool, ResMgr, s->FreeTypeLib, "", infParam, "hole.ttf#48,,inf"));
  EXPECT_TRUE(ArraysOf(*VecGlyph(infFont->GetGlyph('O'))) == one);
  EXPECT_TRUE(ArraysOf(*VecGlyph(VecFont(s, "hole.ttf#48,,1e30")->GetGlyph('O'))) == one);
  Rec->Clear();
  EXPECT_FALSE(VecFont(s, "hole.ttf#48,,1e8")->GetGlyph('O'));
  EXPECT_EQ(Rec->CountKey("mod/font/lib_font_font.glyph_too_complex"), 1);
}

// PostScript-flavoured outlines run the other way round; they come out exactly as TrueType outlines of the same
// shape: outer loops counter-clockwise, normals out of the filled area, coordinates increasing.
TEST_F(VecFixture, PostScriptOutlinesComeOutAsTrueTypeOnes)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  for (const char* base : {"square", "hole"}) {
    SCOPED_TRACE(base);
    const std::string tt = std::string(base) + ".ttf#0,,", ps = std::string(base) + ".otf#0,,";
    vxm_CUtilPtr<vxm_CEngGlyph> t = VecFont(s, tt.c_str())->GetGlyph('A');
    vxm_CUtilPtr<vxm_CEngGlyph> p = VecFont(s, ps.c_str())->GetGlyph('A');
    ASSERT_TRUE(t && p);
    EXPECT_TRUE(ArraysOf(*VecGlyph(p)) == ArraysOf(*VecGlyph(t)));
    EXPECT_GT(VecGlyph(p)->InteriorIdxCnt, 0);
  }
  // Real CFF outlines, cubic curves and all: every printable ASCII glyph, unscaled and hinted.
  for (const char* desc : {"NimbusSans.otf#0,,", "NimbusSans.otf#48,,", "NimbusSans.otf#48,b,"}) {
    SCOPED_TRACE(desc);
    vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, desc);
    Rec->Clear();
    for (int c = 0x21; c < 0x7F; ++c) {
      vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(c);
      ASSERT_TRUE(g) << c;
      const vxm_CEngFontStdVecGlyph& v = *VecGlyph(g);
      EXPECT_GT(v.PointCnt, 0) << c;
      EXPECT_TRUE(vxm_TestVecOutlineIsSound(v)) << c;
      EXPECT_TRUE(vxm_TestVecInteriorTiles(v)) << c;
      EXPECT_GT(vxm_TestOutlineArea(v), 0.0) << c;
    }
    EXPECT_EQ(Rec->GetCnt(), 0) << vxm_UtilMsgFormat(Rec->Get(0).Msg).GetChars();
  }
}

TEST_F(VecFixture, ReversingContoursKeepsTheirFirstPoints)
{
  // Two contours: a cubic one starting on the curve, and a triangle.
  FT_Vector pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {20, 0}, {30, 0}, {20, 10}};
  char tags[] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_ON,
                 FT_CURVE_TAG_ON, FT_CURVE_TAG_ON,    FT_CURVE_TAG_ON};
  short ends[] = {3, 6};
  FT_Outline o{};
  o.n_contours = 2;
  o.n_points = 7;
  o.points = pts;
  o.tags = tags;
  o.contours = ends;
  vxm_EngFontStdReverseContours(o);
  const long xs[] = {0, 0, 10, 10, 20, 20, 30};
  const long ys[] = {0, 10, 10, 0, 0, 10, 0};
  const char wantTags[] = {FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_CUBIC, FT_CURVE_TAG_CUBIC,
                           FT_CURVE_TAG_ON, FT_CURVE_TAG_ON, FT_CURVE_TAG_ON};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(pts[i].x, xs[i]) << i;
    EXPECT_EQ(pts[i].y, ys[i]) << i;
    EXPECT_EQ(tags[i], wantTags[i]) << i;
  }
  // Contour ends beyond the points stop the turn there.
  short badEnds[] = {3, 40};
  o.contours = badEnds;
  vxm_EngFontStdReverseContours(o);
  EXPECT_EQ(pts[1].x, 10);
  EXPECT_EQ(pts[4].x, 20);
}

// A contour that crosses itself has no triangulation: reported once per glyph, with the character of the code's
// low eight bits and the full code, and the glyph keeps its outline.
TEST_F(VecFixture, AnInteriorThatCannotBeTriangulated)
{
  CopyRes("crossing.ttf", "crossing.ttf", true);
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, "crossing.ttf#0,,");
  struct Case {
    int Code;
    const char* Char;
    const char* Num;
  } cases[] = {{'A', "A", "65"}, {0x141, "A", "321"}};
  for (const Case& k : cases) {
    Rec->Clear();
    vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(k.Code);
    ASSERT_TRUE(g);
    f->GetGlyph(k.Code); // cached: no second report
    ASSERT_EQ(Rec->GetCnt(), 1);
    const vxm_CUtilMsg& m = Rec->Get(0).Msg;
    EXPECT_STREQ(m.Key.GetChars(), "eng/tex/font/eng_font_std_fontvec.triangul_failed");
    EXPECT_STREQ(vxm_UtilMsgFormat(m).GetChars(), (std::string("Could not triangulate interiour of glyph \"") + k.Char +
                                                   "\" (code " + k.Num + ") of font \"crossing.ttf#0,,\". ")
                                                      .c_str());
    EXPECT_STREQ(m.GetInfo(0).GetChars(), "req");
    EXPECT_EQ(VecGlyph(g)->PointCnt, 8);
    EXPECT_TRUE(vxm_TestVecOutlineIsSound(*VecGlyph(g)));
    EXPECT_TRUE(VecGlyph(g)->InteriorIdxCnt == 0 || vxm_TestVecInteriorTiles(*VecGlyph(g)));
  }
}

// Droid Sans Fallback at 12 pixels: hinting lays bars of U+5B39 and U+8548 onto one another along edges, and the
// fallback too ends at its bound of diagonals, with some 2,000 overlapping triangles for some 150 outline points
// (drawn, a wedge of the wrong colour). Reported as before; the glyph keeps its outline and no interior.
TEST_F(VecFixture, AFailedInteriorKeepsNoTrianglesThatDoNotTileTheOutline)
{
  WriteFile(ResDir + "/droid.ttf", ReadFile("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"));
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, "droid.ttf#12,,");
  ASSERT_TRUE(f);
  for (int code : {0x5B39, 0x8548}) {
    SCOPED_TRACE(code);
    Rec->Clear();
    vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(code);
    ASSERT_TRUE(g);
    ASSERT_EQ(Rec->GetCnt(), 1);
    EXPECT_STREQ(Rec->Get(0).Msg.Key.GetChars(), "eng/tex/font/eng_font_std_fontvec.triangul_failed");
    EXPECT_GT(VecGlyph(g)->PointCnt, 100);
    EXPECT_TRUE(vxm_TestVecOutlineIsSound(*VecGlyph(g)));
    EXPECT_EQ(VecGlyph(g)->InteriorIdxCnt, 0);
  }
}
