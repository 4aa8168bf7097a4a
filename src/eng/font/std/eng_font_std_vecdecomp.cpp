#include "eng/font/std/eng_font_std_vecdecomp.h"

#include FT_OUTLINE_H

#include "util/base/util_intoffloat.h"

float vxm_EngFontStdVecFtPosToFloat(FT_Pos V) { return static_cast<float>(V) / 64.0f; }

namespace {
bool IsZero(const vxm_CUtilVec2f& V) { return V.x == 0.0f && V.y == 0.0f; }

vxm_CUtilVec2f PointOf(const FT_Vector* P)
{
  return vxm_CUtilVec2f(vxm_EngFontStdVecFtPosToFloat(P->x), vxm_EngFontStdVecFtPosToFloat(P->y));
}

// The unit normal of a direction of travel: a quarter turn counter-clockwise, to the left.
vxm_CUtilVec2f NormalOf(const vxm_CUtilVec2f& Dir) { return Dir.GetPerp().GetNormalized(); }

// The turning of a control polygon given by its legs, in radians: the distances between the unit
// directions of consecutive legs, summed in order (|d1 - d2| = 2 sin(a / 2) stands for the angle a).
// A leg of length 0 has no direction and is left out, so the polygon turns as if its two neighbours met.
float TurningOfLegs(const vxm_CUtilVec2f* Legs, int LegCnt)
{
  float turning = 0.0f;
  bool havePrev = false;
  vxm_CUtilVec2f prev;
  for (int k = 0; k < LegCnt; ++k) {
    if (IsZero(Legs[k]))
      continue;
    const vxm_CUtilVec2f dir = Legs[k].GetNormalized();
    if (havePrev)
      turning = turning + (prev - dir).GetLen();
    prev = dir;
    havePrev = true;
  }
  return turning;
}

// Steps of a curve by its turning: the product with the steps per radian, rounded half up, at least 1. A NaN
// product (no turning at an infinite count) and one beyond the int range convert to INT_MIN and give 1.
int StepCntOfTurning(float Turning, float SubdivPerRad)
{
  const int cnt = vxm_UtilIntOfFloatRound(Turning * SubdivPerRad);
  return cnt < 1 ? 1 : cnt;
}

// The legs of the segment over Ctrl[0] .. Ctrl[Cnt - 1] into Legs (Cnt - 1 of them), and the first and the last
// of them that have a length; both -1 when none has.
void LegsOf(const vxm_CUtilVec2f* Ctrl, int Cnt, vxm_CUtilVec2f* Legs, int& FirstLeg, int& LastLeg)
{
  FirstLeg = LastLeg = -1;
  for (int k = 0; k < Cnt - 1; ++k) {
    Legs[k] = Ctrl[k + 1] - Ctrl[k];
    if (!IsZero(Legs[k])) {
      if (FirstLeg < 0)
        FirstLeg = k;
      LastLeg = k;
    }
  }
}

// Steps of the segment whose Cnt - 1 legs LegsOf gave, FirstLeg its first leg with a length: 0 when there is none.
int StepCntOfLegs(const vxm_CUtilVec2f* Legs, int Cnt, int FirstLeg, float SubdivPerRad)
{
  return FirstLeg < 0 ? 0 : StepCntOfTurning(TurningOfLegs(Legs, Cnt - 1), SubdivPerRad);
}

// The de Casteljau construction at t (u = 1 - t) over Cnt points, at most 4: each level replaces
// every two neighbours a, b by a * u + b * t. Over the control points it gives the curve's point,
// over the legs its direction of travel (the derivative, up to a factor).
vxm_CUtilVec2f DeCasteljau(const vxm_CUtilVec2f* Pts, int Cnt, float T, float U)
{
  vxm_CUtilVec2f p[4];
  for (int k = 0; k < Cnt; ++k)
    p[k] = Pts[k];
  for (int level = Cnt - 1; level > 0; --level)
    for (int k = 0; k < level; ++k)
      p[k] = p[k] * U + p[k + 1] * T;
  return p[0];
}

// Appends the flattened Bezier segment over Ctrl[0] (the pen) .. Ctrl[Cnt - 1] (its end), Cnt from 2 (a
// line) to 4 (a cubic): m + 1 vertices and m edges for m steps by its turning. A line's one leg does not
// turn, so it always takes one step. The ends take the pen and the end point exactly. A segment all of
// whose legs have length 0 ends where it starts and appends nothing.
void FlattenSegment(vxm_CEngFontStdVecDecomp& D, const vxm_CUtilVec2f* Ctrl, int Cnt)
{
  vxm_CUtilVec2f legs[3];
  const int legCnt = Cnt - 1;
  int firstLeg, lastLeg;
  LegsOf(Ctrl, Cnt, legs, firstLeg, lastLeg);
  // The count that the vertex bound of the glyph was checked with (vxm_EngFontStdVecSegmentStepCnt).
  const int stepCnt = StepCntOfLegs(legs, Cnt, firstLeg, D.SubdivPerRad);
  if (stepCnt == 0)
    return;
  for (int s = 0; s <= stepCnt; ++s) {
    // The exact quotient of the two integers, rounded once to float.
    const float t = static_cast<float>(static_cast<double>(s) / static_cast<double>(stepCnt));
    const float u = 1.0f - t;
    const vxm_CUtilVec2f point = s == 0 ? Ctrl[0] : s == stepCnt ? Ctrl[Cnt - 1] : DeCasteljau(Ctrl, Cnt, t, u);
    vxm_CUtilVec2f tangent = DeCasteljau(legs, legCnt, t, u);
    // Where a control point sits on the end point the tangent vanishes there; the curve leaves (or
    // arrives) along the nearest leg that has a length.
    if (IsZero(tangent) && (s == 0 || s == stepCnt))
      tangent = legs[s == 0 ? firstLeg : lastLeg];
    const vxm_CUtilVec2f step = point - D.CurPoint;
    const float coord = D.CurCoord + step.GetLen();
    D.CurPoint = point;
    D.CurCoord = coord;
    const unsigned int i = static_cast<unsigned int>(D.PointArray.GetCntInt());
    D.PointArray.InsertBack(D.MemPool, point);
    D.NormalArray.InsertBack(D.MemPool, NormalOf(tangent));
    D.CoordArray.InsertBack(D.MemPool, coord);
    // Inner vertices end one edge and start the next.
    D.IdxArray.InsertBack(D.MemPool, i);
    if (s > 0 && s < stepCnt)
      D.IdxArray.InsertBack(D.MemPool, i);
  }
}

// The state of the counting walk: the pen, and the vertices that the flattening would have appended so far.
struct TVertCount {
  float SubdivPerRad;
  vxm_CUtilVec2f CurPoint;
  long long VertCnt;
};

// Adds the vertices of the segment from the pen over Ctrl[1] .. Ctrl[Cnt - 1] and moves the pen to its end, as
// FlattenSegment does (a segment that appends nothing leaves the pen where it is).
void CountSegment(TVertCount& C, const vxm_CUtilVec2f* Ctrl, int Cnt)
{
  const int steps = vxm_EngFontStdVecSegmentStepCnt(Ctrl, Cnt, C.SubdivPerRad);
  if (steps > 0) {
    C.VertCnt += static_cast<long long>(steps) + 1;
    C.CurPoint = Ctrl[Cnt - 1];
  }
}

// FreeType's four callbacks for a walk of type TWalk (the flattening's vxm_CEngFontStdVecDecomp or the counting
// walk's TVertCount) over User: a move sets the walk's pen CurPoint, and each segment, its control points from the
// pen on, goes to Segment.
template <class TWalk> int WalkMoveTo(const FT_Vector* To, void* User)
{
  static_cast<TWalk*>(User)->CurPoint = PointOf(To);
  return 0;
}
template <class TWalk, void (*Segment)(TWalk&, const vxm_CUtilVec2f*, int)>
int WalkLineTo(const FT_Vector* To, void* User)
{
  TWalk& w = *static_cast<TWalk*>(User);
  const vxm_CUtilVec2f ctrl[2] = {w.CurPoint, PointOf(To)};
  Segment(w, ctrl, 2);
  return 0;
}
template <class TWalk, void (*Segment)(TWalk&, const vxm_CUtilVec2f*, int)>
int WalkConicTo(const FT_Vector* Control, const FT_Vector* To, void* User)
{
  TWalk& w = *static_cast<TWalk*>(User);
  const vxm_CUtilVec2f ctrl[3] = {w.CurPoint, PointOf(Control), PointOf(To)};
  Segment(w, ctrl, 3);
  return 0;
}
template <class TWalk, void (*Segment)(TWalk&, const vxm_CUtilVec2f*, int)>
int WalkCubicTo(const FT_Vector* Control1, const FT_Vector* Control2, const FT_Vector* To, void* User)
{
  TWalk& w = *static_cast<TWalk*>(User);
  const vxm_CUtilVec2f ctrl[4] = {w.CurPoint, PointOf(Control1), PointOf(Control2), PointOf(To)};
  Segment(w, ctrl, 4);
  return 0;
}
} // namespace

