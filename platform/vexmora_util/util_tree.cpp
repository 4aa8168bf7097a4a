#include "vexmora_util/util_tree.h"

#include "vexmora_sys/sys_alloc.h"

static const char* const kSrc = "platform/vexmora_util/util_tree";

typedef vxm_CUtilTreeBaseNode TNode;

int TNode::HeightOf(const TNode* N) { return N ? N->m_Height : 0; }

TNode* TNode::Outermost(TNode* N, TNode* TNode::*Side)
{
  if (N)
    while (N->*Side)
      N = N->*Side;
  return N;
}

void TNode::FixHeight(TNode* N)
{
  int l = HeightOf(N->m_Left);
  int r = HeightOf(N->m_Right);
  N->m_Height = 1 + (l > r ? l : r);
}

// Puts New where Old was among the children of Parent (the head included).
void TNode::ReplaceChild(TNode* Parent, TNode* Old, TNode* New)
{
  if (Parent->m_Left == Old)
    Parent->m_Left = New;
  else
    Parent->m_Right = New;
}

// X's child on side Up takes X's place and X becomes that node's child on side Down (a left rotation for
// Up = m_Right); returns the new top.
TNode* TNode::Rotate(TNode* X, TNode* TNode::*Up, TNode* TNode::*Down)
{
  TNode* y = X->*Up;
  TNode* inner = y->*Down;
  X->*Up = inner;
  if (inner)
    inner->m_Parent = X;
  TNode* p = X->m_Parent;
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
TNode* TNode::Balance(TNode* N)
{
  int hl = HeightOf(N->m_Left);
  int hr = HeightOf(N->m_Right);
  if (hl > hr + 1 || hr > hl + 1) {
    // The higher side Up; a child leaning to the inside is first turned outwards.
    TNode* TNode::*up = hl > hr ? &TNode::m_Left : &TNode::m_Right;
    TNode* TNode::*down = hl > hr ? &TNode::m_Right : &TNode::m_Left;
    TNode* c = N->*up;
    if (HeightOf(c->*up) < HeightOf(c->*down))
      Rotate(c, down, up);
    return Rotate(N, up, down);
  }
  FixHeight(N);
  return N;
}

// Rebalances from N up towards the root; stops at the first subtree whose height did not change, since
// nothing above it can have changed either.
void TNode::RebalanceUp(TNode* N)
{
  while (N->m_Parent) { // the head has no parent
    int old = N->m_Height;
    TNode* top = Balance(N);
    if (top->m_Height == old)
      return;
    N = top->m_Parent;
  }
}

vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::GetNext() const
{
  if (!m_Parent)
    return nullptr;
  if (m_Right)
    return Outermost(m_Right, &TNode::m_Left);
  const TNode* n = this;
  TNode* p = m_Parent;
  while (p->m_Parent && n == p->m_Right) {
    n = p;
    p = p->m_Parent;
  }
  // Climbing out of the root reaches the head: there is no following node.
  return p->m_Parent ? p : nullptr;
}

void vxm_CUtilTreeBaseNode::Extract()
{
  if (!m_Parent)
    return;
  TNode* from; // where the heights may have changed
  if (m_Left && m_Right) {
    // The successor S (leftmost of the right subtree, without a left child) takes this node's place.
    TNode* s = Outermost(m_Right, &TNode::m_Left);
    if (s == m_Right) {
      from = s; // S keeps its right subtree and gains this node's left one
    } else {
      TNode* sParent = s->m_Parent;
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
    TNode* child = m_Left ? m_Left : m_Right;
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

vxm_CUtilTreeBase::~vxm_CUtilTreeBase()
{
  // Clear the remaining nodes leaf by leaf, without recursion and without rebalancing.
  TNode* n = m_Head.m_Left;
  while (n) {
    if (n->m_Left) {
      n = n->m_Left;
    } else if (n->m_Right) {
      n = n->m_Right;
    } else {
      TNode* p = n->m_Parent;
      n->m_Parent = nullptr;
      n->m_Height = 1;
      TNode::ReplaceChild(p, n, nullptr);
      n = p == &m_Head ? nullptr : p;
    }
  }
}

vxm_CUtilTreeBaseNode* vxm_CUtilTreeBase::GetFirst() const { return TNode::Outermost(m_Head.m_Left, &TNode::m_Left); }

vxm_CUtilTreeBaseNode* vxm_CUtilTreeBase::GetLast() const { return TNode::Outermost(m_Head.m_Left, &TNode::m_Right); }

void vxm_CUtilTreeBase::InsertBefore(vxm_CUtilTreeBaseNode* Pos, vxm_CUtilTreeBaseNode* Node)
{
  VXM_SYS_ASSERT(Node != nullptr && Node->m_Parent == nullptr && Node != &m_Head, kSrc);
  // The new node becomes a leaf: the left child of Pos when Pos has none, else the right child of the
  // last node before Pos; at the back, the right child of the last node (or the root).
  vxm_CUtilTreeBaseNode* parent;
  bool left;
  if (!Pos) {
    parent = TNode::Outermost(m_Head.m_Left, &TNode::m_Right);
    left = !parent;
    if (!parent)
      parent = &m_Head; // an empty tree: the new node becomes the root
  } else {
    VXM_SYS_ASSERT(Pos->m_Parent != nullptr, kSrc);
    left = !Pos->m_Left;
    parent = left ? Pos : TNode::Outermost(Pos->m_Left, &TNode::m_Right);
  }
  Node->m_Parent = parent;
  Node->m_Left = nullptr;
  Node->m_Right = nullptr;
  Node->m_Height = 1;
  if (left)
    parent->m_Left = Node;
  else
    parent->m_Right = Node;
  TNode::RebalanceUp(parent);
}
