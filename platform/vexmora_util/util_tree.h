// vxm_CUtilTreeBase and vxm_CUtilTreeBaseNode: the utility library's balanced tree of intrusive nodes,
// which keeps its nodes in a sequence and places them by position only (it knows nothing of keys).
#pragma once
#include "vexmora_sys/sys_alloc.h"

// Balancing: AVL (the subtree heights of every node differ by at most one); every node keeps a parent link.
// Linking, unlinking and stepping are inline, below the classes: callers that insert and extract a node per step
// (the triangulator does so for every vertex and ear) would otherwise pay a call into the library each time.

// The links of one node; embedded in (or the base of) the record that a tree orders. A node is in at
// most one tree at a time. Not copyable: a copy of the links would corrupt the tree.
class vxm_CUtilTreeBaseNode {
public:
  vxm_CUtilTreeBaseNode() : m_Parent(nullptr), m_Left(nullptr), m_Right(nullptr), m_Height(1) {} // in no tree
  ~vxm_CUtilTreeBaseNode() { Extract(); } // unlinks the node if it is in a tree, the others keep their order
  vxm_CUtilTreeBaseNode(const vxm_CUtilTreeBaseNode&) = delete;
  vxm_CUtilTreeBaseNode& operator=(const vxm_CUtilTreeBaseNode&) = delete;

  // The children, null when absent: the left subtree comes before this node in the sequence, the right after.
  vxm_CUtilTreeBaseNode* GetLeft() const { return m_Left; }
  vxm_CUtilTreeBaseNode* GetRight() const { return m_Right; }
  // The following node of the sequence; null after the last and for a node in no tree. O(log n).
  vxm_CUtilTreeBaseNode* GetNext() const;
  // Unlinks the node from its tree, the others keeping their order; a node in no tree stays as it is. O(log n).
  void Extract();

protected:
  friend class vxm_CUtilTreeBase;
  // The links are protected so that test tools can derive a node and check them.
  // The parent; for the root, the head node inside the tree; null for a node in no tree and for the head.
  vxm_CUtilTreeBaseNode* m_Parent;
  vxm_CUtilTreeBaseNode* m_Left;
  vxm_CUtilTreeBaseNode* m_Right;
  int m_Height; // height of the subtree under this node, 1 for a leaf

private:
  // Balancing (inline, below).
  static int HeightOf(const vxm_CUtilTreeBaseNode* N); // 0 for null
  // The last node reached from N by following Side (the leftmost or rightmost of N's subtree); null for null.
  static vxm_CUtilTreeBaseNode* Outermost(vxm_CUtilTreeBaseNode* N,
                                          vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*Side);
  static void FixHeight(vxm_CUtilTreeBaseNode* N);
  static void ReplaceChild(vxm_CUtilTreeBaseNode* Parent, vxm_CUtilTreeBaseNode* Old, vxm_CUtilTreeBaseNode* New);
  static vxm_CUtilTreeBaseNode* Rotate(vxm_CUtilTreeBaseNode* X, vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*Up,
                                       vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*Down);
  static vxm_CUtilTreeBaseNode* Balance(vxm_CUtilTreeBaseNode* N);
  static void RebalanceUp(vxm_CUtilTreeBaseNode* N);
};

// The tree: an ordered sequence of linked nodes. It owns none of them. Not copyable.
class vxm_CUtilTreeBase {
public:
  vxm_CUtilTreeBase() {} // an empty tree
  // Frees and destroys no node; nodes still linked become nodes in no tree (O(n) in those nodes), so that
  // their later Extract or destruction does not reach into the ended tree.
  ~vxm_CUtilTreeBase();
  vxm_CUtilTreeBase(const vxm_CUtilTreeBase&) = delete;
  vxm_CUtilTreeBase& operator=(const vxm_CUtilTreeBase&) = delete;

