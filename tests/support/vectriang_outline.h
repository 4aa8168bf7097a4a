// Test support: vxm_TestOutline, an outline in the glyph builder's flattened layout, built from polygon loops
// (vxm_TestOutlineOfLoops) or from a FreeType glyph (vxm_TestOutlineOfGlyph), and vxm_TestTriangFace, a face holder.
// Header only, so that the benchmarks use the same outlines as the tests.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <string>
#include <vector>

#include "util/base/util_vec.h"

// Points and edges as the triangulator receives them: every segment appends its own first vertex, so each joint
// has two points at one position; a curve of m steps appends m + 1 points and m edges sharing the inner points.
// Entries 2e and 2e + 1 of Indices are the start and end point of edge e.
struct vxm_TestOutline {
  std::vector<vxm_CUtilVec2f> Points;
  std::vector<unsigned int> Indices;

  int PointCnt() const { return static_cast<int>(Points.size()); }
  int IdxCnt() const { return static_cast<int>(Indices.size()); }
  // Appends the edge From-To with two new points.
  void AddLine(const vxm_CUtilVec2f& From, const vxm_CUtilVec2f& To)
  {
    const unsigned int i = static_cast<unsigned int>(Points.size());
    Points.push_back(From);
    Points.push_back(To);
    Indices.push_back(i);
    Indices.push_back(i + 1);
  }
};

// Every loop as a closed run of line segments in the given order: loop L's point j joined to point j + 1 and the
// last to the first. No reversal: the loops are given with the filled area on the left (outer counter-clockwise).
inline vxm_TestOutline vxm_TestOutlineOfLoops(const std::vector<std::vector<vxm_CUtilVec2f>>& Loops)
{
  vxm_TestOutline o;
  for (const std::vector<vxm_CUtilVec2f>& loop : Loops)
    for (std::size_t j = 0; j < loop.size(); ++j)
      o.AddLine(loop[j], loop[(j + 1) % loop.size()]);
  return o;
}

// A FreeType face on a font file, closed with its library at the end of the holder's life. Face is null when
// the file could not be opened.
class vxm_TestTriangFace {
public:
  explicit vxm_TestTriangFace(const std::string& Path)
  {
    if (FT_Init_FreeType(&m_Lib))
      m_Lib = nullptr;
    else if (FT_New_Face(m_Lib, Path.c_str(), 0, &Face))
      Face = nullptr;
  }
  ~vxm_TestTriangFace()
  {
    if (Face)
      FT_Done_Face(Face);
    if (m_Lib)
      FT_Done_FreeType(m_Lib);
  }
  vxm_TestTriangFace(const vxm_TestTriangFace&) = delete;
  vxm_TestTriangFace& operator=(const vxm_TestTriangFace&) = delete;

  FT_Face Face = nullptr;

private:
  FT_Library m_Lib = nullptr;
};

// The outline walk: lines as two points and one edge, curves cut into CurveSteps equal steps of the parameter.
struct vxm_TestOutlineWalk {
  vxm_TestOutline Out;
  vxm_CUtilVec2f Pen{0.0f, 0.0f};
  int CurveSteps = 4;

  static vxm_CUtilVec2f Of(const FT_Vector* V) { return vxm_CUtilVec2f(V->x / 64.0f, V->y / 64.0f); }
  // Appends the points Pen, At(1 / m), ..., At(1) and the m edges between them.
  template <class F> void AddCurve(const vxm_CUtilVec2f& To, const F& At)
  {
    unsigned int i = static_cast<unsigned int>(Out.Points.size());
    Out.Points.push_back(Pen);
    for (int s = 1; s <= CurveSteps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(CurveSteps);
      Out.Points.push_back(s == CurveSteps ? To : At(t, 1.0f - t));
      Out.Indices.push_back(i);
      Out.Indices.push_back(++i);
    }
    Pen = To;
  }
  static int MoveTo(const FT_Vector* To, void* User)
  {
    static_cast<vxm_TestOutlineWalk*>(User)->Pen = Of(To);
    return 0;
  }
  static int LineTo(const FT_Vector* To, void* User)
  {
    auto* w = static_cast<vxm_TestOutlineWalk*>(User);
    w->Out.AddLine(w->Pen, Of(To));
    w->Pen = Of(To);
    return 0;
  }
  static int ConicTo(const FT_Vector* Ctrl, const FT_Vector* To, void* User)
  {
    auto* w = static_cast<vxm_TestOutlineWalk*>(User);
    const vxm_CUtilVec2f p0 = w->Pen, p1 = Of(Ctrl), p2 = Of(To);
    w->AddCurve(p2, [&](float t, float u) { return (p0 * u + p1 * t) * u + (p1 * u + p2 * t) * t; });
    return 0;
  }
  static int CubicTo(const FT_Vector* Ctrl1, const FT_Vector* Ctrl2, const FT_Vector* To, void* User)
  {
    auto* w = static_cast<vxm_TestOutlineWalk*>(User);
    const vxm_CUtilVec2f p0 = w->Pen, p1 = Of(Ctrl1), p2 = Of(Ctrl2), p3 = Of(To);
    w->AddCurve(p3, [&](float t, float u) {
      const vxm_CUtilVec2f a = p0 * u + p1 * t, b = p1 * u + p2 * t, c = p2 * u + p3 * t;
      return (a * u + b * t) * u + (b * u + c * t) * t;
    });
    return 0;
  }
};

// The outline of the glyph of Code in Face, loaded with LoadFlags (FT_LOAD_NO_SCALE for font units / 64) after
// the face's pixel size was set by the caller, walked with CurveSteps steps per curve and then reversed as the
// glyph builder reverses it (point i is walk point n-1-i, entry j is n-1 minus walk entry k-1-j), so that TrueType
// outlines arrive with outer loops counter-clockwise. Empty when the glyph does not load.
inline vxm_TestOutline vxm_TestOutlineOfGlyph(FT_Face Face, unsigned long Code, FT_Int32 LoadFlags, int CurveSteps)
{
  vxm_TestOutlineWalk w;
  w.CurveSteps = CurveSteps;
  if (!Face || FT_Load_Glyph(Face, FT_Get_Char_Index(Face, Code), LoadFlags))
    return vxm_TestOutline();
  const FT_Outline_Funcs funcs = {&vxm_TestOutlineWalk::MoveTo,
                                  &vxm_TestOutlineWalk::LineTo,
                                  &vxm_TestOutlineWalk::ConicTo,
                                  &vxm_TestOutlineWalk::CubicTo,
                                  0,
                                  0};
  FT_Outline_Decompose(&Face->glyph->outline, &funcs, &w);
  vxm_TestOutline r;
  const std::size_t n = w.Out.Points.size(), k = w.Out.Indices.size();
  for (std::size_t i = 0; i < n; ++i)
    r.Points.push_back(w.Out.Points[n - 1 - i]);
  for (std::size_t j = 0; j < k; ++j)
    r.Indices.push_back(static_cast<unsigned int>(n - 1 - w.Out.Indices[k - 1 - j]));
  return r;
}
