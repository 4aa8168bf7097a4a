#include "eng/font/std/eng_font_std_vectriang.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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
  SortPrev = nullptr;
  SortNext = nullptr;
  SortSlot = -1;
  HeapChild = nullptr;
  HeapSibling = nullptr;
  HeapPrev = nullptr;
  EarSeq = -1;
  EarPrio = 0.0f;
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

// Whether Vert (linked both ways) is a candidate ear; if so, its priority is put into Prio.
[[gnu::always_inline]] static inline bool ComputeEar(const TVert* Vert, float& Prio)
{
  const TVert* prev = Vert->Prev;
  const TVert* next = Vert->Next;
  const vxm_CUtilVec2f deltaPrev = prev->Pos - Vert->Pos;
  const vxm_CUtilVec2f deltaNext = next->Pos - Vert->Pos;
  // A two-vertex loop is always taken (and dropped); otherwise only a corner that turns left or runs straight.
  // A NaN turn fails the comparison.
  if (prev != next && !(deltaNext.Cross(deltaPrev) >= 0.0f))
    return false;
  const float lenSqrProduct = deltaPrev.GetLenSqr() * deltaNext.GetLenSqr();
  Prio = static_cast<float>(static_cast<double>(deltaPrev.GetDot(deltaNext)) / vxm_UtilSqrtOfSumSqr(lenSqrProduct));
  return true;
}

void vxm_EngFontStdTriangUpdateEar(TEarTree& Tree, TVert* Vert)
{
  Vert->EarNode.Extract();
  if (ComputeEar(Vert, Vert->EarNode.Payload.Key))
    vxm_UtilTreeInsertSorted(Tree, &Vert->EarNode);
}

namespace {
// An ear triangle P, V, N (counter-clockwise) as three inner sides: for a point W, A, B and C are all 0 or more
// exactly when W lies in the closed triangle, and A grows with W's distance from the base P-N.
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

// The clipping phase keeps two orders: the position order of the vertices (a sort part) and the candidate ears
// by priority (an ear part). Each comes in two kinds: in the trees of the data model, and in lighter structures
// linked through the vertices, which give the same choices faster. TOrders puts a sort part and an ear part
// together.

// The position order in the SortTree.
class TTreeSort {
public:
  explicit TTreeSort(TSortTree& Sort) : m_Sort(Sort) {}
  TVert* First() const { return Of(m_Sort.GetFirst()); }
  static TVert* After(const TVert* V) { return Of(V->SortNode.GetNext()); }
  // Visit(Pos, W) for every vertex W (at Pos) from MinCorner's position on that comes before MaxKey; the
  // number of vertices visited.
  template <class TVisit>
  long long ForWindow(const TVert* MinCorner, const TVert*, const vxm_CEngFontStdTriangKey& MaxKey,
                      TVisit&& Visit) const
  {
    long long steps = 0;
    for (TVert* w = vxm_UtilTreeLowerBound(m_Sort, vxm_CEngFontStdTriangKey(MinCorner->Pos))->Payload.Data;
         vxm_CEngFontStdTriangKey(w->Pos) < MaxKey; w = After(w), ++steps)
      Visit(w->Pos, w);
    return steps;
  }
  bool NoVertex() const { return m_Sort.IsEmpty(); }
  TVert* Copy(vxm_CUtilMemPool* MemPool, const TVert* V)
  {
    return vxm_EngFontStdTriangNewVert(MemPool, m_Sort, V->Idx, V->Pos);
  }
  static void Unlink(TVert* V) { V->SortNode.Extract(); }

private:
  static TVert* Of(TSortTree::Node* N) { return N ? N->Payload.Data : nullptr; }
  TSortTree& m_Sort;
};

// One position of the position order kept as an array: the vertices there, the last of them in position order
// in Last (null once all are gone); the others come before it through SortPrev.
struct TSlot {
  vxm_CUtilVec2f Pos;
  TVert* Last;
};

// The position order as an array of the distinct positions (a loop phase without a diagonal gives one vertex
// each; a diagonal's copies go to the position of their original, before the vertices there), linked within a
// position through SortPrev and SortNext. The window of an ear then walks positions packed side by side and
// meets only the last vertex at each, the one the walk in position order would choose there. Positions whose
// vertices are all gone are squeezed out once they are the majority.
class TSlotSort {
public:
  // The SlotCnt positions at Slots in position order with the first vertex of each at Firsts, VertCnt
  // vertices in all, linked within their positions, SortSlot set.
  TSlotSort(TSlot* Slots, TVert** Firsts, long long SlotCnt, long long VertCnt)
      : m_Slots(Slots), m_Firsts(Firsts), m_SlotCnt(SlotCnt), m_Live(VertCnt)
  {
  }
  TVert* First() const { return FirstFrom(0); }
  TVert* After(const TVert* V) const { return V->SortNext ? V->SortNext : FirstFrom(V->SortSlot + 1); }
  bool NoVertex() const { return m_Live == 0; }
  // Visit(Pos, W) for the last vertex W at each position Pos between MinCorner's and MaxCorner's (its key
  // MaxKey, not below MinCorner's), W null where none is left; the array is walked by place, its positions
  // read from the array itself. The number of positions visited.
  template <class TVisit>
  long long ForWindow(const TVert* MinCorner, const TVert* MaxCorner, const vxm_CEngFontStdTriangKey&,
                      TVisit&& Visit) const
  {
    const TSlot* begin = m_Slots + MinCorner->SortSlot + 1;
    const TSlot* end = m_Slots + MaxCorner->SortSlot;
    for (const TSlot* s = begin; s < end; ++s)
      Visit(s->Pos, s->Last);
    return end > begin ? end - begin : 0;
  }
  // A copy of V linked before every vertex at V's position.
  TVert* Copy(vxm_CUtilMemPool* MemPool, TVert* V)
  {
    TVert*& first = m_Firsts[V->SortSlot];
    TVert* c = PlaceVert(MemPool, V->Idx, V->Pos);
    c->SortSlot = V->SortSlot;
    c->SortNext = first;
    first->SortPrev = c;
    first = c;
    ++m_Live;
    return c;
  }
  // Takes V out of the order; nothing happens if it is in none (a one-vertex loop is dropped as its own
  // neighbour).
  void Unlink(TVert* V)
  {
    if (V->SortSlot < 0)
      return;
    TSlot& slot = m_Slots[V->SortSlot];
    if (V->SortPrev)
      V->SortPrev->SortNext = V->SortNext;
    else
      m_Firsts[V->SortSlot] = V->SortNext;
    if (V->SortNext)
      V->SortNext->SortPrev = V->SortPrev;
    else
      slot.Last = V->SortPrev;
    V->SortPrev = V->SortNext = nullptr;
    V->SortSlot = -1;
    --m_Live;
    if (!slot.Last && 2 * ++m_Empty > m_SlotCnt && m_Empty > 16)
      Squeeze();
  }

private:
  // The first vertex at the first position from slot I on that has one, or null.
  TVert* FirstFrom(long long I) const
  {
    for (; I < m_SlotCnt; ++I)
      if (m_Slots[I].Last)
        return m_Firsts[I];
    return nullptr;
  }
  // Drops the positions without vertices, renumbering the vertices' slots.
  void Squeeze()
  {
    long long j = 0;
    for (long long i = 0; i < m_SlotCnt; ++i) {
      if (!m_Slots[i].Last)
        continue;
      m_Slots[j] = m_Slots[i];
      m_Firsts[j] = m_Firsts[i];
      for (TVert* v = m_Slots[j].Last; v; v = v->SortPrev)
        v->SortSlot = static_cast<int>(j);
      ++j;
    }
    m_SlotCnt = j;
    m_Empty = 0;
  }

