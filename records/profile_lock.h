#pragma once
// An exclusive advisory lock (flock) on a settings file itself, for a
// read-modify-write that other processes must not interleave with: while it
// is held, every write of the layer to the file by another process or thread
// waits for it, and then sees what was written under it. Reads do not wait.
//
//   profile_lock lock(path);
//   const int games = ...read_profile_string(path, "Game", "computer_games")...;
//   write_profile_string(path, "Game", "computer_games", std::to_string(games + 1));
#include <filesystem>
#include <memory>
#include <vector>

#include "records/profile_file.h"

namespace lexor {

class profile_lock {
 public:
  // Waits until the lock on `file` is free and takes it. A missing file is
  // created empty to carry the lock, and removed again at the release when
  // nothing was written to it. Another profile_lock on the same file in the
  // same thread joins the first one instead of waiting for it (every write
  // takes one). A process forked while the lock is held shares it.
  explicit profile_lock(const std::filesystem::path& file);
  ~profile_lock();
  profile_lock(const profile_lock&) = delete;
  profile_lock& operator=(const profile_lock&) = delete;

  // False when no lock could be taken: no folder, no access, no regular
  // file at the path, or a file system without locks. failure() says why.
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
