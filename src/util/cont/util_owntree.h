// vxm_CUtilOwnTree<T>: the ordered tree that creates, copies and deletes its own heap nodes; under the set and the map.
#pragma once
#include <type_traits>

#include "util/base/util_allocator.h"
#include "util/cont/util_tree.h"
#include "vexmora_sys/sys_alloc.h"

// Every node linked into it was created here with the engine heap's new on behalf of
// "src/util/cont/util_owntree" and is deleted only here. The order of the nodes is the caller's: insertion is
// by position (before a node found with the search functions, or at the back). Not copyable; see Assign.
template <class T> class vxm_CUtilOwnTree : public vxm_CUtilTree<T> {
public:
  typedef vxm_CUtilTreeNode<T> Node;

  vxm_CUtilOwnTree() {} // an empty tree
  // Deletes every node, then ends the typed tree (also when a payload's destructor throws).
  ~vxm_CUtilOwnTree() noexcept(std::is_nothrow_destructible_v<T>) { RemoveAll(); }
  vxm_CUtilOwnTree(const vxm_CUtilOwnTree&) = delete;
  vxm_CUtilOwnTree& operator=(const vxm_CUtilOwnTree&) = delete;

  // A new node holding a copy of Payload, linked before Pos (a node of this tree), at the back when Pos is null.
  // If the copy throws, the node's memory goes back and nothing is linked.
  void InsertBefore(Node* Pos, const T& Payload) { vxm_CUtilTree<T>::InsertBefore(Pos, CreateNode(Payload)); }
  // A new node holding a copy of Payload, linked at the back.
  void InsertBack(const T& Payload) { vxm_CUtilTree<T>::InsertBack(CreateNode(Payload)); }

  // Deletes every node: the first one again and again, so that no walk survives a deletion.
  void RemoveAll()
  {
    while (Node* n = this->GetFirst())
      delete n; // payload first (its references go), then the links, which unlink the node
  }

  // RemoveAll, then one new node per node of Other, in Other's order. Assigning a tree to itself changes
  // nothing (removing first would lose the very nodes to copy).
  void Assign(const vxm_CUtilOwnTree& Other)
  {
    if (&Other == this)
      return;
    RemoveAll();
    for (const Node* n = Other.GetFirst(); n; n = n->GetNext())
      InsertBack(n->Payload);
  }

private:
  static Node* CreateNode(const T& Payload)
  {
    Node* n = VXM_NEW("src/util/cont/util_owntree") Node(Payload);
    VXM_SYS_ASSERT(vxm_UtilTreeIsValidMem(n, alignof(Node)), "src/util/cont/util_owntree");
    return n;
  }
};
