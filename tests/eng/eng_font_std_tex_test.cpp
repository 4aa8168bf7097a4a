// The font texture with a recording font: colour packing, alignment letters and factors, the reports
// of text drawing, and the per-manager texture objects (tree order, reuse, updates and lifetimes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_tex.h"
#include "support/test_hooks.h"
#include "util/base/util_allocator.h"
#include "vexmora_util/util_msghandler.h"

namespace {
const char* const kSrc = "src/eng/font/std/eng_font_std_tex";

struct DrawCall {
  int Code;
  vxm_CUtilBitmap* Bitmap;
  float X, Y;
  unsigned int Colour;
};

// What the font was asked, in order.
struct FontLog {
  std::vector<int> Glyphs;            // GetGlyph codes
  std::vector<std::string> Advances;  // CalcTextAdvance texts
  int Ascenders = 0;                  // GetAscender calls
  std::vector<DrawCall> Draws;        // DrawBitmap calls of its glyphs
};

// A glyph that records where it was drawn.
class FakeGlyph : public vxm_CEngGlyph {
public:
  FakeGlyph(FontLog* Log, int Code, vxm_CUtilVec2f Advance) : m_Log(Log), m_Code(Code), m_Advance(Advance) {}
  vxm_CUtilVec2f GetStart() override { return vxm_CUtilVec2f(0.0f, 0.0f); }
  vxm_CUtilVec2f GetAdvance() override { return m_Advance; }
  void DrawBitmap(vxm_CUtilBitmap* Bitmap, const vxm_CUtilVec2f& Pos, unsigned int Colour) override
  {
    m_Log->Draws.push_back({m_Code, Bitmap, Pos.x, Pos.y, Colour});
  }
  void GetGeometry(vxm_CUtilMemPool*, int& VertCnt, vxm_CUtilVec2f*&, vxm_CUtilVec2f*&, float*&, int& OutlineCnt,
                   unsigned int*&, int& InteriorCnt, unsigned int*&) override
  {
    VertCnt = OutlineCnt = InteriorCnt = 0;
  }

private:
  FontLog* m_Log;
  int m_Code;
  vxm_CUtilVec2f m_Advance;
};

// A font with glyphs for the code points it was given (advance (10 + code % 7, 1) each), ascender 12 and
// the text advance TextAdvance whatever the text; rasterizable or not.
class FakeFont : public vxm_CEngFont {
public:
  FakeFont(bool Rasterizable, std::vector<int> Codes) : m_Rasterizable(Rasterizable), m_Codes(std::move(Codes)) {}
  vxm_CUtilStr GetInfo() override { return "font ctx"; }
  vxm_CUtilStr GetDesc() override { return "fake#12,"; }
  bool RegisterNotif(vxm_CUtilNotifRecip*) override { return false; }
  bool IsRasterizable() override { return m_Rasterizable; }
  bool IsVectorizable() override { return !m_Rasterizable; }
  vxm_CUtilPtr<vxm_CEngGlyph> GetGlyph(int Code) override
  {
    Log.Glyphs.push_back(Code);
    if (std::find(m_Codes.begin(), m_Codes.end(), Code) == m_Codes.end())
      return vxm_CUtilPtr<vxm_CEngGlyph>();
    return new FakeGlyph(&Log, Code, AdvanceOf(Code));
  }
  float GetHeight() override { return 16.0f; }
  float GetAscender() override
  {
    ++Log.Ascenders;
    return 12.0f;
  }
  float GetDescender() override { return 4.0f; }
  vxm_CUtilVec2f GetLineAdvance() override { return vxm_CUtilVec2f(0.0f, 16.0f); }
  vxm_CUtilVec2f CalcTextAdvance(const vxm_CUtilStr& Text) override
  {
    Log.Advances.push_back(Text.GetChars());
    return TextAdvance;
  }
  void PrepareText(const vxm_CUtilStr&) override {}
  static vxm_CUtilVec2f AdvanceOf(int Code) { return vxm_CUtilVec2f(static_cast<float>(10 + Code % 7), 1.0f); }

