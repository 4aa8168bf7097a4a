// The ear-clipping triangulator of glyph interiors: the doubled signed areas it measures with, the sort key
// vxm_CEngFontStdTriangKey, the vertex record vxm_CEngFontStdTriangVert with its two trees, the vertex and ear
// helpers, vxm_EngFontStdTriangulate with its reference run in the trees, vxm_EngFontStdTriangulateLoops, the per-loop
// fallback for outlines it gives up on, vxm_EngFontStdTriangulateGlyph, the two as glyph creation runs them, and the
// record vxm_CEngFontStdTriangStats of what their clipping phases did.
#pragma once
#include "util/base/util_vec.h"
#include "util/cont/util_tree.h"
#include "util/mempool/util_mempool_array.h"

// The triangulator works on closed loops with the filled area on the left, y up: outer loops counter-clockwise,
// holes clockwise (a TrueType outline reversed). It repeatedly takes the sharpest convex corner and either cuts
// it off or, when other vertices lie in its triangle, cuts along a diagonal to the one farthest from the
// triangle's base; a diagonal splits a loop or joins a hole to the loop around it. There is no tolerance:
// positions are joined only when exactly equal and every test compares exact float values.
// The end of the clipping phase: only a diagonal adds vertices; n vertices in simple, properly nested
// loops take fewer than 2n diagonals, and contours that overlap can take many more and still end by themselves,
// so only a diagonal beyond the 64n-th ends the phase with false; so does a search for vertices inside the ears
// that has walked 2^28 entries of the position order in all (about a second; no glyph of a real font comes near).
// Precision: every vector operation is float; the ear priority's root and quotient are double.
// Speed: vxm_EngFontStdTriangulate keeps the position order as an array of the distinct positions and the ears
// as a heap linked through the vertex records (an outline with a NaN position excepted), and makes the same
// choices as the two trees would; vxm_EngFontStdTriangulateInTrees runs the trees themselves.
// vxm_EngFontStdTriangulateLoops does the same for each group of loops, with vxm_EngFontStdTriangulateLoopsInTrees
// as its reference.

class vxm_CEngFontStdTriangVert;

// Doubled signed areas, in double: of the triangle of the origin, A and B (a term of an edge loop's area, whose two
// products of float coordinates are exact), and of the triangle A, B, C (above 0 when it turns counter-clockwise).
inline double vxm_EngFontStdArea2OfEdge(const vxm_CUtilVec2f& A, const vxm_CUtilVec2f& B)
{
  return static_cast<double>(A.x) * B.y - static_cast<double>(A.y) * B.x;
}
inline double vxm_EngFontStdArea2OfTriangle(const vxm_CUtilVec2f& A, const vxm_CUtilVec2f& B, const vxm_CUtilVec2f& C)
{
  return (static_cast<double>(B.x) - A.x) * (static_cast<double>(C.y) - A.y) -
         (static_cast<double>(B.y) - A.y) * (static_cast<double>(C.x) - A.x);
}

// Key of the SortTree: one position, ordered x first, then y (vxm_CUtilVec2f::Compare < 0), equal only when
// both components are exactly equal (+0 equals -0, a NaN component equals nothing).
class vxm_CEngFontStdTriangKey {
public:
  vxm_CEngFontStdTriangKey() {}                                                    // position left unset
  explicit vxm_CEngFontStdTriangKey(const vxm_CUtilVec2f& NewPos) : Pos(NewPos) {} // the key of NewPos
  // Copy and assignment copy the position.

  bool operator==(const vxm_CEngFontStdTriangKey& B) const { return Pos == B.Pos; }
  bool operator<(const vxm_CEngFontStdTriangKey& B) const { return Pos.Compare(B.Pos) < 0; }

  vxm_CUtilVec2f Pos; // the vertex position, glyph units, y up
};