  TSlot* m_Slots;
  TVert** m_Firsts; // the first vertex at each position of m_Slots (null where none is left); kept apart from
                    // m_Slots, so that the window walk reads no more than it did
  long long m_SlotCnt;
  long long m_Live;      // vertices in the order
  long long m_Empty = 0; // positions without a vertex
};

// The ears in the EarTree.
class TTreeEars {
public:
  bool NoEar() const { return m_Ears.IsEmpty(); }
  TVert* BestEar() const { return m_Ears.GetLast()->Payload.Data; }
  void UpdateEar(TVert* V) { vxm_EngFontStdTriangUpdateEar(m_Ears, V); }
  static void Remove(TVert* V) { V->EarNode.Extract(); }
  static bool Aborted() { return false; }

private:
  TEarTree m_Ears;
};

// The ears as a pairing heap on (priority, insertion number), whose best ear is the tree's last: equal choices,
// except that a NaN priority sits wherever the tree's shape puts it. Such a priority aborts the run (Aborted),
// which is then made again with the ears in the tree.
class THeapEars {
public:
  bool NoEar() const { return m_Root == nullptr; }
  TVert* BestEar() const { return m_Root; }
  void UpdateEar(TVert* V)
  {
    float prio;
    if (!ComputeEar(V, prio)) {
      Remove(V);
      return;
    }
    if (prio != prio) {
      Remove(V);
      m_Aborted = true;
      return;
    }
    // With the new insertion number an ear that keeps or raises its priority only ranks higher: its subtree
    // stays in heap order and just moves up to the root, without merging its children.
    const bool raised = V->EarSeq >= 0 && prio >= V->EarPrio;
    if (!raised)
      Remove(V);
    V->EarPrio = prio;
    V->EarSeq = m_Seq++;
    if (raised) {
      if (V != m_Root) {
        Detach(V);
        m_Root = Meld(m_Root, V);
      }
      return;
    }
    m_Root = m_Root ? Meld(m_Root, V) : V;
  }
  // Takes V out of the heap; nothing happens if it is in none.
  void Remove(TVert* V)
  {
    if (V->EarSeq < 0)
      return;
    if (V == m_Root) {
      m_Root = MergePairs(V->HeapChild);
    } else {
      Detach(V);
      if (TVert* sub = MergePairs(V->HeapChild))
        m_Root = Meld(m_Root, sub);
    }
    V->HeapChild = V->HeapSibling = V->HeapPrev = nullptr;
    V->EarSeq = -1;
  }
  bool Aborted() const { return m_Aborted; }

private:
  // Cuts the subtree of V (not the root) out of its parent's child list; V keeps its children.
  static void Detach(TVert* V)
  {
    if (V->HeapPrev->HeapChild == V)
      V->HeapPrev->HeapChild = V->HeapSibling;
    else
      V->HeapPrev->HeapSibling = V->HeapSibling;
    if (V->HeapSibling)
      V->HeapSibling->HeapPrev = V->HeapPrev;
    V->HeapSibling = V->HeapPrev = nullptr;
  }
  // True when ear A ranks below ear B: a lower priority, or an equal one inserted earlier.
  static bool Below(const TVert* A, const TVert* B)
  {
    const float a = A->EarPrio, b = B->EarPrio;
    return a < b || (a == b && A->EarSeq < B->EarSeq);
  }
  // The two heap roots A and B as one heap; returns its root.
  static TVert* Meld(TVert* A, TVert* B)
  {
    if (Below(A, B))
      std::swap(A, B);
    B->HeapSibling = A->HeapChild;
    if (A->HeapChild)
      A->HeapChild->HeapPrev = B;
    B->HeapPrev = A;
    A->HeapChild = B;
    return A;
  }
  // The sibling list from First as one heap (pairs melded left to right, then the pairs right to left).
  static TVert* MergePairs(TVert* First)
  {
    TVert* pairs = nullptr; // the melded pairs, last first, linked through HeapSibling
    for (TVert* a = First; a;) {
      TVert* b = a->HeapSibling;
      TVert* next = b ? b->HeapSibling : nullptr;
      a->HeapSibling = a->HeapPrev = nullptr;
      if (b)
        b->HeapSibling = b->HeapPrev = nullptr;
      TVert* m = b ? Meld(a, b) : a;
      m->HeapSibling = pairs;
      pairs = m;
      a = next;
    }
    TVert* root = nullptr;
    while (pairs) {
      TVert* next = pairs->HeapSibling;
      pairs->HeapSibling = nullptr;
      root = root ? Meld(root, pairs) : pairs;
      pairs = next;
    }
    return root;
  }

  TVert* m_Root = nullptr;
  long long m_Seq = 0; // the next insertion number
  bool m_Aborted = false;
};

// A sort part and an ear part as the clipping phase uses them.
template <class TSort, class TEars> class TOrders : public TSort, public TEars {
public:
  explicit TOrders(const TSort& Sort) : TSort(Sort) {}
  void Drop(TVert* V)
  {
    TEars::Remove(V);
    TSort::Unlink(V);
  }
};
} // namespace