  FontLog Log;
  vxm_CUtilVec2f TextAdvance = vxm_CUtilVec2f(40.0f, 6.0f); // both components are scaled by the x factor

private:
  bool m_Rasterizable;
  std::vector<int> m_Codes;
};

vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> Recorder() { return new vxm_CUtilMsgHandlerRecorder(); }

vxm_CUtilPtr<vxm_CEngFontStdTex> MakeTex(vxm_CUtilMsgHandler* Handler, int W = 64, int H = 32, int TexProp = 0)
{
  return new vxm_CEngFontStdTex(Handler, "tex ctx", TexProp, W, H);
}

vxm_CUtilVec4f Rgba(float R, float G, float B, float A) { return vxm_CUtilVec4f(R, G, B, A); }

// A level-2 report with exactly this key, text and infos (info 0 first).
void ExpectError(const vxm_CUtilMsgHandlerRecorder::Entry& E, const char* Key, const char* Text,
                 const std::vector<std::string>& Infos)
{
  EXPECT_EQ(E.Level, 2);
  EXPECT_STREQ(E.Msg.Key.GetChars(), Key);
  EXPECT_STREQ(E.Msg.Text.GetChars(), Text);
  ASSERT_EQ(E.Msg.GetInfoCnt(), static_cast<int>(Infos.size()));
  for (int i = 0; i < E.Msg.GetInfoCnt(); ++i)
    EXPECT_EQ(E.Msg.GetInfo(i).GetChars(), Infos[static_cast<std::size_t>(i)]) << "info " << i;
}
} // namespace

