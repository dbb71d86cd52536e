#pragma once
// A private-profile (INI) file read and written line by line, byte for byte:
// sections and keys match without regard to case, a write changes only the
// affected lines. Works on raw bytes; the caller decodes values.
//
// A write replaces the file atomically with a new one made beside it, which
// keeps the old file's owner, group and permissions. Where the folder admits
// no new file, or the writer cannot give the new file the owner, the file is
// rewritten in place instead. Either way a failed write (a full disk, say)
// leaves the old content whole. Each write holds the file's profile_lock
// (records/profile_lock.h) from its read to its replace.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lexor {

// A buffer size that cuts no value.
inline constexpr std::size_t whole_value = std::numeric_limits<std::size_t>::max();

// The value of key in section, cut to buffer_size - 1 bytes, or default_value
// when the file, section or key is missing or the value is empty. A UTF-8
// byte-order mark at the start of the file is read past (and kept by writes).
// Any bytes in the file are read without harm; the read takes no lock and
// sees the file as one whole version (writes replace it atomically). Safe
// from any thread, also while this thread holds the file's profile_lock.
std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value = {},
                                std::size_t buffer_size = 255);

// Why a write left the file as it was.
enum class profile_failure {
  none,
  bad_name,        // a section or key name that cannot stand in the file
  missing_folder,  // the file's folder does not exist
  no_permission,   // the system refused access to the file or to its folder
  read_only_file,  // the file is marked read-only
  read_only_disk,  // the file system is mounted read-only
  not_a_file,      // a folder, a pipe or a device stands at the path
  no_space,        // the disk, the user's quota or the file size limit is full
  too_large,       // the file is larger than max_profile_bytes: neither read nor replaced
  busy,            // another writer held the file's lock past the lock's deadline
  no_lock,         // the file system cannot lock the file, and no write goes without the lock
  refused_link,    // a symbolic link that the link rule does not follow (records/file_safety.h)
  names_taken,     // every name for the temporary file is taken by a file of another writer
  io_error,        // any other failure of the system
};

// The largest file the layer reads: many times the largest settings file the
// program writes (32767 players with the longest names are some 11 MB). A
// larger file (a sparse one, or a device of endless data that passes for a
// file) is not read, so that it cannot exhaust the memory; it reads as empty
// and is left as it is.
inline constexpr std::size_t max_profile_bytes = std::size_t{64} << 20;

// A short English name of the failure, for logs and test output. Never null;
// the text is static.
const char* profile_failure_name(profile_failure failure);

struct profile_write_result {
  profile_failure failure = profile_failure::none;
  int error_number = 0;  // the errno behind the failure, 0 when none
  // True when the file was written.
  explicit operator bool() const { return failure == profile_failure::none; }
};

// Stores key=value in section; creates the key, the section or the file as
// needed. CR, LF and NUL in the value are written as spaces, so a value never
// splits its line. Fails when the file could not be written (it then stays
// as it was), or when the section or key name cannot stand in the file.
// Takes the file's profile_lock for the whole read-modify-replace (joining
// one this thread holds already), so it may wait for another writer; the
// write has reached the disk when it returns.
profile_write_result write_profile_string(const std::filesystem::path& file, std::string_view section,
                                          std::string_view key, std::string_view value);

struct profile_entry {
  std::string section;
  std::string key;
  std::string value;
};

// Stores every entry in one rewrite of the file, leaving the bytes that the
// same write_profile_string calls in the same order would leave. When one
// name cannot stand in the file, nothing is written. Nothing to store
// leaves the file untouched. Locks and waits as write_profile_string.
profile_write_result write_profile_strings(const std::filesystem::path& file,
                                           std::span<const profile_entry> entries);

class profile_snapshot;

// What a read-modify-write decides on the file as it was read: the stores to
// make, in their order. It runs under the file's lock: it may read the
// snapshot it is given (which lasts for the call only) and files of its own,
// but must not write the same file, whose rewrite would be lost under the
// stores it returns.
using profile_decision = std::function<std::vector<profile_entry>(const profile_snapshot& file)>;

// A read-modify-write in one pass: reads the file once under its
// profile_lock, lets `decide` read it and name the stores, and makes them in
// one rewrite with the bytes that write_profile_strings would leave. Stores
// that would change no byte of the file leave it untouched (no rewrite, no
// failure). A file that exists but cannot be read is not written: `decide`
// sees it empty, and the read's failure is returned. `decide` is called
// exactly once, so that its caller always gets its answers: when the lock
// cannot be had, on the file read without it (and the lock's failure is
// returned, nothing stored); when the file cannot be read, on an empty file.
// An empty `decide` stores nothing.
profile_write_result update_profile(const std::filesystem::path& file, const profile_decision& decide);

// What a read gives back for a value stored as `value`: blanks trimmed, one
// pair of quotes removed, cut to buffer_size - 1 bytes and at a NUL. Pure.
std::string profile_value_as_read(std::string_view value, std::size_t buffer_size = 255);

// The file as it was read once, for callers that look up many keys in one go
// (the same answers as read_profile_string on an unchanged file). Owns its
// bytes; the const operations may run from several threads at once.
class profile_snapshot {
 public:
  // A missing or unreadable file gives an empty snapshot. Reads as
  // read_profile_string does (no lock).
  explicit profile_snapshot(const std::filesystem::path& file);
  // The snapshot of a file with these bytes, without touching any file.
  static profile_snapshot from_bytes(std::string bytes);

  // read_profile_string's answer for this file.
  std::string read(std::string_view section, std::string_view key, std::string_view default_value = {},
                   std::size_t buffer_size = 255) const;
  // Section names in file order, trimmed, duplicates included.
  std::vector<std::string> section_names() const;

  // Every section that read() searches (the first of each name), in file
  // order: visit(name, values) with the values of `keys` in it, each as
  // read() gives it with this buffer size, empty when missing. The views
  // last as long as the snapshot. `visit` may read this snapshot again but
  // not move or destroy it.
  using section_visit = std::function<void(std::string_view name, std::span<const std::string_view> values)>;
  void for_each_section(std::span<const std::string_view> keys, const section_visit& visit,
                        std::size_t buffer_size = 255) const;

 private:
  profile_snapshot() = default;
  void index();

  struct section_span {
    std::size_t name_begin = 0, name_end = 0;  // the name in the file, trimmed
    std::size_t first_line = 0;                // the header line
    std::size_t end_line = 0;                  // one past its last line
    bool first_of_name = false;                // no section of the same name comes before it
  };
  struct line_info {
    std::size_t begin = 0, end = 0;  // content, without the line break
    std::size_t next = 0;            // where the next line begins
    bool is_key = false;
    std::size_t name_begin = 0, name_end = 0;    // the key, trimmed
    std::size_t value_begin = 0, value_end = 0;  // the value, trimmed
  };
  std::string_view section_name(const section_span& s) const;
  const section_span* find_section(std::string_view folded_name) const;
  const line_info* find_key(const section_span& s, std::string_view folded_key) const;
  std::string_view key_name(const line_info& line) const;
  std::string_view value_of(const line_info& line, std::size_t buffer_size) const;
  friend class profile_editor;

  std::string bytes_;
  std::size_t content_begin_ = 0;  // past a UTF-8 byte-order mark
  std::vector<line_info> lines_;
  std::vector<section_span> sections_;
  // The first section of each name: an open-addressing table of sections_
  // indices plus one (0 for a free slot), hashed on the folded name.
  std::vector<std::size_t> first_section_;
};

}  // namespace lexor
