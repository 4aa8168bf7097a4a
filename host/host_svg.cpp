/*
 * Turns a text into an SVG picture in two passes. The first walks the code points, moves a pen by
 * each glyph's advance, and keeps a copy of the glyph's geometry at its pen position while the
 * extents and the largest glyph side grow. The second opens the file and writes it, because the
 * view box and stroke widths at its head depend on every glyph. Coordinates stay y up until they
 * are printed, where each y is negated.
 */
#include "host/host_svg.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "vexmora_util/util_strutil.h"

namespace {
// One glyph placed at its pen position, its geometry copied out of the pool.
struct TPlaced {
  int Code;
  // Points already include the pen offset; Normals are directions and do not. Both are indexed
  // alike.
  std::vector<vxm_CUtilVec2f> Points, Normals;
  // Pairs and triples of indices into this glyph's own Points, not into a list for the whole text.
  std::vector<unsigned int> Edges, Triangles;
};

// Gives back a string so that several calls in one fprintf each keep their own text until the call
// ends.
std::string Num(float V)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(V));
  return buf;
}
} // namespace

bool vxm_HostWriteTextSvg(vxm_CEngFont* Font, vxm_CUtilMemPool* Pool, const char* Text, const char* Path)
{
  std::vector<TPlaced> glyphs;
  vxm_CUtilVec2f pen(0.0f, 0.0f);
  // The descender is positive below the baseline, hence the minus. With maxX starting at 1, a text
  // without glyphs still gets a view box of some width.
  float minX = 0.0f, maxX = 1.0f, minY = -Font->GetDescender(), maxY = Font->GetAscender();
  // The largest side of a glyph's box: strokes, ticks and margins are drawn in proportion to it, so that the
  // picture looks the same whatever the units of the glyphs (pixels, or font units / 64 at size 0).
  float glyphSide = 0.0f;
  // The loop has no step of its own: Parse moves p past the character it reads.
  for (const char* p = Text; *p;) {
    const int code = vxm_CUtilUnicodeStr::Parse(p);
    vxm_CUtilPtr<vxm_CEngGlyph> g = Font->GetGlyph(code);
    if (!g) {
      std::printf("  U+%04X: no glyph\n", code > 0 ? code : 0);
      continue;
    }
    vxm_CUtilMemPoolFrm frame(Pool);
    int vertCnt = 0, edgeIdxCnt = 0, triIdxCnt = 0;
    vxm_CUtilVec2f *points = nullptr, *normals = nullptr;
    float* coords = nullptr;
    unsigned int *edges = nullptr, *tris = nullptr;
    g->GetGeometry(Pool, vertCnt, points, normals, coords, edgeIdxCnt, edges, triIdxCnt, tris);
    TPlaced t;
    t.Code = code;
    vxm_CUtilVec2f lo(0.0f, 0.0f), hi(0.0f, 0.0f);
    for (int i = 0; i < vertCnt; ++i) {
      // The box starts from the first point, not from the origin: points from x = 3 to x = 8 give
      // a width of 5, not 8.
      lo = i == 0 ? points[i] : vxm_CUtilVec2f(std::min(lo.x, points[i].x), std::min(lo.y, points[i].y));
      hi = i == 0 ? points[i] : vxm_CUtilVec2f(std::max(hi.x, points[i].x), std::max(hi.y, points[i].y));
      t.Points.push_back(points[i] + pen);
      t.Normals.push_back(normals[i]);
      minX = std::min(minX, t.Points.back().x);
      maxX = std::max(maxX, t.Points.back().x);
      minY = std::min(minY, t.Points.back().y);
      maxY = std::max(maxY, t.Points.back().y);
    }
    glyphSide = std::max({glyphSide, hi.x - lo.x, hi.y - lo.y});
    t.Edges.assign(edges, edges + edgeIdxCnt);
    t.Triangles.assign(tris, tris + triIdxCnt);
    std::printf("  U+%04X: %d points, %d edges, %d triangles, advance (%g, %g)\n", code, vertCnt, edgeIdxCnt / 2,
                triIdxCnt / 3, g->GetAdvance().x, g->GetAdvance().y);
    glyphs.push_back(t);
    // Moved only after the points were placed. Taking the pen into maxX keeps room for a trailing
    // space, which has no points.
    pen += g->GetAdvance();
    maxX = std::max(maxX, pen.x);
  }

  FILE* f = std::fopen(Path, "w");
  if (!f) {
    std::fprintf(stderr, "host: cannot write %s\n", Path);
    return false;
  }
  // Without outlines (spaces only) the font's height stands in; a glyph's largest side is about two thirds of it.
  const float unit = glyphSide > 0.0f ? glyphSide * 1.5f : std::max(Font->GetHeight(), 1.0f);
  // A largest side of 20 gives unit 30, margin 3, tick 0.9 and stroke 0.12.
  const float margin = unit * 0.1f, tick = unit * 0.03f, stroke = unit * 0.004f;
  // Font y up: the picture's y is -y, so the view box starts at -maxY; 1200 pixels across.
  const float x0 = minX - margin, y0 = -maxY - margin, w = maxX - minX + 2 * margin, h = maxY - minY + 2 * margin;
  std::fprintf(f,
               "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%s %s %s %s\" width=\"1200\" height=\"%d\">\n"
               "<rect x=\"%s\" y=\"%s\" width=\"%s\" height=\"%s\" fill=\"white\"/>\n",
               Num(x0).c_str(), Num(y0).c_str(), Num(w).c_str(), Num(h).c_str(), static_cast<int>(1200.0f * h / w),
               Num(x0).c_str(), Num(y0).c_str(), Num(w).c_str(), Num(h).c_str());
  // The baseline.
  std::fprintf(f, "<line x1=\"%s\" y1=\"0\" x2=\"%s\" y2=\"0\" stroke=\"#bbbbbb\" stroke-width=\"%s\"/>\n",
               Num(minX - margin).c_str(), Num(maxX + margin).c_str(), Num(stroke).c_str());
  // Later shapes cover earlier ones in SVG, so fills come first, then edges, then normals.
  for (const TPlaced& t : glyphs) {
    std::fprintf(
        f, "<g id=\"U+%04X\">\n<g fill=\"#9cc3e6\" stroke=\"#3b6e9e\" stroke-width=\"%s\" stroke-linejoin=\"round\">\n",
        t.Code, Num(stroke * 0.5f).c_str());
    // Adding to k rather than subtracting from the unsigned size keeps an empty list from wrapping
    // round.
    for (std::size_t k = 0; k + 2 < t.Triangles.size(); k += 3) {
      const vxm_CUtilVec2f a = t.Points[t.Triangles[k]], b = t.Points[t.Triangles[k + 1]],
                           c = t.Points[t.Triangles[k + 2]];
      std::fprintf(f, "<polygon points=\"%s,%s %s,%s %s,%s\"/>\n", Num(a.x).c_str(), Num(-a.y).c_str(),
                   Num(b.x).c_str(), Num(-b.y).c_str(), Num(c.x).c_str(), Num(-c.y).c_str());
    }
    std::fprintf(f, "</g>\n<g stroke=\"black\" stroke-width=\"%s\">\n", Num(stroke * 2.0f).c_str());
    for (std::size_t k = 0; k + 1 < t.Edges.size(); k += 2) {
      const vxm_CUtilVec2f a = t.Points[t.Edges[k]], b = t.Points[t.Edges[k + 1]];
      std::fprintf(f, "<line x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\"/>\n", Num(a.x).c_str(), Num(-a.y).c_str(),
                   Num(b.x).c_str(), Num(-b.y).c_str());
    }
    std::fprintf(f, "</g>\n<g stroke=\"#d62728\" stroke-width=\"%s\">\n", Num(stroke).c_str());
    for (std::size_t i = 0; i < t.Points.size(); ++i) {
      const vxm_CUtilVec2f a = t.Points[i], b = a + t.Normals[i] * tick;
      // NaN is unequal to itself, so such a point gets no tick.
      if (b.x == b.x && b.y == b.y) // a cusp's normal has no direction
        std::fprintf(f, "<line x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\"/>\n", Num(a.x).c_str(), Num(-a.y).c_str(),
                     Num(b.x).c_str(), Num(-b.y).c_str());
    }
    std::fprintf(f, "</g>\n</g>\n");
  }
  std::fprintf(f, "</svg>\n");
  // Closing flushes buffered output, so a full disk may show only here.
  const bool ok = std::fclose(f) == 0;
  if (!ok)
    std::fprintf(stderr, "host: cannot write %s\n", Path);
  return ok;
}
