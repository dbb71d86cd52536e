// Where the journal is kept, how its file is opened, and which running
// program writes a game.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "journal/game_journal.h"
#include "journal/journal_internal.h"
#include "journal/journal_open.h"
#include "records/file_safety.h"
#include "records/user_folders.h"

namespace lexor {

namespace fs = std::filesystem;

namespace {

// A file that cannot be read gives an empty text, which the callers take as unknown.
std::string first_line_of(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Field 22 of /proc/PID/stat: when the process started, in clock ticks
// since the boot. The name in field 2 may hold blanks and parentheses, so
// the fields are counted from its last ")".
std::string start_time_of(const std::string& pid) {
  const std::string stat = first_line_of(fs::path("/proc") / pid / "stat");
  const std::size_t name_end = stat.rfind(')');
  if (name_end == std::string::npos) return {};
  std::istringstream fields(stat.substr(name_end + 1));
  std::string field;
  // What follows the ")" begins with field 3, so the count starts there; a line with fewer than 22
  // fields gives an empty text.
  for (int number = 3; number <= 22 && fields >> field; ++number)
    if (number == 22) return field;
  return {};
}

// Process numbers are used again and start times count from the boot, so it takes all three
// together to name one process. The result is empty when the boot or the start time cannot be
// read.
std::string identity_of(const std::string& pid) {
  const std::string boot = first_line_of("/proc/sys/kernel/random/boot_id");
  const std::string started = start_time_of(pid);
  if (boot.empty() || started.empty()) return {};
  return boot + " " + pid + " " + started;
}

}  // namespace

data_environment data_environment::of_this_process() {
  return {environment_variable("XDG_DATA_HOME"), environment_variable("HOME")};
}

std::optional<fs::path> user_data_folder(const data_environment& env) {
  return user_folder_of(env.xdg_data_home, env.home, fs::path(".local") / "share");
}

std::optional<fs::path> journal_path_for(const fs::path& program_dir, const fs::path& settings_path,
                                         const data_environment& env) {
  std::error_code ec;
  const fs::path settings_folder = settings_path.parent_path();
  // equivalent finds one folder under two spellings; with ec it gives false on an error, such as a
  // missing folder, instead of throwing.
  const bool beside_program = !settings_folder.empty() && (settings_folder == program_dir ||
                                                           fs::equivalent(settings_folder, program_dir, ec));
  if (beside_program && folder_is_private(settings_folder)) return settings_folder / journal_file_name;
  if (auto folder = user_data_folder(env)) return *folder / journal_file_name;
  return std::nullopt;
}

namespace journal_detail {

journal_target journal_target_of(const fs::path& file) {
  const link_check link = check_link_rule(file);
  if (link.verdict == link_verdict::refused) return {journal_fault::symbolic_link, {}};
  if (link.verdict == link_verdict::broken) return {journal_fault::broken_link, {}};
  fs::path path = link.target.empty() ? file : link.target;
  std::error_code ec;
  // A followed link may lead to a file not made yet, but the folder of that file must exist.
  if (link.verdict == link_verdict::followed && !fs::is_directory(path.parent_path(), ec))
    return {journal_fault::broken_link, {}};
  struct stat status {};
  // lstat looks at the entry itself, where stat would follow a link. When it fails, as for a file
  // not made yet, the path is still returned with no fault.
  if (::lstat(path.c_str(), &status) == 0) {
    if (S_ISLNK(status.st_mode)) return {journal_fault::symbolic_link, {}};
    if (!S_ISREG(status.st_mode)) return {journal_fault::not_a_file, {}};
  }
  return {journal_fault::none, std::move(path)};
}

int open_journal_db(const fs::path& path, int flags, sqlite3** db) {
  return sqlite3_open_v2(path.c_str(), db, flags | journal_open_flags, nullptr);
}

std::string this_process_identity() { return identity_of(std::to_string(::getpid())); }

bool process_is_running(const std::string& identity) {
  std::istringstream parts(identity);
  std::string boot, pid, started;
  if (!(parts >> boot >> pid >> started)) return false;
  // The number becomes part of a path under /proc, so anything but digits is turned away.
  for (char ch : pid)
    if (ch < '0' || ch > '9') return false;
  // With no such process identity_of gives an empty text, which cannot equal an identity of three
  // parts; a number used again differs in its start time.
  return identity_of(pid) == identity;
}

}  // namespace journal_detail

}  // namespace lexor
