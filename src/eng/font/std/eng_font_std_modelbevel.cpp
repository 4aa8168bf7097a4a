#include "eng/font/std/eng_font_std_model.h"

#include "util/cont/util_tree.h"
#include "util/mempool/util_mempool.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_model";

namespace {
typedef vxm_CUtilTree<vxm_CEngFontStdModelSamePoint> SameTree;

bool IsFinite(const vxm_CUtilVec2f& V) { return vxm_UtilFloatIsFinite(V.x) && vxm_UtilFloatIsFinite(V.y); }

// The vertex's own unit normal, or (0, 0) when it has none: the direction of a vertex whose shared one fails.
vxm_CUtilVec2f OwnDir(const vxm_CUtilVec2f& Normal)
{
  const vxm_CUtilVec2f n = Normal.GetNormalized();
  return IsFinite(n) ? n : vxm_CUtilVec2f(0.0f);
}
} // namespace

vxm_CUtilVec2f* vxm_CEngFontStdModel::CalcBloatDirs(vxm_CUtilMemPool* MemPool, int Cnt, const vxm_CUtilVec2f* Points,
                                                    const vxm_CUtilVec2f* Normals)
{
  // Nodes and result stay in the pool; the tree only links them and goes at the end of the call.
  SameTree Tree;
  for (int i = 0; i < Cnt; ++i) {
    const vxm_CUtilVec2f Point = Points[i];
    const vxm_CUtilVec2f Normal = Normals[i];
    // A NaN coordinate equals no key and would disturb the order of the others: such a point stays alone.
    if (!IsFinite(Point))
      continue;
    SameTree::Node* Bound = vxm_UtilTreeLowerBound(Tree, Point);
    if (vxm_UtilTreeNodeIsKey(Bound, Point)) {
      Bound->Payload.SecondNormal = Normal.GetNormalized(); // the last vertex at a position wins
    } else {
      SameTree::Node* NewNode =
          new (MemPool) SameTree::Node(vxm_CEngFontStdModelSamePoint(Point, Normal.GetNormalized()));
      VXM_SYS_ASSERT(NewNode != nullptr, kSrc);
      Tree.InsertBefore(Bound, NewNode);
    }
  }

  vxm_CUtilVec2f* Result = new (MemPool) vxm_CUtilVec2f[Cnt > 0 ? Cnt : 0];
  VXM_SYS_ASSERT(Result != nullptr, kSrc);
  for (int i = 0; i < Cnt; ++i) {
    if (!IsFinite(Points[i])) {
      Result[i] = OwnDir(Normals[i]);
      continue;
    }
    const SameTree::Node* Same = vxm_UtilTreeFind(Tree, Points[i]);
    VXM_SYS_ASSERT(Same != nullptr, kSrc); // pass 1 gave every finite point a node
    const vxm_CEngFontStdModelSamePoint& s = Same->Payload;
    vxm_CUtilVec2f Bloat = s.FirstNormal;
    if (s.SecondNormal != vxm_CUtilVec2f(0.0f)) {
      // The bisector, divided by its projection on either normal, has the component 1 along both.
      const vxm_CUtilVec2f BloatDir = s.FirstNormal + s.SecondNormal;
      const vxm_CUtilVec2f BloatNormal = BloatDir.GetNormalized();
      const float d = BloatNormal.GetDot(s.FirstNormal);
      Bloat = BloatNormal / d;
    }
    // Exactly opposite normals sum to (0, 0), whose normalisation is NaN; such vertices, and those with a normal
    // that is not finite, move along their own normal instead, so that no NaN reaches the mesh.
    Result[i] = IsFinite(Bloat) ? Bloat : OwnDir(Normals[i]);
  }
  return Result;
}
