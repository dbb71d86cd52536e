/*
 * Presses the parameters dialog's Start button through begin_game and checks what it leaves in the
 * game state, on the recorded view and in the settings file. A starter holds the engine objects
 * around a temporary folder, builds the request and records when the dialog is asked to close. A
 * test first writes the dictionary, queues draws or spoils the state, then calls start and
 * compares. The cases run from no dictionary, through refused ones, to games opened by either
 * side, levels typed in odd ways and a player already on record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "records/game_settings.h"
#include "records/settings.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::game_fixture;
using testing::read_bytes;
using testing::write_cp1251;

// The parameters dialog's Start button over a temporary program folder.
struct starter {
  game_fixture f;
  // Counts the runs of the callback handed to begin_game; it stays 0 when the start fails, so the
  // dialog remains open.
  int dialog_closed = 0;

  // Names the file without creating it: a test that writes nothing here starts with a missing
  // dictionary.
  std::filesystem::path dictionary() const { return f.folder.path() / "r5.txt"; }

  start_request request(text name, text level, bool player_starts) const {
    return {std::move(name), std::move(level), dictionary().u16string(), player_starts};
  }

  // The callback also writes into the view's own call list, so a test can check where the closing
  // falls among the view's calls.
  start_result start(const start_request& r) {
    return f.game.begin_game(r, [this] {
      ++dialog_closed;
      f.view.calls.push_back("close dialog");
    });
  }

  // Reads the file on disk, not the state, so it proves that a value was really stored. Keys match
  // whatever their case: the file holds "lastlevel" and "LastLevel" finds it.
  text ini(text_view section, text_view key) const {
    return read_setting(f.state.settings_path, section, key);
  }
};

// The tests inherit the starter's members and use f and start directly. A loop over cases builds
// its own starter instead, so that no case sees the players or settings of the one before.
struct game_start : ::testing::Test, starter {};

TEST_F(game_start, without_a_dictionary_only_the_player_is_taken) {
  // (The dialog's prompt is its own: the dialog hands over the chosen path.)
  for (const text label : {u"", u"*"}) {
    starter g;
    // A game seems to be under way, so the idle status and the zero round count below must come
    // from the start itself.
    g.f.state.status = status_playing;
    g.f.state.round_count = 4;
    start_request r = g.request(u"Иван", u"3", true);
    r.dictionary_path = label;
    EXPECT_EQ(g.start(r), start_result::no_dictionary);
    EXPECT_EQ(g.dialog_closed, 0);
    EXPECT_EQ(g.f.view.shown(), std::vector<std::string>{"player name: Иван"});
    EXPECT_EQ(g.f.state.status, status_idle);
    EXPECT_EQ(g.f.state.round_count, 0);
    EXPECT_EQ(g.f.state.player_section, u"1");
    EXPECT_EQ(g.f.state.last_user, u"Иван");
    EXPECT_EQ(g.ini(u"Game", u"LastUser"), u"Иван");
    EXPECT_EQ(g.ini(u"Game", u"LastLevel"), u"") << "the level is stored only with a dictionary";
    // A second press finds the player registered by the first.
    EXPECT_EQ(g.start(r), start_result::no_dictionary);
    EXPECT_EQ(g.f.players.size(), 1u);
    // Still 1 after the second press: a name already in the table adds no entry.
    EXPECT_EQ(g.ini(u"Game", u"UserNumber"), u"1");
  }
}

TEST_F(game_start, a_missing_dictionary_is_reported_and_ends_the_program) {
  // No dictionary was written, so loading fails after the player and the level have been stored,
  // as the settings checked below show.
  EXPECT_EQ(start(request(u"Иван", u"2", true)), start_result::dictionary_refused);
  EXPECT_EQ(f.state.status, status_load_error);
  EXPECT_EQ(dialog_closed, 0);
  ASSERT_EQ(f.view.messages.size(), 1u);
  EXPECT_EQ(f.view.messages[0], f.state.error_text);
  // rfind from position 0 tests for a prefix; whatever follows the path in the message is left
  // open.
  EXPECT_EQ(f.view.messages[0].rfind(u"Ошибка обработки данных из файла \r\n" + dictionary().u16string(), 0),
            0u);
  EXPECT_EQ(ini(u"Game", u"lastuser"), u"Иван");
  EXPECT_EQ(ini(u"Game", u"lastlevel"), u"2");
  EXPECT_FALSE(f.view.inputs_enabled);
}

TEST_F(game_start, a_dictionary_that_breaks_the_rules_is_reported) {
  const struct {
    text content, message;
  } cases[] = {
      {u"книга\r\nпчела\r\nКнига\r\n", u"Слово \"книга\" имеется не менее, чем в двух экземплярах"},
      {u"\r\n   \r\n", u"Словарь не содержит ни одного слова"},  // no game without a word
  };
  for (const auto& c : cases) {
    starter g;
    write_cp1251(g.dictionary(), c.content);
    EXPECT_EQ(g.start(g.request(u"Иван", u"2", true)), start_result::dictionary_refused);
    EXPECT_EQ(g.f.view.messages, std::vector<text>{c.message});
    EXPECT_EQ(g.dialog_closed, 0);
    EXPECT_EQ(g.f.state.status, status_load_error);
    // The refusal comes before a hidden word is drawn.
    EXPECT_EQ(g.f.random.draws, 0);
  }
}

TEST_F(game_start, the_player_starts) {
  // Out of order, with capitals, padding and a blank line: the loaded list must come out trimmed,
  // lower-cased, sorted and without an empty word.
  write_cp1251(dictionary(), u"пчела\r\nКОВЕР\r\n  букет  \r\n\r\nдебют\r\n");
  f.random.queue({0.0f});
  EXPECT_EQ(start(request(u"Иван", u"4", true)), start_result::started);
  // The whole sequence is compared: the dialog closes before the inputs open, and both word lists
  // are cleared last.
  EXPECT_EQ(f.view.shown(), (std::vector<std::string>{"player name: Иван", "close dialog", "inputs on",
                                                      "computer words: ", "player words: "}));
  EXPECT_EQ(f.state.status, status_playing);
  EXPECT_EQ(f.state.who_starts, first_mover::player);
  EXPECT_EQ(f.state.level, 4);
  EXPECT_EQ(f.state.elimination_threshold, 90);
  EXPECT_EQ(f.state.dictionary_path, dictionary().u16string());
  EXPECT_EQ(f.state.words, (std::vector<text>{u"букет", u"дебют", u"ковер", u"пчела"}));
  EXPECT_EQ(f.state.candidate, (std::vector<std::int16_t>{1, 1, 1, 1}));
  EXPECT_EQ(f.random.reseeds, 1);
  EXPECT_EQ(f.state.secret_word, u"букет") << "drawn from the sorted list";
  EXPECT_EQ(f.state.round_count, 0);
  EXPECT_EQ(f.state.player_last_reply, u"0");
  EXPECT_EQ(f.state.player_last_word, u"");
  EXPECT_EQ(f.state.computer_last_word, u"");
  EXPECT_TRUE(f.view.inputs_enabled);
}

TEST_F(game_start, the_computer_starts_with_its_first_question) {
  write_cp1251(dictionary(), u"пчела\r\nковер\r\nбукет\r\nдебют\r\n");
  // A draw u picks word round(3u + 1) of the four sorted ones: 0.0 gives 1, and 0.99 gives 3.97,
  // so 4. The hidden word takes the first draw, the question the second.
  f.random.queue({0.0f, 0.99f});  // hides ‘букет’, asks ‘пчела’
  EXPECT_EQ(start(request(u"Иван", u"1", false)), start_result::started);
  EXPECT_EQ(f.view.shown(),
            (std::vector<std::string>{"player name: Иван", "close dialog", "inputs on",
                                      "computer words: ", "player words: ", "computer words: пчела  \r\n",
                                      "player words:    \r\n"}));
  EXPECT_EQ(f.state.who_starts, first_mover::computer);
  EXPECT_EQ(f.state.elimination_threshold, 30);
  EXPECT_EQ(f.state.secret_word, u"букет");
  // The computer's question already opens round 1; when the player starts, the count stays 0.
  EXPECT_EQ(f.state.round_count, 1);
  EXPECT_EQ(f.state.computer_last_word, u"пчела");
  // A word leaves the candidates as soon as it is named, so it can't be asked again.
  EXPECT_EQ(f.state.candidate, (std::vector<std::int16_t>{1, 1, 1, 0}));
}

TEST_F(game_start, a_new_game_forgets_the_last_one) {
  write_cp1251(dictionary(), u"пчела\r\nковер\r\nбукет\r\nдебют\r\n");
  // Leftovers of a seven-round game; each field gets a value that differs from its starting one,
  // so a missed reset shows.
  f.state.round_count = 7;
  f.state.player_words.assign(7, u"шрифт");
  f.state.computer_replies.assign(7, u"1");
  f.state.computer_words.assign(7, u"зверь");
  f.state.player_replies.assign(7, u"2");
  f.state.player_words_text = u"old";
  f.state.computer_words_text = u"old";
  f.state.player_last_word = u"шрифт";
  f.state.computer_last_word = u"зверь";
  f.state.player_last_reply = u"2";
  f.state.player_guessed_first = true;
  f.state.computer_guessed = true;
  ASSERT_EQ(start(request(u"Иван", u"5", true)), start_result::started);
  EXPECT_EQ(f.state.round_count, 0);
  EXPECT_TRUE(f.state.player_words.empty());
  EXPECT_TRUE(f.state.computer_words.empty());
  EXPECT_EQ(f.state.player_words_text, u"");
  EXPECT_EQ(f.state.computer_words_text, u"");
  EXPECT_EQ(f.state.player_last_word, u"");
  EXPECT_EQ(f.state.computer_last_word, u"");
  EXPECT_EQ(f.state.player_last_reply, u"0");
  EXPECT_FALSE(f.state.player_guessed_first);
  EXPECT_FALSE(f.state.computer_guessed);
}

// The level field's text is stored as typed; the game plays at the level the
// reopened dialog then shows for it.
TEST_F(game_start, the_level_text_is_stored_as_typed_and_played_as_it_reads_back) {
  // Halves round to even: "2.5" gives 2, "3,5" gives 4. Text that is not wholly a number gives 0,
  // and 40000 is held at 32767, the 16-bit maximum. The levels here outside 1 to 5 play with
  // threshold 100, like level 5.
  const struct {
    text typed;
    std::int16_t level, threshold;
    text shown;  // the level field when the dialog next opens
  } cases[] = {
      {u"1", 1, 30, u"1"},
      {u"2", 2, 50, u"2"},
      {u"3", 3, 70, u"3"},
      {u"4", 4, 90, u"4"},
      {u"5", 5, 100, u"5"},
      {u" 3 ", 3, 70, u"3"},
      {u" 2 ", 2, 50, u"2"},
      {u"2.5", 2, 50, u"2"},  // a point as well as a comma; a half goes to the even level
      {u"2,5", 2, 50, u"2"},
      {u"3,5", 4, 90, u"4"},
      {u"0", 0, 100, u"0"},
      {u"7", 7, 100, u"7"},
      {u"", 0, 100, u"0"},
      {u"abc", 0, 100, u"0"},
      {u"3 уровень", 0, 100, u"0"},
      {u"40000", 32767, 100, u"32767"},
      {u"-1", -1, 100, u"-1"},
      {u"-2", -2, 100, u"-2"},
      {u"+4", 4, 90, u"4"},
  };
  for (const auto& c : cases) {
    starter g;
    write_cp1251(g.dictionary(), u"пчела\r\nковер\r\n");
    ASSERT_EQ(g.start(g.request(u"Иван", c.typed, true)), start_result::started);
    const std::string trace = "'" + encode_utf8(c.typed) + "'";
    EXPECT_EQ(g.f.state.level, c.level) << trace;
    EXPECT_EQ(g.f.state.elimination_threshold, c.threshold) << trace;
    const auto stored = encode_cp1251(c.typed);
    ASSERT_TRUE(stored);
    // Searches the raw bytes up to the line's end, so " 3 " must keep both its spaces in the file.
    EXPECT_NE(read_bytes(g.f.folder.path() / "lexor.ini").find("lastlevel=" + *stored + "\r\n"),
              std::string::npos)
        << trace;
    const std::int16_t read_back = load_parameters_data(g.f.state.settings_path).last_level;
    EXPECT_EQ(decimal_text(read_back), c.shown) << trace;
    EXPECT_EQ(read_back, g.f.state.level) << trace << ": played as shown";
  }
}

TEST_F(game_start, a_known_player_is_found_whatever_the_case) {
  write_cp1251(f.folder.path() / "lexor.ini",
               u"[Game]\r\nUserNumber=2\r\nLastUser=Анна\r\n"
               u"[User1]\r\nUserName=Анна\r\nUserRating=50\r\nUserGames=2\r\nUserWins=1\r\n"
               u"[User2]\r\nUserName=Иван\r\nUserRating=33\r\nUserGames=3\r\nUserWins=1\r\n");
  write_cp1251(dictionary(), u"пчела\r\nковер\r\n");
  // The settings were written after f was built, so the player table has to be loaded from them
  // here, before the start looks the name up.
  f.players = load_player_table(f.state.settings_path).players;
  ASSERT_EQ(start(request(u"иВАН", u"5", true)), start_result::started);
  EXPECT_EQ(f.view.player_name, u"иВАН") << "the label keeps the name as typed";
  // The recorded spelling wins over the typed one in the state and in the settings.
  EXPECT_EQ(f.state.player_name, u"Иван");
  EXPECT_EQ(f.state.player_section, u"2");
  EXPECT_EQ(f.state.player_games, 3);
  EXPECT_EQ(f.state.player_wins, 1);
  EXPECT_EQ(f.state.player_rating, 33);
  EXPECT_EQ(f.state.last_user, u"Иван");
  EXPECT_EQ(ini(u"Game", u"LastUser"), u"Иван");
  EXPECT_EQ(ini(u"Game", u"UserNumber"), u"2");
}

}  // namespace
}  // namespace lexor