  vxm_CUtilTreeBaseNode* GetRoot() const { return m_Head.m_Left; } // null when empty
  vxm_CUtilTreeBaseNode* GetFirst() const;                         // first of the sequence, null when empty; O(log n)
  vxm_CUtilTreeBaseNode* GetLast() const;                          // last of the sequence, null when empty; O(log n)
  bool IsEmpty() const { return m_Head.m_Left == nullptr; }        // true when no node is linked
  // Links Node (in no tree; asserted) immediately before Pos, a node of this tree; Pos null links it at the
  // back. O(log n).
  void InsertBefore(vxm_CUtilTreeBaseNode* Pos, vxm_CUtilTreeBaseNode* Node);
  void InsertBack(vxm_CUtilTreeBaseNode* Node) { InsertBefore(nullptr, Node); } // links Node at the back

protected:
  // Stands above the root: its left child is the root, its right child stays null and its parent null, so
  // that unlinking and rebalancing treat the root like any other child and stop at the head.
  vxm_CUtilTreeBaseNode m_Head;
};

// --- Inline operations -------------------------------------------------------------------------------------

inline int vxm_CUtilTreeBaseNode::HeightOf(const vxm_CUtilTreeBaseNode* N) { return N ? N->m_Height : 0; }

inline vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::Outermost(vxm_CUtilTreeBaseNode* N,
                                                               vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*Side)
{
  if (N)
    while (N->*Side)
      N = N->*Side;
  return N;
}

inline void vxm_CUtilTreeBaseNode::FixHeight(vxm_CUtilTreeBaseNode* N)
{
  int l = HeightOf(N->m_Left);
  int r = HeightOf(N->m_Right);
  N->m_Height = 1 + (l > r ? l : r);
}

// Puts New where Old was among the children of Parent (the head included).
inline void vxm_CUtilTreeBaseNode::ReplaceChild(vxm_CUtilTreeBaseNode* Parent, vxm_CUtilTreeBaseNode* Old,
                                                vxm_CUtilTreeBaseNode* New)
{
  if (Parent->m_Left == Old)
    Parent->m_Left = New;
  else
    Parent->m_Right = New;
}

// X's child on side Up takes X's place and X becomes that node's child on side Down (a left rotation for
// Up = m_Right); returns the new top.
inline vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::Rotate(vxm_CUtilTreeBaseNode* X,
                                                            vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*Up,
                                                            vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*Down)
{
  vxm_CUtilTreeBaseNode* y = X->*Up;
  vxm_CUtilTreeBaseNode* inner = y->*Down;
  X->*Up = inner;
  if (inner)
    inner->m_Parent = X;
  vxm_CUtilTreeBaseNode* p = X->m_Parent;
  y->m_Parent = p;
  ReplaceChild(p, X, y);
  y->*Down = X;
  X->m_Parent = y;
  FixHeight(X);
  FixHeight(y);
  return y;
}

// Restores the height bound at N, whose subtrees are balanced and differ in height by at most two;
// returns the top of the subtree afterwards.
inline vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::Balance(vxm_CUtilTreeBaseNode* N)
{
  int hl = HeightOf(N->m_Left);
  int hr = HeightOf(N->m_Right);
  if (hl > hr + 1 || hr > hl + 1) {
    // The higher side Up; a child leaning to the inside is first turned outwards.
    vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*up =
        hl > hr ? &vxm_CUtilTreeBaseNode::m_Left : &vxm_CUtilTreeBaseNode::m_Right;
    vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*down =
        hl > hr ? &vxm_CUtilTreeBaseNode::m_Right : &vxm_CUtilTreeBaseNode::m_Left;
    vxm_CUtilTreeBaseNode* c = N->*up;
    if (HeightOf(c->*up) < HeightOf(c->*down))
      Rotate(c, down, up);
    return Rotate(N, up, down);
  }
  FixHeight(N);
  return N;
}

// Rebalances from N up towards the root; stops at the first subtree whose height did not change, since
// nothing above it can have changed either.
inline void vxm_CUtilTreeBaseNode::RebalanceUp(vxm_CUtilTreeBaseNode* N)
{
  while (N->m_Parent) { // the head has no parent
    int old = N->m_Height;
    vxm_CUtilTreeBaseNode* top = Balance(N);
    if (top->m_Height == old)
      return;
    N = top->m_Parent;
  }
}

