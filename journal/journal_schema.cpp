#include "journal/journal_schema.h"

#include <string>

#include "journal/sqlite_db.h"

namespace lexor {

namespace {

// Each step as it was first written; a step is never changed once a file
// of its version may exist, a change is a new step.
constexpr const char* steps[] = {
    // 0 -> 1
    "CREATE TABLE games("
    " id INTEGER PRIMARY KEY,"
    " settings_path TEXT NOT NULL,"   // the lexor.ini the game counts in
    " started_at INTEGER NOT NULL,"   // seconds since 1970 UTC
    " ended_at INTEGER,"              // ended or dropped
    " player_name TEXT NOT NULL,"     // as named in lexor.ini
    " player_key TEXT NOT NULL,"      // the name folded, for matching blind to case
    " player_section TEXT NOT NULL,"  // its number in lexor.ini
    " level INTEGER NOT NULL,"
    " dictionary_path TEXT NOT NULL,"
    " word_length INTEGER NOT NULL,"
    " word_count INTEGER NOT NULL,"
    " dictionary_digest TEXT NOT NULL,"  // SHA-256 of the file's bytes
    " player_starts INTEGER NOT NULL,"
    " computer_word TEXT NOT NULL,"  // the computer's hidden word
    " computer_first_word TEXT NOT NULL DEFAULT '',"
    " state INTEGER NOT NULL DEFAULT 0,"  // 0 open, 1 dropped, 2 ended
    " outcome INTEGER NOT NULL DEFAULT 0,"
    " player_questions INTEGER NOT NULL DEFAULT 0,"
    " computer_questions INTEGER NOT NULL DEFAULT 0,"
    " player_word TEXT,"  // typed into the reply check
    " rating_after INTEGER,"
    " hint_used INTEGER NOT NULL DEFAULT 0,"
    " reply_guard INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX games_of_player ON games(player_key, started_at);"
    "CREATE INDEX open_games ON games(settings_path) WHERE state = 0;"
    "CREATE TABLE turns("
    " game_id INTEGER NOT NULL,"
    " number INTEGER NOT NULL,"  // 1, 2, ... in the order played
    " round INTEGER NOT NULL,"   // the history row of the player's word
    " player_reply TEXT NOT NULL,"
    " player_word TEXT NOT NULL,"
    " computer_word TEXT NOT NULL,"
    " computer_answer INTEGER,"
    " candidates_kept INTEGER NOT NULL,"
    " PRIMARY KEY(game_id, number)) WITHOUT ROWID;"
    "CREATE TABLE preferences(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;",
    // 1 -> 2. An open game of version 1 has nothing to go on from: it
    // becomes dropped, as a game left unfinished was before.
    "ALTER TABLE games ADD COLUMN writer TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE resume_points("
    " game_id INTEGER PRIMARY KEY,"
    " candidates BLOB NOT NULL,"  // one bit per dictionary word, 1 kept
    " random_state TEXT NOT NULL,"
    " letter_marks TEXT NOT NULL DEFAULT '');"
    "UPDATE games SET state = 1, ended_at = started_at WHERE state = 0;",
    // 2 -> 3. Open games of version 2 have no end noted: they go on as before.
    // ending_outcome is noted before lexor.ini counts the game, ending_games
    // is the player's games count lexor.ini is to hold then.
    "ALTER TABLE games ADD COLUMN ending_outcome INTEGER; ALTER TABLE games ADD COLUMN ending_games INTEGER;",
};

static_assert(std::size(steps) == journal_schema_version);

}  // namespace

int migrate_journal(sqlite3* db, std::int64_t from) {
  for (std::int64_t version = from < 0 ? 0 : from; version < journal_schema_version; ++version) {
    if (const int code = journal_db::execute(db, steps[version]); code != SQLITE_OK) return code;
  }
  // A pragma takes no parameter; the number is the program's own constant.
  const std::string set_version = "PRAGMA user_version = " + std::to_string(journal_schema_version);
  return journal_db::execute(db, set_version.c_str());
}

}  // namespace lexor
