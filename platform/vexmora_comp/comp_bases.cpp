/*
 * Each RttiCast knows only its own class and compares the descriptor's address, not its name, so a
 * second descriptor with the same text would not match.
 */
#include "vexmora_comp/comp_bases.h"

const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompUniqueBase = {"vxm_CCompUniqueBase"};
const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompSerBase = {"vxm_CCompSerBase"};

// Only counts up, so a destroyed object's number is not handed out again.
static unsigned long long g_NextUniqueNum = 1;

vxm_CCompUniqueBase::vxm_CCompUniqueBase() : m_UniqueNum(g_NextUniqueNum++) {}
vxm_CCompUniqueBase::vxm_CCompUniqueBase(const vxm_CCompUniqueBase&) : m_UniqueNum(g_NextUniqueNum++) {}
vxm_CCompUniqueBase::~vxm_CCompUniqueBase() = default;
void* vxm_CCompUniqueBase::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  return Desc == &vxm_UtilRttiDesc_vxm_CCompUniqueBase ? this : nullptr;
}

vxm_CCompSerBase::~vxm_CCompSerBase() = default;
void* vxm_CCompSerBase::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  return Desc == &vxm_UtilRttiDesc_vxm_CCompSerBase ? this : nullptr;
}