// The bits of F (not NaN) as an unsigned number in the order of the values, -0 and +0 alike.
static unsigned long long OrderBits(float F)
{
  F += 0.0f; // -0 becomes +0
  std::uint32_t u;
  std::memcpy(&u, &F, sizeof u);
  return u ^ ((0u - (u >> 31)) | 0x80000000u);
}

// A position (no NaN component) as a number in position order (vxm_CUtilVec2f::Compare), equal exactly where
// Compare gives 0: x above y. One comparison, no branch, where Compare takes up to four.
static unsigned long long OrderKey(const vxm_CUtilVec2f& Pos) { return OrderBits(Pos.x) << 32 | OrderBits(Pos.y); }

// The loop phase for the lighter orders, where every edge starts where the edge before it ended or starts a new
// contour, and ends at a new position or at its contour's start: one vertex per position without a search, as
// the edges of glyph outlines come. 0 (false) for an index out of range; -1 for any other outline (a position
// met a second time elsewhere, a NaN position, an edge that cannot link), which the trees then take; 1 with
// Slots and Cnt set to the positions in position order, one vertex each.
static int LinkContours(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                        const unsigned int* Indices, TSlot*& Slots, long long& Cnt)
{
  TVert* made = nullptr; // every vertex made, last first, through SortNext
  Cnt = 0;
  TVert* lastEnd = nullptr;
  TVert* start = nullptr; // the current contour's first vertex
  const auto make = [&](int Idx) {
    TVert* v = PlaceVert(MemPool, Idx, Points[Idx]);
    v->SortNext = made;
    made = v;
    ++Cnt;
    return v;
  };
  for (int i = 0; IdxCnt - i >= 2; i += 2) {
    const int a = static_cast<int>(Indices[i]);
    const int b = static_cast<int>(Indices[i + 1]);
    if (a < 0 || a >= PointCnt || b < 0 || b >= PointCnt)
      return 0;
    TVert* va = lastEnd && lastEnd->Pos == Points[a] ? lastEnd : (start = make(a));
    TVert* vb = start->Pos == Points[b] ? start : make(b);
    if (va->Next || vb->Prev)
      return -1;
    va->Next = vb;
    vb->Prev = va;
    lastEnd = vb;
  }
  // The array is sorted first as pairs of a position's key and its vertex, in the same block, which then become
  // the slots: one integer comparison per step of the sort.
  struct TKeyed {
    unsigned long long Key;
    TVert* Vert;
  };
  static_assert(sizeof(TKeyed) == sizeof(TSlot) && alignof(TKeyed) == alignof(TSlot));
  Slots = vxm_UtilMemPoolNewArray<TSlot>(MemPool, static_cast<int>(Cnt));
  VXM_SYS_ASSERT(Slots != nullptr, kSrc);
  TKeyed* const keyed = reinterpret_cast<TKeyed*>(Slots);
  TKeyed* k = keyed;
  for (TVert* v = made; v; ++k) {
    if (std::isnan(v->Pos.x) || std::isnan(v->Pos.y))
      return -1;
    *k = TKeyed{OrderKey(v->Pos), v};
    TVert* next = v->SortNext;
    v->SortNext = nullptr;
    v = next;
  }
  std::sort(keyed, keyed + Cnt, [](const TKeyed& A, const TKeyed& B) { return A.Key < B.Key; });
  for (long long i = 0; i < Cnt; ++i) {
    // Each pair is compared with the next before its slot overwrites it.
    if (i + 1 < Cnt && keyed[i].Key == keyed[i + 1].Key)
      return -1;
    TVert* v = keyed[i].Vert;
    v->SortSlot = static_cast<int>(i);
    Slots[i] = TSlot{v->Pos, v};
  }
  return 1;
}

// The loop phase of the SortTree for the lighter orders, for outlines that LinkContours leaves aside: every edge
// end joined to the one vertex at its position, which keeps the index of the first point met there (in the order
// of Indices). 0 (false) for an index out of range or two edges leaving or entering one position; -1 for a NaN
// position, which the trees then take; 1 with Slots and Cnt as LinkContours gives them.
static int LinkJoined(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                      const unsigned int* Indices, TSlot*& Slots, long long& Cnt)
{
  Cnt = 0;
  const int endCnt = IdxCnt >= 2 ? IdxCnt / 2 * 2 : 0;
  bool nan = false;
  for (int i = 0; i < endCnt; ++i) {
    const int idx = static_cast<int>(Indices[i]);
    if (idx < 0 || idx >= PointCnt)
      return 0;
    nan = nan || std::isnan(Points[idx].x) || std::isnan(Points[idx].y);
  }
  if (nan)
    return -1;
  // The edge ends sorted by position, and by their place in Indices among equal positions.
  struct TKeyedEnd {
    unsigned long long Key;
    int Seq;
  };
  TKeyedEnd* ends = vxm_UtilMemPoolNewArray<TKeyedEnd>(MemPool, endCnt);
  TVert** endVert = vxm_UtilMemPoolNewArray<TVert*>(MemPool, endCnt);
  Slots = vxm_UtilMemPoolNewArray<TSlot>(MemPool, endCnt);
  VXM_SYS_ASSERT((ends && endVert && Slots) || endCnt == 0, kSrc);
  for (int i = 0; i < endCnt; ++i)
    ends[i] = TKeyedEnd{OrderKey(Points[Indices[i]]), i};
  std::sort(ends, ends + endCnt,
            [](const TKeyedEnd& A, const TKeyedEnd& B) { return A.Key != B.Key ? A.Key < B.Key : A.Seq < B.Seq; });
  TVert* v = nullptr;
  for (int i = 0; i < endCnt; ++i) {
    if (i == 0 || ends[i].Key != ends[i - 1].Key) {
      const int idx = static_cast<int>(Indices[ends[i].Seq]);
      v = PlaceVert(MemPool, idx, Points[idx]);
      v->SortSlot = static_cast<int>(Cnt);
      Slots[Cnt++] = TSlot{v->Pos, v};
    }
    endVert[ends[i].Seq] = v;
  }
  for (int i = 0; i < endCnt; i += 2) {
    TVert* va = endVert[i];
    TVert* vb = endVert[i + 1];
    if (va->Next || vb->Prev)
      return 0;
    va->Next = vb;
    vb->Prev = va;
  }
  return 1;
}

