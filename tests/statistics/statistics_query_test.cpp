/*
 * Compares what read_statistics and read_statistics_players take from a journal file with what
 * game_journal and statistics_of give for the same games. mixed_rows builds the games as raw
 * column values, journal_with stores them in a fresh file, and the tests then read that file by
 * its path. Writing the rows directly lets a test choose start times and states, such as a clock
 * set back. Other tests put a missing file, a file that is no database, a link or a folder in the
 * journal's place, and check that files already there keep their bytes. Each test works in its own
 * temporary folder, so none depends on another.
 */
#include "journal/statistics_query.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "journal/game_journal.h"
#include "journal/statistics.h"
#include "records/file_safety.h"
#include "tests/support/temp_folder.h"
#include "text/letter_case.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::temp_folder;

// One row of the games table as the raw integers the columns hold, not the journal's enums. A
// rating below zero stands for no rating and is stored as NULL.
struct fixture_row {
  std::string name;
  std::int64_t started_at;
  int state, outcome, questions, rating, hint, level;
};

// A journal made by the journal itself, its games then written by plain SQL.
std::filesystem::path journal_with(const temp_folder& folder, const std::vector<fixture_row>& rows) {
  const auto file = folder / std::string(journal_file_name);
  { game_journal made(file); }
  // The journal object above has gone out of scope by now, so its table exists and this second
  // connection has the file to itself.
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  // The parameters are numbered because ?1 serves twice: a game started at 1000 is stored as ended
  // at 1060, an open one too. ?9 is the name's folded key, bound last though it stands early in
  // the list.
  EXPECT_EQ(sqlite3_prepare_v2(
                db,
                "INSERT INTO games(settings_path, started_at, ended_at, player_name, player_key,"
                " player_section, level, dictionary_path, word_length, word_count, dictionary_digest,"
                " player_starts, computer_word, computer_first_word, state, outcome, player_questions,"
                " computer_questions, rating_after, hint_used, player_word)"
                " VALUES('/x/lexor.ini', ?1, ?1 + 60, ?2, ?9, '1', ?3, '/d/r5.txt', 5, 3000,"
                " 'ab', 0, 'дебют', 'букет', ?4, ?5, ?6, 4, ?7, ?8, 'ковер')",
                -1, &insert, nullptr),
            SQLITE_OK);
  for (const fixture_row& r : rows) {
    sqlite3_bind_int64(insert, 1, r.started_at);
    sqlite3_bind_text(insert, 2, r.name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 3, r.level);
    sqlite3_bind_int(insert, 4, r.state);
    sqlite3_bind_int(insert, 5, r.outcome);
    sqlite3_bind_int(insert, 6, r.questions);
    // Bindings survive sqlite3_reset, so NULL has to be bound explicitly; skipping the call would
    // give this row the rating of the row before it.
    if (r.rating < 0)
      sqlite3_bind_null(insert, 7);
    else
      sqlite3_bind_int(insert, 7, r.rating);
    sqlite3_bind_int(insert, 8, r.hint);
    // "ИВАН" and "Иван" fold to one key and so count as one player. The decoded name is used
    // unchecked, so fixture names must be valid UTF-8.
    const std::string key = encode_utf8(fold_case(*decode_utf8(r.name)));
    // The key dies at the end of this pass while its binding stays, so SQLITE_TRANSIENT has SQLite
    // keep its own copy.
    sqlite3_bind_text(insert, 9, key.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has one.
  sqlite3_finalize(insert);
  sqlite3_close(db);
  return file;
}

void expect_same_figures(const player_statistics& a, const player_statistics& b) {
  EXPECT_EQ(a.counts.games, b.counts.games);
  EXPECT_EQ(a.counts.wins, b.counts.wins);
  EXPECT_EQ(a.counts.draws, b.counts.draws);
  EXPECT_EQ(a.counts.losses, b.counts.losses);
  EXPECT_EQ(a.counts.given_up, b.counts.given_up);
  EXPECT_EQ(a.counts.dropped, b.counts.dropped);
  EXPECT_EQ(a.counts.open, b.counts.open);
  EXPECT_EQ(a.with_hint.games, b.with_hint.games);
  EXPECT_EQ(a.current_streak, b.current_streak);
  EXPECT_EQ(a.best_streak, b.best_streak);
  EXPECT_EQ(a.questions, b.questions);
  // Unequal sizes end this helper here, before the loop can index past the shorter list. ASSERT
  // leaves only the helper, so the calling test goes on.
  ASSERT_EQ(a.ratings.size(), b.ratings.size());
  for (std::size_t i = 0; i < a.ratings.size(); ++i) {
    EXPECT_EQ(a.ratings[i].game_id, b.ratings[i].game_id);
    EXPECT_EQ(a.ratings[i].rating, b.ratings[i].rating);
  }
  ASSERT_EQ(a.by_level.size(), b.by_level.size());
  for (std::size_t i = 0; i < a.by_level.size(); ++i) {
    EXPECT_EQ(a.by_level[i].level, b.by_level[i].level);
    EXPECT_EQ(a.by_level[i].counts.games, b.by_level[i].counts.games);
    EXPECT_EQ(a.by_level[i].counts.questions, b.by_level[i].counts.questions);
  }
}

// Иван's games with mixed results; another player's between them.
std::vector<fixture_row> mixed_rows(bool clock_set_back) {
  std::vector<fixture_row> rows;
  for (int i = 0; i < 40; ++i) {
    // Runs through 1, 4, 2, 5, 3 and starts again, so all five outcomes appear.
    const int outcome = 1 + (i * 3) % 5;
    // Every fourth game is Пётр's, which leaves Иван 30 of the 40 under two spellings. The
    // differing moduli mix the other columns: i = 13 gives "Иван", state 1 with outcome 0, 9
    // questions, rating 13, no hint, level 2.
    rows.push_back({i % 4 == 3 ? "Пётр" : (i % 2 ? "Иван" : "ИВАН"), 1'700'000'000 + i * 600,
                    i % 13 == 0 ? 1 : 2, i % 13 == 0 ? 0 : outcome, 3 + i % 7, i % 5 == 0 ? -1 : i,
                    i % 9 == 0 ? 1 : 0, 1 + i % 3});
  }
  // Two games begun after the clock was set back an hour: their rows come
  // after games that started later.
  if (clock_set_back) {
    // 30 * 600 - 3600 is 14400, the very start of game i = 24. Three of Иван's games then share
    // one start time, so the start alone cannot order them.
    rows.push_back({"Иван", 1'700'000'000 + 30 * 600 - 3600, 2, 2, 5, 70, 0, 2});
    rows.push_back({"Иван", 1'700'000'000 + 30 * 600 - 3600, 2, 4, 5, 60, 0, 2});
  }
  // Starts after all the others and is inserted last, so it is the newest game with or without the
  // clock change.
  rows.push_back({"Иван", 1'700'000'000 + 50 * 600, 0, 0, 2, -1, 0, 1});  // still open
  return rows;
}

TEST(statistics_query, gives_the_figures_and_the_newest_games_of_the_journals_own_query) {
  for (const bool clock_set_back : {false, true}) {
    temp_folder folder;
    const auto file = journal_with(folder, mixed_rows(clock_set_back));
    game_journal journal(file);
    // The journal is asked by the folded key, read_statistics below by the name as written; both
    // must reach the same games.
    const std::vector<journal_game> whole = journal.games_of(u"иван");
    // Иван has 31 games here, or 33 with the clock set back, far more than the five asked for, so
    // the limit really cuts and the figures must still cover them all.
    ASSERT_GT(whole.size(), 25u);
    const statistics_read read = read_statistics(file, u"Иван", 5);
    expect_same_figures(read.figures, statistics_of(whole));
    ASSERT_EQ(read.newest.size(), 5u);
    for (std::size_t i = 0; i < read.newest.size(); ++i) {
      const journal_game &a = read.newest[i], &b = whole[i];
      EXPECT_EQ(a.id, b.id);
      EXPECT_EQ(a.started_at, b.started_at);
      EXPECT_EQ(a.ended_at, b.ended_at);
      EXPECT_EQ(a.player_name, b.player_name);
      EXPECT_EQ(a.player_section, b.player_section);
      EXPECT_EQ(a.level, b.level);
      EXPECT_EQ(a.dictionary_path, b.dictionary_path);
      EXPECT_EQ(a.computer_word, b.computer_word);
      EXPECT_EQ(a.computer_first_word, b.computer_first_word);
      EXPECT_EQ(a.state, b.state);
      EXPECT_EQ(a.outcome, b.outcome);
      EXPECT_EQ(a.player_questions, b.player_questions);
      EXPECT_EQ(a.rating_after, b.rating_after);
      EXPECT_EQ(a.player_word, b.player_word);
      EXPECT_EQ(a.hint_used, b.hint_used);
    }
    if (clock_set_back) {
      // The game begun after the clock went back is not the newest.
      EXPECT_EQ(read.newest[0].state, journal_state::open);
      // Second place belongs to game i = 38, started at 1'700'022'800, although the two rows
      // starting at 1'700'014'400 were inserted after it.
      EXPECT_NE(read.newest[1].started_at, 1'700'000'000 + 30 * 600 - 3600);
    }
  }
}

TEST(statistics_query, lists_each_player_by_his_newest_game) {
  temp_folder folder;
  const auto file = journal_with(folder, mixed_rows(false));
  const auto players = read_statistics_players(file);
  // Three spellings are stored, but two of them share a key, hence two players.
  ASSERT_EQ(players.size(), 2u);
  // By the folded name: "иван" before "пётр"; the newest game named him "Иван".
  EXPECT_EQ(players[0].name, u"Иван");
  EXPECT_EQ(players[0].section, u"1");
  EXPECT_EQ(players[1].name, u"Пётр");
}

TEST(statistics_query, a_missing_or_foreign_file_gives_nothing_and_stays_as_it_was) {
  temp_folder folder;
  const auto missing = folder / "нет.sqlite";
  EXPECT_EQ(read_statistics(missing, u"Иван", 5).figures.counts.all(), 0);
  EXPECT_TRUE(read_statistics_players(missing).empty());
  // Checked after both reads, since SQLite's default way of opening creates a file that is absent.
  EXPECT_FALSE(std::filesystem::exists(missing));

  const auto foreign = folder / "чужой.sqlite";
  const std::string bytes(5000, 'x');
  testing::write_bytes(foreign, bytes);
  const statistics_read read = read_statistics(foreign, u"Иван", 5);
  EXPECT_EQ(read.figures.counts.all(), 0);
  EXPECT_TRUE(read.newest.empty());
  EXPECT_TRUE(read_statistics_players(foreign).empty());
  EXPECT_EQ(testing::read_bytes(foreign), bytes);
}

// What stands in the journal's place decides, by the journal's own link
// rule, whether the statistics read it: a link of the user's own is
// followed, another user's is not (nothing is read through it, and the
// player is told why), nor is a folder.
TEST(statistics_query, reads_through_a_link_only_as_the_journal_does) {
  temp_folder folder;
  std::filesystem::create_directory(folder / "elsewhere");
  const auto real = journal_with(folder, mixed_rows(false));
  std::filesystem::rename(real, folder / "elsewhere" / "games.sqlite");
  const auto target = folder / "elsewhere" / "games.sqlite";
  const std::string bytes = testing::read_bytes(target);
  const auto place = folder / "lexor-journal.sqlite";

  struct case_row {
    const char* name;
    std::function<bool()> make;  // false: cannot be made here
    std::optional<text> reason;  // nullopt: read through
  };
  const case_row rows[] = {
      {"a link of the user's own",
       [&] {
         std::filesystem::create_symlink(target, place);
         return true;
       },
       std::nullopt},
      {"a link of another user's",
       [&] {
         std::filesystem::create_symlink(target, place);
         // lchown changes the link itself and leaves the target's owner alone. Only root may give
         // it away, so for other users the case reports that it cannot be made.
         return ::geteuid() == 0 && ::lchown(place.c_str(), 65534, 65534) == 0;
       },
       text(refused_link_reason)},
      {"a folder in its place",
       [&] {
         std::filesystem::create_directory(place);
         return true;
       },
       journal_fault_reason(journal_fault::not_a_file)},
  };
  for (const case_row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears what the previous case left, also a link whose case was then skipped. remove_all
    // deletes a link without following it, so the journal behind it survives.
    std::filesystem::remove_all(place);
    if (!row.make()) {
      std::printf("skipped (needs root): %s\n", row.name);
      continue;
    }
    const statistics_read read = read_statistics(place, u"Иван", 5);
    const auto players = read_statistics_players(place);
    const std::optional<text> refusal = statistics_refusal(place);
    if (!row.reason) {
      EXPECT_EQ(refusal, std::nullopt);
      EXPECT_GT(read.figures.counts.all(), 0);
      EXPECT_EQ(players.size(), 2u);
      continue;
    }
    EXPECT_EQ(read.figures.counts.all(), 0);
    EXPECT_TRUE(read.newest.empty());
    EXPECT_TRUE(players.empty());
    // Stops the test before an empty refusal is dereferenced below.
    ASSERT_TRUE(refusal.has_value());
    const std::string told = encode_utf8(*refusal);
    // The reason and the path are searched for inside the message, so its other wording may change
    // freely.
    EXPECT_NE(told.find(encode_utf8(*row.reason)), std::string::npos) << told;
    EXPECT_NE(told.find(place.string()), std::string::npos) << told;
  }
  // Compared once after all the cases, so neither the reads through a link nor the refusals may
  // have altered the journal.
  EXPECT_EQ(testing::read_bytes(target), bytes);
}

}  // namespace
}  // namespace lexor
