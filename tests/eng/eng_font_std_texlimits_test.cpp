// Texts far longer than any caption, drawn into a font texture: megabytes of one letter, every code point
// there is, and bytes that decode to nothing. Each ends with the text drawn, no report, every pixel between
// the background and the text colour, and no more glyphs kept than the font has.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_tex.h"
#include "support/rast_fixture.h"
#include "vexmora_util/util_bitmap.h"
#include "vexmora_util/util_strutil.h"

namespace {
// Every code point from U+0001 to U+10FFFF but the surrogates, once each, as UTF-8 (4.3 MB).
std::string EveryCodePoint()
{
  vxm_CUtilStrBuf buf;
  for (int c = 1; c <= 0x10FFFF; ++c)
    vxm_CUtilUnicodeStr::Expand(buf, c);
  return buf.GetStr().GetChars();
}

// Every byte value but 0, over and over: lone continuation bytes, cut sequences, overlong forms.
std::string EveryByte(std::size_t Len)
{
  std::string s(Len, ' ');
  for (std::size_t i = 0; i < Len; ++i)
    s[i] = static_cast<char>(1 + (64 + i * 7) % 255); // from an inked letter on
  return s;
}
} // namespace

TEST_F(RastFixture, TextsOfMegabytesAreDrawnWithoutReportsAndKeepAtMostTheFontsGlyphs)
{
  CopyRes("tiny.ttf", "tiny.ttf", true);
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  struct Row {
    const char* Name;
    std::string Text;
    const char* Font;
    const char* Align;
    bool Inks; // whether a glyph with ink lands in the texture
  } rows[] = {
      {"4 MB of one letter", std::string(4u << 20, 'W'), "DejaVuSans.ttf#12,", "cm", true},
      {"every code point, one font that has thousands", EveryCodePoint(), "DejaVuSans.ttf#12,", "rt", true},
      {"every code point, one font that has six", EveryCodePoint(), "tiny.ttf#40,b", "", false},
      {"1 MB of every byte value", EveryByte(1u << 20), "tiny.ttf#40,", "l", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> font = Font(s, r.Font);
    ASSERT_TRUE(font);
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex(new vxm_CEngFontStdTex(Rec, "tex", 0, 320, 64));
    tex->Clear(vxm_CUtilVec4f(1, 1, 1, 1));
    Rec->Clear();
    tex->DrawText("draw", font, 4, 40, r.Align, vxm_CUtilVec4f(0, 0, 0, 1), r.Text.c_str());
    EXPECT_EQ(Rec->GetCnt(), 0);
    // Black on opaque white: every pixel is an opaque grey.
    const unsigned int* px = tex->Bitmap->Pixels;
    int inked = 0;
    for (int i = 0; i < 320 * 64; ++i) {
      const unsigned int p = px[i], v = p & 0xFF;
      ASSERT_EQ(p, 0xFF000000u | v << 16 | v << 8 | v) << i;
      inked += v != 0xFF;
    }
    EXPECT_EQ(inked > 0, r.Inks);
    // Every code point a font lacks gets its glyph 0: the glyphs kept are at most those of the face.
    std::set<vxm_CEngGlyph*> glyphs;
    for (const char* p = r.Text.c_str(); *p;)
      if (vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(vxm_CUtilUnicodeStr::Parse(p)))
        glyphs.insert(g);
    ASSERT_TRUE(font->Face && font->Face->GetFace());
    EXPECT_LE(static_cast<long>(glyphs.size()), font->Face->GetFace()->num_glyphs);
    EXPECT_EQ(Rec->GetCnt(), 0);
  }
}
