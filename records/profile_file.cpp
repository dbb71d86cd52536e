#include "records/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <optional>
#include <system_error>

namespace lexor {
namespace {

// Case folding of the code page: Latin A-Z and the Cyrillic capitals of
// Windows-1251 to their small letters.
constexpr std::array<unsigned char, 256> make_fold_table() {
  std::array<unsigned char, 256> t{};
  for (std::size_t i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (std::size_t i = 'A'; i <= 'Z'; ++i) t[i] = static_cast<unsigned char>(i + 32);
  for (std::size_t i = 0xC0; i <= 0xDF; ++i) t[i] = static_cast<unsigned char>(i + 32);
  constexpr unsigned char pairs[][2] = {
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
      {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
      {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
  };
  for (const auto& p : pairs) t[p[0]] = p[1];
  return t;
}
constexpr auto fold_table = make_fold_table();

std::string fold(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(fold_table[static_cast<unsigned char>(c)]);
  return r;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

enum class read_result { ok, missing, failed };

read_result read_whole_file(const std::filesystem::path& file, std::string& out) {
  out.clear();
  // Not blocking on the open, so that a pipe in place of the file cannot hang
  // the program; only a regular file is read (a pipe or a device may never end).
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? read_result::missing : read_result::failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return read_result::failed;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return read_result::failed;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return read_result::ok;
}

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes the new content beside the old file and renames it over it, so that
// the file is always either the old or the new version, even after a crash
// or on a full disk.
bool replace_file(const std::filesystem::path& target, std::string_view content) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  struct stat old_stat {};
  const bool existed = ::stat(target.c_str(), &old_stat) == 0;
  // A file the user has made read-only stays as it is, as it would if it were
  // written in place.
  if (existed && ::access(target.c_str(), W_OK) != 0) return false;

  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = true;
  if (existed) ::fchmod(fd, old_stat.st_mode & 07777);  // keep the file's permissions
  ok = write_all(fd, content) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

// A symbolic link is written through to the file it names, not replaced.
std::filesystem::path resolve_target(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) {
    auto resolved = std::filesystem::weakly_canonical(file, ec);
    if (!ec) return resolved;
  }
  return file;
}

std::string cut_value(std::string_view value, std::size_t buffer_size) {
  if (buffer_size == 0) return {};
  if (value.size() > buffer_size - 1) value = value.substr(0, buffer_size - 1);
  if (auto nul = value.find('\0'); nul != std::string_view::npos) value = value.substr(0, nul);
  return std::string(value);
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

bool valid_section_name(std::string_view name) {
  return name.find_first_of(std::string_view("]\r\n\0", 4)) == std::string_view::npos;
}

bool valid_key_name(std::string_view name) {
  return !name.empty() && name.front() != ';' && name.front() != '[' &&
         name.find_first_of(std::string_view("=\r\n\0", 4)) == std::string_view::npos;
}

}  // namespace

profile_snapshot::profile_snapshot(const std::filesystem::path& file) {
  if (read_whole_file(file, bytes_) != read_result::ok) bytes_.clear();
  index();
}

profile_snapshot profile_snapshot::from_bytes(std::string bytes) {
  profile_snapshot s;
  s.bytes_ = std::move(bytes);
  s.index();
  return s;
}

void profile_snapshot::index() {
  const std::string_view all(bytes_);
  std::size_t pos = 0;
  while (pos < all.size()) {
    line_info line;
    line.begin = pos;
    std::size_t end = all.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      line.end = line.next = all.size();
    } else {
      line.end = end;
      line.next = end + 1;
      if (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') line.next = end + 2;
    }
    pos = line.next;

    const std::string_view content = all.substr(line.begin, line.end - line.begin);
    const std::string_view stripped = trim(content);
    const std::size_t offset = line.begin + static_cast<std::size_t>(stripped.data() - content.data());
    if (!stripped.empty() && stripped.front() == '[') {
      if (auto close = stripped.find(']'); close != std::string_view::npos) {
        if (!sections_.empty()) sections_.back().end_line = lines_.size();
        sections_.push_back({std::string(trim(stripped.substr(1, close - 1))), lines_.size(), 0});
      }
      // Without its ']' the line is neither a header nor a key.
    } else if (!stripped.empty() && stripped.front() != ';' && !sections_.empty()) {
      if (auto eq = stripped.find('='); eq != std::string_view::npos) {
        const std::string_view name = trim(stripped.substr(0, eq));
        const std::string_view value = trim(stripped.substr(eq + 1));
        line.is_key = true;
        line.name_begin = name.empty() ? offset : static_cast<std::size_t>(name.data() - all.data());
        line.name_end = line.name_begin + name.size();
        line.value_begin =
            value.empty() ? offset + eq + 1 : static_cast<std::size_t>(value.data() - all.data());
        line.value_end = line.value_begin + value.size();
      }
    }
    lines_.push_back(line);
  }
  if (!sections_.empty()) sections_.back().end_line = lines_.size();
  for (std::size_t i = 0; i < sections_.size(); ++i) first_section_.emplace(fold(sections_[i].name), i);
}

const profile_snapshot::section_span* profile_snapshot::find_section(std::string_view folded_name) const {
  auto it = first_section_.find(std::string(folded_name));
  return it == first_section_.end() ? nullptr : &sections_[it->second];
}

const profile_snapshot::line_info* profile_snapshot::find_key(const section_span& s,
                                                              std::string_view folded_key) const {
  const std::string_view all(bytes_);
  for (std::size_t i = s.first_line + 1; i < s.end_line; ++i) {
    const line_info& line = lines_[i];
    if (!line.is_key || line.name_end - line.name_begin != folded_key.size()) continue;
    if (fold(all.substr(line.name_begin, line.name_end - line.name_begin)) == folded_key) return &line;
  }
  return nullptr;
}

std::string profile_snapshot::read(std::string_view section, std::string_view key,
                                   std::string_view default_value, std::size_t buffer_size) const {
  const std::string folded_key = fold(trim(key));
  if (folded_key.empty()) return cut_value(default_value, buffer_size);
  if (const section_span* s = find_section(fold(trim(section)))) {
    if (const line_info* line = find_key(*s, folded_key)) {
      const std::string_view value =
          std::string_view(bytes_).substr(line->value_begin, line->value_end - line->value_begin);
      std::string result = cut_value(unquote(value), buffer_size);
      if (!result.empty()) return result;
    }
  }
  return cut_value(default_value, buffer_size);
}

bool profile_snapshot::has_section(std::string_view section) const {
  return find_section(fold(trim(section))) != nullptr;
}

std::vector<std::string> profile_snapshot::section_names() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value,
                                std::size_t buffer_size) {
  return profile_snapshot(file).read(section, key, default_value, buffer_size);
}

std::string profile_value_as_read(std::string_view value, std::size_t buffer_size) {
  std::string stored(value);
  for (char& c : stored) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return cut_value(unquote(trim(stored)), buffer_size);
}

bool write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value) {
  section = trim(section);
  key = trim(key);
  if (!valid_section_name(section) || !valid_key_name(key)) return false;

  std::string line_value(value);
  for (char& c : line_value) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }

  const std::filesystem::path target = resolve_target(file);
  std::string bytes;
  // An existing file that cannot be read is left alone rather than replaced.
  if (read_whole_file(target, bytes) == read_result::failed) return false;
  const profile_snapshot doc = profile_snapshot::from_bytes(std::move(bytes));
  const std::string_view old(doc.bytes_);

  std::string result;
  const profile_snapshot::section_span* s = doc.find_section(fold(section));
  if (s == nullptr) {
    result.reserve(old.size() + section.size() + key.size() + line_value.size() + 8);
    result.append(old);
    if (!old.empty() && old.back() != '\r' && old.back() != '\n') result += "\r\n";
    result.append("[").append(section).append("]\r\n");
    result.append(key).append("=").append(line_value).append("\r\n");
  } else if (const profile_snapshot::line_info* line = doc.find_key(*s, fold(key))) {
    // The key keeps its place and the spelling it has in the file.
    result.append(old.substr(0, line->begin));
    result.append(old.substr(line->name_begin, line->name_end - line->name_begin));
    result.append("=").append(line_value).append("\r\n");
    result.append(old.substr(line->next));
  } else {
    // A new key goes straight after the last key of its section, or after
    // the header when the section has none.
    std::size_t after = s->first_line;
    for (std::size_t i = s->first_line + 1; i < s->end_line; ++i) {
      if (doc.lines_[i].is_key) after = i;
    }
    const profile_snapshot::line_info& anchor = doc.lines_[after];
    result.append(old.substr(0, anchor.next));
    if (anchor.next == anchor.end) result += "\r\n";  // the file ended without a line break
    result.append(key).append("=").append(line_value).append("\r\n");
    result.append(old.substr(anchor.next));
  }
  return replace_file(target, result);
}

}  // namespace lexor