TEST(FontTexColour, ChannelsRoundHalvesToEvenAndClamp)
{
  struct Case {
    float C;
    unsigned int Byte;
  } cases[] = {{0.5f, 128},  {0.1f, 26},  {0.7f, 178}, {1.0f, 255}, {1.5f, 255},     {-0.25f, 0},
               {0.0f, 0},    {-0.0f, 0},  {0.002f, 1}, {0.0019f, 0}, {0.998f, 254}, {1.0000001f, 255},
               {std::numeric_limits<float>::infinity(), 255},  {-std::numeric_limits<float>::infinity(), 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {0.00980392192f, 2}}; // the float product is exactly 2.5 (to even: 2); a double one is above it
  for (const Case& c : cases)
    for (int lane = 0; lane < 4; ++lane) {
      SCOPED_TRACE(testing::Message() << c.C << " in lane " << lane);
      float ch[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      ch[lane] = c.C;
      EXPECT_EQ(vxm_EngFontStdTexPackColor(Rgba(ch[0], ch[1], ch[2], ch[3])), c.Byte << (8 * lane));
    }
  EXPECT_EQ(vxm_EngFontStdTexPackColor(Rgba(0.5f, 1.0f, 0.0f, 2.0f)), 0xFF00FF80u);
  EXPECT_EQ(vxm_EngFontStdTexPackColor(Rgba(0.5f, 0.1f, 0.7f, 1.0f)), 0xFFB21A80u);
}

TEST(FontTexAlign, LettersGiveFactorsAndTwoOfOneAxisAreAnError)
{
  struct Case {
    const char* Align;
    bool Valid;
    float X, Y;
  } cases[] = {{"", true, 0, 0},       {"l", true, 0, 0},      {"b", true, 0, 0},     {"lb", true, 0, 0},
               {"c", true, 0.5f, 0},   {"r", true, 1, 0},      {"m", true, 0, 0.5f},  {"t", true, 0, 1},
               {"ct", true, 0.5f, 1},  {"tc", true, 0.5f, 1},  {"rb", true, 1, 0},    {"lm", true, 0, 0.5f},
               {"tt", true, 0, 1},     {"rrmm", true, 1, 0.5f}, {"rl", false, 0, 0},  {"cl", false, 0, 0},
               {"rc", false, 0, 0},    {"rtb", false, 1, 0},   {"ctm", false, 0.5f, 0}, {"mb", false, 0, 0},
               {"T", false, 0, 0},     {"r ", false, 0, 0},    {" r", false, 0, 0},   {"rx", false, 0, 0},
               {"rlt", false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Align);
    vxm_CUtilVec2f f(7.0f, 7.0f);
    EXPECT_EQ(vxm_CEngFontStdTex::CalcAlignOfStr(f, c.Align), c.Valid);
    EXPECT_EQ(f.x, c.X);
    EXPECT_EQ(f.y, c.Y);
  }
}

TEST(FontTexDraw, AlignmentMovesThePenByTheAdvanceAndTheAscender)
{
  // The pen of the first glyph, and which measures the font was asked for.
  struct Case {
    const char* Align;
    float X, Y;
    int Advances, Ascenders, Reports;
  } cases[] = {
      {"", 100, 50, 0, 0, 0},       {"l", 100, 50, 0, 0, 0},      {"ct", 80, 59, 1, 1, 0}, {"rb", 60, 44, 1, 0, 0},
      {"lm", 100, 56, 0, 1, 0},     {"tt", 100, 62, 0, 1, 0},     {"c", 80, 47, 1, 0, 0},  {"rm", 60, 50, 1, 1, 0},
      {"rl", 100, 50, 0, 0, 1},     {"cl", 100, 50, 0, 0, 1},     {"rtb", 60, 44, 1, 0, 1}, {"T", 100, 50, 0, 0, 1},
      {"r ", 100, 50, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Align);
    auto rec = Recorder();
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec);
    vxm_CUtilPtr<FakeFont> font(new FakeFont(true, {'A', 'b'}));
    tex->DrawText("call ctx", font, 100.0f, 50.0f, c.Align, Rgba(1, 0, 0, 1), "Ab");
    EXPECT_EQ(static_cast<int>(font->Log.Advances.size()), c.Advances);
    EXPECT_EQ(font->Log.Ascenders, c.Ascenders);
    ASSERT_EQ(rec->GetCnt(), c.Reports);
    if (c.Reports)
      ExpectError(rec->Get(0), "eng/tex/font/eng_font_std_tex.align_syntax",
                  "Illegal alignment specification \"[1]\". ", {"call ctx", c.Align});
    // Drawn anyway, the second glyph one advance of the first further on.
    ASSERT_EQ(font->Log.Draws.size(), 2u);
    EXPECT_EQ(font->Log.Draws[0].X, c.X);
    EXPECT_EQ(font->Log.Draws[0].Y, c.Y);
    EXPECT_EQ(font->Log.Draws[1].X, c.X + FakeFont::AdvanceOf('A').x);
    EXPECT_EQ(font->Log.Draws[1].Y, c.Y + FakeFont::AdvanceOf('A').y);
  }
}

TEST(FontTexDraw, GlyphsGetTheBitmapThePackedColourAndTheirCodePoints)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec);
  // U+00E9 (two bytes), U+20AC (three), U+1F600 (four), a stray continuation byte, and '?' without a
  // glyph: skipped without an advance.
  vxm_CUtilPtr<FakeFont> font(new FakeFont(true, {'a', 0xE9, 0x20AC, 0x1F600, 'z'}));
  tex->DrawText("c", font, 1.5f, 2.25f, "", Rgba(0.5f, 0.1f, 0.7f, 1.0f),
                "a\xC3\xA9\xE2\x82\xAC?\xF0\x9F\x98\x80\x80z");
  EXPECT_EQ(font->Log.Glyphs, (std::vector<int>{'a', 0xE9, 0x20AC, '?', 0x1F600, -1, 'z'}));
  ASSERT_EQ(font->Log.Draws.size(), 5u);
  float x = 1.5f, y = 2.25f;
  for (const DrawCall& d : font->Log.Draws) {
    SCOPED_TRACE(d.Code);
    EXPECT_EQ(d.Bitmap, static_cast<vxm_CUtilBitmap*>(tex->Bitmap));
    EXPECT_EQ(d.Colour, 0xFFB21A80u);
    EXPECT_EQ(d.X, x);
    EXPECT_EQ(d.Y, y);
    x += FakeFont::AdvanceOf(d.Code).x;
    y += FakeFont::AdvanceOf(d.Code).y;
  }
  EXPECT_EQ(rec->GetCnt(), 0);
}

