// vxm_CUtilTreeBase and vxm_CUtilTreeBaseNode: the utility library's balanced tree of intrusive nodes,
// which keeps its nodes in a sequence and places them by position only (it knows nothing of keys).
#pragma once

// Balancing: AVL (the subtree heights of every node differ by at most one); every node keeps a parent link.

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
  // Balancing (util_tree.cpp).
  static int HeightOf(const vxm_CUtilTreeBaseNode* N); // 0 for null
  // The last node reached from N by following Side (the leftmost or rightmost of N's subtree); null for null.
  static vxm_CUtilTreeBaseNode* Outermost(vxm_CUtilTreeBaseNode* N, vxm_CUtilTreeBaseNode* vxm_CUtilTreeBaseNode::*Side);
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