// The vertex inside the closed ear triangle P, V, N that lies farthest from the base P-N (the last in position
// order among equal distances), or null. Only the window of the position order from the smallest to the largest
// corner can hold such a vertex; vertices at a corner's position (copies made by earlier diagonals) never count.
// Steps grows by the entries of the window walked.
template <class TOrders> static TVert* FindInside(const TOrders& Orders, TVert* V, TVert* P, TVert* N, long long& Steps)
{
  vxm_CEngFontStdTriangKey minKey(V->Pos), maxKey(V->Pos);
  const vxm_CEngFontStdTriangKey prevKey(P->Pos), nextKey(N->Pos);
  TVert* minCorner = V;
  if (prevKey < minKey) {
    minKey = prevKey;
    minCorner = P;
  }
  if (nextKey < minKey) {
    minKey = nextKey;
    minCorner = N;
  }
  TVert* maxCorner = V;
  if (maxKey < prevKey) {
    maxKey = prevKey;
    maxCorner = P;
  }
  if (maxKey < nextKey) {
    maxKey = nextKey;
    maxCorner = N;
  }
  const TEarSides sides(P->Pos, V->Pos, N->Pos);
  TVert* best = nullptr;
  float bestA = 0.0f;
  // The window ends at the latest at the corner at maxKey. (A NaN position never gets this far: it equals no
  // other, so its edges stay open chains.)
  const vxm_CUtilVec2f v = V->Pos, p = P->Pos, n = N->Pos;
  Steps += Orders.ForWindow(minCorner, maxCorner, maxKey, [&](const vxm_CUtilVec2f& W, TVert* w) {
    // The cheap tests first, and without a branch each: most of the window lies outside the triangle, in no
    // order a branch could foresee. A vertex that would not be farther than the best so far is passed over
    // before it is compared with the corners.
    const float a = sides.A(W);
    if (!(int(sides.B(W) >= 0.0f) & int(sides.C(W) >= 0.0f) & int(a >= bestA) & int(w != nullptr)))
      return;
    if (W == v || W == p || W == n)
      return;
    best = w;
    bestA = a;
  });
  return best;
}

// The end of a clipping phase that would not end by itself: the diagonals that loops of VertCnt vertices may
// cut. Simple, properly nested loops take fewer than 2 per vertex; glyphs whose hinted contours overlap can take
// 15 per vertex and still end (bench_vectriang_fonts shows the most of any finishing run), while contours that
// overlap along an edge ask for one diagonal after another without end. The bound stops only the latter.
static long long DiagBoundOf(long long VertCnt) { return 64 * VertCnt; }

// The end of a clipping phase that would take too long: the entries of the position order that the search
// windows of its ears may walk in all. Each ear's window is walked once, so a phase of n vertices and d diagonals
// walks up to n + 2d windows of up to n + 2d entries each, and the diagonals alone allow 64 n: close to a minute
// for the largest outlines. The most any phase walked over every glyph of the measured fonts (those of
// bench_vectriang_fonts) at 0, 12 and 48 pixels with 5 and 64 steps per radian and with 256 steps per curve is about
// 1e8 (a CJK glyph of 4,718 points; 7e4 at the default 5), and none of their results changes under the bound, 2^28
// (under a second of walking).
static constexpr long long kClipStepBound = 1LL << 28;

// Adds one clipping phase of VertCnt vertices that cut Diags diagonals to Stats (if not null); DiagBounded and
// StepBounded tell which bound ended it, if one did.
static void NotePhase(vxm_CEngFontStdTriangStats* Stats, long long VertCnt, long long Diags, bool DiagBounded,
                      bool StepBounded)
{
  if (!Stats)
    return;
  ++Stats->Phases;
  Stats->DiagBounded += DiagBounded;
  Stats->StepBounded += StepBounded;
  Stats->Verts += VertCnt;
  Stats->Diags += Diags;
}

// Clipping phase, on loops of VertCnt vertices, every one in the position order and every candidate corner an ear:
// cuts ears into Result until no candidate remains. False when vertices remain, when more than DiagBoundOf(VertCnt)
// diagonals would be cut, when the windows walked exceed kClipStepBound, or when the orders abort. Every pass but
// a diagonal removes a vertex, so bounding the diagonals bounds the phase. What it did goes to Stats (if not null)
// unless the orders abort.
template <class TOrders>
static bool Clip(vxm_CUtilMemPool* MemPool, TOrders& Orders, long long VertCnt,
                 vxm_CUtilMemPoolArray<unsigned int>& Result, vxm_CEngFontStdTriangStats* Stats)
{
  const long long diagBound = DiagBoundOf(VertCnt);
  long long diagLeft = diagBound;
  long long steps = 0;
  while (!Orders.NoEar() && !Orders.Aborted()) {
    TVert* v = Orders.BestEar();
    TVert* p = v->Prev;
    TVert* n = v->Next;
    if (p == n) {
      // A loop of two vertices (or one linked to itself) encloses nothing: dropped without a triangle.
      Orders.Drop(v);
      Orders.Drop(n);
      continue;
    }
    TVert* best = FindInside(Orders, v, p, n, steps);
    if (steps > kClipStepBound) {
      NotePhase(Stats, VertCnt, diagBound - diagLeft, false, true);
      return false;
    }
    if (best) {
      if (diagLeft == 0) {
        NotePhase(Stats, VertCnt, diagBound, true, false);
        return false;
      }
      --diagLeft;
      // Cut along V-Best: the chains become V, B2, Best's successors and Best, V2, V's successors.
      TVert* v2 = Orders.Copy(MemPool, v);
      TVert* b2 = Orders.Copy(MemPool, best);
      v2->Next = v->Next;
      v2->Prev = best;
      v->Next->Prev = v2;
      v->Next = b2;
      b2->Next = best->Next;
      b2->Prev = v;
      best->Next->Prev = b2;
      best->Next = v2;
      Orders.UpdateEar(v);
      Orders.UpdateEar(v2);
      Orders.UpdateEar(best);
      Orders.UpdateEar(b2);
      continue;
    }
    // Cut off the ear; V, N, P keeps the loop's turning.
    Result.InsertBack(MemPool, static_cast<unsigned int>(v->Idx));
    Result.InsertBack(MemPool, static_cast<unsigned int>(n->Idx));
    Result.InsertBack(MemPool, static_cast<unsigned int>(p->Idx));
    p->Next = n;
    n->Prev = p;
    Orders.Drop(v);
    Orders.UpdateEar(p);
    Orders.UpdateEar(n);
  }
  if (Orders.Aborted())
    return false;
  NotePhase(Stats, VertCnt, diagBound - diagLeft, false, false);
  return Orders.NoVertex();
}

