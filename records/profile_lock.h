#pragma once
// An exclusive advisory lock (flock) on a settings file itself, for a
// read-modify-write that other processes must not interleave with: while it
// is held, every write of the layer to the file by another process or thread
// waits for it, and then sees what was written under it. Reads do not wait.
// No write of the layer goes on without it: a write that cannot have the
// lock fails and says why (busy, no_lock, ...).
//
// The lock stays on the file although every write replaces the file: the
// new file is locked before it is renamed into place, and the lock passes
// to it (hand_over); a waiter that wakes on the replaced file finds another
// file at the path and waits again for the one standing there. (A lock file
// of its own beside the settings file would need a folder that admits new
// files, which a settings file written in place does not have, and would
// leave a second file behind.)
//
//   profile_lock lock(path);
//   if (!lock.locked()) ...lock.failure()...
//   const int games = ...read_profile_string(path, "Game", "computer_games")...;
//   write_profile_string(path, "Game", "computer_games", std::to_string(games + 1));
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "records/profile_file.h"

namespace lexor {

// How long a lock waits for another writer before it gives up: many times
// the longest write of the largest settings file, so that only a writer that
// hangs (or holds the lock on purpose) makes a store fail.
inline constexpr std::chrono::milliseconds default_profile_lock_wait{10000};

// The wait of every lock from now on, for the whole process (the tests of the
// deadline shorten it); the program keeps the default. Safe from any thread.
std::chrono::milliseconds profile_lock_wait();
void set_profile_lock_wait(std::chrono::milliseconds wait);

class profile_lock {
 public:
  // Waits until the lock on `file` (as given to the layer: the target of a
  // link already found) is free and takes it, or until profile_lock_wait()
  // has passed (then failure() is busy). A missing file is created empty to
  // carry the lock, and removed again at the release when nothing was
  // written to it. Another profile_lock on the same file in the same thread
  // joins the first one instead of waiting for it (every write takes one). A
  // process forked while the lock is held shares it. The lock must be
  // destroyed in the thread that made it; it owns the descriptor it holds.
  explicit profile_lock(const std::filesystem::path& file);
  ~profile_lock();
  profile_lock(const profile_lock&) = delete;
  profile_lock& operator=(const profile_lock&) = delete;

  // False when no lock could be taken: no folder, no access, no regular
  // file at the path, a file system without locks, or another writer that
  // held it past the deadline. failure() says why.
  bool locked() const { return held_ != nullptr; }
  const profile_write_result& failure() const { return failure_; }

 private:
  friend class profile_store;
  struct held;
  static std::vector<std::unique_ptr<held>>& held_locks();

  // The file has been replaced by the one open as `fd`, already locked:
  // from now on the lock is that file's. Takes `fd` over in any case.
  void hand_over(int fd);

  held* held_ = nullptr;
  profile_write_result failure_;
};

}  // namespace lexor