TEST(FontTexDraw, AFontThatIsNotRasterizableIsReportedTwiceAndDrawnWith)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec);
  vxm_CUtilPtr<FakeFont> font(new FakeFont(false, {'v'}));
  tex->DrawText("call ctx", font, 3.0f, 4.0f, "", Rgba(1, 1, 1, 1), "vv");
  ASSERT_EQ(rec->GetCnt(), 2);
  ExpectError(rec->Get(0), "eng/tex/font/eng_font_std_tex.cannot_rast",
              "The font \"[2]\" of \"[1]\" is not rasterizable. ", {"call ctx", "font ctx", "fake#12,"});
  // The second names the font's own context first.
  ExpectError(rec->Get(1), "eng/tex/font/eng_font_std_tex.sic_cannot_rast",
              "Sic: This font \"[2]\" used for \"[1]\" is not rasterizable. ", {"font ctx", "call ctx", "fake#12,"});
  // Drawn anyway: the pen still advances.
  ASSERT_EQ(font->Log.Draws.size(), 2u);
  EXPECT_EQ(font->Log.Draws[1].X, 3.0f + FakeFont::AdvanceOf('v').x);
}

TEST(FontTexDraw, WithoutAHandlerTheFirstReportThrowsBeforeAnythingIsDrawn)
{
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(nullptr);
  struct Case {
    bool Rasterizable;
    const char* Align;
    const char* Key;
  } cases[] = {{false, "", "eng/tex/font/eng_font_std_tex.cannot_rast"},
               {false, "rl", "eng/tex/font/eng_font_std_tex.cannot_rast"},
               {true, "rl", "eng/tex/font/eng_font_std_tex.align_syntax"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    vxm_CUtilPtr<FakeFont> font(new FakeFont(c.Rasterizable, {'v'}));
    try {
      tex->DrawText("call ctx", font, 0.0f, 0.0f, c.Align, Rgba(1, 1, 1, 1), "vv");
      ADD_FAILURE() << "nothing thrown";
    } catch (const vxm_CUtilMsg& m) {
      EXPECT_STREQ(m.Key.GetChars(), c.Key);
    }
    EXPECT_TRUE(font->Log.Glyphs.empty());
    EXPECT_TRUE(font->Log.Draws.empty());
  }
  // A rasterizable font with a valid alignment draws without a handler.
  vxm_CUtilPtr<FakeFont> font(new FakeFont(true, {'v'}));
  tex->DrawText("call ctx", font, 0.0f, 0.0f, "ct", Rgba(1, 1, 1, 1), "v");
  EXPECT_EQ(font->Log.Draws.size(), 1u);
}

TEST(FontTexDraw, ANullFontDrawsAndReportsNothing)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec);
  tex->Clear(Rgba(0, 0, 1, 1));
  tex->DrawText("call ctx", nullptr, 5.0f, 5.0f, "bad alignment", Rgba(1, 1, 1, 1), "text");
  EXPECT_EQ(rec->GetCnt(), 0);
  vxm_CUtilPtr<vxm_CEngFontStdTex> silent = MakeTex(nullptr);
  EXPECT_NO_THROW(silent->DrawText("call ctx", nullptr, 5.0f, 5.0f, "bad alignment", Rgba(1, 1, 1, 1), "text"));
  for (int i = 0; i < 64 * 32; ++i)
    ASSERT_EQ(tex->Bitmap->Pixels[i], 0xFFFF0000u);
}

