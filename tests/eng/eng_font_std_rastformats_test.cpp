// Every font format of FreeType's standard set through the raster font supplier, and corrupted font
// files that must never crash it.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/font_manifest.h"
#include "support/rast_fixture.h"
#include "vexmora_util/util_strutil.h"


TEST_F(RastFixture, EveryFormatRendersThroughTheSupplier)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  std::vector<vxm_TestFontEntry> fonts = vxm_TestFontManifest();
  // Guards the loop below: with an empty list it would check no font at all.
  ASSERT_GE(fonts.size(), 20u) << "tests/fonts/manifest.txt";
  int rendered = 0;
  for (const vxm_TestFontEntry& e : fonts) {
    SCOPED_TRACE(e.Format + " " + e.Path + " " + e.Char);
    const int code = vxm_TestFontCodeOf(e.Char);
    if (code <= 0)
      continue; // a CID font reached only through a CID other than 0
    std::string bytes = ReadFile(e.Path);
    ASSERT_FALSE(bytes.empty());
    const int size = vxm_TestFontPixelSizeOf(bytes);
    ASSERT_GT(size, 0);
    std::string name = "font_" + std::to_string(rendered) + "." + e.Format;
    WriteRes(name.c_str(), bytes);
    // Clearing here makes the error count below belong to this font alone, so one bad file is not
    // blamed on the next.
    Rec->Clear();
    std::string desc = name + "#" + std::to_string(size) + ",";
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, desc.c_str());
    ASSERT_TRUE(f);
    EXPECT_EQ(Rec->CountKey("mod/font/lib_font_font.freetype_error"), 0) << vxm_UtilMsgFormat(Rec->Get(Rec->GetCnt() - 1).Msg).GetChars();
    EXPECT_GT(f->GetHeight(), 0.0f);
    vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(code);
    ASSERT_NE(static_cast<vxm_CEngGlyph*>(g), nullptr);
    auto* r = static_cast<vxm_CEngFontStdRastGlyph*>(static_cast<vxm_CEngGlyph*>(g));
    EXPECT_GT(r->Advance.x, 0.0f);
    // The jump also skips the counter, so a blank never helps to reach the twenty fonts required
    // at the end.
    if (code == ' ') { // a blank: an advance and nothing to draw
      EXPECT_EQ(r->Width * r->Height, 0);
      continue;
    }
    EXPECT_GT(r->Width, 0);
    EXPECT_GT(r->Height, 0);
    EXPECT_LE(r->Height, 4 * size);
    EXPECT_GT(r->Advance.x, 0.0f);
    int cov = 0;
    // A bitmap of the right size could still be all zero and draw nothing; the sum tells that
    // apart from a real picture.
    for (int i = 0; i < r->Width * r->Height; ++i)
      cov += r->Data[i];
    EXPECT_GT(cov, 0);
    ++rendered;
  }
  // Skipped entries pass silently, so this demands that enough fonts really produced ink.
  EXPECT_GE(rendered, 20);
}

TEST_F(RastFixture, CorruptedFontFilesNeverCrash)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  // The fixed seed gives the same 300 damaged files on every run, so a crash can be repeated.
  std::mt19937 rng(20261227);
  const char* sources[] = {"tiny.ttf", "tiny.otf", "5x7.pcf"};
  int made = 0, withFace = 0;
  for (const char* src : sources) {
    const std::string good = ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/" + src);
    ASSERT_FALSE(good.empty()) << src;
    // Read from the intact file, since damage could destroy the size stored in a variant.
    const int size = vxm_TestFontPixelSizeOf(good);
    for (int v = 0; v < 100; ++v) {
      std::string bad = good;
      // Variants 0 to 39 are cut to between 0 and size - 1 bytes, so an empty file can occur; 40
      // to 99 keep their length and get 1 to 8 bit flips.
      if (v < 40) {
        bad.resize(static_cast<std::size_t>(rng() % good.size())); // truncated
      } else {
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < flips; ++k)
          bad[rng() % bad.size()] ^= static_cast<char>(1u << (rng() % 8));
      }
      std::string name = std::string("bad_") + std::to_string(made++) + ".font";
      WriteRes(name.c_str(), bad);
      // The options rotate with v: 0 gives "bs", 1 gives "m", 2 gives "v", then again from the
      // start.
      std::string desc = name + "#" + std::to_string(size) + (v % 3 == 0 ? ",bs" : v % 3 == 1 ? ",m" : ",v");
      vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, desc.c_str());
      ASSERT_TRUE(f);
      withFace += f->Face && f->Face->GetFace();
      // Measuring the text asks for glyphs, the last one being the three-byte UTF-8 euro sign. The
      // result is not compared, as damaged data has no right answer; surviving the call is the
      // test.
      f->CalcTextAdvance("ABO8 \xE2\x82\xAC");
      (void)(f->GetHeight() + f->GetAscender() + f->GetDescender());
    }
  }
  EXPECT_GT(withFace, 0); // some variants still open: the glyph path was exercised too
}
