// vxm_CEngFontStdVecDecomp: the context that carries a glyph outline through FT_Outline_Decompose.
// vxm_EngFontStdOutlineMoveTo, ...LineTo, ...ConicTo, ...CubicTo: the callbacks that flatten it.
// vxm_EngFontStdVecFtPosToFloat: a 26.6 fixed-point value as a float.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include "util/base/util_vec.h"
#include "util/mempool/util_mempool_array.h"

// Most steps a curve is cut into, whatever the subdivision count (an identifier is outside input): a
// curve turns by at most 4 on the measure of the flattening (two half turns), so only counts beyond 64
// per radian reach it, where a step turns by less than a degree. It keeps a glyph to some thousands of
// vertices, which the triangulator handles in milliseconds.
constexpr int vxm_EngFontStdVecMaxStepsPerCurve = 256;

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
// A quadratic arc from the pen over Control to To, cut into m steps of equal parameter: m is its turning
// in radians, measured on the directions of its control polygon, times SubdivPerRad, rounded half up,
// at least 1 (also for a NaN product) and at most vxm_EngFontStdVecMaxStepsPerCurve.
int vxm_EngFontStdOutlineConicTo(const FT_Vector* Control, const FT_Vector* To, void* User);
// A cubic arc from the pen over Control1 and Control2 to To, cut into steps likewise.
int vxm_EngFontStdOutlineCubicTo(const FT_Vector* Control1, const FT_Vector* Control2, const FT_Vector* To,
                                 void* User);