// Check phase: every vertex on a closed loop, every candidate corner an ear, in position order. False at the
// first vertex without predecessor or successor; VertCnt receives the vertices checked.
template <class TOrders> static bool CheckLoops(TOrders& Orders, long long& VertCnt)
{
  VertCnt = 0;
  for (TVert* v = Orders.First(); v; v = Orders.After(v)) {
    if (!v->Prev || !v->Next)
      return false;
    Orders.UpdateEar(v);
    ++VertCnt;
  }
  return true;
}

// The whole triangulation with the position order as an array of positions and the ears in TEars: 0 or 1 for false or
// true; -1 for an outline that LinkContours leaves to the trees, -2 when the ears abort; Result is then to be emptied
// again.
template <class TEars>
static int TriangulateInList(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                             const unsigned int* Indices, bool Joined, vxm_CUtilMemPoolArray<unsigned int>& Result,
                             vxm_CEngFontStdTriangStats* Stats)
{
  Result.Clear();
  TSlot* slots = nullptr;
  long long vertCnt = 0;
  const int linked = Joined ? LinkJoined(MemPool, PointCnt, Points, IdxCnt, Indices, slots, vertCnt)
                            : LinkContours(MemPool, PointCnt, Points, IdxCnt, Indices, slots, vertCnt);
  if (linked <= 0)
    return linked;
  TVert** firsts = vxm_UtilMemPoolNewArray<TVert*>(MemPool, static_cast<int>(vertCnt));
  VXM_SYS_ASSERT(firsts != nullptr, kSrc);
  for (long long i = 0; i < vertCnt; ++i)
    firsts[i] = slots[i].Last;
  TOrders<TSlotSort, TEars> orders(TSlotSort(slots, firsts, vertCnt, vertCnt));
  long long checked = 0;
  const bool ok = CheckLoops(orders, checked) && Clip(MemPool, orders, checked, Result, Stats);
  return orders.Aborted() ? -2 : ok;
}

// The whole triangulation with both orders in the trees.
static bool TriangulateInTrees(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                               const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result,
                               vxm_CEngFontStdTriangStats* Stats)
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

  long long vertCnt = 0;
  TOrders<TTreeSort, TTreeEars> orders((TTreeSort(sortTree)));
  return CheckLoops(orders, vertCnt) && Clip(MemPool, orders, vertCnt, Result, Stats);
}

// vxm_EngFontStdTriangulate, what its clipping phase did going to Stats (if not null).
static bool TriangulateFast(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                            const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result,
                            vxm_CEngFontStdTriangStats* Stats)
{
  // Contours as glyphs give them, else any outline joined by position, else (a NaN position) the trees.
  bool joined = false;
  int r = TriangulateInList<THeapEars>(MemPool, PointCnt, Points, IdxCnt, Indices, joined, Result, Stats);
  if (r == -1) {
    joined = true;
    r = TriangulateInList<THeapEars>(MemPool, PointCnt, Points, IdxCnt, Indices, joined, Result, Stats);
  }
  if (r == -2) // a NaN priority: the same run with the ears in the tree
    r = TriangulateInList<TTreeEars>(MemPool, PointCnt, Points, IdxCnt, Indices, joined, Result, Stats);
  return r >= 0 ? r > 0 : TriangulateInTrees(MemPool, PointCnt, Points, IdxCnt, Indices, Result, Stats);
}

bool vxm_EngFontStdTriangulate(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                               const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result)
{
  return TriangulateFast(MemPool, PointCnt, Points, IdxCnt, Indices, Result, nullptr);
}

bool vxm_EngFontStdTriangulateInTrees(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                                      const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result)
{
  return TriangulateInTrees(MemPool, PointCnt, Points, IdxCnt, Indices, Result, nullptr);
}

// --- Per-loop fallback ---------------------------------------------------------------------------------------

namespace {
// One closed loop of the fallback: a cycle of edges through Succ, its doubled signed area and its bounds.
struct TLoopRec {
  int First;    // an edge of the loop (an index into the edge arrays)
  int Len;      // edges in the loop
  double Area2; // doubled signed area: above 0 for an outer loop, below 0 for a hole
  double Span2; // the doubled areas of its fan from its first vertex, without their signs: 0 when it is flat
  vxm_CUtilVec2f Min, Max;
  int Outer; // for a hole, the loop it lies in; -1 when none
};

// Edges of length above 0, and how they chain into loops.
struct TEdges {
  const vxm_CUtilVec2f* Points;
  const unsigned int* Indices;
  int* Edge; // Edge[k]: the entry pair 2 Edge[k], 2 Edge[k] + 1 of Indices
  int* Succ; // the edge that follows edge k on its loop, -1 until found
  int Cnt;

  const vxm_CUtilVec2f& From(int K) const { return Points[Indices[2 * Edge[K]]]; }
  const vxm_CUtilVec2f& To(int K) const { return Points[Indices[2 * Edge[K] + 1]]; }
  unsigned int FromIdx(int K) const { return Indices[2 * Edge[K]]; }
};
} // namespace

