#include "eng/font/std/eng_font_std_vectriang.h"

#include "util/mempool/util_mempool.h"
#include "vexmora_sys/sys_alloc.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_vectriang";

typedef vxm_CEngFontStdTriangVert TVert;
typedef vxm_CEngFontStdTriangVert::SortTree TSortTree;
typedef vxm_CEngFontStdTriangVert::EarTree TEarTree;

TVert::vxm_CEngFontStdTriangVert(int NewIdx, const vxm_CUtilVec2f& NewPos)
{
  // The two nodes are members built before this body: both in no tree.
  Idx = NewIdx;
  Pos = NewPos;
  Prev = nullptr;
  Next = nullptr;
  SortNode.Payload.Key = vxm_CEngFontStdTriangKey(NewPos);
  EarNode.Payload.Key = 0.0f;
  SortNode.Payload.Data = this;
  EarNode.Payload.Data = this;
}

// A vertex record in the pool; the pool placement new gives null only when the pool is exhausted.
static TVert* PlaceVert(vxm_CUtilMemPool* MemPool, int Idx, const vxm_CUtilVec2f& Pos)
{
  TVert* v = new (MemPool) TVert(Idx, Pos);
  VXM_SYS_ASSERT(v != nullptr, kSrc);
  return v;
}

TVert* vxm_EngFontStdTriangGetVert(vxm_CUtilMemPool* MemPool, TSortTree& Tree, int Idx, const vxm_CUtilVec2f& Pos)
{
  const vxm_CEngFontStdTriangKey key(Pos);
  TSortTree::Node* bound = vxm_UtilTreeLowerBound(Tree, key);
  if (vxm_UtilTreeNodeIsKey(bound, key))
    return bound->Payload.Data;
  TVert* v = PlaceVert(MemPool, Idx, Pos);
  Tree.InsertBefore(bound, &v->SortNode);
  return v;
}

TVert* vxm_EngFontStdTriangNewVert(vxm_CUtilMemPool* MemPool, TSortTree& Tree, int Idx, const vxm_CUtilVec2f& Pos)
{
  TVert* v = PlaceVert(MemPool, Idx, Pos);
  Tree.InsertBefore(vxm_UtilTreeLowerBound(Tree, vxm_CEngFontStdTriangKey(Pos)), &v->SortNode);
  return v;
}

void vxm_EngFontStdTriangUpdateEar(TEarTree& Tree, TVert* Vert)
{
  Vert->EarNode.Extract();
  const TVert* prev = Vert->Prev;
  const TVert* next = Vert->Next;
  const vxm_CUtilVec2f deltaPrev = prev->Pos - Vert->Pos;
  const vxm_CUtilVec2f deltaNext = next->Pos - Vert->Pos;
  // A two-vertex loop is always taken (and dropped); otherwise only a corner that turns left or runs straight.
  // A NaN turn fails the comparison.
  if (prev != next && !(deltaNext.Cross(deltaPrev) >= 0.0f))
    return;
  const float lenSqrProduct = deltaPrev.GetLenSqr() * deltaNext.GetLenSqr();
  Vert->EarNode.Payload.Key =
      static_cast<float>(static_cast<double>(deltaPrev.GetDot(deltaNext)) / vxm_UtilSqrtOfSumSqr(lenSqrProduct));
  vxm_UtilTreeInsertSorted(Tree, &Vert->EarNode);
}

// An ear triangle P, V, N (counter-clockwise) as three inner sides: for a point W, A, B and C are all 0 or more
// exactly when W lies in the closed triangle, and A grows with W's distance from the base P-N.
namespace {
struct TEarSides {
  TEarSides(const vxm_CUtilVec2f& P, const vxm_CUtilVec2f& V, const vxm_CUtilVec2f& N)
      : VertIn((P - N).GetPerp()), PrevIn((N - V).GetPerp()), NextIn((V - P).GetPerp()), C1(VertIn.GetDot(P)),
        C2(PrevIn.GetDot(N)), C3(NextIn.GetDot(V))
  {
  }
  float A(const vxm_CUtilVec2f& W) const { return W.GetDot(VertIn) - C1; } // the side P-N, opposite V
  float B(const vxm_CUtilVec2f& W) const { return W.GetDot(PrevIn) - C2; } // the side V-N
  float C(const vxm_CUtilVec2f& W) const { return W.GetDot(NextIn) - C3; } // the side P-V

  vxm_CUtilVec2f VertIn, PrevIn, NextIn;
  float C1, C2, C3;
};
} // namespace

