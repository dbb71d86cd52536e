#pragma once
// Inside the settings file layer: reading a settings file whole, and storing
// a new content for it, atomically where the folder allows it and in place
// where it does not.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "records/profile_file.h"

namespace lexor {

class profile_lock;

// A symbolic link stands for the file it names: that file is read, locked and
// written, the link stays.
std::filesystem::path resolve_profile_target(const std::filesystem::path& file);

// The failure that an errno value stands for.
profile_write_result failure_from_errno(int error_number);

struct profile_bytes {
  bool exists = false;         // false: no file at the path
  profile_write_result error;  // why the file could not be read
  std::string bytes;           // the whole file
  struct stat status {};       // of the file read, when it exists
};

// Only a regular file is read; a pipe or a device in its place is a failure
// (a pipe could block, a device might never end).
profile_bytes read_profile_bytes(const std::filesystem::path& file);

class profile_store {
 public:
  // Makes `content` the whole of the file at `target` (already resolved),
  // which was found as `old` with the content `old_content`. Passes the held
  // lock on to the new file when the file is replaced.
  static profile_write_result store(const std::filesystem::path& target, const profile_bytes& old,
                                    std::string_view old_content, std::string_view content,
                                    profile_lock& lock);
};

// Removes the temporary files that writers of `target` have left behind (a
// writer that died before renaming its file over the target). A live
// writer's file is locked and stays.
void remove_stale_temporaries(const std::filesystem::path& target);

// True when `name` is the name of a temporary file of the file `file_name`.
bool is_temporary_name(std::string_view name, std::string_view file_name);

}  // namespace lexor