// One vertex of a loop, placed in the caller's memory pool and never destroyed: the pool frame releases it. It
// sits in both trees at once through its two embedded nodes, so linking it allocates nothing.
class vxm_CEngFontStdTriangVert {
public:
  // Every vertex still part of a loop in position order; a diagonal's copies go before the vertices already at
  // their position. Owns nothing.
  typedef vxm_CUtilTree<vxm_CUtilKeyEntry<vxm_CEngFontStdTriangKey, vxm_CEngFontStdTriangVert*>> SortTree;
  // The candidate ears (convex or straight corners) by priority, the cosine of the corner angle; among equal
  // priorities the most recently inserted is last. Owns nothing.
  typedef vxm_CUtilTree<vxm_CUtilKeyEntry<float, vxm_CEngFontStdTriangVert*>> EarTree;

  // A vertex in no loop and no tree: Prev and Next null, sort key NewPos, ear key 0.0, both data this vertex.
  vxm_CEngFontStdTriangVert(int NewIdx, const vxm_CUtilVec2f& NewPos);
  vxm_CEngFontStdTriangVert(const vxm_CEngFontStdTriangVert&) = delete;
  vxm_CEngFontStdTriangVert& operator=(const vxm_CEngFontStdTriangVert&) = delete;

  int Idx;                         // index into the caller's point array; the triangles report it
  vxm_CUtilVec2f Pos;              // position, glyph units, y up
  vxm_CEngFontStdTriangVert* Prev; // previous vertex of its loop; null until linked
  vxm_CEngFontStdTriangVert* Next; // next vertex of its loop; null until linked
  // vxm_EngFontStdTriangulate keeps the same two orders in lighter structures of its own, linked through these
  // (unused by the trees): the position order as an array of positions, each with its vertices in a list, the
  // ears as a heap ordered by priority, then by the number of the ear's insertion (EarSeq), so that among equal
  // priorities the latest comes first.
  vxm_CEngFontStdTriangVert* SortPrev;    // the vertex before this one at its position; null for the first
  vxm_CEngFontStdTriangVert* SortNext;    // the vertex after this one at its position; null for the last
  int SortSlot;                           // its position's place in the array of positions; -1 when in none
  vxm_CEngFontStdTriangVert* HeapChild;   // first child in the ear heap
  vxm_CEngFontStdTriangVert* HeapSibling; // next sibling in the ear heap
  vxm_CEngFontStdTriangVert* HeapPrev;    // previous sibling, or the parent of a first child; null for the root
  long long EarSeq;                       // insertion number of the ear; -1 while not in the heap
  float EarPrio;                          // the ear priority while in the heap (EarNode's key is left alone)

  SortTree::Node SortNode; // node in the SortTree: key Pos, data this vertex
  EarTree::Node EarNode;   // node in the EarTree: key the ear priority, data this vertex
};

// The vertex at exactly Pos in Tree, or a new one (Idx, Pos) placed in MemPool (not null) and linked before the
// vertices greater than Pos; an existing vertex keeps the index of the first point met there and Idx is dropped.
vxm_CEngFontStdTriangVert* vxm_EngFontStdTriangGetVert(vxm_CUtilMemPool* MemPool,
                                                       vxm_CEngFontStdTriangVert::SortTree& Tree, int Idx,
                                                       const vxm_CUtilVec2f& Pos);
// Always a new vertex (Idx, Pos) placed in MemPool (not null), linked before every vertex already at Pos.
vxm_CEngFontStdTriangVert* vxm_EngFontStdTriangNewVert(vxm_CUtilMemPool* MemPool,
                                                       vxm_CEngFontStdTriangVert::SortTree& Tree, int Idx,
                                                       const vxm_CUtilVec2f& Pos);
// Takes Vert (linked both ways) out of Tree and puts it back, after every ear of equal priority, when its corner
// Prev, Vert, Next turns counter-clockwise or runs straight, or when Prev and Next are one vertex; a NaN turn
// leaves it out. Priority: the cosine of the corner angle (1 folded back, 0 square, -1 straight; NaN for a
// neighbour at Vert's own position).
void vxm_EngFontStdTriangUpdateEar(vxm_CEngFontStdTriangVert::EarTree& Tree, vxm_CEngFontStdTriangVert* Vert);

