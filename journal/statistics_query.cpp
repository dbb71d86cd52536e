#include "journal/statistics_query.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "journal/game_journal.h"
#include "journal/journal_open.h"
#include "text/letter_case.h"
#include "text/utf8.h"

namespace lexor {
namespace {

std::string_view bytes_of(sqlite3_stmt* row, int column) {
  const auto* data = sqlite3_column_text(row, column);
  if (!data) return {};
  return {reinterpret_cast<const char*>(data), static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

// A text column; a byte that is not well-formed UTF-8 (a file written by
// someone else) reads as U+FFFD, never as a failure.
text text_of(std::string_view bytes) {
  if (auto decoded = decode_utf8_with_pairs(bytes)) return *std::move(decoded);
  text out;
  for (const char c : bytes)
    out += static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD';
  return out;
}

std::int16_t small(sqlite3_int64 value) {
  return static_cast<std::int16_t>(std::clamp<sqlite3_int64>(value, INT16_MIN, INT16_MAX));
}

// A text that most rows repeat (the dictionary's path) is decoded once per run of equal rows.
class repeated_text {
 public:
  const text& of(std::string_view bytes) {
    if (!known_ || bytes != bytes_) {
      bytes_.assign(bytes);
      text_ = text_of(bytes);
      known_ = true;
    }
    return text_;
  }

 private:
  bool known_ = false;
  std::string bytes_;
  text text_;
};

struct connection {
  sqlite3* db = nullptr;
  ~connection() { sqlite3_close(db); }

  // Read-write without create, so that a journal in write-ahead logging
  // opens while another copy of the program writes it; nothing here writes,
  // and a missing file is not made. The connection serves one thread, so it
  // takes no lock of its own for each value read. By the link rule, as the
  // journal opens it: nothing is opened through a link the rule refuses.
  bool open(const std::filesystem::path& file) {
    const journal_detail::journal_target target = journal_detail::journal_target_of(file);
    if (target.fault != journal_fault::none) return false;
    if (journal_detail::open_journal_db(target.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, &db) !=
        SQLITE_OK)
      return false;
    sqlite3_busy_timeout(db, 2000);
    return true;
  }
};

struct query {
  sqlite3_stmt* handle = nullptr;
  ~query() { sqlite3_finalize(handle); }
};

}  // namespace

namespace {

journal_state state_of(sqlite3_int64 state) {
  return state == 2 ? journal_state::ended : state == 1 ? journal_state::dropped : journal_state::open;
}

journal_outcome outcome_of(journal_state state, sqlite3_int64 outcome) {
  return state == journal_state::ended && outcome >= 1 && outcome <= 5 ? static_cast<journal_outcome>(outcome)
                                                                       : journal_outcome::none;
}

bool prepare(sqlite3* db, std::string_view sql, query& q, const std::string& key) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &q.handle, nullptr) != SQLITE_OK)
    return false;
  return sqlite3_bind_text(q.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

enum class figures_read { whole, out_of_order, failed };

// The figures, oldest first. A game's row is made when it begins, so the
// order of the rows is the order of the games' starts: one pass along the
// table reads them (quicker than through the index, which leads to each row
// apart). Where a clock set back has broken that order, the pass gives
// out_of_order, and the index's order of start times is taken instead.
figures_read read_figures(sqlite3* db, const std::string& key, bool in_row_order,
                          player_statistics& figures) {
  query q;
  if (!prepare(db,
               in_row_order
                   ? "SELECT id, started_at, level, dictionary_path, state, outcome, player_questions,"
                     " rating_after, hint_used FROM games NOT INDEXED WHERE player_key = ? ORDER BY id"
                   : "SELECT id, started_at, level, dictionary_path, state, outcome, player_questions,"
                     " rating_after, hint_used FROM games WHERE player_key = ? ORDER BY started_at, id",
               q, key))
    return figures_read::failed;
  statistics_builder builder;
  repeated_text dictionary;
  journal_game game;  // one row at a time
  int step = SQLITE_ROW;
  bool first = true;
  while ((step = sqlite3_step(q.handle)) == SQLITE_ROW) {
    sqlite3_stmt* row = q.handle;
    game.id = sqlite3_column_int64(row, 0);
    const std::int64_t started_at = sqlite3_column_int64(row, 1);
    if (in_row_order && !first && started_at < game.started_at) return figures_read::out_of_order;
    first = false;
    game.started_at = started_at;
    game.level = small(sqlite3_column_int64(row, 2));
    const text& path = dictionary.of(bytes_of(row, 3));
    if (game.dictionary_path != path) game.dictionary_path = path;
    game.state = state_of(sqlite3_column_int64(row, 4));
    game.outcome = outcome_of(game.state, sqlite3_column_int64(row, 5));
    game.player_questions = small(sqlite3_column_int64(row, 6));
    game.rating_after.reset();
    if (sqlite3_column_type(row, 7) != SQLITE_NULL) game.rating_after = small(sqlite3_column_int64(row, 7));
    game.hint_used = sqlite3_column_int64(row, 8) != 0;
    builder.add(game);
  }
  figures = builder.finish();
  return step == SQLITE_DONE ? figures_read::whole : figures_read::failed;
}

// The newest games whole, newest first.
bool read_newest(sqlite3* db, const std::string& key, std::size_t count, std::vector<journal_game>& games) {
  query q;
  if (!prepare(db,
               "SELECT id, started_at, ended_at, level, dictionary_path, word_length, player_starts, "
               "computer_word,"
               " state, outcome, player_questions, computer_questions, rating_after, hint_used, reply_guard,"
               " player_name, player_section, word_count, dictionary_digest, computer_first_word, player_word"
               " FROM games WHERE player_key = ? ORDER BY started_at DESC, id DESC LIMIT ?",
               q, key) ||
      sqlite3_bind_int64(q.handle, 2, static_cast<sqlite3_int64>(count)) != SQLITE_OK)
    return false;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(q.handle)) == SQLITE_ROW) {
    sqlite3_stmt* row = q.handle;
    journal_game& game = games.emplace_back();
    game.id = sqlite3_column_int64(row, 0);
    game.started_at = sqlite3_column_int64(row, 1);
    if (sqlite3_column_type(row, 2) != SQLITE_NULL) game.ended_at = sqlite3_column_int64(row, 2);
    game.level = small(sqlite3_column_int64(row, 3));
    game.dictionary_path = text_of(bytes_of(row, 4));
    game.word_length = small(sqlite3_column_int64(row, 5));
    game.player_starts = sqlite3_column_int64(row, 6) != 0;
    game.computer_word = text_of(bytes_of(row, 7));
    game.state = state_of(sqlite3_column_int64(row, 8));
    game.outcome = outcome_of(game.state, sqlite3_column_int64(row, 9));
    game.player_questions = small(sqlite3_column_int64(row, 10));
    game.computer_questions = small(sqlite3_column_int64(row, 11));
    if (sqlite3_column_type(row, 12) != SQLITE_NULL) game.rating_after = small(sqlite3_column_int64(row, 12));
    game.hint_used = sqlite3_column_int64(row, 13) != 0;
    game.reply_guard = sqlite3_column_int64(row, 14) != 0;
    game.player_name = text_of(bytes_of(row, 15));
    game.player_section = text_of(bytes_of(row, 16));
    game.word_count = small(sqlite3_column_int64(row, 17));
    game.dictionary_digest = text_of(bytes_of(row, 18));
    game.computer_first_word = text_of(bytes_of(row, 19));
    if (sqlite3_column_type(row, 20) != SQLITE_NULL) game.player_word = text_of(bytes_of(row, 20));
  }
  return step == SQLITE_DONE;
}

}  // namespace