TEST(FontTexDraw, AnEmptyTextAsksForNoGlyphButStillAlignsAndReports)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec);
  vxm_CUtilPtr<FakeFont> font(new FakeFont(true, {'v'}));
  tex->DrawText("call ctx", font, 0.0f, 0.0f, "r", Rgba(1, 1, 1, 1), "");
  tex->DrawText("call ctx", font, 0.0f, 0.0f, "c", Rgba(1, 1, 1, 1), "");
  tex->DrawText("call ctx", font, 0.0f, 0.0f, "x", Rgba(1, 1, 1, 1), "");
  EXPECT_TRUE(font->Log.Glyphs.empty());
  EXPECT_EQ(font->Log.Advances, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(rec->CountKey("eng/tex/font/eng_font_std_tex.align_syntax"), 1);
}

TEST(FontTex, SizeClearAndTypeInformation)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec, 256, 64, 0x12);
  int w = -1, h = -1, d = -1;
  tex->GetSize(w, h, d);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 64);
  EXPECT_EQ(d, 1);
  EXPECT_STREQ(tex->GetInfo().GetChars(), "tex ctx");
  for (int i = 0; i < 256 * 64; ++i)
    ASSERT_EQ(tex->Bitmap->Pixels[i], 0u);
  tex->Clear(Rgba(0.5f, 1.0f, 0.0f, 2.0f));
  for (int i = 0; i < 256 * 64; ++i)
    ASSERT_EQ(tex->Bitmap->Pixels[i], 0xFF00FF80u);
  tex->RegisterNotif(nullptr);

  EXPECT_STREQ(tex->RttiTypeName(), "vxm_CEngFontStdTex");
  vxm_CEngFontStdTex* t = tex;
  EXPECT_EQ(tex->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFontTex), static_cast<void*>(static_cast<vxm_CEngFontTex*>(t)));
  EXPECT_EQ(tex->RttiCast(&vxm_UtilRttiDesc_vxm_CCompObj), static_cast<void*>(static_cast<vxm_CCompObj*>(t)));
  EXPECT_EQ(tex->RttiCast(&vxm_UtilRttiDesc_vxm_CCompUniqueBase),
            static_cast<void*>(static_cast<vxm_CCompUniqueBase*>(t)));
  EXPECT_EQ(tex->RttiCast(&vxm_UtilRttiDesc_vxm_CEngUtilGfxBase),
            static_cast<void*>(static_cast<vxm_CEngUtilGfxBase*>(t)));
  EXPECT_EQ(tex->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSerBase), static_cast<void*>(static_cast<vxm_CCompSerBase*>(t)));
  EXPECT_EQ(tex->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont), nullptr);
  EXPECT_EQ(tex->RttiCast(&vxm_UtilRttiDesc_vxm_CEngTexGfx), nullptr);
}