inline vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::GetNext() const
{
  if (!m_Parent)
    return nullptr;
  if (m_Right)
    return Outermost(m_Right, &vxm_CUtilTreeBaseNode::m_Left);
  const vxm_CUtilTreeBaseNode* n = this;
  vxm_CUtilTreeBaseNode* p = m_Parent;
  while (p->m_Parent && n == p->m_Right) {
    n = p;
    p = p->m_Parent;
  }
  // Climbing out of the root reaches the head: there is no following node.
  return p->m_Parent ? p : nullptr;
}

inline void vxm_CUtilTreeBaseNode::Extract()
{
  if (!m_Parent)
    return;
  vxm_CUtilTreeBaseNode* from; // where the heights may have changed
  if (m_Left && m_Right) {
    // The successor S (leftmost of the right subtree, without a left child) takes this node's place.
    vxm_CUtilTreeBaseNode* s = Outermost(m_Right, &vxm_CUtilTreeBaseNode::m_Left);
    if (s == m_Right) {
      from = s; // S keeps its right subtree and gains this node's left one
    } else {
      vxm_CUtilTreeBaseNode* sParent = s->m_Parent;
      sParent->m_Left = s->m_Right;
      if (s->m_Right)
        s->m_Right->m_Parent = sParent;
      s->m_Right = m_Right;
      m_Right->m_Parent = s;
      from = sParent;
    }
    s->m_Left = m_Left;
    m_Left->m_Parent = s;
    s->m_Height = m_Height;
    s->m_Parent = m_Parent;
    ReplaceChild(m_Parent, this, s);
  } else {
    vxm_CUtilTreeBaseNode* child = m_Left ? m_Left : m_Right;
    if (child)
      child->m_Parent = m_Parent;
    ReplaceChild(m_Parent, this, child);
    from = m_Parent;
  }
  m_Parent = nullptr;
  m_Left = nullptr;
  m_Right = nullptr;
  m_Height = 1;
  RebalanceUp(from);
}

inline vxm_CUtilTreeBaseNode* vxm_CUtilTreeBase::GetFirst() const
{
  return vxm_CUtilTreeBaseNode::Outermost(m_Head.m_Left, &vxm_CUtilTreeBaseNode::m_Left);
}

inline vxm_CUtilTreeBaseNode* vxm_CUtilTreeBase::GetLast() const
{
  return vxm_CUtilTreeBaseNode::Outermost(m_Head.m_Left, &vxm_CUtilTreeBaseNode::m_Right);
}

inline void vxm_CUtilTreeBase::InsertBefore(vxm_CUtilTreeBaseNode* Pos, vxm_CUtilTreeBaseNode* Node)
{
  VXM_SYS_ASSERT(Node != nullptr && Node->m_Parent == nullptr && Node != &m_Head, "platform/vexmora_util/util_tree");
  // The new node becomes a leaf: the left child of Pos when Pos has none, else the right child of the
  // last node before Pos; at the back, the right child of the last node (or the root).
  vxm_CUtilTreeBaseNode* parent;
  bool left;
  if (!Pos) {
    parent = vxm_CUtilTreeBaseNode::Outermost(m_Head.m_Left, &vxm_CUtilTreeBaseNode::m_Right);
    left = !parent;
    if (!parent)
      parent = &m_Head; // an empty tree: the new node becomes the root
  } else {
    VXM_SYS_ASSERT(Pos->m_Parent != nullptr, "platform/vexmora_util/util_tree");
    left = !Pos->m_Left;
    parent = left ? Pos : vxm_CUtilTreeBaseNode::Outermost(Pos->m_Left, &vxm_CUtilTreeBaseNode::m_Right);
  }
  Node->m_Parent = parent;
  Node->m_Left = nullptr;
  Node->m_Right = nullptr;
  Node->m_Height = 1;
  if (left)
    parent->m_Left = Node;
  else
    parent->m_Right = Node;
  vxm_CUtilTreeBaseNode::RebalanceUp(parent);
}
