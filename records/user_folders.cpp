/*
 * Turns environment values into a folder path, looking at the disk only to check home, and
 * separately makes such a folder level by level; a failed disk check counts as no folder.
 */
#include "records/user_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace lexor {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absolute_folder(const std::optional<std::string>& value) {
  if (!value || value->empty()) return std::nullopt;
  fs::path folder(*value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

}  // namespace

std::optional<std::string> environment_variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::optional<fs::path> user_folder_of(const std::optional<std::string>& xdg,
                                       const std::optional<std::string>& home, const fs::path& below_home) {
  // Unlike home, this folder need not exist yet.
  if (auto folder = absolute_folder(xdg)) return *folder / "lexor";
  std::error_code ec;
  if (auto folder = absolute_folder(home); folder && fs::is_directory(*folder, ec))
    return *folder / below_home / "lexor";
  return std::nullopt;
}

bool make_private_folder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::path level;
  // For /home/a/.config the levels are /, /home, /home/a and /home/a/.config.
  for (const fs::path& part : folder) {
    level /= part;
    if (fs::is_directory(level, ec)) continue;
    // EEXIST may mean another process just made the level, or that a plain file has its name; the
    // final check tells them apart.
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return fs::is_directory(folder, ec);
}

}  // namespace lexor
