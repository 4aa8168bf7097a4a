/*
 * Implements intrusive reference counting and routes allocation of counted objects through the
 * engine's hooks. The count is a plain int changed without locking, so threads sharing an object
 * must synchronise their adds and releases themselves.
 */
#include "vexmora_util/util_ptrbase.h"

#include "vexmora_sys/sys_alloc.h"

vxm_CUtilPtrBase::~vxm_CUtilPtrBase() = default;

void vxm_CUtilPtrBase::RefCntGotDownToZero() { delete this; }

void vxm_CUtilPtrBase::RefAddOf(vxm_CUtilPtrBase* Obj)
{
  if (Obj)
    ++Obj->m_RefCnt;
}

void vxm_CUtilPtrBase::RefReleaseOf(vxm_CUtilPtrBase* Obj)
{
  if (Obj && --Obj->m_RefCnt == 0)
    Obj->RefCntGotDownToZero();
}

void vxm_CUtilPtrBase::RefAddReleaseOf(vxm_CUtilPtrBase* Add, vxm_CUtilPtrBase* Release)
{
  // The order matters when both are the same object held once: the count goes 1, 2, 1, whereas
  // releasing first would reach 0 and destroy it.
  RefAddOf(Add);
  RefReleaseOf(Release);
}

void* vxm_CUtilPtrBase::operator new(std::size_t Size) noexcept { return vxm_SysNewFunc(Size); }
void* vxm_CUtilPtrBase::operator new(std::size_t Size, const char* File, int Line) noexcept { return vxm_SysNewInfoFunc(Size, File, Line); }
void vxm_CUtilPtrBase::operator delete(void* P) noexcept { vxm_SysDeleteFunc(P); }
void vxm_CUtilPtrBase::operator delete(void* P, const char* File, int Line) noexcept { vxm_SysDeleteInfoFunc(P, File, Line); }

vxm_CUtilEyeBase::~vxm_CUtilEyeBase() = default;
