/*
 * Replays FreeType outlines through the module's callbacks and checks the flattened result against
 * values worked out separately in double. vxm_TestWalkOutline passes the walk to FreeType as user
 * pointer; WrapMoveTo opens a contour entry, and lines and curves go through Segment, which
 * predicts area and vertex count, calls the real callback and compares. Check and FlatArea then
 * copy the arrays and assign edges to contours by ContourStarts. A move has to come before any
 * segment, since Segment adds to the last ExactArea entry.
 */
#include "support/vecdecomp_support.h"

#include FT_OUTLINE_H

#include <cmath>
#include <sstream>

vxm_TestFlat vxm_TestFlat::Of(const vxm_CEngFontStdVecDecomp& D)
{
  // Each loop stops at its own array's count, so arrays that got out of step are still copied and
  // vxm_TestCheckFlat can report the difference.
  vxm_TestFlat f;
  for (int k = 0; k < D.PointArray.GetCnt(); ++k)
    f.P.push_back(D.PointArray[k]);
  for (int k = 0; k < D.NormalArray.GetCnt(); ++k)
    f.N.push_back(D.NormalArray[k]);
  for (int k = 0; k < D.CoordArray.GetCnt(); ++k)
    f.C.push_back(D.CoordArray[k]);
  for (int k = 0; k < D.IdxArray.GetCnt(); ++k)
    f.I.push_back(D.IdxArray[k]);
  return f;
}

namespace {
std::string Str(const vxm_CUtilVec2f& V)
{
  std::ostringstream s;
  // Nine significant digits tell any two different floats apart.
  s.precision(9);
  s << "(" << V.x << ", " << V.y << ")";
  return s.str();
}

// The contour of vertex V: the last start at or before it.
int ContourOf(const int* Starts, int Cnt, unsigned int V)
{
  // Starts 0, 4, 4, 9 and V = 5 give 2: of contours with the same start the last one wins, so a
  // contour without vertices gets no edges. The result is also 0 when no start applies.
  int c = 0;
  for (int k = 0; k < Cnt; ++k)
    if (static_cast<unsigned int>(Starts[k]) <= V)
      c = k;
  return c;
}
} // namespace

std::string vxm_TestCheckFlat(const vxm_TestFlat& F, const int* ContourStarts, int ContourCnt)
{
  // Lengths and index ranges are settled first, because the loops below index all arrays without
  // further checks.
  const std::size_t n = F.P.size();
  if (F.N.size() != n || F.C.size() != n)
    return "arrays of different lengths";
  if (F.I.size() % 2)
    return "odd number of edge indices";
  for (unsigned int i : F.I)
    if (i >= n)
      return "edge index out of range";
  for (std::size_t k = 0; k < n; ++k) {
    if (!std::isfinite(F.P[k].x) || !std::isfinite(F.P[k].y))
      return "position not finite at " + std::to_string(k);
    // The negated comparisons make a NaN fail, since every ordered comparison with NaN is false.
    // The tests of normal length and side are written the same way.
    if (k == 0 ? !(F.C[0] >= 0.0f) : !(F.C[k] >= F.C[k - 1]))
      return "coordinate decreases at " + std::to_string(k);
    const double len = std::hypot(static_cast<double>(F.N[k].x), static_cast<double>(F.N[k].y));
    if (!(std::fabs(len - 1.0) <= 1e-6))
      return "normal " + Str(F.N[k]) + " of vertex " + std::to_string(k) + " is not a unit vector";
  }
  const std::size_t edges = F.I.size() / 2;
  for (std::size_t e = 0; e < edges; ++e) {
    const unsigned int a = F.I[2 * e], b = F.I[2 * e + 1];
    std::ostringstream err;
    err << "edge " << e << " (" << a << ", " << b << "): ";
    if (b != a + 1)
      return err.str() + "does not join consecutive vertices";
    const vxm_CUtilVec2f chord = F.P[b] - F.P[a];
    if (chord.x == 0.0f && chord.y == 0.0f)
      return err.str() + "length 0 at " + Str(F.P[a]);
    // The comparison is exact, so the sum has to be formed in float as here; a length taken in
    // double could differ in the last bit and fail a sound outline.
    if (F.C[b] != F.C[a] + chord.GetLen())
      return err.str() + "coordinate is not the running length";
    // The chord of a step runs between the directions of travel at its ends (for a quadratic arc it is
    // the direction at the middle of the step), so the sum of the two normals lies on its left. One
    // normal alone may not: a sharp turn can fall inside one step.
    if (!(chord.GetPerp().GetDot(F.N[a] + F.N[b]) > 0.0f))
      return err.str() + "the normals are not on the left";
    if (e + 1 == edges)
      break;
    const unsigned int next = F.I[2 * e + 2];
    const bool sameContour = !ContourStarts || ContourOf(ContourStarts, ContourCnt, next) ==
                                                   ContourOf(ContourStarts, ContourCnt, a);
    if (!sameContour)
      continue;
    // After edge (0, 1) the next edge may start at vertex 1, as inside a curve, or at vertex 2 if
    // that repeats position and coordinate of vertex 1, as between segments.
    if (next != b && !(next == b + 1 && F.P[next] == F.P[b] && F.C[next] == F.C[b]))
      return err.str() + "the next edge does not start where it ends";
  }
  if (!ContourStarts)
    return "";
  // Each contour that has edges closes: its last edge ends where its first begins.
  for (int c = 0; c < ContourCnt; ++c) {
    // A contour without edges keeps first at -1 and skips the closing test. Only positions are
    // compared there, as the coordinate keeps growing along the loop.
    int first = -1, last = -1;
    for (std::size_t e = 0; e < edges; ++e)
      if (ContourOf(ContourStarts, ContourCnt, F.I[2 * e]) == c) {
        if (first < 0)
          first = static_cast<int>(e);
        last = static_cast<int>(e);
      }
    if (first >= 0 && !(F.P[F.I[2 * last + 1]] == F.P[F.I[2 * first]]))
      return "contour " + std::to_string(c) + " does not close";
  }
  return "";
}

