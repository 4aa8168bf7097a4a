// The inset faces of a bevelled glyph: vxm_CEngFontStdModelInset, the width a glyph is built with and the face
// triangles over its inset points; vxm_EngFontStdModelCalcInset, which finds them; vxm_EngFontStdModelInsetIsSound,
// its test of an inset outline; vxm_CEngFontStdModelInsetCache, one build's insets by glyph and bevel width.
#pragma once
#include <functional>

#include "util/base/util_ptr.h"
#include "util/base/util_vec.h"
#include "util/cont/util_tree.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_util/util_mempool.h"

// How often the bevel width of a glyph whose inset is not sound is halved before the glyph is built without an
// inset: W / 2, W / 4 and W / 8 are tried, then 0.
constexpr int vxm_EngFontStdModelInsetHalvings = 3;

// One glyph's faces at one bevel width W, all arrays in the pool of the mesh build.
struct vxm_CEngFontStdModelInset {
  float Width = 0.0f;                   // the width the glyph is built with: W, the widest sound halving, or 0
  const vxm_CUtilVec2f* Bloat = nullptr; // the bevel directions of the glyph's vertices (CalcBloatDirs)
  int TriIdxCnt = 0;                    // three per face triangle
  const unsigned int* TriIdx = nullptr;  // counter-clockwise triangles over the inset points, indices into the
                                         // glyph's vertices; at Width 0 the glyph's own interior
};

// The most pairs of edges whose x ranges overlap that the test of one inset outline looks at: 2^24, a fraction of a
// second; a real glyph's outline needs far fewer.
constexpr long long vxm_EngFontStdModelInsetMaxPairs = 1LL << 24;

// True when the inset outline G (the glyph's points P moved inwards, one for one; the same EdgeCnt edges,
// OutlineIdx[2e] to OutlineIdx[2e + 1]) is the outline of a smaller glyph inside this one: no inset edge turns
// round against its own edge (its ring quad would twist) or shrinks to a point, no two inset edges meet other than
// at a shared end, no inset edge meets an edge of the outline, and the first point of every contour lies inside
// the outline (nonzero winding). False as well past vxm_EngFontStdModelInsetMaxPairs. Scratch from MemPool.
bool vxm_EngFontStdModelInsetIsSound(vxm_CUtilMemPool* MemPool, const vxm_CUtilVec2f* P, const vxm_CUtilVec2f* G,
                                     int EdgeCnt, const unsigned int* OutlineIdx);

// Inset of a glyph (N vertices P with normals Nrm, EdgeCnt outline edges, TriCnt interior triangles) at bevel width
// W > 0: the first of W, W / 2, ... (vxm_EngFontStdModelInsetHalvings halvings) whose inset points
// P[i] - Bloat[i] * width form a sound outline that glyph creation's triangulation (vxm_EngFontStdTriangulateGlyph)
// covers, with the triangles' area equal to the inset outline's (relative 1e-4); else width 0 with the glyph's own
// interior. Everything in MemPool. The geometry must be meshable (finite, indices below N).
void vxm_EngFontStdModelCalcInset(vxm_CUtilMemPool* MemPool, int N, const vxm_CUtilVec2f* P, const vxm_CUtilVec2f* Nrm,
                                  int EdgeCnt, const unsigned int* OutlineIdx, int TriCnt,
                                  const unsigned int* InteriorIdx, float W, vxm_CEngFontStdModelInset& Out);

// The insets of one mesh build, by glyph and by the bits of the bevel width: a text repeats its glyphs, and each
// (glyph, width) is tested and triangulated once. Nodes and arrays in the build's pool, which must outlive the
// cache; each entry holds a reference to its glyph until the cache goes, so that its address names the same
// geometry throughout. Not copyable.
class vxm_CEngFontStdModelInsetCache {
public:
  vxm_CEngFontStdModelInsetCache() {} // empty
  ~vxm_CEngFontStdModelInsetCache();  // releases the glyphs; the nodes stay in the pool
  vxm_CEngFontStdModelInsetCache(const vxm_CEngFontStdModelInsetCache&) = delete;
  vxm_CEngFontStdModelInsetCache& operator=(const vxm_CEngFontStdModelInsetCache&) = delete;

  // The inset of Glyph at W, or null when it has none yet.
  const vxm_CEngFontStdModelInset* Find(vxm_CEngGlyph* Glyph, float W) const;
  // Keeps a copy of Inset for Glyph at W (not yet present), its node from MemPool; returns the copy.
  const vxm_CEngFontStdModelInset* Insert(vxm_CUtilMemPool* MemPool, vxm_CEngGlyph* Glyph, float W,
                                          const vxm_CEngFontStdModelInset& Inset);

  // The identity of an entry: the glyph's address, then the width's bits.
  struct Key {
    const vxm_CEngGlyph* Glyph;
    unsigned int WidthBits;
  };
  struct Entry {
    vxm_CUtilPtr<vxm_CEngGlyph> Glyph; // held while the cache lives
    unsigned int WidthBits;
    vxm_CEngFontStdModelInset Inset;
    bool operator==(const Key& K) const { return Addr() == K.Glyph && WidthBits == K.WidthBits; }
    bool operator<(const Key& K) const
    {
      return Addr() != K.Glyph ? std::less<const vxm_CEngGlyph*>()(Addr(), K.Glyph) : WidthBits < K.WidthBits;
    }
    const vxm_CEngGlyph* Addr() const { return static_cast<vxm_CEngGlyph*>(Glyph); }
  };

private:
  vxm_CUtilTree<Entry> m_Tree;
};
