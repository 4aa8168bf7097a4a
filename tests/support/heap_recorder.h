// HeapRecorder: test tool that watches the engine heap's allocations made on behalf of one source file.
#pragma once
#include <cstddef>
#include <cstring>

#include "vexmora_sys/sys_alloc.h"

// While it lives, the allocation hooks are routed through it: every vxm_SysNewInfoFunc allocation for File is
// recorded, and a free of a recorded block (vxm_SysDeleteFunc, vxm_SysDeleteInfoFunc) crosses it off again.
// Other allocations pass through untouched. The previous hooks do the real work and are restored at its end,
// also when a test fails. The hooks allocate nothing themselves (the test framework's own heap use goes through
// the same hooks). One recorder at a time.
class HeapRecorder {
public:
  explicit HeapRecorder(const char* File)
      : m_File(File), m_New(vxm_SysNewInfoFunc), m_Delete(vxm_SysDeleteFunc), m_DeleteInfo(vxm_SysDeleteInfoFunc)
  {
    s_Cur = this;
    vxm_SysNewInfoFunc = NewInfo;
    vxm_SysDeleteFunc = Delete;
    vxm_SysDeleteInfoFunc = DeleteInfo;
  }
  ~HeapRecorder()
  {
    vxm_SysNewInfoFunc = m_New;
    vxm_SysDeleteFunc = m_Delete;
    vxm_SysDeleteInfoFunc = m_DeleteInfo;
    s_Cur = nullptr;
  }
  HeapRecorder(const HeapRecorder&) = delete;
  HeapRecorder& operator=(const HeapRecorder&) = delete;

  int Live() const { return m_LiveCnt; }   // recorded blocks not yet freed
  int News = 0;                            // recorded allocations
  int LastNewLine = 0;                     // line of the last recorded allocation
  int PlainDeletes = 0;                    // recorded blocks freed with vxm_SysDeleteFunc
  int InfoDeletes = 0;                     // recorded blocks freed with vxm_SysDeleteInfoFunc
  const char* LastInfoDeleteFile = nullptr; // file and line passed to the last such free
  int LastInfoDeleteLine = 0;

private:
  static constexpr int kMaxLive = 4096;

  static void* NewInfo(std::size_t Size, const char* File, int Line)
  {
    HeapRecorder* r = s_Cur;
    void* p = r->m_New(Size, File, Line);
    if (p && File && std::strcmp(File, r->m_File) == 0 && r->m_LiveCnt < kMaxLive) {
      r->m_Live[r->m_LiveCnt++] = p;
      ++r->News;
      r->LastNewLine = Line;
    }
    return p;
  }
  // Crosses P off; false when P was not recorded.
  bool Forget(void* P)
  {
    for (int i = 0; i < m_LiveCnt; ++i) {
      if (m_Live[i] == P) {
        m_Live[i] = m_Live[--m_LiveCnt];
        return true;
      }
    }
    return false;
  }
  static void Delete(void* P)
  {
    HeapRecorder* r = s_Cur;
    if (P && r->Forget(P))
      ++r->PlainDeletes;
    r->m_Delete(P);
  }
  static void DeleteInfo(void* P, const char* File, int Line)
  {
    HeapRecorder* r = s_Cur;
    if (P && r->Forget(P)) {
      ++r->InfoDeletes;
      r->LastInfoDeleteFile = File;
      r->LastInfoDeleteLine = Line;
    }
    r->m_DeleteInfo(P, File, Line);
  }

  static inline HeapRecorder* s_Cur = nullptr;
  const char* m_File;
  void* (*m_New)(std::size_t, const char*, int);
  void (*m_Delete)(void*);
  void (*m_DeleteInfo)(void*, const char*, int);
  void* m_Live[kMaxLive] = {};
  int m_LiveCnt = 0;
};