vxm_TestWalk::vxm_TestWalk(vxm_CUtilMemPool* Pool, float Subdiv)
{
  D.MemPool = Pool;
  D.SubdivPerRad = Subdiv;
  D.CurPoint = vxm_CUtilVec2f(0.0f);
  D.CurCoord = 0.0f;
}

std::vector<double> vxm_TestWalk::FlatArea() const
{
  const vxm_TestFlat f = vxm_TestFlat::Of(D);
  std::vector<double> area(ContourStarts.size(), 0.0);
  // Half the cross product per edge sums to the signed area of a closed loop: the unit square run
  // counter-clockwise from the origin gives 0 + 0.5 + 0.5 + 0 = 1.
  for (std::size_t e = 0; e + 1 < f.I.size(); e += 2) {
    const vxm_CUtilVec2f& p = f.P[f.I[e]];
    const vxm_CUtilVec2f& q = f.P[f.I[e + 1]];
    const int c = ContourOf(ContourStarts.data(), static_cast<int>(ContourStarts.size()), f.I[e]);
    area[c] += 0.5 * (static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x);
  }
  return area;
}

std::string vxm_TestWalk::Check() const
{
  return vxm_TestCheckFlat(vxm_TestFlat::Of(D), ContourStarts.data(), static_cast<int>(ContourStarts.size()));
}

