#include "records/settings_location.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "records/file_safety.h"
#include "records/profile_store.h"
#include "records/settings.h"
#include "records/user_folders.h"

namespace lexor {

namespace fs = std::filesystem;

namespace {

// A regular file that can be read, reached by the link rule.
bool readable_file(const fs::path& file) {
  const profile_target target = resolve_profile_target(file);
  if (!target.failure) return false;
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(target.path, ec)) && ::access(target.path.c_str(), R_OK) == 0;
}

// A settings file beside the program that is not used there (read only, or
// in a folder that another user may write, such as a folder of the system)
// is where the user's statistics stand so far: the user's own file starts as
// a copy of it, so that they go on there instead of starting again from
// nothing. The file beside the program is left as it is. It is read as the layer
// reads it (by the link rule, a regular file only, no larger than the layer
// reads); the copy is made under another name (mode 0600, a file of its own)
// and then renamed, so that an interrupted copy is never taken for the file.
void start_from(const fs::path& beside, const fs::path& users) {
  struct stat st {};
  if (::lstat(users.c_str(), &st) == 0 || errno != ENOENT) return;
  const profile_bytes old = read_profile_bytes(beside);
  if (!old.exists || old.error.failure != profile_failure::none) return;
  fs::path copy = users;
  copy += ".copy";
  ::unlink(copy.c_str());  // an interrupted copy of before
  const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  std::string_view rest = old.bytes;
  bool written = true;
  while (!rest.empty() && written) {
    const ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) rest.remove_prefix(static_cast<std::size_t>(n));
  }
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(copy.c_str(), users.c_str()) != 0) ::unlink(copy.c_str());
}

}  // namespace

user_environment user_environment::of_this_process() {
  return {environment_variable("XDG_CONFIG_HOME"), environment_variable("HOME")};
}

std::optional<fs::path> user_settings_folder(const user_environment& env) {
  return user_folder_of(env.xdg_config_home, env.home, ".config");
}

bool settings_file_storable(const fs::path& file, bool may_create) {
  const profile_target target = resolve_profile_target(file);
  if (!target.failure) return false;
  struct stat st {};
  if (::lstat(target.path.c_str(), &st) == 0) {
    // The layer reads the old content before it writes the new, and leaves a
    // file without write bits alone.
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
           ::access(target.path.c_str(), R_OK | W_OK) == 0;
  }
  std::error_code ec;
  if (!may_create || fs::is_symlink(fs::symlink_status(file, ec))) return false;
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

settings_location locate_settings(const fs::path& program_dir, bool may_create_beside,
                                  const user_environment& env) {
  const fs::path beside = program_dir / fs::path(settings_file_name);
  if (folder_is_private(program_dir) && settings_file_storable(beside, may_create_beside))
    return {beside, settings_place::beside_program, {}};
  const fs::path refused = check_link_rule(beside).verdict == link_verdict::refused ? beside : fs::path();

  const std::optional<fs::path> folder = user_settings_folder(env);
  if (folder && make_private_folder(*folder)) {
    const fs::path users = *folder / fs::path(settings_file_name);
    start_from(beside, users);
    if (settings_file_storable(users, true)) return {users, settings_place::user_folder, refused};
    if (readable_file(users)) return {users, settings_place::not_writable, refused};
    // Another user's link in the user's folder (one that others may write,
    // such as an XDG_CONFIG_HOME under /tmp) is why nothing is kept: told too.
    if (refused.empty() && check_link_rule(users).verdict == link_verdict::refused)
      return {beside, settings_place::not_writable, users, true};
  }
  return {beside, settings_place::not_writable, refused};
}

text refused_link_notice(const settings_location& found) {
  if (found.refused_link.empty()) return {};
  text notice = u"Файл настроек " + found.refused_link.u16string() +
                (found.in_user_folder ? u" не открыт: " : u" рядом с программой не открыт: ") +
                text(refused_link_reason) + u".";
  if (found.place != settings_place::not_writable)
    notice += u" Статистика игр хранится в файле " + found.file.u16string() + u".";
  return notice;
}

}  // namespace lexor
