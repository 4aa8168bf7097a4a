#include "vexmora_util/util_atom.h"

static const char* const kSrc = "platform/vexmora_util/util_atom";

vxm_CUtilAtom::vxm_CUtilAtom(const vxm_CUtilStr& Name)
    : m_Node(vxm_CUtilKeyEntry<vxm_CUtilStr, vxm_CUtilAtom*>(Name, this))
{
}

// The embedded node unlinks itself from the manager's index, if the manager still exists.
vxm_CUtilAtom::~vxm_CUtilAtom() = default;

vxm_CUtilAtomMgr::vxm_CUtilAtomMgr() = default;

// The tree's end unlinks the atoms that outlive the manager.
vxm_CUtilAtomMgr::~vxm_CUtilAtomMgr() = default;

vxm_CUtilPtr<vxm_CUtilAtom> vxm_CUtilAtomMgr::GetAtom(const vxm_CUtilStr& Name)
{
  vxm_CUtilTreeNode<vxm_CUtilKeyEntry<vxm_CUtilStr, vxm_CUtilAtom*>>* pos = vxm_UtilTreeLowerBound(m_Tree, Name);
  if (vxm_UtilTreeNodeIsKey(pos, Name))
    return vxm_CUtilPtr<vxm_CUtilAtom>(pos->Payload.Data);
  vxm_CUtilAtom* atom = new (kSrc, __LINE__) vxm_CUtilAtom(Name);
  if (!atom)
    return vxm_CUtilPtr<vxm_CUtilAtom>();
  m_Tree.InsertBefore(pos, &atom->m_Node);
  return vxm_CUtilPtr<vxm_CUtilAtom>(atom);
}
