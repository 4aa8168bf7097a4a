// vxm_CEngFontStdVecDecomp: the context that carries a glyph outline through FT_Outline_Decompose.
// vxm_EngFontStdOutlineMoveTo, ...LineTo, ...ConicTo, ...CubicTo: the callbacks that flatten it.
// vxm_EngFontStdVecFtPosToFloat: a 26.6 fixed-point value as a float.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include "util/base/util_vec.h"
#include "util/mempool/util_mempool_array.h"

// V / 64: the 26.6 value V converted to float and divided by 64. Takes FreeType's FT_Pos, a 64-bit long
// on this target (32 bits on the engine's Win32, where an int served), so that no value is cut down.
float vxm_EngFontStdVecFtPosToFloat(FT_Pos V);

// A glyph outline flattened into flat lists. Vertex k is element k of PointArray, NormalArray and
// CoordArray, which therefore always hold the same number n of elements; IdxArray holds the edges as
// pairs of vertex indices (entries 2e and 2e + 1 start and end edge e), each less than n.
// Positions are font units / 64 for unscaled glyphs, pixels otherwise, y pointing up as in the font
// (no axis is flipped); they are always finite. A normal is the direction of travel turned a quarter turn
// counter-clockwise, unit length: to the left of the contour, so away from the filled area of TrueType
// outlines (outer contours clockwise, holes counter-clockwise). The coordinate of a vertex is the arc
// length from the start of the decomposition, running on across contours; it never decreases.
// Each line and each curve appends its own first vertex, at the end of the segment before it and with
// the same coordinate but its own normal, so every joint has two vertices at one position; inside a curve
// consecutive edges share their vertex. A line gives 2 vertices and 1 edge, a curve of m steps m + 1
// vertices and m edges; the edges of a contour close into a loop when equal positions are taken as one.
// Nothing takes a direction from a vector of length 0: a segment whose points all coincide (a line to the
// pen itself) appends nothing, a control leg of length 0 is left out of the turning, and at a curve end
// where the tangent vanishes the normal follows the nearest leg that has a length. Only a curve that
// reverses exactly at one of its steps (a cusp) gets a NaN normal there.
// Intermediate values are floats throughout: every product and sum is rounded to float as written
// (first term times u plus second times t), lengths and normalisations as vxm_CUtilVec2f takes them.
// The four arrays grow from MemPool and give nothing back: their blocks stay in the pool until the
// caller's pool frame ends, and the context must not be used after that.
class vxm_CEngFontStdVecDecomp {
public:
  vxm_CEngFontStdVecDecomp() {} // the four arrays empty; the caller sets the other fields before the walk
  ~vxm_CEngFontStdVecDecomp() {} // gives nothing back to the pool

  vxm_CUtilMemPool* MemPool;                       // the pool the arrays grow from; not owned, not null
  float SubdivPerRad;                              // curve steps per radian of turning
  vxm_CUtilMemPoolArray<vxm_CUtilVec2f> PointArray;  // vertex positions
  vxm_CUtilMemPoolArray<vxm_CUtilVec2f> NormalArray; // unit normal of each vertex
  vxm_CUtilMemPoolArray<float> CoordArray;           // arc length at each vertex
  vxm_CUtilMemPoolArray<unsigned int> IdxArray;      // edges as pairs of vertex indices
  vxm_CUtilVec2f CurPoint;                         // the pen: where the next segment starts
  float CurCoord;                                  // the running arc length: the coordinate of the pen
};

// The members of an FT_Outline_Funcs record (with shift 0 and delta 0, so that FreeType passes the
// outline's points unchanged); User is the vxm_CEngFontStdVecDecomp. Each returns 0, so the walk never
// stops on their account. FreeType calls, per contour, MoveTo to its start point and then one call per
// segment, the last ending at that start point again.

// Puts the pen at To; appends nothing and adds no length.
int vxm_EngFontStdOutlineMoveTo(const FT_Vector* To, void* User);
// A straight edge from the pen to To: two vertices with the edge's normal, one edge.
int vxm_EngFontStdOutlineLineTo(const FT_Vector* To, void* User);
// A quadratic arc from the pen over Control to To, cut into the m steps of equal parameter that
// vxm_EngFontStdVecSegmentStepCnt gives.
int vxm_EngFontStdOutlineConicTo(const FT_Vector* Control, const FT_Vector* To, void* User);
// A cubic arc from the pen over Control1 and Control2 to To, cut into steps likewise.
int vxm_EngFontStdOutlineCubicTo(const FT_Vector* Control1, const FT_Vector* Control2, const FT_Vector* To,
                                 void* User);

// Steps of the segment over the Cnt points Ctrl[0] (the pen) .. Ctrl[Cnt - 1] (its end), Cnt 2 for a line, 3
// for a conic and 4 for a cubic: the turning of its control polygon in radians times SubdivPerRad, rounded
// half up; at least 1, which is also what a NaN product and one beyond the int range give (no count is
// capped: the glyph's vertex count is bounded instead, before anything is flattened). A line takes 1 step;
// 0 for a segment all of whose legs have length 0, which appends nothing. The flattening above cuts every
// segment into exactly this many steps, appending steps + 1 vertices.
int vxm_EngFontStdVecSegmentStepCnt(const vxm_CUtilVec2f* Ctrl, int Cnt, float SubdivPerRad);

// The number of vertices that the four callbacks above would append for Outline at SubdivPerRad, found by a
// walk of FT_Outline_Decompose (as the flattening makes it, with shift 0 and delta 0; where the walk fails,
// what it covered until then) that only counts: it makes no vertex and takes no memory. 64-bit, since a
// count per radian near the int range gives billions of steps per curve.
long long vxm_EngFontStdVecOutlineVertCnt(const FT_Outline& Outline, float SubdivPerRad);
