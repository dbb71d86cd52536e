// Writing a settings file: the stores checked, made under the file's lock on
// the file as read at that moment, and the result put in the file's place.
#include <optional>

#include "records/profile_case.h"
#include "records/profile_editor.h"
#include "records/profile_file.h"
#include "records/profile_lock.h"
#include "records/profile_store.h"

namespace lexor {
namespace {

bool valid_section_name(std::string_view name) {
  return name.find_first_of(std::string_view("]\r\n\0", 4)) == std::string_view::npos;
}

bool valid_key_name(std::string_view name) {
  return !name.empty() && name.front() != ';' && name.front() != '[' &&
         name.find_first_of(std::string_view("=\r\n\0", 4)) == std::string_view::npos;
}

bool valid_names(std::span<const profile_entry> entries) {
  for (const profile_entry& e : entries) {
    if (!valid_section_name(trim_blanks(e.section)) || !valid_key_name(trim_blanks(e.key))) return false;
  }
  return true;
}

enum class when_unchanged { rewrite, leave };

// Applies the stores to the file as read (`doc`, found as `old`) and puts the
// result in its place.
profile_write_result store_entries(const std::filesystem::path& target, const profile_bytes& old,
                                   const profile_snapshot& doc, std::span<const profile_entry> entries,
                                   profile_lock& lock, when_unchanged unchanged) {
  profile_editor editor(doc);
  for (const profile_entry& e : entries)
    editor.store(trim_blanks(e.section), trim_blanks(e.key), profile_line_value(e.value));
  if (unchanged == when_unchanged::leave && editor.changes_nothing()) return {};
  return profile_store::store(target, old, editor.original(), editor.result(), lock);
}

}  // namespace

const char* profile_failure_name(profile_failure failure) {
  switch (failure) {
    case profile_failure::none: return "none";
    case profile_failure::bad_name: return "bad name";
    case profile_failure::missing_folder: return "missing folder";
    case profile_failure::no_permission: return "no permission";
    case profile_failure::read_only_file: return "read-only file";
    case profile_failure::read_only_disk: return "read-only disk";
    case profile_failure::not_a_file: return "not a file";
    case profile_failure::no_space: return "no space";
    case profile_failure::too_large: return "too large";
    case profile_failure::busy: return "busy";
    case profile_failure::no_lock: return "no lock";
    case profile_failure::refused_link: return "refused link";
    case profile_failure::names_taken: return "temporary names taken";
    case profile_failure::io_error: return "input/output error";
  }
  return "unknown";
}

profile_write_result write_profile_string(const std::filesystem::path& file, std::string_view section,
                                          std::string_view key, std::string_view value) {
  const profile_entry entry{std::string(section), std::string(key), std::string(value)};
  return write_profile_strings(file, std::span(&entry, 1));
}

profile_write_result write_profile_strings(const std::filesystem::path& file,
                                           std::span<const profile_entry> entries) {
  if (entries.empty()) return {};
  if (!valid_names(entries)) return {profile_failure::bad_name, 0};

  const profile_target resolved = resolve_profile_target(file);
  if (!resolved.failure) return resolved.failure;
  const std::filesystem::path& target = resolved.path;
  // Between the read and the replace, no other writer may come in; a lock
  // that the caller holds already is joined. Without it, nothing is written.
  profile_lock lock(target);
  if (!lock.locked()) return lock.failure();
  profile_bytes old = read_profile_bytes(target);
  // An existing file that cannot be read is left alone rather than replaced.
  if (old.error.failure != profile_failure::none) return old.error;

  const profile_snapshot doc = profile_snapshot::from_bytes(std::move(old.bytes));
  return store_entries(target, old, doc, entries, lock, when_unchanged::rewrite);
}

profile_write_result update_profile(const std::filesystem::path& file, const profile_decision& decide) {
  const profile_target resolved = resolve_profile_target(file);
  const std::filesystem::path& target = resolved.path;
  // Without the lock `decide` still gets its answers, from the file read
  // without it, but nothing is stored.
  std::optional<profile_lock> lock;
  if (resolved.failure) lock.emplace(target);
  const profile_write_result refused = !resolved.failure ? resolved.failure : lock->failure();
  profile_bytes old = read_profile_bytes(target);
  const bool unreadable = old.error.failure != profile_failure::none;
  const profile_snapshot doc =
      profile_snapshot::from_bytes(unreadable ? std::string() : std::move(old.bytes));
  const std::vector<profile_entry> entries = decide ? decide(doc) : std::vector<profile_entry>();
  if (!refused) return refused;
  if (unreadable) return old.error;
  if (entries.empty()) return {};
  if (!valid_names(entries)) return {profile_failure::bad_name, 0};
  return store_entries(target, old, doc, entries, *lock, when_unchanged::leave);
}

}  // namespace lexor
