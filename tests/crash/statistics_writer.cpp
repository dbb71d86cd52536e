// Stores a game's statistics again and again, from loop `first` on, and
// reports each loop on standard output once all of its writes are done.
// The crash test kills it at random moments.
//   statistics_writer SETTINGS_FILE FIRST_LOOP
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/crash/game_end_writes.h"
#include "text/utf8.h"

int main(int argc, char* argv[]) {
  if (argc != 3) return 2;
  const auto file = lexor::decode_utf8(argv[1]);
  if (!file) return 2;
  for (std::int64_t loop = std::atoll(argv[2]);; ++loop) {
    lexor::crash::store_game_end(*file, loop);
    // Unbuffered, so that what is reported has reached the pipe before a kill.
    const std::string line = std::to_string(loop) + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 1;
  }
}
