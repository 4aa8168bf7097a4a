// Test tools for the arrays: a guard that records the engine's array allocation hooks, a check of a
// container exception's key, text and infos with a table of bad indices, and a check that a
// statement aborts with a message.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "vexmora_sys/sys_alloc.h"
#include "vexmora_util/util_msg.h"

// While it lives, the three array hooks record every call and use the C heap; the previous hooks
// (all eight) are put back when it ends, also when a test fails half way. One guard at a time.
class vxm_CTestArrayHooks {
public:
  enum Kind { kNew, kDelete, kDeleteInfo };
  struct Event {
    Kind What;
    void* P;
    std::size_t Size;  // kNew only
    std::string File;  // kNew and kDeleteInfo
    int Line;
  };

  vxm_CTestArrayHooks()
      : m_New(vxm_SysNewFunc), m_Delete(vxm_SysDeleteFunc), m_NewInfo(vxm_SysNewInfoFunc),
        m_DeleteInfo(vxm_SysDeleteInfoFunc), m_NewArrayInfo(vxm_SysNewArrayInfoFunc),
        m_DeleteArray(vxm_SysDeleteArrayFunc), m_DeleteArrayInfo(vxm_SysDeleteArrayInfoFunc),
        m_FreeInfo(vxm_SysFreeInfoFunc)
  {
    s_Cur = this;
    vxm_SysNewArrayInfoFunc = NewArrayInfo;
    vxm_SysDeleteArrayFunc = DeleteArray;
    vxm_SysDeleteArrayInfoFunc = DeleteArrayInfo;
  }
  ~vxm_CTestArrayHooks()
  {
    vxm_SysNewFunc = m_New;
    vxm_SysDeleteFunc = m_Delete;
    vxm_SysNewInfoFunc = m_NewInfo;
    vxm_SysDeleteInfoFunc = m_DeleteInfo;
    vxm_SysNewArrayInfoFunc = m_NewArrayInfo;
    vxm_SysDeleteArrayFunc = m_DeleteArray;
    vxm_SysDeleteArrayInfoFunc = m_DeleteArrayInfo;
    vxm_SysFreeInfoFunc = m_FreeInfo;
    s_Cur = nullptr;
  }
  vxm_CTestArrayHooks(const vxm_CTestArrayHooks&) = delete;
  vxm_CTestArrayHooks& operator=(const vxm_CTestArrayHooks&) = delete;

  std::vector<Event> Events;
  bool GiveNull = false; // the new hook returns null (and allocates nothing)

  // Events of one kind, in order.
  std::vector<Event> Of(Kind What) const
  {
    std::vector<Event> r;
    for (const Event& e : Events)
      if (e.What == What)
        r.push_back(e);
    return r;
  }
  std::size_t LiveBlocks() const { return m_Live.size(); } // allocated and not yet freed
  // Times the non-null P (handed out by this guard) went back through either delete hook.
  int FreedCnt(const void* P) const
  {
    int n = 0;
    for (const Event& e : Events)
      if (e.What != kNew && e.P == P && P)
        ++n;
    return n;
  }

private:
  static void* NewArrayInfo(std::size_t Size, const char* File, int Line)
  {
    void* p = s_Cur->GiveNull ? nullptr : std::malloc(Size ? Size : 1);
    if (p)
      s_Cur->m_Live.insert(p);
    s_Cur->Events.push_back(Event{kNew, p, Size, File ? File : "", Line});
    return p;
  }
  // The delete hooks also serve every other delete[] of the process (the runtime's and the test
  // framework's own arrays): a block that this guard did not hand out goes on to the previous hook
  // unrecorded. Null is recorded, since the owners pass it on purpose.
  static bool Free(Kind What, void* P, const char* File, int Line)
  {
    if (P && s_Cur->m_Live.erase(P) == 0)
      return false;
    s_Cur->Events.push_back(Event{What, P, 0, File ? File : "", Line});
    std::free(P);
    return true;
  }
  static void DeleteArray(void* P)
  {
    if (!Free(kDelete, P, nullptr, 0))
      s_Cur->m_DeleteArray(P);
  }
  static void DeleteArrayInfo(void* P, const char* File, int Line)
  {
    if (!Free(kDeleteInfo, P, File, Line))
      s_Cur->m_DeleteArrayInfo(P, File, Line);
  }

  static inline vxm_CTestArrayHooks* s_Cur = nullptr;
  std::set<void*> m_Live;
  void* (*m_New)(std::size_t);
  void (*m_Delete)(void*);
  void* (*m_NewInfo)(std::size_t, const char*, int);
  void (*m_DeleteInfo)(void*, const char*, int);
  void* (*m_NewArrayInfo)(std::size_t, const char*, int);
  void (*m_DeleteArray)(void*);
  void (*m_DeleteArrayInfo)(void*, const char*, int);
  void (*m_FreeInfo)(void*, const char*, int);
};

// Key, text and the whole list of infos of Msg.
inline void vxm_TestExpectMsg(const vxm_CUtilMsg& Msg, const char* Key, const char* Text,
                              std::initializer_list<const char*> Infos)
{
  EXPECT_STREQ(Msg.Key.GetChars(), Key);
  EXPECT_STREQ(Msg.Text.GetChars(), Text);
  ASSERT_EQ(Msg.GetInfoCnt(), static_cast<int>(Infos.size()));
  int i = 0;
  for (const char* info : Infos) {
    EXPECT_STREQ(Msg.GetInfo(i).GetChars(), info) << "info " << i;
    ++i;
  }
}

// Fn must throw TExc with Key, Text and Infos; the same throw is caught as vxm_CUtilMsg as well.
template <class TExc>
void vxm_TestExpectThrow(const std::function<void()>& Fn, const char* Key, const char* Text,
                         std::initializer_list<const char*> Infos)
{
  bool caught = false;
  try {
    Fn();
  } catch (const TExc& e) {
    caught = true;
    vxm_TestExpectMsg(e, Key, Text, Infos);
  }
  EXPECT_TRUE(caught) << "nothing thrown";
  EXPECT_THROW(Fn(), vxm_CUtilMsg);
}

// Indices outside an array of Cnt elements (built as 0, 1, 2, ...), with the decimal texts that the
// out-of-range exceptions carry for the count and the index.
struct vxm_TestIdxCase {
  int Cnt;
  int Idx;
  const char* CntText;
  const char* IdxText;
};
inline const vxm_TestIdxCase vxm_TestIdxCases[] = {
    {0, 0, "0", "0"},   {0, -1, "0", "-1"}, {3, -1, "3", "-1"},
    {3, 3, "3", "3"},   {3, 2147483647, "3", "2147483647"}, {5, -2147483647 - 1, "5", "-2147483648"},
};

// Runs Fn in a child process and tells whether the child was killed by a signal (the assertions
// abort) after writing Text to standard error. Used in place of the framework's death tests, whose
// own plain new[] arrays meet the module's replaced delete[], which hands them to the C heap; under
// AddressSanitizer that is a mismatch that ends the test before the statement runs.
inline bool vxm_TestDiesWith(const std::function<void()>& Fn, const char* Text)
{
  int fds[2];
  if (pipe(fds) != 0)
    return false;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    Fn();
    _exit(0); // it survived
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
    return false;
  EXPECT_TRUE(WIFSIGNALED(status)) << "the child was not killed; its output: " << out;
  EXPECT_NE(out.find(Text), std::string::npos) << "the child's output: " << out;
  return WIFSIGNALED(status) && out.find(Text) != std::string::npos;
}