// Chains every edge to one that starts where it ends. Contours come as runs of consecutive edges, so an edge
// is first chained to the next edge and the last edge of a run back to the run's first; only what is left
// is paired by position, any edge starting there. This keeps apart contours that touch in a point, which
// position alone cannot tell apart. False when an edge has no free successor (an open chain).
static bool ChainEdges(vxm_CUtilMemPool* MemPool, TEdges& E)
{
  char* taken = vxm_UtilMemPoolNewArray<char>(MemPool, E.Cnt);
  for (int k = 0; k < E.Cnt; ++k) {
    E.Succ[k] = -1;
    taken[k] = 0;
  }
  for (int k = 0; k + 1 < E.Cnt; ++k)
    if (E.To(k) == E.From(k + 1)) {
      E.Succ[k] = k + 1;
      taken[k + 1] = 1;
    }
  for (int s = 0; s < E.Cnt;) {
    int t = s;
    while (E.Succ[t] == t + 1)
      ++t;
    if (!taken[s] && E.To(t) == E.From(s)) {
      E.Succ[t] = s;
      taken[s] = 1;
    }
    s = t + 1;
  }
  // The rest by position: the free edges sorted by start, each open end given the first free one there.
  int freeCnt = 0;
  int* free = vxm_UtilMemPoolNewArray<int>(MemPool, E.Cnt);
  for (int k = 0; k < E.Cnt; ++k)
    if (!taken[k])
      free[freeCnt++] = k;
  const auto startsBefore = [&E](int A, int B) { return E.From(A).Compare(E.From(B)) < 0; };
  std::sort(free, free + freeCnt, startsBefore);
  for (int k = 0; k < E.Cnt; ++k) {
    if (E.Succ[k] >= 0)
      continue;
    const vxm_CUtilVec2f& end = E.To(k);
    int* f = std::lower_bound(free, free + freeCnt, end,
                              [&E](int A, const vxm_CUtilVec2f& P) { return E.From(A).Compare(P) < 0; });
    for (; f != free + freeCnt && E.From(*f) == end && taken[*f]; ++f) {
    }
    if (f == free + freeCnt || !(E.From(*f) == end))
      return false;
    E.Succ[k] = *f;
    taken[*f] = 1;
  }
  return true;
}

// True when edge B lies on the loop of edge A.
static bool OnOneLoop(const TEdges& E, int A, int B)
{
  int k = A;
  do {
    if (k == B)
      return true;
    k = E.Succ[k];
  } while (k != A);
  return false;
}

// Splits every loop that passes one position twice (a contour drawn as several loops that touch in points) into
// loops of their own: of two edges starting there on one loop, each predecessor is given the other's successor.
// Loops that meet only each other in a point stay as they are.
static void SplitPinches(vxm_CUtilMemPool* MemPool, TEdges& E)
{
  int* pred = vxm_UtilMemPoolNewArray<int>(MemPool, E.Cnt);
  int* order = vxm_UtilMemPoolNewArray<int>(MemPool, E.Cnt);
  for (int k = 0; k < E.Cnt; ++k) {
    pred[E.Succ[k]] = k;
    order[k] = k;
  }
  std::sort(order, order + E.Cnt, [&E](int A, int B) { return E.From(A).Compare(E.From(B)) < 0; });
  for (int i = 0; i < E.Cnt;) {
    int j = i + 1;
    while (j < E.Cnt && E.From(order[j]) == E.From(order[i]))
      ++j;
    for (int a = i; a < j; ++a)
      for (int b = a + 1; b < j; ++b) {
        const int k1 = order[a], k2 = order[b];
        if (!OnOneLoop(E, k1, k2))
          continue;
        const int p1 = pred[k1], p2 = pred[k2];
        E.Succ[p1] = k2;
        pred[k2] = p1;
        E.Succ[p2] = k1;
        pred[k1] = p2;
      }
    i = j;
  }
}

// Where P lies against the loop L: 1 inside, -1 outside, 0 on its boundary (exactly on an edge). Crossings of
// the ray from P towards +x, with each edge taken half-open in y; the products in double are exact for floats.
static int SideOf(const TEdges& E, const TLoopRec& L, const vxm_CUtilVec2f& P)
{
  bool inside = false;
  int k = L.First;
  for (int j = 0; j < L.Len; ++j, k = E.Succ[k]) {
    const vxm_CUtilVec2f& a = E.From(k);
    const vxm_CUtilVec2f& b = E.To(k);
    const double cross = vxm_EngFontStdArea2OfTriangle(a, b, P);
    if (cross == 0.0 && std::fmin(a.x, b.x) <= P.x && P.x <= std::fmax(a.x, b.x) && std::fmin(a.y, b.y) <= P.y &&
        P.y <= std::fmax(a.y, b.y))
      return 0;
    if ((a.y > P.y) != (b.y > P.y) && (cross > 0.0) == (b.y > a.y))
      inside = !inside;
  }
  return inside ? 1 : -1;
}

// True when the hole H lies in the outer loop O: decided by H's first vertex that is not on O's boundary.
static bool HoleIsIn(const TEdges& E, const TLoopRec& H, const TLoopRec& O)
{
  if (H.Min.x < O.Min.x || H.Min.y < O.Min.y || H.Max.x > O.Max.x || H.Max.y > O.Max.y)
    return false;
  int k = H.First;
  for (int j = 0; j < H.Len; ++j, k = E.Succ[k])
    if (const int side = SideOf(E, O, E.From(k)))
      return side > 0;
  return false;
}

// The vertices of one outer loop and its holes, each loop's vertices linked along its own edges (vertices at one
// position kept apart), listed through SortNext in the order they were made (the loops', then their edges');
// VertCnt receives their number, Area2 the loops' doubled signed areas added up, NaN whether a position has a
// NaN component.
static TVert* MakeGroup(vxm_CUtilMemPool* MemPool, const TEdges& E, const TLoopRec* Loops, int LoopCnt, int Outer,
                        long long& VertCnt, double& Area2, bool& NaN)
{
  TVert* made = nullptr;
  TVert** tail = &made;
  VertCnt = 0;
  Area2 = 0.0;
  NaN = false;
  for (int l = 0; l < LoopCnt; ++l) {
    if (l != Outer && !(Loops[l].Area2 < 0.0 && Loops[l].Outer == Outer))
      continue;
    Area2 += Loops[l].Area2;
    TVert* first = nullptr;
    TVert* prev = nullptr;
    int k = Loops[l].First;
    for (int j = 0; j < Loops[l].Len; ++j, k = E.Succ[k]) {
      TVert* v = PlaceVert(MemPool, static_cast<int>(E.FromIdx(k)), E.From(k));
      NaN = NaN || std::isnan(v->Pos.x) || std::isnan(v->Pos.y);
      *tail = v;
      tail = &v->SortNext;
      ++VertCnt;
      if (prev) {
        prev->Next = v;
        v->Prev = prev;
      } else {
        first = v;
      }
      prev = v;
    }
    prev->Next = first;
    first->Prev = prev;
  }
  return made;
}

