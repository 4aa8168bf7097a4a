// vxm_CUtilAtom and vxm_CUtilAtomMgr: named, reference-counted atoms, one atom per distinct name of a manager.
#pragma once
#include "util/base/util_ptr.h"
#include "util/cont/util_tree.h"
#include "vexmora_util/util_ptrbase.h"
#include "vexmora_util/util_str.h"

// Lifetime: the manager holds no reference to its atoms; it only indexes the living ones. An atom lives as
// long as references to it do and, when it goes, unlinks itself from its manager's index, so a later GetAtom
// of the name makes a new atom. A manager that goes first leaves its atoms valid and unindexed. Either way
// nothing leaks and nothing dangles.
class vxm_CUtilAtom : public vxm_CUtilPtrBase {
public:
  ~vxm_CUtilAtom() override;
  vxm_CUtilAtom(const vxm_CUtilAtom&) = delete;
  vxm_CUtilAtom& operator=(const vxm_CUtilAtom&) = delete;

  const vxm_CUtilStr& GetName() const { return m_Node.Payload.Key; } // the name the atom was made for

private:
  friend class vxm_CUtilAtomMgr;
  explicit vxm_CUtilAtom(const vxm_CUtilStr& Name); // only a manager makes atoms

  // The atom's entry in its manager's index: key the name, data the atom itself.
  vxm_CUtilTreeNode<vxm_CUtilKeyEntry<vxm_CUtilStr, vxm_CUtilAtom*>> m_Node;
};

// Turns names into atoms. Reference counted; not copyable.
class vxm_CUtilAtomMgr : public vxm_CUtilPtrBase {
public:
  vxm_CUtilAtomMgr();
  ~vxm_CUtilAtomMgr() override;
  vxm_CUtilAtomMgr(const vxm_CUtilAtomMgr&) = delete;
  vxm_CUtilAtomMgr& operator=(const vxm_CUtilAtomMgr&) = delete;

  // The one living atom of Name (any bytes; the empty name too), made when there is none; null only when
  // memory runs out.
  vxm_CUtilPtr<vxm_CUtilAtom> GetAtom(const vxm_CUtilStr& Name);

private:
  // The living atoms in name order (vxm_CUtilStr::operator<); their nodes are embedded in the atoms.
  vxm_CUtilTree<vxm_CUtilKeyEntry<vxm_CUtilStr, vxm_CUtilAtom*>> m_Tree;
};
