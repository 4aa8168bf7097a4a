// Test support: a statement that must abort with a message, run in a child process.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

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