TEST(FontTex, WithoutABitmapEverythingStillRuns)
{
  // The heap refuses the bitmap: the font texture has none, and every operation accepts that.
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex;
  {
    vxm_TestAllocRecorder hooks;
    hooks.FailNext(vxm_TestAllocCall::NewInfo); // the font texture itself comes from the plain hook, its bitmap from this one
    tex = MakeTex(rec);
  }
  ASSERT_TRUE(tex);
  EXPECT_FALSE(tex->Bitmap);
  int w = -1, h = -1, d = -1;
  tex->GetSize(w, h, d);
  EXPECT_EQ(w + h + d, 0);
  tex->Clear(Rgba(1, 1, 1, 1));
  vxm_CUtilPtr<FakeFont> font(new FakeFont(true, {'v'}));
  tex->DrawText("c", font, 0, 0, "", Rgba(1, 1, 1, 1), "v");
  ASSERT_EQ(font->Log.Draws.size(), 1u);
  EXPECT_EQ(font->Log.Draws[0].Bitmap, nullptr);
  // Its texture objects are made with a 0 x 0 size, which the engine utilities refuse: the null driver
  // texture is kept, loaded and handed out as it is.
  vxm_CUtilPtr<vxm_CEngGfxMgr> mgr(new vxm_CEngGfxMgr(new vxm_CDrvGfxEng()));
  vxm_CUtilPtr<vxm_CEngTexGfx> gfx = tex->GetTexGfx(mgr);
  ASSERT_TRUE(gfx);
  EXPECT_EQ(gfx->GetDrvTex(), nullptr);
  tex->UpdateTex();
  EXPECT_EQ(rec->CountKey("eng/util/engutil_tex.create"), 1);
  EXPECT_EQ(rec->CountKey("eng/util/engutil_tex.load"), 2);
}

// ---- per-manager texture objects ----

namespace {
// Managers that share one driver engine, so that the load order of their textures can be compared.
struct Managers {
  explicit Managers(int N) : Eng(new vxm_CDrvGfxEng())
  {
    for (int i = 0; i < N; ++i)
      All.push_back(new vxm_CEngGfxMgr(Eng));
  }
  vxm_CUtilPtr<vxm_CDrvGfxEng> Eng;
  std::vector<vxm_CUtilPtr<vxm_CEngGfxMgr>> All;
};

std::vector<vxm_CEngGfxMgr*> TreeKeys(const vxm_CEngFontStdTex& Tex)
{
  std::vector<vxm_CEngGfxMgr*> keys;
  for (auto* n = Tex.TexGfxTree.GetFirst(); n; n = n->GetNext())
    keys.push_back(n->Payload.Key);
  return keys;
}
} // namespace

TEST(FontTexGfx, OneObjectPerManagerCreatedAndLoadedOnce)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec, 8, 4, 0x72);
  tex->Clear(Rgba(1, 0, 0, 1));
  Managers m(1);
  vxm_CUtilPtr<vxm_CEngTexGfx> a, b;
  {
    vxm_TestAllocRecorder hooks;
    a = tex->GetTexGfx(m.All[0]);
    EXPECT_EQ(hooks.Count(vxm_TestAllocCall::NewInfo, kSrc), 1);
    b = tex->GetTexGfx(m.All[0]);
    EXPECT_EQ(hooks.Count(vxm_TestAllocCall::NewInfo, kSrc), 1);
  }
  ASSERT_TRUE(a);
  EXPECT_EQ(static_cast<vxm_CEngTexGfx*>(a), static_cast<vxm_CEngTexGfx*>(b));
  EXPECT_EQ(m.Eng->GetTexCreateCnt(), 1);
  EXPECT_EQ(m.Eng->GetTexLoadCnt(), 1u);
  EXPECT_EQ(a->RefCnt(), 2); // the two pointers: the font texture holds none
  EXPECT_EQ(a->GetTex(), static_cast<vxm_CEngFontTex*>(static_cast<vxm_CEngFontStdTex*>(tex)));
  vxm_CDrvGfxTex* drv = a->GetDrvTex();
  ASSERT_NE(drv, nullptr);
  auto* obj = static_cast<vxm_CEngFontStdTexGfx*>(static_cast<vxm_CEngTexGfx*>(a));
  EXPECT_EQ(drv, static_cast<vxm_CDrvGfxTex*>(obj->DrvTex));
  EXPECT_EQ(drv->GetWidth(), 8);
  EXPECT_EQ(drv->GetHeight(), 4);
  EXPECT_EQ(drv->GetTexProp(), 0x72);
  for (int i = 0; i < 32; ++i)
    ASSERT_EQ(drv->GetPixels()[i], 0xFF0000FFu);
  EXPECT_EQ(rec->GetCnt(), 0);

  // The graphics-object side hands out the same object; the texture object answers as the interface.
  vxm_CUtilPtr<vxm_CCompObj> viaGfx = tex->GfxGetObj(m.All[0]);
  EXPECT_EQ(viaGfx->RttiCast(&vxm_UtilRttiDesc_vxm_CEngTexGfx), static_cast<void*>(static_cast<vxm_CEngTexGfx*>(a)));
  EXPECT_STREQ(a->RttiTypeName(), "vxm_CEngTexGfx");
  EXPECT_EQ(m.Eng->GetTexCreateCnt(), 1);
  // Choice: no manager, no object.
  EXPECT_FALSE(tex->GetTexGfx(nullptr));
  EXPECT_FALSE(tex->GfxGetObj(nullptr));
}

