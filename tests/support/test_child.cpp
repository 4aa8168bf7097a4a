/*
 * Runs a callable in a forked child under an address-space limit and collects its end through
 * wait4; a failed fork or wait returns the default result, with Exited false.
 */
#include "support/test_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

vxm_TestChildEnd vxm_TestRunInCappedChild(long CapBytes, const std::function<int()>& Body)
{
  vxm_TestChildEnd end;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0)
    return end;
  if (pid == 0) {
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit cap{static_cast<rlim_t>(CapBytes), static_cast<rlim_t>(CapBytes)};
    setrlimit(RLIMIT_AS, &cap);
#else
    (void)CapBytes;
#endif
    // _exit skips the exit handlers inherited from the parent; the status keeps only the low 8
    // bits, so 256 arrives as 0.
    _exit(Body());
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid)
    return end;
  end.Exited = WIFEXITED(status);
  end.Status = end.Exited ? WEXITSTATUS(status) : -1;
  end.PeakKb = use.ru_maxrss;
  return end;
}