// How the clipping phase of one group ended: Ok as Clip gives it; EarsLeft when a bound stopped it; Left2 twice the
// signed area of what remains.
struct TGroupRun {
  bool Ok;
  bool EarsLeft;
  double Left2;
};

// The clipping phase of one group of loops (from MakeGroup) in Orders, cutting into Tris.
template <class TOrders>
static TGroupRun ClipAndMeasure(vxm_CUtilMemPool* MemPool, TOrders& Orders, vxm_CUtilMemPoolArray<unsigned int>& Tris,
                                vxm_CEngFontStdTriangStats* Stats)
{
  long long vertCnt = 0;
  CheckLoops(Orders, vertCnt);
  TGroupRun r{Clip(MemPool, Orders, vertCnt, Tris, Stats), !Orders.NoEar(), 0.0};
  if (!r.Ok)
    for (const TVert* v = Orders.First(); v; v = Orders.After(v))
      r.Left2 += vxm_EngFontStdArea2OfEdge(v->Pos, v->Next->Pos);
  return r;
}

// The group's vertices (Made, VertCnt of them in the order made, no NaN position) in the position order as an
// array: one slot per distinct position, its vertices listed the last made first, as the SortTree would hold them.
static TSlotSort SlotsOfGroup(vxm_CUtilMemPool* MemPool, TVert* Made, long long VertCnt)
{
  struct TKeyed {
    unsigned long long Key;
    long long Seq; // higher for later vertices
    TVert* Vert;
  };
  TKeyed* keyed = vxm_UtilMemPoolNewArray<TKeyed>(MemPool, static_cast<int>(VertCnt));
  TSlot* slots = vxm_UtilMemPoolNewArray<TSlot>(MemPool, static_cast<int>(VertCnt));
  TVert** firsts = vxm_UtilMemPoolNewArray<TVert*>(MemPool, static_cast<int>(VertCnt));
  VXM_SYS_ASSERT(keyed && slots && firsts, kSrc);
  long long i = 0;
  for (TVert* v = Made; v; v = v->SortNext, ++i)
    keyed[i] = TKeyed{OrderKey(v->Pos), i, v};
  std::sort(keyed, keyed + VertCnt,
            [](const TKeyed& A, const TKeyed& B) { return A.Key != B.Key ? A.Key < B.Key : A.Seq > B.Seq; });
  long long slotCnt = 0;
  for (long long j = 0; j < VertCnt; ++j) {
    TVert* v = keyed[j].Vert;
    const bool newPos = j == 0 || keyed[j].Key != keyed[j - 1].Key;
    if (newPos) {
      slots[slotCnt] = TSlot{v->Pos, v};
      firsts[slotCnt] = v;
      v->SortPrev = nullptr;
      ++slotCnt;
    } else {
      TVert* last = slots[slotCnt - 1].Last;
      last->SortNext = v;
      v->SortPrev = last;
      slots[slotCnt - 1].Last = v;
    }
    v->SortNext = nullptr;
    v->SortSlot = static_cast<int>(slotCnt - 1);
  }
  return TSlotSort(slots, firsts, slotCnt, VertCnt);
}

// Triangulates one outer loop with its holes, each loop's vertices linked along its own edges (vertices at one
// position kept apart), appending to Tris; false as the clipping phase gives it. InTrees keeps the orders in
// the trees (the reference); otherwise in the position array and the ear heap, which make the same choices, and
// for a NaN position or priority in the trees after all.
static bool ClipGroup(vxm_CUtilMemPool* MemPool, const TEdges& E, const TLoopRec* Loops, int LoopCnt, int Outer,
                      bool InTrees, vxm_CUtilMemPoolArray<unsigned int>& Tris, vxm_CEngFontStdTriangStats* Stats)
{
  vxm_CUtilMemPoolArray<unsigned int> groupTris;
  long long vertCnt = 0;
  double groupArea2 = 0.0;
  bool nan = false;
  TVert* made = MakeGroup(MemPool, E, Loops, LoopCnt, Outer, vertCnt, groupArea2, nan);
  TGroupRun run;
  if (!InTrees && !nan) {
    TOrders<TSlotSort, THeapEars> orders(SlotsOfGroup(MemPool, made, vertCnt));
    run = ClipAndMeasure(MemPool, orders, groupTris, Stats);
    if (orders.Aborted()) { // a NaN priority: the same run with the ears in the tree
      groupTris.Clear();
      made = MakeGroup(MemPool, E, Loops, LoopCnt, Outer, vertCnt, groupArea2, nan);
      TOrders<TSlotSort, TTreeEars> treeEars(SlotsOfGroup(MemPool, made, vertCnt));
      run = ClipAndMeasure(MemPool, treeEars, groupTris, Stats);
    }
  } else {
    // Each vertex goes before the vertices already at its position, in the order they were made.
    TSortTree sortTree;
    for (TVert* v = made; v;) {
      TVert* next = v->SortNext;
      v->SortNext = nullptr;
      sortTree.InsertBefore(vxm_UtilTreeLowerBound(sortTree, vxm_CEngFontStdTriangKey(v->Pos)), &v->SortNode);
      v = next;
    }
    TOrders<TTreeSort, TTreeEars> orders((TTreeSort(sortTree)));
    run = ClipAndMeasure(MemPool, orders, groupTris, Stats);
  }
  Tris.InsertBackArray(MemPool, groupTris);
  if (run.Ok)
    return true;
  if (run.EarsLeft)
    return false; // stopped by a bound
  // No corner is convex any more: what is left of contours that cross themselves or their outer loop after
  // hinting runs the wrong way. A sliver of at most 1e-4 of the group's area (the precision to which a glyph's
  // triangles are held to its outline's area) is left out, and the group counts as done.
  return std::fabs(run.Left2) <= 1e-4 * std::fabs(groupArea2);
}

