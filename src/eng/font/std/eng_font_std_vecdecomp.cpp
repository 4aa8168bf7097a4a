#include "eng/font/std/eng_font_std_vecdecomp.h"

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

// Steps of a curve: the turning times the steps per radian, rounded half up, at least 1. A NaN product
// or one beyond the int range converts to INT_MIN and so gives 1 as well.
int StepCntOfTurning(float Turning, float SubdivPerRad)
{
  const int cnt = vxm_UtilIntOfFloatRound(Turning * SubdivPerRad);
  return cnt < 1 ? 1 : cnt;
}

// Appends the StepCnt + 1 vertices and StepCnt edges of a segment from the pen to To whose control
// polygon has the legs Legs (one leg for a line). PointAt(t, u) and TangentAt(t, u), u = 1 - t, give the
// position and the direction of travel at t; the ends take the pen and To exactly. A segment all of
// whose legs have length 0 ends where it starts and appends nothing.
template <class PointAtFn, class TangentAtFn>
void FlattenSegment(vxm_CEngFontStdVecDecomp& D, const vxm_CUtilVec2f* Legs, int LegCnt, const vxm_CUtilVec2f& To,
                    int StepCnt, PointAtFn PointAt, TangentAtFn TangentAt)
{
  int firstLeg = -1, lastLeg = -1;
  for (int k = 0; k < LegCnt; ++k)
    if (!IsZero(Legs[k])) {
      if (firstLeg < 0)
        firstLeg = k;
      lastLeg = k;
    }
  if (firstLeg < 0)
    return;
  const vxm_CUtilVec2f from = D.CurPoint;
  for (int s = 0; s <= StepCnt; ++s) {
    // The exact quotient of the two integers, rounded once to float.
    const float t = static_cast<float>(static_cast<double>(s) / static_cast<double>(StepCnt));
    const float u = 1.0f - t;
    const vxm_CUtilVec2f point = s == 0 ? from : s == StepCnt ? To : PointAt(t, u);
    vxm_CUtilVec2f tangent = TangentAt(t, u);
    // Where a control point sits on the end point the tangent vanishes there; the curve leaves (or
    // arrives) along the nearest leg that has a length.
    if (IsZero(tangent) && (s == 0 || s == StepCnt))
      tangent = Legs[s == 0 ? firstLeg : lastLeg];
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
    if (s > 0 && s < StepCnt)
      D.IdxArray.InsertBack(D.MemPool, i);
  }
}
} // namespace

int vxm_EngFontStdOutlineMoveTo(const FT_Vector* To, void* User)
{
  // The arc length runs on across contours: a move adds none.
  static_cast<vxm_CEngFontStdVecDecomp*>(User)->CurPoint = PointOf(To);
  return 0;
}

int vxm_EngFontStdOutlineLineTo(const FT_Vector* To, void* User)
{
  vxm_CEngFontStdVecDecomp& d = *static_cast<vxm_CEngFontStdVecDecomp*>(User);
  const vxm_CUtilVec2f to = PointOf(To);
  const vxm_CUtilVec2f delta = to - d.CurPoint;
  // One step: the pen and To, both with the normal of the edge.
  FlattenSegment(d, &delta, 1, to, 1, [](float, float) { return vxm_CUtilVec2f(0.0f); },
                 [&](float, float) { return delta; });
  return 0;
}

int vxm_EngFontStdOutlineConicTo(const FT_Vector* Control, const FT_Vector* To, void* User)
{
  vxm_CEngFontStdVecDecomp& d = *static_cast<vxm_CEngFontStdVecDecomp*>(User);
  const vxm_CUtilVec2f from = d.CurPoint, ctrl = PointOf(Control), to = PointOf(To);
  const vxm_CUtilVec2f legs[2] = {ctrl - from, to - ctrl}; // FromCtrl, CtrlTo
  const int stepCnt = StepCntOfTurning(TurningOfLegs(legs, 2), d.SubdivPerRad);
  // de Casteljau: every interpolation is the first term times u plus the second times t.
  FlattenSegment(
      d, legs, 2, to, stepCnt,
      [&](float t, float u) {
        const vxm_CUtilVec2f a = from * u + ctrl * t;
        const vxm_CUtilVec2f b = ctrl * u + to * t;
        return a * u + b * t;
      },
      [&](float t, float u) { return legs[0] * u + legs[1] * t; });
  return 0;
}

int vxm_EngFontStdOutlineCubicTo(const FT_Vector* Control1, const FT_Vector* Control2, const FT_Vector* To,
                                 void* User)
{
  vxm_CEngFontStdVecDecomp& d = *static_cast<vxm_CEngFontStdVecDecomp*>(User);
  const vxm_CUtilVec2f from = d.CurPoint, ctrl1 = PointOf(Control1), ctrl2 = PointOf(Control2), to = PointOf(To);
  const vxm_CUtilVec2f legs[3] = {ctrl1 - from, ctrl2 - ctrl1, to - ctrl2}; // FromCtrl1, Ctrl1Ctrl2, Ctrl2To
  const int stepCnt = StepCntOfTurning(TurningOfLegs(legs, 3), d.SubdivPerRad);
  FlattenSegment(
      d, legs, 3, to, stepCnt,
      [&](float t, float u) {
        const vxm_CUtilVec2f pu = from * u + ctrl1 * t;
        const vxm_CUtilVec2f pv = ctrl1 * u + ctrl2 * t;
        const vxm_CUtilVec2f pw = ctrl2 * u + to * t;
        const vxm_CUtilVec2f a = pu * u + pv * t;
        const vxm_CUtilVec2f b = pv * u + pw * t;
        return a * u + b * t;
      },
      [&](float t, float u) {
        const vxm_CUtilVec2f a = legs[0] * u + legs[1] * t;
        const vxm_CUtilVec2f b = legs[1] * u + legs[2] * t;
        return a * u + b * t;
      });
  return 0;
}