TEST(FontTexGfx, AnObjectTheHeapRefusesIsNeitherLinkedNorLoaded)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec, 4, 4);
  Managers m(1);
  {
    vxm_TestAllocRecorder hooks;
    hooks.FailNext(vxm_TestAllocCall::NewInfo);
    EXPECT_FALSE(tex->GetTexGfx(m.All[0]));
  }
  EXPECT_TRUE(tex->TexGfxTree.IsEmpty());
  EXPECT_EQ(m.Eng->GetTexCreateCnt(), 0);
  // The next request makes it.
  EXPECT_TRUE(tex->GetTexGfx(m.All[0]));
  EXPECT_EQ(m.Eng->GetTexCreateCnt(), 1);
}

TEST(FontTexGfx, TheTreeAndUpdatesGoByManagerAddress)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec, 4, 4);
  Managers m(7);
  // Asked for in an order unrelated to the addresses.
  std::vector<vxm_CUtilPtr<vxm_CEngTexGfx>> held;
  for (int i : {3, 0, 6, 1, 5, 2, 4})
    held.push_back(tex->GetTexGfx(m.All[i]));
  std::vector<vxm_CEngGfxMgr*> sorted;
  for (auto& p : m.All)
    sorted.push_back(p);
  std::sort(sorted.begin(), sorted.end(), [](vxm_CEngGfxMgr* a, vxm_CEngGfxMgr* b) {
    return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
  });
  EXPECT_EQ(TreeKeys(*tex), sorted);

  tex->Clear(Rgba(0, 1, 0, 1));
  // Nothing is updated before UpdateTex: the objects still hold the bitmap of their creation.
  for (auto& g : held)
    EXPECT_EQ(g->GetDrvTex()->GetPixels()[0], 0u);
  const unsigned long long before = m.Eng->GetTexLoadCnt();
  tex->UpdateTex();
  EXPECT_EQ(m.Eng->GetTexLoadCnt(), before + 7);
  // Each load is stamped by the engine: the stamps rise with the manager address.
  std::map<uintptr_t, unsigned long long> seqByAddr;
  for (auto& g : held) {
    auto* obj = static_cast<vxm_CEngFontStdTexGfx*>(static_cast<vxm_CEngTexGfx*>(g));
    seqByAddr[reinterpret_cast<uintptr_t>(static_cast<vxm_CEngGfxMgr*>(obj->Node.Payload.Key))] =
        g->GetDrvTex()->GetLoadSeq();
    EXPECT_EQ(g->GetDrvTex()->GetPixels()[15], 0xFF00FF00u);
  }
  unsigned long long last = before;
  for (const auto& [addr, seq] : seqByAddr) {
    EXPECT_EQ(seq, last + 1) << std::hex << addr;
    last = seq;
  }
}