static bool TriangulateLoops(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                             const unsigned int* Indices, bool InTrees, vxm_CUtilMemPoolArray<unsigned int>& Result,
                             vxm_CEngFontStdTriangStats* Stats)
{
  Result.Clear();
  const int pairCnt = IdxCnt >= 2 ? IdxCnt / 2 : 0;
  TEdges e{Points, Indices, vxm_UtilMemPoolNewArray<int>(MemPool, pairCnt), nullptr, 0};
  for (int i = 0; i < pairCnt; ++i) {
    const int a = static_cast<int>(Indices[2 * i]);
    const int b = static_cast<int>(Indices[2 * i + 1]);
    if (a < 0 || a >= PointCnt || b < 0 || b >= PointCnt)
      return false;
    // An edge of length 0 adds nothing to any loop.
    if (!(Points[a] == Points[b]))
      e.Edge[e.Cnt++] = i;
  }
  e.Succ = vxm_UtilMemPoolNewArray<int>(MemPool, e.Cnt);
  if (!ChainEdges(MemPool, e))
    return false;
  SplitPinches(MemPool, e);

  // The loops, in the order of their first edges.
  int loopCnt = 0;
  TLoopRec* loops = vxm_UtilMemPoolNewArray<TLoopRec>(MemPool, e.Cnt);
  char* seen = vxm_UtilMemPoolNewArray<char>(MemPool, e.Cnt);
  for (int k = 0; k < e.Cnt; ++k)
    seen[k] = 0;
  for (int k = 0; k < e.Cnt; ++k) {
    if (seen[k])
      continue;
    TLoopRec& l = loops[loopCnt++];
    l = TLoopRec{k, 0, 0.0, 0.0, e.From(k), e.From(k), -1};
    const vxm_CUtilVec2f o = e.From(k);
    for (int j = k; !seen[j]; j = e.Succ[j]) {
      seen[j] = 1;
      ++l.Len;
      const vxm_CUtilVec2f& a = e.From(j);
      const vxm_CUtilVec2f& b = e.To(j);
      l.Area2 += vxm_EngFontStdArea2OfEdge(a, b);
      l.Span2 += std::fabs(static_cast<double>(a.x - o.x) * (b.y - o.y) - static_cast<double>(a.y - o.y) * (b.x - o.x));
      l.Min = vxm_CUtilVec2f(std::fmin(l.Min.x, a.x), std::fmin(l.Min.y, a.y));
      l.Max = vxm_CUtilVec2f(std::fmax(l.Max.x, a.x), std::fmax(l.Max.y, a.y));
    }
  }

  // Each hole goes with the smallest outer loop around it. A loop that encloses something but whose signed area
  // is 0 (one that crosses itself into two opposite lobes of equal size) is neither outer loop nor hole: nothing
  // of it can be cut, and the outline counts as not triangulated.
  bool ok = true;
  for (int h = 0; h < loopCnt; ++h) {
    if (loops[h].Area2 == 0.0 && loops[h].Span2 > 0.0)
      ok = false;
    if (!(loops[h].Area2 < 0.0))
      continue;
    for (int o = 0; o < loopCnt; ++o)
      if (loops[o].Area2 > 0.0 && (loops[h].Outer < 0 || loops[o].Area2 < loops[loops[h].Outer].Area2) &&
          HoleIsIn(e, loops[h], loops[o]))
        loops[h].Outer = o;
    // A hole in no outer loop cannot be cut out of anything.
    ok = ok && loops[h].Outer >= 0;
  }

  // Every outer loop with its holes on its own; a group that fails keeps the triangles it cut.
  for (int o = 0; o < loopCnt; ++o)
    if (loops[o].Area2 > 0.0 && !ClipGroup(MemPool, e, loops, loopCnt, o, InTrees, Result, Stats))
      ok = false;
  return ok;
}

bool vxm_EngFontStdTriangulateLoops(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                                    const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result)
{
  return TriangulateLoops(MemPool, PointCnt, Points, IdxCnt, Indices, false, Result, nullptr);
}

bool vxm_EngFontStdTriangulateLoopsInTrees(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points,
                                           int IdxCnt, const unsigned int* Indices,
                                           vxm_CUtilMemPoolArray<unsigned int>& Result)
{
  return TriangulateLoops(MemPool, PointCnt, Points, IdxCnt, Indices, true, Result, nullptr);
}

// --- Glyph creation's path ------------------------------------------------------------------------------------

// True when the triangles in Tris tile the outline of the IdxCnt / 2 edges: every index names one of the PointCnt
// Points, no triangle turns clockwise, and the triangles' doubled signed areas add up to the edges' within 1e-4 of
// the latter. In double, where a product of two float coordinates is exact; a NaN anywhere fails.
static bool TrianglesTile(int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt, const unsigned int* Indices,
                          const vxm_CUtilMemPoolArray<unsigned int>& Tris)
{
  const auto named = [PointCnt](unsigned int I) { return I < static_cast<unsigned int>(PointCnt); };
  double outline2 = 0.0;
  for (int i = 0; IdxCnt - i >= 2; i += 2) {
    if (!named(Indices[i]) || !named(Indices[i + 1]))
      return false;
    outline2 += vxm_EngFontStdArea2OfEdge(Points[Indices[i]], Points[Indices[i + 1]]);
  }
  double tris2 = 0.0;
  const unsigned int* t = Tris.GetPtr();
  for (int i = 0; Tris.GetCnt() - i >= 3; i += 3) {
    if (!named(t[i]) || !named(t[i + 1]) || !named(t[i + 2]))
      return false;
    const double area2 = vxm_EngFontStdArea2OfTriangle(Points[t[i]], Points[t[i + 1]], Points[t[i + 2]]);
    if (!(area2 >= 0.0))
      return false;
    tris2 += area2;
  }
  return Tris.GetCnt() % 3 == 0 && std::fabs(tris2 - outline2) <= 1e-4 * std::fabs(outline2);
}

bool vxm_EngFontStdTriangulateGlyph(vxm_CUtilMemPool* MemPool, int PointCnt, const vxm_CUtilVec2f* Points, int IdxCnt,
                                    const unsigned int* Indices, vxm_CUtilMemPoolArray<unsigned int>& Result,
                                    vxm_CEngFontStdTriangStats* EarStats, vxm_CEngFontStdTriangStats* LoopStats)
{
  if (TriangulateFast(MemPool, PointCnt, Points, IdxCnt, Indices, Result, EarStats) ||
      TriangulateLoops(MemPool, PointCnt, Points, IdxCnt, Indices, false, Result, LoopStats))
    return true;
  if (!TrianglesTile(PointCnt, Points, IdxCnt, Indices, Result))
    Result.Clear();
  return false;
}
