/*
 * Reads the font list into entries with full paths, and answers what a test must know before
 * rendering one: the code point, the pixel size and whether the face has outlines. The last two
 * open the font's bytes in a FreeType library of their own for each call, so they share no state.
 */
#include "support/font_manifest.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <sstream>

#include "vexmora_util/util_strutil.h"

std::vector<vxm_TestFontEntry> vxm_TestFontManifest()
{
  std::vector<vxm_TestFontEntry> out;
  std::ifstream in(std::string(VXM_REPO_DIR) + "/tests/fonts/manifest.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    vxm_TestFontEntry e;
    if (!std::getline(l, e.Format, '\t') || !std::getline(l, e.Path, '\t') || !std::getline(l, e.Char, '\t'))
      continue;
    std::getline(l, e.Note);
    // Dropping 3 characters keeps the slash: "gen/a.ttf" becomes the fonts directory plus
    // "/a.ttf".
    if (e.Path.rfind("gen/", 0) == 0)
      e.Path = std::string(VXM_TEST_FONTS_DIR) + e.Path.substr(3);
    else if (e.Path[0] != '/')
      e.Path = std::string(VXM_REPO_DIR) + "/" + e.Path;
    out.push_back(e);
  }
  return out;
}

int vxm_TestFontCodeOf(const std::string& C)
{
  if (C.rfind("U+", 0) == 0)
    return static_cast<int>(std::stoul(C.substr(2), nullptr, 16));
  if (C.rfind("cid:", 0) == 0)
    return std::stoi(C.substr(4)) == 0 ? 'A' : -1;
  int idx = 0;
  return vxm_CUtilUnicodeStr::Parse(vxm_CUtilStr(C.c_str()), idx);
}

namespace {
// Calls Use(face) on a face opened on Bytes, or Use(nullptr).
template <class F> auto WithFace(const std::string& Bytes, F Use)
{
  FT_Library lib;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib))
    return Use(nullptr);
  if (FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(Bytes.data()), static_cast<FT_Long>(Bytes.size()), 0,
                         &face))
    face = nullptr;
  // The result is taken before the face is closed, so it must not point into the face.
  auto r = Use(face);
  if (face)
    FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return r;
}
} // namespace

int vxm_TestFontPixelSizeOf(const std::string& Bytes)
{
  return WithFace(Bytes, [](FT_Face face) {
    if (!face)
      return 0;
    // Strike sizes are in 1/64 pixel, and adding 32 rounds to nearest: 800 (12.5) gives 832 >> 6 =
    // 13.
    return FT_IS_SCALABLE(face) || face->num_fixed_sizes == 0
               ? 24
               : static_cast<int>((face->available_sizes[0].y_ppem + 32) >> 6);
  });
}

bool vxm_TestFontIsScalable(const std::string& Bytes)
{
  return WithFace(Bytes, [](FT_Face face) { return face && FT_IS_SCALABLE(face); });
}
