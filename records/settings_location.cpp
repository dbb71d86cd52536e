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
    if (settings_file_storable(users, true)) return {users, settings_place::user_folder};
    if (readable_file(users)) return {users, settings_place::not_writable};
  }
  return {beside, settings_place::not_writable};
}

}  // namespace lexor
