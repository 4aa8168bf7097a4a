// The engine's reference-counted base and the eye base of engine objects.
#pragma once
#include <cstddef>

// Reference-counted object: the count starts at 0, the last release destroys the object through
// RefCntGotDownToZero. Objects of this family are allocated and freed through the engine's
// allocation hooks (vxm_SysNewFunc and relatives), wherever their code lives.
class vxm_CUtilPtrBase {
public:
  vxm_CUtilPtrBase() : m_RefCnt(0) {}
  vxm_CUtilPtrBase(const vxm_CUtilPtrBase&) : m_RefCnt(0) {}     // a copy starts unreferenced
  vxm_CUtilPtrBase& operator=(const vxm_CUtilPtrBase&) { return *this; } // the count is not copied
  virtual ~vxm_CUtilPtrBase();
  // Called when the count reaches zero; deletes the object.
  virtual void RefCntGotDownToZero();

  static void RefAddOf(vxm_CUtilPtrBase* Obj);                   // +1; null does nothing
  static void RefReleaseOf(vxm_CUtilPtrBase* Obj);               // -1, destroys at 0; null does nothing
  // Adds to Add before it releases Release; either may be null, both may be the same object.
  static void RefAddReleaseOf(vxm_CUtilPtrBase* Add, vxm_CUtilPtrBase* Release);
  int RefCnt() const { return m_RefCnt; }                          // current count (tests, diagnostics)

  // Null from a hook yields null and no constructor runs.
  static void* operator new(std::size_t Size) noexcept;                             // vxm_SysNewFunc
  static void* operator new(std::size_t Size, const char* File, int Line) noexcept; // vxm_SysNewInfoFunc
  static void operator delete(void* P) noexcept;                                    // vxm_SysDeleteFunc
  // Runs only when a constructor after the file-and-line new throws.
  static void operator delete(void* P, const char* File, int Line) noexcept;        // vxm_SysDeleteInfoFunc

private:
  int m_RefCnt;
};

// Virtual base of every engine object, through which engine tools may observe it; it has no state.
class vxm_CUtilEyeBase {
public:
  virtual ~vxm_CUtilEyeBase();
};
