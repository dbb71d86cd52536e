#pragma once
// What the crash tests share: the run's number of kills and its seed from
// the environment, a writer program run as a child with its standard output
// in a pipe, its reports read line by line, and its kill. For one test
// process that runs one writer at a time; a failure ends the test with exit
// code 1.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lexor::crash {

[[noreturn]] inline void fail(const std::string& why) {
  std::fprintf(stderr, "FAILED: %s\n", why.c_str());
  std::exit(1);
}

// LEXOR_CRASH_KILLS (20 unless told) and LEXOR_CRASH_SEED (the clock
// unless told, so that a run can be repeated), printed as the first line.
struct crash_run {
  int kills = 20;
  unsigned long long seed = 0;
};
inline crash_run crash_run_of_environment() {
  crash_run run;
  if (const char* kills = std::getenv("LEXOR_CRASH_KILLS")) run.kills = std::atoi(kills);
  const char* seed = std::getenv("LEXOR_CRASH_SEED");
  run.seed =
      seed ? std::strtoull(seed, nullptr, 10)
           : static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::printf("%d kills, seed %llu\n", run.kills, run.seed);
  return run;
}

struct writer {
  pid_t pid = -1;
  int progress = -1;  // read end of the writer's standard output
  std::string pending;
};

// Runs program with args (argv[0] is the program itself), its standard
// output to the writer's pipe.
inline writer start_writer(const char* program, const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) fail("no pipe");
  const pid_t pid = ::fork();
  if (pid < 0) fail("no fork");
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  return {pid, fds[0], {}};
}

// Reads what the writer has written, waiting up to `wait`, and hands each
// whole line (without its newline) to line(); a part of a line waits for its
// end. Returns the number of lines; 0 when none came in time, or once the
// writer has gone and all it wrote has been read.
template <typename Line>
int read_lines(writer& w, std::chrono::milliseconds wait, Line line) {
  pollfd p{w.progress, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return 0;
  char buffer[4096];
  const ssize_t n = ::read(w.progress, buffer, sizeof buffer);
  if (n <= 0) return 0;
  w.pending.append(buffer, static_cast<std::size_t>(n));
  int lines = 0;
  for (std::size_t end; (end = w.pending.find('\n')) != std::string::npos; ++lines) {
    line(w.pending.substr(0, end));
    w.pending.erase(0, end + 1);
  }
  return lines;
}

// Kills the writer with SIGKILL and waits for it (the test fails when it had
// ended by itself); then calls read_more until it returns false, so that
// every report written before the kill is read, and closes the pipe.
template <typename ReadMore>
void kill_writer(writer& w, ReadMore read_more) {
  ::kill(w.pid, SIGKILL);
  int status = 0;
  ::waitpid(w.pid, &status, 0);
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) fail("the writer ended before it was killed");
  while (read_more()) {
  }
  ::close(w.progress);
}

}  // namespace lexor::crash
