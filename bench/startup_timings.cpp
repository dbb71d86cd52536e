// Start-up of lexor beside a minimal Qt Widgets window (bench/minimal_window:
// a menu bar and two text boxes), side by side in one run: from the exec of
// each program to the first paint of its main window, which each reports on
// its standard output when LEXOR_REPORT_FIRST_PAINT is set (ui/first_paint.h).
// The two programs start in turn, each round in the other order.
//
//   build/bench/startup_timings [rounds]     # under a display (DISPLAY set)
//
// Prints the median and the quartiles of each, the ratio of the medians, and
// the median of the ratios of each round's pair, which a load on the machine
// that comes and goes moves less.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long monotonic_ns() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Milliseconds from the exec of `program` to its first paint; negative when
// it reported none.
double time_one_start(const char* program) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  char* argv[] = {const_cast<char*>(program), nullptr};
  pid_t child = 0;
  const long long started = monotonic_ns();
  const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string line;
  char buffer[64];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
    line.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  const long long painted = std::atoll(line.c_str());
  if (painted <= started) return -1;
  return static_cast<double>(painted - started) / 1e6;
}

double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char* argv[]) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
  setenv("LEXOR_REPORT_FIRST_PAINT", "1", 1);
  const char* programs[] = {LEXOR_PROGRAM, LEXOR_MINIMAL_WINDOW};
  const char* names[] = {"lexor", "minimal window"};
  std::vector<double> times[2];
  // One start of each first, unmeasured: the files are in the page cache.
  for (const char* program : programs) time_one_start(program);
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 2; ++k) {
      const int i = round % 2 == 0 ? k : 1 - k;
      const double ms = time_one_start(programs[i]);
      if (ms < 0) {
        std::fprintf(stderr, "%s reported no first paint\n", names[i]);
        return 1;
      }
      times[i].push_back(ms);
    }
  }
  std::printf("exec to first paint, %d starts each, milliseconds\n", rounds);
  std::printf("%-16s %8s %8s %8s\n", "", "q1", "median", "q3");
  for (int i = 0; i < 2; ++i)
    std::printf("%-16s %8.1f %8.1f %8.1f\n", names[i], quantile(times[i], 0.25), quantile(times[i], 0.5),
                quantile(times[i], 0.75));
  std::vector<double> ratios;
  for (std::size_t r = 0; r < times[0].size(); ++r) ratios.push_back(times[0][r] / times[1][r]);
  std::printf("ratio of the medians: %.2f\n", quantile(times[0], 0.5) / quantile(times[1], 0.5));
  std::printf("median of the rounds' ratios: %.2f\n", quantile(ratios, 0.5));
  return 0;
}