namespace {
struct P2 {
  double x, y;
};
// Turns 26.6 fixed point into units, e.g. 96 into 1.5.
P2 Of(const FT_Vector& V) { return P2{V.x / 64.0, V.y / 64.0}; }

// Signed area term 1/2 (x y' - y x') integrated over a Bezier segment of degree Deg (1 to 3) with
// Deg + 1 control points: three-point Gauss-Legendre, exact for these polynomials up to degree 5.
double AreaOfSegment(const P2* C, int Deg)
{
  // The nodes 0 and ±sqrt(0.6) of [-1, 1] are mapped to [0, 1], which halves the weights 5/9, 8/9,
  // 5/9 so that they sum to 1. A cubic times its quadratic derivative has degree 5, just within
  // the exact range.
  const double r = std::sqrt(0.6) / 2;
  const double nodes[3] = {0.5 - r, 0.5, 0.5 + r}, weights[3] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
  double sum = 0;
  for (int q = 0; q < 3; ++q) {
    const double t = nodes[q];
    // Value and derivative by de Casteljau on the control points.
    P2 pts[4], der[3];
    for (int k = 0; k <= Deg; ++k)
      pts[k] = C[k];
    // The derivative is a Bezier of degree Deg - 1 on the scaled differences; for a line it is the
    // constant der[0].
    for (int k = 0; k < Deg; ++k)
      der[k] = P2{Deg * (C[k + 1].x - C[k].x), Deg * (C[k + 1].y - C[k].y)};
    // Works in place because step k reads only entries k and k + 1, which this level has not
    // overwritten yet.
    for (int level = Deg; level > 0; --level)
      for (int k = 0; k < level; ++k)
        pts[k] = P2{pts[k].x * (1 - t) + pts[k + 1].x * t, pts[k].y * (1 - t) + pts[k + 1].y * t};
    for (int level = Deg - 1; level > 0; --level)
      for (int k = 0; k < level; ++k)
        der[k] = P2{der[k].x * (1 - t) + der[k + 1].x * t, der[k].y * (1 - t) + der[k + 1].y * t};
    sum += weights[q] * 0.5 * (pts[0].x * der[0].y - pts[0].y * der[0].x);
  }
  return sum;
}

// What a segment with these control points must append: 0 vertices for a segment of length 0, else
// m + 1 for m steps (lines: 1). Ambiguous is set when the product lies within 1e-3 of a half.
int ExpectedVerts(const P2* C, int Deg, float Subdiv, bool& Ambiguous, bool& ZeroLeg)
{
  Ambiguous = false;
  ZeroLeg = false;
  double turning = 0;
  bool have = false, any = false;
  P2 prev{0, 0};
  for (int k = 0; k < Deg; ++k) {
    const double dx = C[k + 1].x - C[k].x, dy = C[k + 1].y - C[k].y;
    const double len = std::hypot(dx, dy);
    // A leg without length leaves prev alone, so the turning is measured between the neighbouring
    // legs that do have a direction.
    if (len == 0) {
      ZeroLeg = true;
      continue;
    }
    any = true;
    const P2 dir{dx / len, dy / len};
    // Adds the distance between the unit directions, not the angle: a right-angle turn counts
    // 1.414, which at 5 subdivisions gives 7.07, so 7 steps and 8 vertices.
    if (have)
      turning += std::hypot(prev.x - dir.x, prev.y - dir.y);
    prev = dir;
    have = true;
  }
  if (!any)
    return 0;
  if (Deg == 1)
    return 2;
  const double prod = turning * Subdiv;
  // Has to precede the cast to int, which is undefined for a value out of range.
  if (!(prod < 2147483647.0))
    return 2; // NaN or beyond the int range: one step
  const double frac = prod - std::floor(prod);
  // Near a half a tiny difference moves the count by one: 6.4999 rounds to 6, 6.5001 to 7. Segment
  // therefore does not count such a difference as a mismatch.
  Ambiguous = std::fabs(frac - 0.5) < 1e-3;
  const double m = std::floor(prod + 0.5);
  return (m < 1 ? 1 : static_cast<int>(m)) + 1;
}

int Segment(vxm_TestWalk& W, const FT_Vector* const* Pts, int Deg)
{
  P2 c[4];
  // The start comes from the walk's own pen, so the prediction does not rely on the module's
  // CurPoint.
  c[0] = Of(W.Pen);
  for (int k = 0; k < Deg; ++k)
    c[k + 1] = Of(*Pts[k]);
  W.ExactArea.back() += AreaOfSegment(c, Deg);
  bool ambiguous = false, zeroLeg = false;
  const int expect = ExpectedVerts(c, Deg, W.D.SubdivPerRad, ambiguous, zeroLeg);
  if (expect == 0)
    ++W.ZeroSegments;
  else if (zeroLeg)
    ++W.ZeroLegCurves;
  const int before = W.D.PointArray.GetCnt();
  int rc = 0;
  if (Deg == 1)
    rc = vxm_EngFontStdOutlineLineTo(Pts[0], &W.D);
  else if (Deg == 2)
    rc = vxm_EngFontStdOutlineConicTo(Pts[0], Pts[1], &W.D);
  else
    rc = vxm_EngFontStdOutlineCubicTo(Pts[0], Pts[1], Pts[2], &W.D);
  if (Deg > 1)
    ++W.Curves;
  const int got = W.D.PointArray.GetCnt() - before;
  if (got != expect && !ambiguous) {
    // The post-increment lets only the first mismatch write the text.
    if (!W.StepMismatches++) {
      std::ostringstream s;
      s << "segment of degree " << Deg << " from (" << c[0].x << ", " << c[0].y << "): " << got
        << " vertices instead of " << expect;
      W.FirstMismatch = s.str();
    }
  }
  // Moves on only now, as the prediction above needed the old position. A non-zero rc makes
  // FreeType stop the decomposition.
  W.Pen = *Pts[Deg - 1];
  return rc;
}

int WrapMoveTo(const FT_Vector* To, void* User)
{
  vxm_TestWalk& w = *static_cast<vxm_TestWalk*>(User);
  // Read before any segment of the contour runs, so it is the index of the first vertex they
  // append.
  w.ContourStarts.push_back(w.D.PointArray.GetCnt());
  w.ExactArea.push_back(0.0);
  w.Pen = *To;
  return vxm_EngFontStdOutlineMoveTo(To, &w.D);
}
int WrapLineTo(const FT_Vector* To, void* User)
{
  const FT_Vector* pts[] = {To};
  return Segment(*static_cast<vxm_TestWalk*>(User), pts, 1);
}
int WrapConicTo(const FT_Vector* C, const FT_Vector* To, void* User)
{
  const FT_Vector* pts[] = {C, To};
  return Segment(*static_cast<vxm_TestWalk*>(User), pts, 2);
}
int WrapCubicTo(const FT_Vector* C1, const FT_Vector* C2, const FT_Vector* To, void* User)
{
  const FT_Vector* pts[] = {C1, C2, To};
  return Segment(*static_cast<vxm_TestWalk*>(User), pts, 3);
}
} // namespace