// The vertex inside the closed ear triangle P, V, N that lies farthest from the base P-N (the last in position
// order among equal distances), or null. Only the SortTree window from the smallest to the largest corner can
// hold such a vertex; vertices at a corner's position (copies made by earlier diagonals) never count.
static TVert* FindInside(const TSortTree& Tree, const TVert* V, const TVert* P, const TVert* N)
{
  vxm_CEngFontStdTriangKey minKey(V->Pos), maxKey(V->Pos);
  const vxm_CEngFontStdTriangKey prevKey(P->Pos), nextKey(N->Pos);
  if (prevKey < minKey)
    minKey = prevKey;
  if (nextKey < minKey)
    minKey = nextKey;
  if (maxKey < prevKey)
    maxKey = prevKey;
  if (maxKey < nextKey)
    maxKey = nextKey;
  const TEarSides sides(P->Pos, V->Pos, N->Pos);
  TVert* best = nullptr;
  float bestA = 0.0f;
  // The window ends at the latest at the corner at maxKey. (A NaN position never gets this far: it equals no
  // other, so its edges stay open chains.)
  for (TSortTree::Node* n = vxm_UtilTreeLowerBound(Tree, minKey); n->Payload.Key < maxKey; n = n->GetNext()) {
    TVert* w = n->Payload.Data;
    if (w->Pos == V->Pos || w->Pos == P->Pos || w->Pos == N->Pos)
      continue;
    const float a = sides.A(w->Pos);
    if (sides.B(w->Pos) >= 0.0f && sides.C(w->Pos) >= 0.0f && a >= bestA) {
      best = w;
      bestA = a;
    }
  }
  return best;
}

bool vxm_EngFontStdTriangulate(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                               const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result)
{
  Result.Clear();
  TSortTree sortTree;

  // Loop phase: edges become links between the vertices at their end positions.
  for (int i = 0; IdxCnt - i >= 2; i += 2) {
    const int a = static_cast<int>(Indices[i]);
    const int b = static_cast<int>(Indices[i + 1]);
    if (a < 0 || a >= PointCnt || b < 0 || b >= PointCnt)
      return false;
    TVert* va = vxm_EngFontStdTriangGetVert(MemPool, sortTree, a, Points[a]);
    TVert* vb = vxm_EngFontStdTriangGetVert(MemPool, sortTree, b, Points[b]);
    if (va->Next || vb->Prev)
      return false;
    va->Next = vb;
    vb->Prev = va;
  }

  // Check phase: every vertex on a closed loop; every candidate corner into the EarTree.
  TEarTree earTree;
  long long vertCnt = 0;
  for (TSortTree::Node* n = sortTree.GetFirst(); n; n = n->GetNext()) {
    TVert* v = n->Payload.Data;
    if (!v->Prev || !v->Next)
      return false;
    vxm_EngFontStdTriangUpdateEar(earTree, v);
    ++vertCnt;
  }

  // Clipping phase. Every pass but a diagonal removes a vertex, so bounding the diagonals bounds the phase. Each
  // diagonal of simple, properly nested loops is an inner edge of the final triangulation, which has n + 3h - 3k
  // of them (h holes, k outer loops), fewer than 2n; contours that overlap along an edge can cut without end.
  long long diagLeft = 4 * vertCnt;
  while (!earTree.IsEmpty()) {
    TVert* v = earTree.GetLast()->Payload.Data;
    TVert* p = v->Prev;
    TVert* n = v->Next;
    if (p == n) {
      // A loop of two vertices (or one linked to itself) encloses nothing: dropped without a triangle.
      v->SortNode.Extract();
      v->EarNode.Extract();
      n->SortNode.Extract();
      n->EarNode.Extract();
      continue;
    }
    if (TVert* best = FindInside(sortTree, v, p, n)) {
      if (diagLeft-- == 0)
        return false;
      // Cut along V-Best: the chains become V, B2, Best's successors and Best, V2, V's successors.
      TVert* v2 = vxm_EngFontStdTriangNewVert(MemPool, sortTree, v->Idx, v->Pos);
      TVert* b2 = vxm_EngFontStdTriangNewVert(MemPool, sortTree, best->Idx, best->Pos);
      v2->Next = v->Next;
      v2->Prev = best;
      v->Next->Prev = v2;
      v->Next = b2;
      b2->Next = best->Next;
      b2->Prev = v;
      best->Next->Prev = b2;
      best->Next = v2;
      vxm_EngFontStdTriangUpdateEar(earTree, v);
      vxm_EngFontStdTriangUpdateEar(earTree, v2);
      vxm_EngFontStdTriangUpdateEar(earTree, best);
      vxm_EngFontStdTriangUpdateEar(earTree, b2);
      continue;
    }
    // Cut off the ear; V, N, P keeps the loop's turning.
    Result.InsertBack(MemPool, static_cast<unsigned int>(v->Idx));
    Result.InsertBack(MemPool, static_cast<unsigned int>(n->Idx));
    Result.InsertBack(MemPool, static_cast<unsigned int>(p->Idx));
    p->Next = n;
    n->Prev = p;
    v->SortNode.Extract();
    v->EarNode.Extract();
    vxm_EngFontStdTriangUpdateEar(earTree, p);
    vxm_EngFontStdTriangUpdateEar(earTree, n);
  }
  return sortTree.IsEmpty();
}