std::optional<text> statistics_refusal(const std::filesystem::path& journal_file) {
  const journal_fault fault = journal_detail::journal_target_of(journal_file).fault;
  if (fault == journal_fault::none) return std::nullopt;
  return u"Журнал игр " + journal_file.u16string() + u" не прочитан: " + journal_fault_reason(fault) +
         u". Статистика показана только по файлу настроек.";
}

statistics_read read_statistics(const std::filesystem::path& journal_file, text_view player_name,
                                std::size_t newest) {
  statistics_read read;
  connection c;
  if (!c.open(journal_file)) return read;
  const std::string key = encode_utf8(fold_case(player_name));
  // One read transaction: the figures and the list agree.
  bool whole = sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (whole) {
    figures_read figures = read_figures(c.db, key, true, read.figures);
    if (figures == figures_read::out_of_order) figures = read_figures(c.db, key, false, read.figures);
    whole = figures == figures_read::whole && read_newest(c.db, key, newest, read.newest);
  }
  sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr);
  // A query stopped half-way (a damaged file) gives nothing rather than a part.
  if (!whole) read = statistics_read{};
  return read;
}

std::vector<statistics_player_row> read_statistics_players(const std::filesystem::path& journal_file) {
  std::vector<statistics_player_row> players;
  connection c;
  if (!c.open(journal_file)) return players;
  // From one player to the next through the index of players, a step each,
  // and the name and number of each player's newest game.
  query q;
  constexpr std::string_view sql =
      "WITH RECURSIVE keys(key) AS (SELECT min(player_key) FROM games"
      " UNION ALL SELECT (SELECT min(player_key) FROM games WHERE player_key > keys.key) FROM keys"
      " WHERE keys.key IS NOT NULL)"
      " SELECT (SELECT player_name FROM games WHERE player_key = keys.key ORDER BY started_at DESC LIMIT 1),"
      " (SELECT player_section FROM games WHERE player_key = keys.key ORDER BY started_at DESC LIMIT 1)"
      " FROM keys WHERE keys.key IS NOT NULL";
  if (sqlite3_prepare_v2(c.db, sql.data(), static_cast<int>(sql.size()), &q.handle, nullptr) != SQLITE_OK)
    return players;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(q.handle)) == SQLITE_ROW)
    players.push_back({text_of(bytes_of(q.handle, 0)), text_of(bytes_of(q.handle, 1))});
  if (step != SQLITE_DONE) players.clear();
  return players;
}

}  // namespace lexor