int vxm_EngFontStdVecSegmentStepCnt(const vxm_CUtilVec2f* Ctrl, int Cnt, float SubdivPerRad)
{
  vxm_CUtilVec2f legs[3];
  int firstLeg, lastLeg;
  LegsOf(Ctrl, Cnt, legs, firstLeg, lastLeg);
  return StepCntOfLegs(legs, Cnt, firstLeg, SubdivPerRad);
}

long long vxm_EngFontStdVecOutlineVertCnt(const FT_Outline& Outline, float SubdivPerRad)
{
  // The pen starts where the flattening's does, though FreeType moves it before the first segment.
  TVertCount count{SubdivPerRad, vxm_CUtilVec2f(0.0f, 0.0f), 0};
  const FT_Outline_Funcs funcs = {WalkMoveTo<TVertCount>,
                                  WalkLineTo<TVertCount, CountSegment>,
                                  WalkConicTo<TVertCount, CountSegment>,
                                  WalkCubicTo<TVertCount, CountSegment>,
                                  0,
                                  0};
  // FreeType's walk only reads the outline; its parameter is not const.
  FT_Outline_Decompose(const_cast<FT_Outline*>(&Outline), &funcs, &count);
  return count.VertCnt;
}

int vxm_EngFontStdOutlineMoveTo(const FT_Vector* To, void* User)
{
  // The arc length runs on across contours: a move adds none.
  return WalkMoveTo<vxm_CEngFontStdVecDecomp>(To, User);
}

int vxm_EngFontStdOutlineLineTo(const FT_Vector* To, void* User)
{
  return WalkLineTo<vxm_CEngFontStdVecDecomp, FlattenSegment>(To, User);
}

int vxm_EngFontStdOutlineConicTo(const FT_Vector* Control, const FT_Vector* To, void* User)
{
  return WalkConicTo<vxm_CEngFontStdVecDecomp, FlattenSegment>(Control, To, User);
}

int vxm_EngFontStdOutlineCubicTo(const FT_Vector* Control1, const FT_Vector* Control2, const FT_Vector* To, void* User)
{
  return WalkCubicTo<vxm_CEngFontStdVecDecomp, FlattenSegment>(Control1, Control2, To, User);
}