// Triangulates the interior of the outline given as IdxCnt / 2 edges (Indices[2e] the start, Indices[2e + 1] the
// end point of edge e, each an index into the PointCnt Points; an odd last entry is ignored). Result is emptied,
// then receives three indices into Points per triangle, counter-clockwise, its blocks taken from MemPool. The
// vertex records go into MemPool as well; the caller's pool frame releases all of it. True when every vertex has
// been used up. False, with Result empty, for an index outside 0 .. PointCnt - 1, two edges leaving or entering
// one position (touching contours, a contour through a point twice, an edge of length 0 among others) or an open
// chain; false, with the triangles made so far, when corners remain that never become ears (loops of the wrong
// orientation), when the diagonals reach their bound (contours that touch or overlap along an edge) or when the
// search for vertices inside the ears has walked its bound of 2^28 entries (outlines of that kind too large to finish
// in a second or so).
// Reports nothing. A valid outline of n corners in k outer loops and h holes gives n + 2h - 2k triangles.
bool vxm_EngFontStdTriangulate(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                               const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result);
// vxm_EngFontStdTriangulate with its position order and its ears kept in the SortTree and the EarTree rather than
// in the lighter list and heap it uses: the same result, slower; the reference the faster one is checked against.
bool vxm_EngFontStdTriangulateInTrees(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                                      const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result);

// The fallback for outlines that vxm_EngFontStdTriangulate gives up on, same arguments: every outer loop with
// the holes inside it triangulated on its own, each contour's vertices linked along its own edges (contours that
// touch in a point stay apart, a contour through one point twice becomes two loops, edges of length 0 are left
// out), so that overlapping contours give overlapping triangles and no point is added. Result is emptied, then
// receives the triangles of every outer loop, counter-clockwise, those of a loop that fails included. True when
// every outer loop was triangulated (up to a wrong-way sliver of at most 1e-4 of its area, left where contours
// cross) and every hole lies in one. False, with Result empty, for an index outside 0 .. PointCnt - 1 or an edge
// that no edge continues. Scratch and result blocks come from MemPool. Reports nothing.
bool vxm_EngFontStdTriangulateLoops(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                                    const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result);
// vxm_EngFontStdTriangulateLoops with the orders of every group in the SortTree and the EarTree: the same result,
// slower; the reference the faster one is checked against.
bool vxm_EngFontStdTriangulateLoopsInTrees(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points,
                                           int IdxCnt, const unsigned int* Indices,
                                           vxm_CUtilMemPoolArray<unsigned int>& Result);

// What the clipping phases of one triangulation did, for measurements; each call adds to it. The ear clipping has
// one clipping phase, the fallback one per outer loop with its holes; a phase that only ran to be made again
// (with its ears in the tree, for a NaN priority) is not counted.
struct vxm_CEngFontStdTriangStats {
  int Phases = 0;      // clipping phases run, to their end or to one of the two bounds
  int DiagBounded = 0; // phases ended by the bound of 64 diagonals per vertex
  int StepBounded = 0; // phases ended by the bound of 2^28 entries walked by their searches
  long long Verts = 0; // vertices the phases began with
  long long Diags = 0; // diagonals the phases cut
};

// Glyph creation's triangulation, same arguments as vxm_EngFontStdTriangulate: the ear clipping and, where it
// gives up, the per-loop fallback. True when either succeeds, with its triangles. False when both give up; Result
// then keeps the fallback's triangles only when they tile the outline (every index names a point, none turns
// clockwise, and their signed areas add up to the outline's within 1e-4 of it, in double), and is empty otherwise:
// triangles that overlap or leave gaps would show as wrong fill, an empty interior only as a glyph without faces.
// EarStats and LoopStats, where not null, receive what the clipping phases of the ear clipping and of the fallback
// did (LoopStats nothing when the ear clipping succeeds).
bool vxm_EngFontStdTriangulateGlyph(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                                    const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result,
                                    vxm_CEngFontStdTriangStats* EarStats = nullptr,
                                    vxm_CEngFontStdTriangStats* LoopStats = nullptr);
