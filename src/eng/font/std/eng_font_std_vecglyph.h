// The vector glyph (a flattened outline with normals and arc-length coordinates, and its triangulated interior)
// and the vector face holder.
#pragma once
#include "eng/font/std/eng_font_std_fontload.h"
#include "util/base/util_ownarray.h"
#include "util/base/util_vec.h"
#include "vexmora_eng_interf/engi_font.h"

// Outline glyph of a vector font; never changes after construction and holds nothing of its font, so it stays
// valid after the font reloads or goes. Positions, start and advance are pixels at the font's size (font units
// / 64 at size 0), y up; contours run with the filled area on the left (outer loops counter-clockwise, holes
// clockwise) and every normal points out of the filled area. Reference counted.
class vxm_CEngFontStdVecGlyph : public vxm_CEngGlyph {
public:
  // Copies Start, Advance and the counts and takes the five arrays over (the caller's owners are left empty).
  vxm_CEngFontStdVecGlyph(const vxm_CUtilVec2f& Start, const vxm_CUtilVec2f& Advance, int PointCnt,
                          vxm_CUtilOwnArray<vxm_CUtilVec2f>& PointArray, vxm_CUtilOwnArray<vxm_CUtilVec2f>& NormalArray,
                          vxm_CUtilOwnArray<float>& CoordArray, int OutlineIdxCnt,
                          vxm_CUtilOwnArray<unsigned int>& OutlineIdxArray, int InteriorIdxCnt,
                          vxm_CUtilOwnArray<unsigned int>& InteriorIdxArray);
  ~vxm_CEngFontStdVecGlyph() override;
  vxm_CUtilVec2f GetStart() override;   // the bearing: pen to the glyph's origin, y up
  vxm_CUtilVec2f GetAdvance() override; // pen advance
  void DrawBitmap(vxm_CUtilBitmap* Bitmap, const vxm_CUtilVec2f& Pos, unsigned int Colour) override; // nothing
  // Copies of the points, normals and both index lists, taken from MemPool (not null; never null pointers, even
  // for counts of 0; freed only with the pool's frame), and the glyph's own coordinate array (not a copy: valid
  // while the glyph lives, neither freed nor changed by the caller).
  void GetGeometry(vxm_CUtilMemPool* MemPool, int& GlyphVertCnt, vxm_CUtilVec2f*& GlyphPointArray,
                   vxm_CUtilVec2f*& GlyphNormalArray, float*& OutlineCoordArray, int& OutlineIdxCnt,
                   unsigned int*& OutlineIdxArray, int& InteriorIdxCnt, unsigned int*& InteriorIdxArray) override;

  vxm_CUtilVec2f Start;                             // pen to origin, y up
  vxm_CUtilVec2f Advance;                           // pen advance
  int PointCnt;                                     // outline vertices
  vxm_CUtilOwnArray<vxm_CUtilVec2f> PointArray;     // vertex positions
  vxm_CUtilOwnArray<vxm_CUtilVec2f> NormalArray;    // unit normal of the edge of each vertex, out of the filled area
  vxm_CUtilOwnArray<float> CoordArray;              // arc length at each vertex, from 0, increasing
  int OutlineIdxCnt;                                // two per edge
  vxm_CUtilOwnArray<unsigned int> OutlineIdxArray;  // edge e runs from entry 2e to entry 2e + 1
  int InteriorIdxCnt;                               // three per triangle
  vxm_CUtilOwnArray<unsigned int> InteriorIdxArray; // counter-clockwise triangles
};

// Owns the FreeType face of a vector font (null when FreeType refused the bytes); the last reference closes it.
// Reference counted.
class vxm_CEngFontStdVecFace : public vxm_CEngFontStdFtFace {
public:
  using vxm_CEngFontStdFtFace::vxm_CEngFontStdFtFace;
};
