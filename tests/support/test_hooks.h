// Test support: allocation hooks that record every call, installed for the life of a guard object.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct vxm_TestAllocCall {
  enum Kind { New, Delete, NewInfo, DeleteInfo, NewArrayInfo, DeleteArray, DeleteArrayInfo, FreeInfo } What;
  void* P;
  std::size_t Size;
  std::string File;
  int Line;
};

// While alive, every allocation hook records its call (into a buffer that does not itself allocate
// through the hooks) and forwards to the default hooks; the destructor restores the previous hooks.
class vxm_TestHookGuard {
public:
  vxm_TestHookGuard();
  ~vxm_TestHookGuard();
  vxm_TestHookGuard(const vxm_TestHookGuard&) = delete;
  vxm_TestHookGuard& operator=(const vxm_TestHookGuard&) = delete;
  // The calls recorded so far (copied out; recording pauses during the copy).
  std::vector<vxm_TestAllocCall> Calls() const;
  // Blocks handed out by a new hook and not yet given back through any delete or free hook.
  int Live() const;
  // The calls so far of vxm_SysNewInfoFunc on behalf of File.
  int CountNewInfo(const char* File) const;
  // The next new through vxm_SysNewInfoFunc returns null when set.
  void FailNextNewInfo();
};
