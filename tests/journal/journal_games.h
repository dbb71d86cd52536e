#pragma once
// Whole games played through the engine into a journal, as the program
// plays them: lexor.ini and the journal in one folder, the Start, the turns
// of a player who hides a word and replies truly, the game's end. For the
// journal's tests, its crash writer and its benchmark. Free of any test
// framework.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/gamesubs.h"
#include "engine/program_files.h"
#include "engine/random_source.h"
#include "engine/word_rules.h"
#include "journal/game_journal.h"
#include "journal/journal_history.h"
#include "tests/engine/recording_view.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace lexor::testing {

// A game as the Start leaves it on three five-letter words (the computer's
// word дебют), for Анна, player 1 of /home/anna/.config/lexor/lexor.ini, at
// level 3; when the computer starts, it has named букет and struck it out.
inline game_state started_game(bool player_starts = true) {
  game_state state;
  state.settings_path = u"/home/anna/.config/lexor/lexor.ini";
  state.player_name = u"Анна";
  state.player_section = u"1";
  state.level = 3;
  state.dictionary_path = u"/usr/share/lexor/r5.txt";
  state.word_length = 5;
  state.word_count = 3;
  state.words = {u"букет", u"дебют", u"ковер"};
  state.candidate = {1, 1, 1};
  state.who_starts = player_starts ? first_mover::player : first_mover::computer;
  state.secret_word = u"дебют";
  state.player_last_reply = u"0";
  if (!player_starts) {
    state.round_count = 1;
    state.computer_last_word = u"букет";
    state.candidate[0] = 0;
  }
  return state;
}

// What the player typed in one turn.
struct typed {
  text reply;
  text word;
  friend bool operator==(const typed&, const typed&) = default;
};

// The engine's events, each told to the journal and counted.
class counted_events final : public game_events {
 public:
  explicit counted_events(game_journal& journal) : journal_(journal) {}
  int begun = 0, turns = 0, ended = 0, dropped = 0;
  std::optional<turn_report> last_turn;
  // Run before the journal writes a whole turn, and once it has.
  std::function<void(const game_state&, const random_source&)> before_turn, after_turn;
  // Run at a game's end once the journal has noted it, before lexor.ini is
  // written; and once lexor.ini has been written, before the journal's end is.
  std::function<void(const game_state&)> after_ending, before_end;

  void game_begun(const game_state& s, const random_source& r) override {
    ++begun;
    journal_.game_begun(s, r);
  }
  void turn_completed(const game_state& s, const turn_report& t, const random_source& r) override {
    ++turns;
    last_turn = t;
    if (before_turn) before_turn(s, r);
    journal_.turn_completed(s, t, r);
    if (after_turn) after_turn(s, r);
  }
  void game_ending(const game_state& s, const std::optional<turn_report>& t) override {
    journal_.game_ending(s, t);
    if (after_ending) after_ending(s);
  }
  void game_ended(const game_state& s, const std::optional<turn_report>& t) override {
    ++ended;
    last_turn = t;
    if (before_end) before_end(s);
    journal_.game_ended(s, t);
  }
  void game_dropped(const game_state& s) override {
    ++dropped;
    journal_.game_dropped(s);
  }

 private:
  game_journal& journal_;
};

// A digest of everything a game goes on from: the history, the progress, the
// computer's word and candidates, and the generator (FNV-1a, 64 bits).
inline std::uint64_t state_digest(const game_state& s, const random_source& random) {
  std::uint64_t h = 1469598103934665603u;
  const auto add = [&h](std::string_view bytes) {
    for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211u;
    h = (h ^ 0xFFu) * 1099511628211u;
  };
  const auto add_text = [&add](const text& t) { add(encode_utf8(t)); };
  for (const auto* column : {&s.player_words, &s.computer_replies, &s.computer_words, &s.player_replies})
    for (const text& cell : *column) add_text(cell);
  std::string flags;
  for (const std::int16_t f : s.candidate) flags += f == 1 ? '1' : '0';
  add(flags);
  for (const text* t : {&s.secret_word, &s.player_last_word, &s.player_last_reply, &s.computer_last_word})
    add_text(*t);
  add(s.player_guessed_first ? "first" : "-");
  add(std::to_string(s.round_count));
  add(random.saved_state());
  return h;
}

// One run of the program on a folder: its engine, its journal.
class journal_run {
 public:
  // folder holds lexor.ini and the journal; dictionary is the word list;
  // seed seeds the computer's generator at the first Start, seed + 1 at the
  // next, and so on.
  journal_run(const std::filesystem::path& folder, std::filesystem::path dictionary, std::uint64_t seed,
              journal_options options = {})
      : folder_(folder),
        dictionary_(std::move(dictionary)),
        seed_(seed),
        random_([this] { return seed_++; }),
        journal_(folder / journal_file_name, std::move(options)),
        events_(journal_),
        game_(state_, view_, random_, players_, folder.u16string()) {
    state_.settings_path = settings_path_in(folder.u16string());
    game_.tell_events_to(events_);
  }

  game_state& state() { return state_; }
  recording_view& view() { return view_; }
  game_journal& journal() { return journal_; }
  counted_events& events() { return events_; }
  gamesubs& game() { return game_; }
  random_source& random() { return random_; }
  bool ended() const { return !view_.results.empty(); }

  start_result start(text player, std::int16_t level, bool player_starts) {
    return game_.begin_game({std::move(player), decimal_text(level), dictionary_.u16string(), player_starts},
                            {});
  }

  void turn(const typed& t) {
    view_.type(t.reply, t.word);
    game_.process_player_turn();
  }

  // Goes on with the journal's interrupted game of this lexor.ini.
  resume_result resume() {
    const auto open = journal_.interrupted_game_for(state_.settings_path);
    if (!open) return resume_result::does_not_fit;
    const resume_result r = game_.resume_game(resume_point_of(*open));
    if (r == resume_result::resumed) journal_.resume_game(open->game.id);
    return r;
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path dictionary_;
  std::uint64_t seed_;  // of the next game's Start
  game_state state_;
  recording_view view_;
  clock_seeded_random random_;
  player_table players_;
  game_journal journal_;
  counted_events events_;
  gamesubs game_;
};

// A player who hides a word of the dictionary, replies truly, and names
// words drawn from a generator of his own.
class true_player {
 public:
  true_player(const game_state& state, std::uint64_t seed)
      : random_(static_cast<std::mt19937::result_type>(seed)) {
    hidden_ = state.words[pick(state)];
  }

  typed next(const game_state& state) {
    typed t;
    const bool nothing_asked = state.who_starts == first_mover::player && state.round_count == 0;
    if (!nothing_asked) t.reply = decimal_text(common_letters(hidden_, state.computer_last_word));
    t.word = state.words[pick(state)];
    return t;
  }

 private:
  std::size_t pick(const game_state& state) {
    return std::uniform_int_distribution<std::size_t>(0, state.words.size() - 1)(random_);
  }
  std::mt19937 random_;
  text hidden_;
};

}  // namespace lexor::testing