FT_Error vxm_TestWalkOutline(vxm_TestWalk& W, const FT_Outline* Outline)
{
  // The two zeros are shift and delta, so coordinates arrive unscaled.
  const FT_Outline_Funcs funcs = {WrapMoveTo, WrapLineTo, WrapConicTo, WrapCubicTo, 0, 0};
  return FT_Outline_Decompose(const_cast<FT_Outline*>(Outline), &funcs, &W);
}

vxm_TestSizedFace::vxm_TestSizedFace(const std::string& Path, int PixelSize) : m_Size(PixelSize)
{
  // Whatever fails is reset to null, so the destructor releases only what was opened. A size that
  // cannot be set closes the face too, and IsOpen turns false.
  if (FT_Init_FreeType(&m_Lib)) {
    m_Lib = nullptr;
    return;
  }
  if (FT_New_Face(m_Lib, Path.c_str(), 0, &Face)) {
    Face = nullptr;
    return;
  }
  if (PixelSize > 0 && FT_Set_Pixel_Sizes(Face, 0, static_cast<FT_UInt>(PixelSize))) {
    FT_Done_Face(Face);
    Face = nullptr;
  }
}

vxm_TestSizedFace::~vxm_TestSizedFace()
{
  // The face goes first, because FT_Done_FreeType also destroys the faces of its library.
  if (Face)
    FT_Done_Face(Face);
  if (m_Lib)
    FT_Done_FreeType(m_Lib);
}

const FT_Outline* vxm_TestSizedFace::Load(int Code, bool ByIndex)
{
  if (!Face)
    return nullptr;
  // An unmapped code point gives index 0, so the font's missing-glyph outline is loaded instead of
  // null being returned.
  const FT_UInt idx = ByIndex ? static_cast<FT_UInt>(Code) : FT_Get_Char_Index(Face, static_cast<FT_ULong>(Code));
  if (FT_Load_Glyph(Face, idx, m_Size == 0 ? FT_LOAD_NO_SCALE : FT_LOAD_DEFAULT))
    return nullptr;
  if (Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return nullptr;
  // Points into the face's glyph slot: the next Load overwrites it, and it ends with this object.
  return &Face->glyph->outline;
}

std::string vxm_TestFontPath(const char* Name) { return std::string(VXM_TEST_FONTS_DIR) + "/" + Name; }
