// Every font format of FreeType's standard set through the raster font supplier, and corrupted font
// files that must never crash it.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/rast_fixture.h"
#include "vexmora_util/util_strutil.h"

namespace {
struct FontEntry {
  std::string Format, Path, Char, Note;
};

// The test fonts of tests/fonts/manifest.txt with their paths resolved.
std::vector<FontEntry> Manifest()
{
  std::vector<FontEntry> out;
  std::ifstream in(std::string(VXM_REPO_DIR) + "/tests/fonts/manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    FontEntry e;
    if (!std::getline(l, e.Format, '\t') || !std::getline(l, e.Path, '\t') || !std::getline(l, e.Char, '\t'))
      continue;
    std::getline(l, e.Note);
    if (e.Path.rfind("gen/", 0) == 0)
      e.Path = std::string(VXM_TEST_FONTS_DIR) + e.Path.substr(3);
    else if (e.Path[0] != '/')
      e.Path = std::string(VXM_REPO_DIR) + "/" + e.Path;
    out.push_back(e);
  }
  return out;
}

// The code point of a manifest character: the UTF-8 character itself, "U+XXXX", or "cid:N" (a CID font
// has no character map, so every code point reaches glyph 0: only "cid:0" can be asked for).
int CodeOf(const std::string& C)
{
  if (C.rfind("U+", 0) == 0)
    return static_cast<int>(std::stoul(C.substr(2), nullptr, 16));
  if (C.rfind("cid:", 0) == 0)
    return std::stoi(C.substr(4)) == 0 ? 'A' : -1;
  int idx = 0;
  return vxm_CUtilUnicodeStr::Parse(vxm_CUtilStr(C.c_str()), idx);
}

// The pixel size to ask for: 24 for scalable faces, the first strike of a bitmap-only face.
int PixelSizeOf(const std::string& Bytes)
{
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib))
    return 0;
  int size = 0;
  if (!FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(Bytes.data()), static_cast<FT_Long>(Bytes.size()), 0,
                          &face)) {
    size = FT_IS_SCALABLE(face) || face->num_fixed_sizes == 0 ? 24
                                                               : static_cast<int>((face->available_sizes[0].y_ppem + 32) >> 6);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return size;
}
} // namespace

TEST_F(RastFixture, EveryFormatRendersThroughTheSupplier)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  std::vector<FontEntry> fonts = Manifest();
  ASSERT_GE(fonts.size(), 20u) << "tests/fonts/manifest.txt";
  int rendered = 0;
  for (const FontEntry& e : fonts) {
    SCOPED_TRACE(e.Format + " " + e.Path + " " + e.Char);
    const int code = CodeOf(e.Char);
    if (code <= 0)
      continue; // a CID font reached only through a CID other than 0
    std::string bytes = ReadFile(e.Path);
    ASSERT_FALSE(bytes.empty());
    const int size = PixelSizeOf(bytes);
    ASSERT_GT(size, 0);
    std::string name = "font_" + std::to_string(rendered) + "." + e.Format;
    WriteRes(name.c_str(), bytes);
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
    if (code == ' ') { // a blank: an advance and nothing to draw
      EXPECT_EQ(r->Width * r->Height, 0);
      continue;
    }
    EXPECT_GT(r->Width, 0);
    EXPECT_GT(r->Height, 0);
    EXPECT_LE(r->Height, 4 * size);
    EXPECT_GT(r->Advance.x, 0.0f);
    int cov = 0;
    for (int i = 0; i < r->Width * r->Height; ++i)
      cov += r->Data[i];
    EXPECT_GT(cov, 0);
    ++rendered;
  }
  EXPECT_GE(rendered, 20);
}

TEST_F(RastFixture, CorruptedFontFilesNeverCrash)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  std::mt19937 rng(20261227);
  const char* sources[] = {"tiny.ttf", "tiny.otf", "5x7.pcf"};
  int made = 0, withFace = 0;
  for (const char* src : sources) {
    const std::string good = ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/" + src);
    ASSERT_FALSE(good.empty()) << src;
    const int size = PixelSizeOf(good);
    for (int v = 0; v < 100; ++v) {
      std::string bad = good;
      if (v < 40) {
        bad.resize(static_cast<std::size_t>(rng() % good.size())); // truncated
      } else {
        const int flips = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < flips; ++k)
          bad[rng() % bad.size()] ^= static_cast<char>(1u << (rng() % 8));
      }
      std::string name = std::string("bad_") + std::to_string(made++) + ".font";
      WriteRes(name.c_str(), bad);
      std::string desc = name + "#" + std::to_string(size) + (v % 3 == 0 ? ",bs" : v % 3 == 1 ? ",m" : ",v");
      vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, desc.c_str());
      ASSERT_TRUE(f);
      withFace += f->Face && f->Face->GetFace();
      f->CalcTextAdvance("ABO8 \xE2\x82\xAC");
      (void)(f->GetHeight() + f->GetAscender() + f->GetDescender());
    }
  }
  EXPECT_GT(withFace, 0); // some variants still open: the glyph path was exercised too
}
