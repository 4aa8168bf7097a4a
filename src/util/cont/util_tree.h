// The typed tree layer over the utility library's tree base: vxm_CUtilTree<T>, vxm_CUtilTreeNode<T>, the key
// entry vxm_CUtilKeyEntry<K,D>, the payload order vxm_CUtilTreeOrder<T,K> and the five search functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "util/base/util_ptr.h"
#include "vexmora_util/util_tree.h"

// The base tree places nodes by position only; the search functions below find the position of a key by one
// descent from the root, and as long as every insertion goes before such a bound the sequence is key order.
// Nothing here owns, allocates or frees a node: nodes are embedded in other records or placed in a pool.

// One node: the base links, then the payload by value (no virtual operation, no other field), so that a node
// can be embedded in another record. Destruction destroys the payload, then unlinks the node.
template <class T> class vxm_CUtilTreeNode : public vxm_CUtilTreeBaseNode {
public:
  vxm_CUtilTreeNode() {}                                         // in no tree; payload default-initialised
  explicit vxm_CUtilTreeNode(const T& Value) : Payload(Value) {} // in no tree; payload copied
  ~vxm_CUtilTreeNode() {}                                        // payload first, then the unlinking links

  // The children (null when absent) and the following node of the sequence (null after the last), typed.
  vxm_CUtilTreeNode* GetLeft() const { return static_cast<vxm_CUtilTreeNode*>(vxm_CUtilTreeBaseNode::GetLeft()); }
  vxm_CUtilTreeNode* GetRight() const { return static_cast<vxm_CUtilTreeNode*>(vxm_CUtilTreeBaseNode::GetRight()); }
  vxm_CUtilTreeNode* GetNext() const { return static_cast<vxm_CUtilTreeNode*>(vxm_CUtilTreeBaseNode::GetNext()); }
  // Extract (inherited): unlinks the node; a node in no tree stays as it is.

  T Payload; // what the node carries; the search functions compare it with vxm_CUtilTreeOrder
};

// A tree of vxm_CUtilTreeNode<T>, handed out typed. Owns none of its nodes; its destructor frees nothing.
template <class T> class vxm_CUtilTree : public vxm_CUtilTreeBase {
public:
  typedef vxm_CUtilTreeNode<T> Node;

  vxm_CUtilTree() {}  // an empty tree
  ~vxm_CUtilTree() {} // frees nothing; nodes still linked become nodes in no tree

  Node* GetRoot() const { return static_cast<Node*>(vxm_CUtilTreeBase::GetRoot()); }   // null when empty
  Node* GetFirst() const { return static_cast<Node*>(vxm_CUtilTreeBase::GetFirst()); } // null when empty
  Node* GetLast() const { return static_cast<Node*>(vxm_CUtilTreeBase::GetLast()); }   // null when empty
  // IsEmpty (inherited).
  void InsertBefore(Node* Pos, Node* NewNode) { vxm_CUtilTreeBase::InsertBefore(Pos, NewNode); } // Pos null: back
  void InsertBack(Node* NewNode) { vxm_CUtilTreeBase::InsertBack(NewNode); }                    // at the back
};

// The payload of every keyed tree: Key, then Data. Default construction value-initialises both (null pointers,
// 0.0 for a float key; a key class with its own default constructor decides itself, and may leave itself unset).
template <class K, class D> struct vxm_CUtilKeyEntry {
  vxm_CUtilKeyEntry() : Key(), Data() {}
  vxm_CUtilKeyEntry(const K& NewKey, const D& NewData) : Key(NewKey), Data(NewData) {} // copies of both

  K Key;  // what the entry is ordered by
  D Data; // the value; a counted pointer holds one reference
};

// Order of a payload T against a search key K: Less(payload, key) is "payload less than key", Equal(payload,
// key) "payload equals key". The upper bound tests Less || Equal ("less than or equal"), so a comparison that
// fails on NaN sends a NaN either way to the same side.
//
// Adding a payload type, next to the type's own declaration, takes one of:
// - members `bool operator<(const K&) const` and `bool operator==(const K&) const` of the payload (the
//   primary template below calls them), or
// - a specialisation `template <> struct vxm_CUtilTreeOrder<T, K> { static bool Less(const T&, const K&);
//   static bool Equal(const T&, const K&); };`.
// A key entry vxm_CUtilKeyEntry<KK, D> compares its Key by vxm_CUtilTreeOrder<KK, K>, so a new key type needs
// only its own order. Instances given here: integers (signed order) and floats (the built-in comparisons,
// false whenever a NaN takes part) by the primary template; raw pointers and counted pointers by address.
template <class T, class K> struct vxm_CUtilTreeOrder {
  static bool Less(const T& Payload, const K& Key) { return Payload < Key; }
  static bool Equal(const T& Payload, const K& Key) { return Payload == Key; }
};

// True for the types ordered by address: raw pointers and vxm_CUtilPtr.
template <class T> struct vxm_CUtilTreeIsAddr : std::is_pointer<T> {};
template <class T> struct vxm_CUtilTreeIsAddr<vxm_CUtilPtr<T>> : std::true_type {};

