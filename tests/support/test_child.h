// Test support: vxm_TestRunInCappedChild, which runs a piece of a test in a child process under a cap on its
// address space and reports how it ended and how much memory it used at its peak.
#pragma once
#include <functional>

// How a child ended: Exited and its status, and its peak resident memory in KB.
struct vxm_TestChildEnd {
  bool Exited = false;
  int Status = -1;
  long PeakKb = 0;
};

// Forks; the child caps its address space at CapBytes (not under AddressSanitizer, which reserves terabytes of it),
// runs Body and exits with its result. The child starts with the parent's pages. Output is flushed first.
vxm_TestChildEnd vxm_TestRunInCappedChild(long CapBytes, const std::function<int()>& Body);