TEST(FontTexGfx, ADroppedObjectLeavesTheTreeAndIsMadeAgainWithTheCurrentBitmap)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec, 4, 2);
  Managers m(3);
  vxm_CUtilPtr<vxm_CEngTexGfx> keep0 = tex->GetTexGfx(m.All[0]), keep2 = tex->GetTexGfx(m.All[2]);
  vxm_CUtilPtr<vxm_CEngTexGfx> drop = tex->GetTexGfx(m.All[1]);
  EXPECT_EQ(TreeKeys(*tex).size(), 3u);
  EXPECT_EQ(m.All[1]->RefCnt(), 2); // the test's pointer and the node's key
  drop.Reset();
  EXPECT_EQ(m.All[1]->RefCnt(), 1);
  std::vector<vxm_CEngGfxMgr*> rest = TreeKeys(*tex);
  EXPECT_EQ(rest.size(), 2u);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), static_cast<vxm_CEngGfxMgr*>(m.All[1])), 0);
  tex->UpdateTex(); // only the living objects are loaded
  EXPECT_EQ(m.Eng->GetTexLoadCnt(), 3u + 2u);

  tex->Clear(Rgba(0, 0, 0, 1));
  vxm_CUtilPtr<vxm_CEngTexGfx> again = tex->GetTexGfx(m.All[1]);
  EXPECT_EQ(m.Eng->GetTexCreateCnt(), 4);
  EXPECT_EQ(again->GetDrvTex()->GetPixels()[0], 0xFF000000u);
  EXPECT_EQ(keep0->GetDrvTex()->GetPixels()[0], 0u); // not updated yet
  EXPECT_EQ(TreeKeys(*tex).size(), 3u);
}

TEST(FontTexGfx, AnObjectKeepsItsFontTextureAlive)
{
  auto rec = Recorder();
  vxm_CUtilPtr<vxm_CEngFontStdTex> tex = MakeTex(rec, 4, 2);
  vxm_CUtilPtr<vxm_CUtilBitmap> bitmap = tex->Bitmap; // watches the font texture's end
  Managers m(2);
  vxm_CUtilPtr<vxm_CEngTexGfx> a = tex->GetTexGfx(m.All[0]), b = tex->GetTexGfx(m.All[1]);
  vxm_CEngFontTex* raw = tex;
  EXPECT_EQ(tex->RefCnt(), 3);
  tex.Reset();
  EXPECT_EQ(bitmap->RefCnt(), 2);
  EXPECT_EQ(a->GetTex(), raw);
  raw->Clear(Rgba(1, 1, 1, 1));
  raw->UpdateTex();
  EXPECT_EQ(b->GetDrvTex()->GetPixels()[0], 0xFFFFFFFFu);
  a.Reset();
  EXPECT_EQ(bitmap->RefCnt(), 2);
  // The last object takes the font texture with it; the managers and the engine outlive both.
  b.Reset();
  EXPECT_EQ(bitmap->RefCnt(), 1);
  EXPECT_EQ(m.All[0]->RefCnt(), 1);
  EXPECT_EQ(m.All[1]->RefCnt(), 1);
}

TEST(FontTexGfx, ManagersAndTexturesAreReleasedInTheirOrder)
{
  // The texture object is the last holder of its manager and of the manager's driver engine: all of
  // it goes when the object goes, and nothing stays on the heap.
  auto rec = Recorder();
  vxm_TestAllocRecorder hooks;
  const int live = hooks.Live();
  {
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex(VXM_NEW(kSrc) vxm_CEngFontStdTex(rec, "ctx", 0, 4, 4));
    vxm_CUtilPtr<vxm_CEngTexGfx> gfx;
    {
      vxm_CUtilPtr<vxm_CEngGfxMgr> mgr(VXM_NEW(kSrc) vxm_CEngGfxMgr(VXM_NEW(kSrc) vxm_CDrvGfxEng()));
      gfx = tex->GetTexGfx(mgr);
    }
    tex.Reset();
    EXPECT_GT(hooks.Live(), live);
    EXPECT_TRUE(gfx->GetDrvTex());
  }
  EXPECT_EQ(hooks.Live(), live);
}
