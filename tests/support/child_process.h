#pragma once
// Work run in a child process, for the tests of two copies of the program at
// once: the child's exit code tells whether the work returned true.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lexor::testing {

template <typename F>
pid_t in_child(F work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work() ? 0 : 1);
  return child;
}

// Waits for the child; true when its work returned true.
inline bool ended_well(pid_t child) {
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace lexor::testing
