#pragma once
// The set-up of the tests of two copies of the program at once: work run in
// child processes, the signals by which one copy waits for a step of the
// other, and the wait for them all. A child's exit code tells whether its
// work returned true. Fork before the work under test takes a lock: a child
// forked while a lock is held shares it.
//
//   testing::step_signal a_started;
//   const pid_t a = in_child([&] { ...; a_started.send(); ...; return ok; });
//   const pid_t b = in_child([&] { a_started.wait(); ...; return ok; });
//   EXPECT_TRUE(all_ended_well({a, b}));
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>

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

// Waits for every child (all of them, also after one that failed); true
// when every one's work returned true.
inline bool all_ended_well(std::initializer_list<pid_t> children) {
  bool well = true;
  for (pid_t child : children) well = ended_well(child) && well;
  return well;
}

// A signal from one process to another: made before the fork, sent once by
// one side and waited for by the other. Each send lets one wait return.
class step_signal {
 public:
  step_signal() {
    if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~step_signal() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  step_signal(const step_signal&) = delete;
  step_signal& operator=(const step_signal&) = delete;

  bool send() { return fds_[1] >= 0 && ::write(fds_[1], "x", 1) == 1; }
  // Waits for a send; false when none can come.
  bool wait() {
    char c;
    return fds_[0] >= 0 && ::read(fds_[0], &c, 1) == 1;
  }
  // True when a send has come within `milliseconds` (and takes it).
  bool arrives_within(int milliseconds) {
    pollfd p{fds_[0], POLLIN, 0};
    return fds_[0] >= 0 && ::poll(&p, 1, milliseconds) == 1 && wait();
  }

 private:
  int fds_[2];
};

}  // namespace lexor::testing
