#include "records/settings_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "records/settings.h"

namespace lexor {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<fs::path> absolute_folder(const std::optional<std::string>& value) {
  if (!value || value->empty()) return std::nullopt;
  fs::path folder(*value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

// Makes every missing level of folder with mode 0700, as the XDG base
// directories ask of a configuration folder; true when it then is a folder.
bool make_private_folder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::path level;
  for (const fs::path& part : folder) {
    level /= part;
    if (fs::is_directory(level, ec)) continue;
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return fs::is_directory(folder, ec);
}

bool readable_file(const fs::path& file) {
  std::error_code ec;
  return fs::is_regular_file(file, ec) && ::access(file.c_str(), R_OK) == 0;
}

// A settings file beside the program that cannot be written there (read
// only, or in a folder of the system that an older copy of the program kept
// it in) is where the user's statistics stand so far: the user's own file
// starts as a copy of it, so that they go on there instead of starting
// again from nothing. The original is left as it is. Made under another name
// and then renamed, so that an interrupted copy is never taken for the file.
void start_from(const fs::path& original, const fs::path& users) {
  std::error_code ec;
  if (fs::exists(users, ec) || ec || !readable_file(original)) return;
  fs::path copy = users;
  copy += ".copy";
  if (!fs::copy_file(original, copy, fs::copy_options::overwrite_existing, ec) || ec) {
    fs::remove(copy, ec);
    return;
  }
  fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  if (!ec) fs::rename(copy, users, ec);
  if (ec) fs::remove(copy, ec);
}

}  // namespace

user_environment user_environment::of_this_process() {
  return {variable("XDG_CONFIG_HOME"), variable("HOME")};
}

std::optional<fs::path> user_settings_folder(const user_environment& env) {
  if (auto config = absolute_folder(env.xdg_config_home)) return *config / "lexor";
  // The home folder itself is never made: a HOME that does not exist (as for
  // a system user) gives no settings folder.
  std::error_code ec;
  if (auto home = absolute_folder(env.home); home && fs::is_directory(*home, ec))
    return *home / ".config" / "lexor";
  return std::nullopt;
}

bool settings_file_storable(const fs::path& file, bool may_create) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (fs::exists(status)) {
    // The layer reads the old content before it writes the new.
    return fs::is_regular_file(status) && ::access(file.c_str(), R_OK | W_OK) == 0;
  }
  if (!may_create || fs::is_symlink(fs::symlink_status(file, ec))) return false;
  fs::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

settings_location locate_settings(const fs::path& program_dir, bool may_create_beside,
                                  const user_environment& env) {
  const fs::path beside = program_dir / fs::path(settings_file_name);
  if (settings_file_storable(beside, may_create_beside)) return {beside, settings_place::beside_program};

  const std::optional<fs::path> folder = user_settings_folder(env);
  if (folder && make_private_folder(*folder)) {
    const fs::path users = *folder / fs::path(settings_file_name);
    start_from(beside, users);
    if (settings_file_storable(users, true)) return {users, settings_place::user_folder};
    if (readable_file(users)) return {users, settings_place::not_writable};
  }
  return {beside, settings_place::not_writable};
}

}  // namespace lexor
