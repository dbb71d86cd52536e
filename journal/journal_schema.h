#pragma once
// The journal's tables and the steps that bring an older file up to them.
// The file's PRAGMA user_version is the number of steps it has been given.
#include <sqlite3.h>

#include <cstdint>

namespace lexor {

// Version 1: games, turns and the player's preferences.
// Version 2: what an interrupted game needs to go on (the computer's
// candidates and the generator after the last whole turn, the main window's
// alphabet), and which running program writes each open game.
// Version 3: a game's end noted before lexor.ini counts it (its outcome, and
// the player's games count lexor.ini is to hold after it), so that a game
// whose program stopped between that store and the journal's end is closed
// as ended, never offered to go on with.
inline constexpr std::int64_t journal_schema_version = 3;

// Runs the steps from version `from` (0 for a new file) up to
// journal_schema_version inside the transaction the caller holds, and sets
// user_version; SQLITE_OK or the first failure, after which the caller rolls
// the transaction back. Precondition: db is open for writing and from is at
// most journal_schema_version (a newer file's version would be set back).
int migrate_journal(sqlite3* db, std::int64_t from);

}  // namespace lexor
