// Test support: vxm_TestAllocRecorder, which installs recording allocation hooks for its lifetime, and
// vxm_TestAllocCall, one recorded call.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// One call of an allocation hook.
struct vxm_TestAllocCall {
  // The hook called, named for its variable (New is vxm_SysNewFunc, and so on).
  enum Kind { New, Delete, NewInfo, DeleteInfo, NewArrayInfo, DeleteArray, DeleteArrayInfo, FreeInfo };
  Kind What;
  void* P;          // the block handed out (null when the new failed) or handed back (may be null)
  std::size_t Size; // bytes asked for; 0 for a free
  std::string File; // the source file the call passed; "" for the hooks without one
  int Line;         // the line the call passed; 0 for the hooks without one
  bool Tracked;     // a free that handed back a tracked block (see below)
};

// While alive, all eight allocation hooks record their calls and pass them on to the hooks that were
// installed before, which do the real work; the destructor puts those eight back, also when a test
// fails half way. Recording allocates nothing through the hooks (the test program's own global
// operator new goes through them): calls and blocks go into fixed tables, and a query that finds a
// table overflowed fails the test. The blocks of the file-and-line news made meanwhile are tracked until
// a free hook of their own pair hands them back: NewInfo's through Delete or DeleteInfo, NewArrayInfo's
// through DeleteArray or DeleteArrayInfo; a block freed through the other pair stays out. Plain news
// and the system library's buffers (FreeInfo) are not tracked. One recorder at a time.
class vxm_TestAllocRecorder {
public:
  vxm_TestAllocRecorder();
  ~vxm_TestAllocRecorder();
  vxm_TestAllocRecorder(const vxm_TestAllocRecorder&) = delete;
  vxm_TestAllocRecorder& operator=(const vxm_TestAllocRecorder&) = delete;

  // Every call since the start or the last ClearCalls, in order (copied out; recording pauses meanwhile).
  std::vector<vxm_TestAllocCall> Calls() const;
  // The calls of kind What, in order.
  std::vector<vxm_TestAllocCall> Calls(vxm_TestAllocCall::Kind What) const;
  // The calls of kind What for source File, in order: a new's own file, a free's tracked block's file.
  std::vector<vxm_TestAllocCall> Calls(vxm_TestAllocCall::Kind What, const char* File) const;
  // The number of calls of kind What for source File, as above.
  int Count(vxm_TestAllocCall::Kind What, const char* File) const;
  // Tracked blocks not yet handed back: all of them, or those whose new was for source File.
  int Live() const;
  int Live(const char* File) const;
  // The calls that handed back the non-null block P as a tracked block, in order.
  std::vector<vxm_TestAllocCall> Frees(const void* P) const;
  // The next call of the new hook What (New, NewInfo or NewArrayInfo) returns null and allocates nothing.
  void FailNext(vxm_TestAllocCall::Kind What);
  // Forgets the calls recorded so far; the tracked blocks stay tracked.
  void ClearCalls();
};
