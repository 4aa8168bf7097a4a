// Test support: the test fonts of tests/fonts/manifest.txt, one per format FreeType reads, with their paths.
#pragma once
#include <string>
#include <vector>

struct vxm_TestFontEntry {
  std::string Format, Path, Char, Note; // the manifest's columns; Path resolved to a full path
};

// The manifest's fonts in order: "gen/" paths in the derived test fonts, relative ones in the repository.
std::vector<vxm_TestFontEntry> vxm_TestFontManifest();
// The code point of a manifest character: the UTF-8 character itself, "U+XXXX", or "cid:N" (a CID font has no
// character map, so every code point reaches glyph 0: "cid:0" gives 'A', any other CID -1).
int vxm_TestFontCodeOf(const std::string& Char);
// The pixel size to ask for: 24 for scalable faces, the first strike of a bitmap-only face; 0 when FreeType
// cannot open Bytes.
int vxm_TestFontPixelSizeOf(const std::string& Bytes);
// True when FreeType opens Bytes as a face with outlines.
bool vxm_TestFontIsScalable(const std::string& Bytes);
