#include "vexmora_util/util_tree.h"

typedef vxm_CUtilTreeBaseNode TNode;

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
