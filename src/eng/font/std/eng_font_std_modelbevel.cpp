#include "eng/font/std/eng_font_std_model.h"

#include "util/cont/util_tree.h"
#include "util/mempool/util_mempool.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_model";

namespace {
typedef vxm_CUtilTree<vxm_CEngFontStdModelSamePoint> SameTree;

// The vertex's own unit normal, or (0, 0) when it has none: the direction of a vertex whose shared one fails.
vxm_CUtilVec2f OwnDir(const vxm_CUtilVec2f& Normal)
{
  const vxm_CUtilVec2f n = Normal.GetNormalized();
  return vxm_EngFontStdModelIsFinite(n) ? n : vxm_CUtilVec2f(0.0f);
}
} // namespace

vxm_CUtilVec2f* vxm_CEngFontStdModel::CalcBloatDirs(vxm_CUtilMemPool* MemPool, int Cnt, const vxm_CUtilVec2f* Points,
                                                    const vxm_CUtilVec2f* Normals)
{
  const int n = Cnt > 0 ? Cnt : 0;
  // Nodes, the node of each vertex and the result stay in the pool; the tree only links the nodes and goes at
  // the end of the call. The node of a vertex is looked up once: a vertex at the position of the one before it
  // (the joint of two segments) takes that node without a search, which finds the same one.
  SameTree Tree;
  SameTree::Node** NodeOf = new (MemPool) SameTree::Node*[n];
  VXM_SYS_ASSERT(NodeOf != nullptr, kSrc);
  for (int i = 0; i < n; ++i) {
    const vxm_CUtilVec2f Point = Points[i];
    const vxm_CUtilVec2f Normal = Normals[i];
    // A NaN coordinate equals no key and would disturb the order of the others: such a point stays alone.
    if (!vxm_EngFontStdModelIsFinite(Point)) {
      NodeOf[i] = nullptr;
      continue;
    }
    SameTree::Node* Same = i > 0 && NodeOf[i - 1] && Points[i - 1] == Point ? NodeOf[i - 1] : nullptr;
    if (!Same) {
      SameTree::Node* Bound = vxm_UtilTreeLowerBound(Tree, Point);
      if (vxm_UtilTreeNodeIsKey(Bound, Point)) {
        Same = Bound;
      } else {
        Same = new (MemPool) SameTree::Node(vxm_CEngFontStdModelSamePoint(Point, Normal.GetNormalized()));
        VXM_SYS_ASSERT(Same != nullptr, kSrc);
        Tree.InsertBefore(Bound, Same);
        NodeOf[i] = Same;
        continue;
      }
    }
    Same->Payload.SecondNormal = Normal.GetNormalized(); // the last vertex at a position wins
    NodeOf[i] = Same;
  }

  vxm_CUtilVec2f* Result = new (MemPool) vxm_CUtilVec2f[n];
  VXM_SYS_ASSERT(Result != nullptr, kSrc);
  vxm_CUtilVec2f Bloat(0.0f);
  for (int i = 0; i < n; ++i) {
    const SameTree::Node* Same = NodeOf[i];
    if (!Same) {
      Result[i] = OwnDir(Normals[i]);
      continue;
    }
    // The shared direction depends on the node alone: formed again only when the node changes.
    if (i == 0 || NodeOf[i - 1] != Same) {
      const vxm_CEngFontStdModelSamePoint& s = Same->Payload;
      Bloat = s.FirstNormal;
      if (s.SecondNormal != vxm_CUtilVec2f(0.0f)) {
        // The bisector, divided by its projection on either normal, has the component 1 along both.
        const vxm_CUtilVec2f BloatDir = s.FirstNormal + s.SecondNormal;
        const vxm_CUtilVec2f BloatNormal = BloatDir.GetNormalized();
        const float d = BloatNormal.GetDot(s.FirstNormal);
        Bloat = BloatNormal / d;
        // At a sharp corner the mitre runs far along the bisector, out through the far side of a stroke: a
        // direction longer than the mitre limit is shortened to it, along the same bisector.
        const float Len = Bloat.GetLen();
        if (Len > vxm_EngFontStdModelMitreLimit)
          Bloat = Bloat * (vxm_EngFontStdModelMitreLimit / Len);
      }
    }
    // Exactly opposite normals sum to (0, 0), whose normalisation is NaN; such vertices, and those with a normal
    // that is not finite, move along their own normal instead, so that no NaN reaches the mesh.
    Result[i] = vxm_EngFontStdModelIsFinite(Bloat) ? Bloat : OwnDir(Normals[i]);
  }
  return Result;
}
