// Every font format of FreeType's standard set through the vector font supplier, corrupted font files through
// vector glyph creation, and the report of a glyph whose interior cannot be triangulated.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/font_manifest.h"
#include "support/rast_fixture.h"
#include "support/vecglyph_check.h"

namespace {
vxm_CEngFontStdVecGlyph* VecGlyph(const vxm_CUtilPtr<vxm_CEngGlyph>& G)
{
  return static_cast<vxm_CEngFontStdVecGlyph*>(static_cast<vxm_CEngGlyph*>(G));
}
} // namespace

// Outline formats give glyphs whose triangles tile their outlines, unscaled and at a pixel size; bitmap-only
// formats give glyphs without geometry, or none, and never crash.
TEST_F(RastFixture, EveryFormatThroughTheVectorSupplier)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  int outlined = 0, bitmapOnly = 0, n = 0;
  for (const vxm_TestFontEntry& e : vxm_TestFontManifest()) {
    SCOPED_TRACE(e.Format + " " + e.Path + " " + e.Char);
    const int code = vxm_TestFontCodeOf(e.Char);
    // The fixtures of outline faults (touching contours and the like) have tests of their own.
    if (code <= 0 || e.Note.rfind("fixture:", 0) == 0)
      continue;
    const std::string bytes = ReadFile(e.Path);
    ASSERT_FALSE(bytes.empty());
    const std::string name = "font_" + std::to_string(n++) + "." + e.Format;
    WriteRes(name.c_str(), bytes);
    if (!vxm_TestFontIsScalable(bytes)) {
      const std::string desc = name + "#" + std::to_string(vxm_TestFontPixelSizeOf(bytes)) + ",,";
      for (const std::string& d : {desc, name + "#0,,"}) {
        vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, d.c_str());
        ASSERT_TRUE(f);
        vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(code);
        if (g) {
          EXPECT_EQ(VecGlyph(g)->PointCnt, 0);
          EXPECT_EQ(VecGlyph(g)->InteriorIdxCnt, 0);
        }
      }
      ++bitmapOnly;
      continue;
    }
    // Unscaled, the metrics are the face's own in the glyphs' units (font units / 64), and they stand to those at
    // 24 pixels as the em does: within the whole pixel to which FreeType rounds a scaled metric.
    {
      vxm_CUtilPtr<vxm_CEngFontStdVecFont> f0 = VecFont(s, (name + "#0,,").c_str()),
                                           f24 = VecFont(s, (name + "#24,,").c_str());
      ASSERT_TRUE(f0 && f24 && f0->Face && f0->Face->GetFace());
      const FT_Face face = f0->Face->GetFace();
      EXPECT_EQ(f0->GetHeight(), static_cast<float>(face->height) / 64.0f);
      EXPECT_EQ(f0->GetAscender(), static_cast<float>(face->ascender) / 64.0f);
      EXPECT_EQ(f0->GetDescender(), -static_cast<float>(face->descender) / 64.0f);
      const float k = 24.0f * 64.0f / static_cast<float>(face->units_per_EM);
      EXPECT_NEAR(f0->GetHeight() * k, f24->GetHeight(), 1.0f);
      EXPECT_NEAR(f0->GetAscender() * k, f24->GetAscender(), 1.0f);
      EXPECT_NEAR(f0->GetDescender() * k, f24->GetDescender(), 1.0f);
    }
    for (const char* size : {"#0,,", "#24,,", "#24,bs,"}) {
      SCOPED_TRACE(size);
      Rec->Clear();
      vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, (name + size).c_str());
      ASSERT_TRUE(f);
      vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(code);
      ASSERT_TRUE(g);
      const vxm_CEngFontStdVecGlyph& v = *VecGlyph(g);
      EXPECT_EQ(Rec->CountKey("mod/font/lib_font_font.freetype_error"), 0);
      EXPECT_EQ(Rec->CountKey("eng/tex/font/eng_font_std_fontvec.triangul_failed"), 0);
      EXPECT_TRUE(vxm_TestVecOutlineIsSound(v));
      if (code == ' ') {
        EXPECT_EQ(v.PointCnt, 0);
        continue;
      }
      EXPECT_GT(v.PointCnt, 0);
      EXPECT_GT(v.InteriorIdxCnt, 0);
      EXPECT_TRUE(vxm_TestVecInteriorTiles(v));
      EXPECT_GT(vxm_TestOutlineArea(v), 0.0);
    }
    ++outlined;
  }
  EXPECT_GE(outlined, 12);
  EXPECT_GE(bitmapOnly, 5);
}

TEST_F(RastFixture, CorruptedFontFilesThroughVectorGlyphs)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s = MakeVecSuppl();
  std::mt19937 rng(20261228);
  int made = 0, withGlyphs = 0;
  for (const char* src : {"tiny.ttf", "tiny.otf", "tinycid.cid", "charter.pfa"}) {
    const std::string good = ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/" + src);
    ASSERT_FALSE(good.empty()) << src;
    for (int v = 0; v < 75; ++v) {
      std::string bad = good;
      if (v < 25) {
        bad.resize(static_cast<std::size_t>(rng() % good.size())); // truncated
      } else {
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < flips; ++k)
          bad[rng() % bad.size()] ^= static_cast<char>(1u << (rng() % 8));
      }
      const std::string name = "bad_" + std::to_string(made++) + ".font";
      WriteRes(name.c_str(), bad);
      static const char* const kTails[] = {"#0,,", "#24,bs,", "#12,v,1e30"};
      vxm_CUtilPtr<vxm_CEngFontStdVecFont> f = VecFont(s, (name + kTails[v % 3]).c_str());
      ASSERT_TRUE(f);
      for (int c : {int('A'), int('B'), int('O'), int('8'), int(' '), 0x20AC}) {
        vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(c);
        if (!g)
          continue;
        ++withGlyphs;
        EXPECT_TRUE(vxm_TestVecOutlineIsSound(*VecGlyph(g), false)) << name << kTails[v % 3] << " " << c;
      }
    }
  }
  EXPECT_GT(withGlyphs, 0); // some variants still load: the flattening and triangulation ran on damaged outlines
}