// The address of a raw or counted pointer as an unsigned number: uintptr_t, the full 64-bit address on this
// target rather than a 32-bit one.
template <class T> std::uintptr_t vxm_UtilTreeAddrOf(const T* P) { return reinterpret_cast<std::uintptr_t>(P); }
template <class T> std::uintptr_t vxm_UtilTreeAddrOf(const vxm_CUtilPtr<T>& P)
{
  return reinterpret_cast<std::uintptr_t>(static_cast<T*>(P));
}

// Pointers against pointers, raw or counted in any mix: address order as unsigned numbers, so an address with
// the top bit set sorts after every address without it.
template <class T, class K>
  requires(vxm_CUtilTreeIsAddr<T>::value && vxm_CUtilTreeIsAddr<K>::value)
struct vxm_CUtilTreeOrder<T, K> {
  static bool Less(const T& Payload, const K& Key) { return vxm_UtilTreeAddrOf(Payload) < vxm_UtilTreeAddrOf(Key); }
  static bool Equal(const T& Payload, const K& Key) { return vxm_UtilTreeAddrOf(Payload) == vxm_UtilTreeAddrOf(Key); }
};

// A key entry against a key: its Key against the key.
template <class KK, class D, class K> struct vxm_CUtilTreeOrder<vxm_CUtilKeyEntry<KK, D>, K> {
  static bool Less(const vxm_CUtilKeyEntry<KK, D>& Payload, const K& Key)
  {
    return vxm_CUtilTreeOrder<KK, K>::Less(Payload.Key, Key);
  }
  static bool Equal(const vxm_CUtilKeyEntry<KK, D>& Payload, const K& Key)
  {
    return vxm_CUtilTreeOrder<KK, K>::Equal(Payload.Key, Key);
  }
};

// The key that a payload itself sorts by: the Key of a key entry, else the whole payload.
template <class T> const T& vxm_UtilTreeKeyOf(const T& Payload) { return Payload; }
template <class K, class D> const K& vxm_UtilTreeKeyOf(const vxm_CUtilKeyEntry<K, D>& Payload) { return Payload.Key; }

// The descent of both bounds: a node whose payload GoesRight sends the search to its right child, any other
// node is remembered and sends it left; the last node remembered is the result. Iterative, no allocation.
template <class T, class F> vxm_CUtilTreeNode<T>* vxm_UtilTreeDescend(const vxm_CUtilTree<T>& Tree, const F& GoesRight)
{
  vxm_CUtilTreeNode<T>* result = nullptr;
  for (vxm_CUtilTreeNode<T>* n = Tree.GetRoot(); n;) {
    if (GoesRight(n->Payload)) {
      n = n->GetRight();
    } else {
      result = n;
      n = n->GetLeft();
    }
  }
  return result;
}

// The first node whose payload is not less than Key; null if there is none.
template <class T, class K> vxm_CUtilTreeNode<T>* vxm_UtilTreeLowerBound(const vxm_CUtilTree<T>& Tree, const K& Key)
{
  return vxm_UtilTreeDescend(Tree, [&Key](const T& Payload) { return vxm_CUtilTreeOrder<T, K>::Less(Payload, Key); });
}

// True when Node is not null and its payload equals Key.
template <class T, class K> bool vxm_UtilTreeNodeIsKey(const vxm_CUtilTreeNode<T>* Node, const K& Key)
{
  return Node && vxm_CUtilTreeOrder<T, K>::Equal(Node->Payload, Key);
}

// The lower bound when it holds Key, else null: among several nodes of equal key, the first.
template <class T, class K> vxm_CUtilTreeNode<T>* vxm_UtilTreeFind(const vxm_CUtilTree<T>& Tree, const K& Key)
{
  vxm_CUtilTreeNode<T>* n = vxm_UtilTreeLowerBound(Tree, Key);
  return vxm_UtilTreeNodeIsKey(n, Key) ? n : nullptr;
}

// The first node whose payload is greater than Key (not less than or equal to it); null if there is none.
template <class T, class K> vxm_CUtilTreeNode<T>* vxm_UtilTreeUpperBound(const vxm_CUtilTree<T>& Tree, const K& Key)
{
  return vxm_UtilTreeDescend(Tree, [&Key](const T& Payload) {
    return vxm_CUtilTreeOrder<T, K>::Less(Payload, Key) || vxm_CUtilTreeOrder<T, K>::Equal(Payload, Key);
  });
}

// Links Node (in no tree) before the upper bound of its own key: after every node of equal key, so that among
// equal keys the latest is last. A null Node is ignored.
template <class T> void vxm_UtilTreeInsertSorted(vxm_CUtilTree<T>& Tree, vxm_CUtilTreeNode<T>* Node)
{
  if (Node)
    Tree.InsertBefore(vxm_UtilTreeUpperBound(Tree, vxm_UtilTreeKeyOf(Node->Payload)), Node);
}

// Debug check of the containers: P is usable memory for an object of alignment Align (not null, aligned).
inline bool vxm_UtilTreeIsValidMem(const void* P, std::size_t Align)
{
  std::uintptr_t a = reinterpret_cast<std::uintptr_t>(P);
  return a != 0 && a % Align == 0;
}
