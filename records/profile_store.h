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

struct profile_target {
  std::filesystem::path path;    // the file to read, lock and write
  profile_write_result failure;  // refused_link, or a chain of links that ends nowhere
};

// A symbolic link that the link rule follows (records/file_safety.h) stands
// for the file it names: that file is read, locked and written, the link
// stays. A link that the rule refuses is neither read nor written. Every
// open of the path found is made without following a link, so a link put
// there afterwards makes the open fail instead of being followed.
profile_target resolve_profile_target(const std::filesystem::path& file);

// The failure that an errno value stands for. Pure.
profile_write_result failure_from_errno(int error_number);

struct profile_bytes {
  bool exists = false;         // false: no file at the path
  profile_write_result error;  // why the file could not be read
  std::string bytes;           // the whole file
  struct stat status {};       // of the file read, when it exists
};

// Only a regular file is read; a pipe or a device in its place is a failure
// (a pipe could block, a device might never end). `file` as given to the
// layer: it is resolved by the link rule (a refused link is a failure).
profile_bytes read_profile_bytes(const std::filesystem::path& file);

class profile_store {
 public:
  // Makes `content` the whole of the file at `target` (already resolved),
  // which was found as `old` with the content `old_content`. Passes the held
  // lock on to the new file when the file is replaced. `lock` must be held
  // (locked()) on `target`. A file with none of its write bits set is
  // read-only and stays as it is, for root too.
  static profile_write_result store(const std::filesystem::path& target, const profile_bytes& old,
                                    std::string_view old_content, std::string_view content,
                                    profile_lock& lock);
};

// Removes the temporary files that writers of `target` have left behind (a
// writer that died before renaming its file over the target). A live
// writer's file is locked and stays; a symbolic link or anything but a
// regular file of such a name is left alone.
void remove_stale_temporaries(const std::filesystem::path& target);

// True when `name` is the name of a temporary file of the file `file_name`:
// "." file_name ".tmp-" <process id> "-" <number>.
bool is_temporary_name(std::string_view name, std::string_view file_name);

}  // namespace lexor
