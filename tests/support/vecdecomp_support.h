// Test support for outline flattening: vxm_TestFlat (a copy of what a decomposition collected),
// vxm_TestCheckFlat (the invariants every flattening must keep), vxm_TestWalk and vxm_TestWalkOutline
// (FT_Outline_Decompose through the module's callbacks, recording contours, exact areas and step counts),
// and vxm_TestSizedFace (a FreeType face on a font file).
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_vecdecomp.h"

// The four arrays of a context, copied out; P, N and C each read their own array's count.
struct vxm_TestFlat {
  std::vector<vxm_CUtilVec2f> P, N;
  std::vector<float> C;
  std::vector<unsigned int> I;
  static vxm_TestFlat Of(const vxm_CEngFontStdVecDecomp& D);
};

// The first broken invariant of F as a text, "" when all hold: equal array lengths, an even number of
// edge indices all in range, finite positions, coordinates that start at 0 or more and never decrease,
// edges from a vertex to the next one with a length above 0 and an end coordinate that is exactly the
// start coordinate plus the edge's float length, consecutive edges of a contour meeting at one position
// and one coordinate, unit normals whose sum over the two ends of an edge points to its left. ContourStarts (ContourCnt
// entries, ascending) gives the first vertex of each contour, whose edges must then close into a loop;
// null checks the chaining only, of all edges as one open chain.
std::string vxm_TestCheckFlat(const vxm_TestFlat& F, const int* ContourStarts, int ContourCnt);

// A decomposition driven by FT_Outline_Decompose, with what the test wrappers of the callbacks record.
struct vxm_TestWalk {
  explicit vxm_TestWalk(vxm_CUtilMemPool* Pool, float Subdiv); // the context as glyph creation sets it up
  vxm_CEngFontStdVecDecomp D;
  std::vector<int> ContourStarts; // vertex count at each move
  std::vector<double> ExactArea;  // per contour, the signed area that its segments enclose (y up)
  int Curves = 0;                 // conic and cubic calls
  int ZeroSegments = 0;           // segments whose points all coincide
  int ZeroLegCurves = 0;          // other curves with a control leg of length 0
  int StepMismatches = 0;         // segments whose vertex count did not follow their turning
  std::string FirstMismatch;      // the first of them, described
  FT_Vector Pen{0, 0};            // the outline's own pen, in 26.6

  // Per contour, the signed area of the flattened edges.
  std::vector<double> FlatArea() const;
  std::string Check() const; // vxm_TestCheckFlat with the recorded contours
};

// FT_Outline_Decompose of Outline into W, through wrappers that call the module's four callbacks. Each
// wrapper works out in double what the segment must append (a line 2 vertices, a curve m + 1 for m =
// its turning over the legs of non-zero length times the subdivisions, rounded half up, at least 1;
// nothing for a segment of length 0) and counts a mismatch, passing over products within 1e-3 of a
// half. Returns FreeType's result.
FT_Error vxm_TestWalkOutline(vxm_TestWalk& W, const FT_Outline* Outline);

// A FreeType library with one face of a font file, at a pixel size (0: unscaled, loaded with
// FT_LOAD_NO_SCALE as glyph creation does).
class vxm_TestSizedFace {
public:
  vxm_TestSizedFace(const std::string& Path, int PixelSize);
  ~vxm_TestSizedFace();
  vxm_TestSizedFace(const vxm_TestSizedFace&) = delete;
  vxm_TestSizedFace& operator=(const vxm_TestSizedFace&) = delete;
  bool IsOpen() const { return Face != nullptr; }
  // The outline of the glyph of code point Code (ByIndex: of glyph index Code), or null when it does
  // not load or is no outline.
  const FT_Outline* Load(int Code, bool ByIndex = false);
  FT_Face Face = nullptr;

private:
  FT_Library m_Lib = nullptr;
  int m_Size;
};

// The test font folder: the derived fonts and the fixtures.
std::string vxm_TestFontPath(const char* Name);
