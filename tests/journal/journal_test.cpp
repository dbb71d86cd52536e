// The journal's own calls on a file of a temporary folder: what a game's
// events leave in it, the queries of the windows, the preferences.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "engine/random_source.h"
#include "journal/game_journal.h"
#include "journal/journal_schema.h"
#include "tests/journal/journal_games.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"

namespace lexor {
namespace {

using testing::started_game;
using testing::temp_folder;

struct journal_file : ::testing::Test {
  temp_folder folder;
  std::filesystem::path file = folder / "lexor-journal.sqlite";
  clock_seeded_random random{[] { return std::uint64_t{42}; }};
};

TEST_F(journal_file, a_game_with_its_turns_and_its_end) {
  game_journal journal(file, {[] { return std::int64_t{1'800'000'000}; }});
  ASSERT_EQ(journal.mode(), journal_mode::writable);
  EXPECT_EQ(journal.take_message(), std::nullopt);
  random.reseed();
  game_state state = started_game(true);
  journal.game_begun(state, random);
  state.round_count = 1;
  state.computer_last_word = u"ковер";
  state.candidate = {1, 1, 0};
  journal.turn_completed(state, {u"", u"шрифт", u"ковер", 1, 3}, random);
  state.outcome = outcome_player_guessed;
  state.player_rating = 100;
  journal.game_ended(state, turn_report{u"2", u"дебют", u"", 5, 2});
  journal.note_player_word(u"шалаш");

  const auto games = journal.games_of(u"АННА");
  ASSERT_EQ(games.size(), 1u);
  const journal_game& game = games[0];
  EXPECT_EQ(game.player_name, u"Анна");
  EXPECT_EQ(game.state, journal_state::ended);
  EXPECT_EQ(game.outcome, journal_outcome::player_guessed);
  EXPECT_EQ(game.started_at, 1'800'000'000);
  EXPECT_EQ(game.player_questions, 2);
  EXPECT_EQ(game.computer_questions, 1);
  EXPECT_EQ(game.rating_after, 100);
  EXPECT_EQ(game.player_word, u"шалаш");
  EXPECT_TRUE(game.player_starts);
  EXPECT_EQ(game.computer_word, u"дебют");
  const auto turns = journal.turns_of(game.id);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].player_word, u"шрифт");
  EXPECT_EQ(turns[0].computer_answer, 1);
  EXPECT_EQ(turns[1].computer_word, u"");
  EXPECT_EQ(journal.players(), (std::vector<journal_player>{{u"Анна", u"1", 1}}));
  EXPECT_EQ(journal.interrupted_game_for(state.settings_path), std::nullopt);
}

TEST_F(journal_file, preferences_are_kept_between_runs) {
  {
    game_journal journal(file);
    EXPECT_EQ(journal.preference("hint"), std::nullopt);
    EXPECT_TRUE(journal.store_preference("hint", u"1"));
    EXPECT_TRUE(journal.store_preference("hint", u"0"));
    EXPECT_TRUE(journal.store_preference("dictionary_words_only", u"да"));
  }
  game_journal journal(file);
  EXPECT_EQ(journal.preference("hint"), u"0");
  EXPECT_EQ(journal.preference("dictionary_words_only"), u"да");
}

// A file made from SQL text, as another program (or an older one) left it.
void make_from_sql(const std::filesystem::path& file, const std::filesystem::path& sql_file) {
  std::ifstream in(sql_file);
  std::stringstream sql;
  sql << in.rdbuf();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &error);
  const std::string why = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(code, SQLITE_OK) << why;
}

std::int64_t user_version_of(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &query, nullptr);
  const std::int64_t version = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
  sqlite3_finalize(query);
  sqlite3_close(db);
  return version;
}

TEST_F(journal_file, a_version_1_file_is_brought_up_to_this_version_and_keeps_every_row) {
  make_from_sql(file, std::filesystem::path(LEXOR_JOURNAL_FIXTURES) / "journal-v1.sql");
  game_journal journal(file);
  EXPECT_EQ(journal.mode(), journal_mode::writable);
  EXPECT_EQ(journal.take_message(), std::nullopt);
  EXPECT_EQ(user_version_of(file), journal_schema_version);

  const auto games = journal.games_of(u"анна");
  ASSERT_EQ(games.size(), 2u);
  const journal_game& won = games[1];
  EXPECT_EQ(won.outcome, journal_outcome::player_guessed);
  EXPECT_EQ(won.player_word, u"шалаш");
  EXPECT_TRUE(won.reply_guard);
  EXPECT_EQ(journal.turns_of(won.id).size(), 2u);
  // The open game of version 1 kept nothing to go on from: it is dropped,
  // its row and turn kept.
  const journal_game& left = games[0];
  EXPECT_EQ(left.state, journal_state::dropped);
  EXPECT_EQ(left.computer_first_word, u"букет");
  EXPECT_EQ(journal.turns_of(left.id).size(), 1u);
  EXPECT_EQ(journal.interrupted_game_for(u"/home/anna/.config/lexor/lexor.ini"), std::nullopt);
  EXPECT_EQ(journal.preference("only_dictionary_words"), u"1");

  // And it takes the games of this version.
  random.reseed();
  game_state state = started_game(false);
  journal.game_begun(state, random);
  EXPECT_TRUE(journal.open_game(journal.current_game()).has_value());
}

TEST_F(journal_file, a_version_2_file_is_brought_up_to_this_version_and_its_open_game_goes_on) {
  make_from_sql(file, std::filesystem::path(LEXOR_JOURNAL_FIXTURES) / "journal-v2.sql");
  game_journal journal(file);
  EXPECT_EQ(journal.mode(), journal_mode::writable);
  EXPECT_EQ(journal.take_message(), std::nullopt);
  EXPECT_EQ(user_version_of(file), journal_schema_version);

  const auto games = journal.games_of(u"анна");
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[1].outcome, journal_outcome::player_guessed);
  EXPECT_EQ(games[1].rating_after, 100);
  // The interrupted game of version 2 had what it needs to go on: it is
  // still offered, with its turn and its resume point.
  const auto open = journal.interrupted_game_for(u"/home/anna/.config/lexor/lexor.ini");
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(open->game.id, 2);
  EXPECT_EQ(open->turns.size(), 1u);
  EXPECT_EQ(open->random_state, "1 2 3");
  EXPECT_EQ(open->candidates.size(), 1263u);
  EXPECT_EQ(open->letter_marks, u"..1");
  // Taken up, it ends as a game of this version.
  ASSERT_TRUE(journal.resume_game(2));
  game_state state = started_game(false);
  state.outcome = outcome_player_gave_up;
  journal.game_ending(state, std::nullopt);
  journal.game_ended(state, std::nullopt);
  EXPECT_EQ(journal.games_of(u"анна").front().state, journal_state::ended);
  EXPECT_EQ(journal.preference("only_dictionary_words"), u"1");
}

// A game's end cut short, as by a kill, after the journal noted it and
// either before or after lexor.ini counted it: never offered again, closed
// as ended with its outcome and its turns, with lexor.ini's rating when the
// player's entry holds the count the game was to leave.
TEST_F(journal_file, an_end_cut_short_is_closed_as_ended_and_never_offered) {
  const std::filesystem::path ini = folder / "lexor.ini";
  struct cut_short {
    const char* name;
    int games_in_file;  // the player had 4 before the game
    std::optional<std::int16_t> rating_after;
  };
  for (const cut_short c : {cut_short{"after lexor.ini's store", 5, 60}, cut_short{"before it", 4, {}}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    game_state state = started_game(true);
    state.settings_path = ini.u16string();
    state.player_games = 4;
    const pid_t child = testing::in_child([&] {
      game_journal journal(file);
      random.reseed();
      journal.game_begun(state, random);
      ++state.round_count;
      journal.turn_completed(state, {u"", u"шрифт", u"ковер", 1, 2}, random);
      state.outcome = outcome_player_guessed;
      journal.game_ending(state, turn_report{u"1", u"дебют", u"", 5, 1});
      return journal.failed_writes() == 0;  // and gone without its end
    });
    ASSERT_TRUE(testing::ended_well(child));
    const std::string games = std::to_string(c.games_in_file);
    testing::write_bytes(ini, *encode_cp1251(u"[User1]\r\nUserName=Анна\r\nUserRating=60\r\nUserGames=" +
                                             text(games.begin(), games.end()) + u"\r\nUserWins=3\r\n"));

    game_journal journal(file);
    EXPECT_EQ(journal.interrupted_game_for(state.settings_path), std::nullopt);
    const journal_game ended = journal.games_of(u"Анна").at(0);
    EXPECT_EQ(ended.state, journal_state::ended);
    EXPECT_EQ(ended.outcome, journal_outcome::player_guessed);
    EXPECT_EQ(ended.player_questions, 2);
    EXPECT_TRUE(ended.ended_at.has_value());
    EXPECT_EQ(ended.rating_after, c.rating_after);
    EXPECT_EQ(journal.turns_of(ended.id).size(), 2u);
    EXPECT_FALSE(journal.resume_game(ended.id));
  }

  // A copy that is still between the two is left to end it itself; no one
  // is offered it meanwhile.
  std::filesystem::remove(file);
  game_journal playing(file);
  random.reseed();
  game_state state = started_game(true);
  state.settings_path = ini.u16string();
  playing.game_begun(state, random);
  state.outcome = outcome_player_gave_up;
  playing.game_ending(state, std::nullopt);
  game_journal other(file);
  EXPECT_EQ(other.interrupted_game_for(state.settings_path), std::nullopt);
  EXPECT_EQ(other.games_of(u"Анна").at(0).state, journal_state::open);
  state.player_rating = 33;
  playing.game_ended(state, std::nullopt);
  const journal_game ended = other.games_of(u"Анна").at(0);
  EXPECT_EQ(ended.state, journal_state::ended);
  EXPECT_EQ(ended.outcome, journal_outcome::player_gave_up);
  EXPECT_EQ(ended.rating_after, 33);
}

TEST_F(journal_file, an_open_game_is_offered_only_once_no_running_copy_plays_it) {
  const text settings = started_game(true).settings_path;
  std::int64_t id = 0;
  {
    game_journal journal(file);
    random.reseed();
    journal.game_begun(started_game(true), random);
    id = journal.current_game();
    // This run plays it: it is no interrupted game, for this copy or another.
    EXPECT_EQ(journal.interrupted_game_for(settings), std::nullopt);
    game_journal other(file);
    EXPECT_EQ(other.interrupted_game_for(settings), std::nullopt);
  }
  // A copy that went without ending it: the game is offered.
  const pid_t child = testing::in_child([&] {
    game_journal journal(file);
    random.reseed();
    journal.game_begun(started_game(false), random);
    return journal.current_game() != 0;
  });
  ASSERT_TRUE(testing::ended_well(child));
  game_journal journal(file);
  const auto open = journal.interrupted_game_for(settings);
  ASSERT_TRUE(open.has_value());
  EXPECT_NE(open->game.id, id);
  EXPECT_EQ(open->game.computer_first_word, u"букет");
  EXPECT_EQ(open->candidates, (std::vector<std::int16_t>{0, 1, 1}));
  EXPECT_EQ(open->random_state, random.saved_state());
  EXPECT_EQ(journal.interrupted_game_for(u"/elsewhere/lexor.ini"), std::nullopt) << "another lexor.ini's";
  // Taken over, it is this copy's: no other copy is offered it.
  ASSERT_TRUE(journal.resume_game(open->game.id));
  EXPECT_EQ(journal.current_game(), open->game.id);
  game_journal other(file);
  EXPECT_EQ(other.interrupted_game_for(settings), std::nullopt);
  EXPECT_FALSE(other.resume_game(12345)) << "no such game";
  // Nor can another copy take it, offered it a moment before.
  const pid_t taker = testing::in_child([&] {
    game_journal late(file);
    return !late.resume_game(open->game.id) && late.current_game() == 0;
  });
  EXPECT_TRUE(testing::ended_well(taker));
  journal.drop_game(open->game.id);
  EXPECT_EQ(journal.games_of(u"Анна").front().state, journal_state::dropped);
}

// Two copies of the program writing games at once: every row of both.
TEST_F(journal_file, two_processes_writing_lose_no_row) {
  constexpr int games = 40;
  const auto play = [&](const char16_t* player) {
    game_journal journal(file);
    clock_seeded_random r([] { return std::uint64_t{3}; });
    r.reseed();
    for (int g = 0; g < games; ++g) {
      game_state state = started_game(true);
      state.player_name = player;
      journal.game_begun(state, r);
      for (int t = 1; t <= 3; ++t) {
        state.round_count = static_cast<std::int16_t>(t);
        journal.turn_completed(state, {u"1", u"шрифт", u"ковер", 1, 2}, r);
      }
      state.outcome = outcome_player_gave_up;
      journal.game_ended(state, std::nullopt);
    }
    return journal.fault() == journal_fault::none;
  };
  { game_journal made(file); }
  const pid_t first = testing::in_child([&] { return play(u"Анна"); });
  const pid_t second = testing::in_child([&] { return play(u"Борис"); });
  ASSERT_TRUE(testing::ended_well(first));
  ASSERT_TRUE(testing::ended_well(second));
  game_journal journal(file);
  for (const char16_t* player : {u"Анна", u"Борис"}) {
    const auto played = journal.games_of(player);
    ASSERT_EQ(played.size(), std::size_t{games});
    for (const journal_game& g : played) {
      EXPECT_EQ(g.state, journal_state::ended);
      EXPECT_EQ(journal.turns_of(g.id).size(), 3u);
    }
  }
}

}  // namespace
}  // namespace lexor
