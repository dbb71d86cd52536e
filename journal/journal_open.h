#pragma once
// The one way the journal's file is opened, by the journal itself and by the
// statistics window's own reading of it: a symbolic link in the file's place
// is followed only by the link rule of records/file_safety.h, and what it
// leads to is opened by SQLite without following a link, so that a link put
// there after the check makes the open fail instead of being followed.
//
//   const journal_target target = journal_target_of(file);
//   if (target.fault != journal_fault::none) ...tell journal_fault_reason(target.fault); open nothing...
//   open_journal_db(target.path, SQLITE_OPEN_READWRITE, &db);
#include <sqlite3.h>

#include <filesystem>

#include "journal/game_journal.h"

namespace lexor::journal_detail {

// Added to every opening of the file: no link followed, extended codes.
inline constexpr int journal_open_flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE;

struct journal_target {
  // none, or why nothing may be opened: symbolic_link (a link the rule does
  // not follow), broken_link (a chain of links leading nowhere, or into no
  // folder), not_a_file (a folder or another object in its place).
  journal_fault fault = journal_fault::none;
  // What to open when fault is none: the file itself, or where a link that
  // the rule follows leads. Nothing need stand there yet.
  std::filesystem::path path;
};

// Judges what stands at `file` by the link rule; reads no byte of it and
// touches no file. Safe from any thread.
journal_target journal_target_of(const std::filesystem::path& file);

// sqlite3_open_v2 of a journal_target's path with flags | journal_open_flags;
// SQLite's result code (SQLITE_CANTOPEN_SYMLINK when a link stands there
// now). *db is to be closed by the caller whatever the result, as with
// sqlite3_open_v2.
int open_journal_db(const std::filesystem::path& path, int flags, sqlite3** db);

}  // namespace lexor::journal_detail
