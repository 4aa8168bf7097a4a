/*
 * Holds one finished glyph outline and hands it out for drawing. The constructor stores the
 * placement values, the counts and the arrays that glyph creation has flattened and triangulated,
 * and GetGeometry passes them on, mostly as pool copies made by PoolCopy. Nothing is computed or
 * checked here, so counts and arrays must already agree.
 */
#include "eng/font/std/eng_font_std_vecglyph.h"

#include "util/mempool/util_mempool_array.h"

// PointCnt covers points, normals and coordinates alike. The other two counts are of indices, not
// of edges or triangles: a contour of four lines has 8 vertices and 4 edges, so OutlineIdxCnt is
// 8.
vxm_CEngFontStdVecGlyph::vxm_CEngFontStdVecGlyph(const vxm_CUtilVec2f& Start_, const vxm_CUtilVec2f& Advance_,
                                                 int PointCnt_, vxm_CUtilOwnArray<vxm_CUtilVec2f>& PointArray_,
                                                 vxm_CUtilOwnArray<vxm_CUtilVec2f>& NormalArray_,
                                                 vxm_CUtilOwnArray<float>& CoordArray_, int OutlineIdxCnt_,
                                                 vxm_CUtilOwnArray<unsigned int>& OutlineIdxArray_, int InteriorIdxCnt_,
                                                 vxm_CUtilOwnArray<unsigned int>& InteriorIdxArray_)
    : Start(Start_), Advance(Advance_), PointCnt(PointCnt_), PointArray(PointArray_), NormalArray(NormalArray_),
      CoordArray(CoordArray_), OutlineIdxCnt(OutlineIdxCnt_), OutlineIdxArray(OutlineIdxArray_),
      InteriorIdxCnt(InteriorIdxCnt_), InteriorIdxArray(InteriorIdxArray_)
{
}

// The arrays go in reverse order of their declaration: interior indices first, points last.
vxm_CEngFontStdVecGlyph::~vxm_CEngFontStdVecGlyph() = default;

vxm_CUtilVec2f vxm_CEngFontStdVecGlyph::GetStart() { return Start; }
vxm_CUtilVec2f vxm_CEngFontStdVecGlyph::GetAdvance() { return Advance; }
// Draws nothing: the font of these glyphs answers false to IsRasterizable.
void vxm_CEngFontStdVecGlyph::DrawBitmap(vxm_CUtilBitmap*, const vxm_CUtilVec2f&, unsigned int) {}

namespace {
// A pool copy of N elements of Src: default-constructed, then assigned one by one.
template <class T> T* PoolCopy(vxm_CUtilMemPool* MemPool, const T* Src, int N)
{
  T* dst = vxm_UtilMemPoolNewArray<T>(MemPool, N);
  VXM_SYS_ASSERT(dst != nullptr, "src/eng/font/std/eng_font_std_vecglyph");
  for (int i = 0; i < N; ++i) {
    // The element is constructed in place first, so that the assignment below works on a live
    // object. Nothing here destroys the elements later.
    new (dst + i) T();
    dst[i] = Src[i];
  }
  return dst;
}
} // namespace

// The copies live in the caller's pool, so they are usable until its pool frame ends.
void vxm_CEngFontStdVecGlyph::GetGeometry(vxm_CUtilMemPool* MemPool, int& GlyphVertCnt,
                                          vxm_CUtilVec2f*& GlyphPointArray, vxm_CUtilVec2f*& GlyphNormalArray,
                                          float*& OutlineCoordArray, int& OutlineIdxCnt_,
                                          unsigned int*& OutlineIdxArray_, int& InteriorIdxCnt_,
                                          unsigned int*& InteriorIdxArray_)
{
  GlyphVertCnt = PointCnt;
  GlyphPointArray = PoolCopy<vxm_CUtilVec2f>(MemPool, PointArray, PointCnt);
  GlyphNormalArray = PoolCopy<vxm_CUtilVec2f>(MemPool, NormalArray, PointCnt);
  // Not a copy, unlike the other arrays: the pointer leads into the glyph's own storage, so it
  // holds only while the glyph lives, and a write through it changes the glyph.
  OutlineCoordArray = CoordArray;
  OutlineIdxCnt_ = OutlineIdxCnt;
  OutlineIdxArray_ = PoolCopy<unsigned int>(MemPool, OutlineIdxArray, OutlineIdxCnt);
  InteriorIdxCnt_ = InteriorIdxCnt;
  InteriorIdxArray_ = PoolCopy<unsigned int>(MemPool, InteriorIdxArray, InteriorIdxCnt);
}
