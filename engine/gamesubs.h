#pragma once
// The engine module: the procedures that play a game on the one game_state.
// Each procedure lives in the source file of its idea: history.cpp,
// computer_player.cpp, referee.cpp, game_end.cpp, game_start.cpp.
//
// Contracts common to all of them: they run on the one user-interface
// thread; they reach the windows only through game_view, whose modal calls
// (show_message, show_result_dialog) run event loops, so a window may act
// meanwhile, but no input reaches the main window while a modal box is up.
// A fault of outside input is told through the view (or, for the dictionary,
// by status_load_error), never thrown.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/game_events.h"
#include "engine/game_resume.h"
#include "engine/game_state.h"
#include "engine/game_view.h"
#include "engine/program_files.h"
#include "engine/random_source.h"
#include "records/game_settings.h"
#include "records/player_registry.h"
#include "text/text.h"

namespace lexor {

// Elimination threshold of a level: 30, 50, 70, 90; 100 for 5 and any other value. Pure.
std::int16_t elimination_threshold_for(std::int16_t level);

// The level «мастер»: the computer strikes out every candidate that a reply
// contradicts and names the best question (engine/word_analysis.h), drawing
// only its hidden word.
inline constexpr std::int16_t master_level = 6;

// What the parameters dialog hands to the Start procedure.
struct start_request {
  text typed_name;       // the name field, unchanged
  text level_text;       // the level field, unchanged
  text dictionary_path;  // the chosen dictionary; "" or "*" for none (names_no_dictionary)
  bool player_starts = false;
  bool only_dictionary_words = false;  // «Только слова из словаря»
  // «Моё слово»: the player's own hidden word, typed for the reply guard, or
  // "". The Start checks it by the word rules and keeps nothing of it.
  text own_word{};
};

enum class start_result {
  started,             // the game is under way
  no_dictionary,       // no dictionary chosen: the dialog shows the prompt and stays open;
                       // the player has been found or registered all the same
  dictionary_refused,  // the message has been shown; the program must end
  own_word_refused,    // «Моё слово» breaks a word rule: the message has been shown and the
                       // dialog stays open, as after no_dictionary
};

// A check of the program object's on each reply that answers a question of
// the computer's, before the turn is taken: the message that stops the turn,
// or "" to let it go on. asked is the computer's word, count the reply.
using guard_of_replies = std::function<text(const text& asked, std::int16_t count)>;

class gamesubs {
 public:
  // data_dir: the folder of the standard dictionaries and the result pictures.
  // The engine holds state, view, random and players by reference and owns
  // none of them: the program object makes them before it and keeps them
  // after it. data_dir is copied.
  gamesubs(game_state& state, game_view& view, random_source& random, player_table& players, text data_dir);

  // Where the engine tells what happens in a game (the journal); no one
  // until this is called. events must outlive the engine.
  void tell_events_to(game_events& events) { events_ = &events; }

  // The objects given at construction.
  game_state& state() { return state_; }
  player_table& players() { return players_; }
  const text& data_dir() const { return data_dir_; }

  // Move history.
  // Adds a row of blanks to the four history columns (at 32767 rows it adds
  // none). Touches no window.
  void open_round();
  // Renders both halves of the history into computer_words_text and
  // player_words_text and hands them to the view, the computer's first.
  void show_history();

  // Computer player. None of these touches a window.
  // Reseeds the random source and draws the hidden word from the words.
  // Precondition: the dictionary has been loaded and checked; with no word to
  // draw from, secret_word is emptied.
  void choose_secret_word();
  // Strikes out, each with the chance elimination_threshold gives, the candidates whose count of
  // letters shared with computer_last_word differs from reply, the player's
  // answer to that word. One draw per contradicting candidate.
  void eliminate_candidates(std::int16_t reply);
  // The next word to name, its candidate flag cleared. Being 1-based, index p
  // is the vector's words[p - 1]; 0 is no word at all (no candidate is left),
  // which computer_move takes as the end of the game. One draw.
  std::int16_t pick_computer_word();  // 1-based index, 0 when none is left
  // The letter masks of the dictionary's words, worked out at the first need
  // in a game; none when a word has no mask.
  const std::vector<std::uint64_t>* word_masks();

  // Turn referee.
  // One Enter of the player. Precondition: status_playing (the main window
  // calls it only then). Reads both fields through the view; a refused turn
  // shows one message (modal) and changes nothing; an accepted one clears
  // the fields, records the word and calls computer_move. A turn that ends
  // the game calls finish_game, with the same consequence as there: it
  // returns at once and touches nothing after it. guard, when given, sees
  // every reply that answers a question once it has passed the reply's
  // checks; a message it gives is shown and the turn stops there, nothing
  // changed.
  void process_player_turn(const guard_of_replies& guard = {});
  // The computer's move: strikes out by the player's last reply, names its
  // next word and answers the player's last word, or ends the game through
  // finish_game (then, as there, nothing follows). Precondition: a game under
  // way with its hidden word chosen; called at the end of an accepted turn
  // and by begin_game for the computer's first question.
  void computer_move();

  // Game end and statistics.
  // Announces, counts and stores state().outcome, then shows the result
  // dialog, which returns only once the windows have been reopened and the
  // parameters dialog has closed; a Start pressed there has already begun
  // the next game on the same game_state. So once finish_game returns,
  // nothing may touch the state or trust what it held: every caller returns
  // at once.
  void finish_game();
  // The result dialog of the outcome, finish_game's last step: it re-enters
  // as finish_game says, and nothing may follow it.
  void show_result();
  // Tells the player of a settings file that could not be written (a modal
  // message), once per game: from the Start press that first tries to begin
  // the game to its end. Says nothing when the settings file is kept nowhere,
  // which the player was told at start.
  void report_store_failure(const text& message);

  // When the parameters dialog opens: the players as the settings file lists
  // them (the table is replaced), the last player's name, and the computer's
  // figures, which the end of the next game counts on.
  void take_stored_parameters(loaded_players players, const side_statistics& computer);

  // The Start procedure's engine steps. close_dialog runs once the dictionary
  // has been accepted, before the game state is reset for play. The level is
  // the level text read as a stored number (a decimal comma or point rounds
  // half to even, a number beyond the 16-bit range stops at its end, anything
  // else is 0); every level but 1 to 4 plays with level 5's threshold.
  // It reads and writes the settings file (it may wait for its lock), may
  // show modal messages (a failed store, a refused dictionary) and, when the
  // computer starts, makes its first question before it returns. A game under
  // way is dropped by it. The request is only read.
  start_result begin_game(const start_request& request, const std::function<void()>& close_dialog);

  // Goes on with an interrupted game exactly as it stood after its last
  // whole turn (game_resume.cpp): the dictionary is loaded and checked
  // again, the computer's word, candidates and generator, the history and
  // the main window are put back, and the game waits for the player's
  // turn. Nothing is written, and nothing changes but when it resumes.
  resume_result resume_game(const resume_point& point);

 private:
  // The turn referee's steps (referee.cpp).
  struct typed_turn {
    text reply;  // as typed
    text word;   // lower case, not trimmed
  };
  struct reply_reading {
    std::int16_t count = 0;
    text_view refusal;  // why the reply is no answer; empty when it is one
  };
  typed_turn read_turn();
  reply_reading read_reply(const text& reply) const;
  text_view word_refusal(const text& word) const;
  text_view word_rules_refusal(const text& word) const;
  bool in_dictionary(const text& word) const;
  game_outcome judge_reply(std::int16_t count) const;
  game_outcome judge_computer_move(std::int16_t p, std::int16_t a, std::int16_t c) const;
  void record_computer_move(std::int16_t n, std::int16_t answered, const text& q, std::int16_t c);
  // Sets the outcome and the reply that ended the game, then finish_game.
  void end_game(game_outcome outcome, const text& reply);
  // The candidates still flagged.
  std::int32_t candidates_left() const;

  game_state& state_;
  game_view& view_;
  random_source& random_;
  player_table& players_;
  text data_dir_;
  // A failed store is told once per game, from the Start press that first
  // tries to begin it to its end: report_store_failure is the one teller, and
  // the one reset is at the beginning of begin_game, on every press but one
  // that continues a Start stopped for want of a dictionary.
  bool store_failure_told_ = false;
  bool start_waits_for_dictionary_ = false;
  no_game_events no_events_;
  game_events* events_ = &no_events_;
  // The player's turn under way, as the events tell it; none outside a turn
  // (the computer's first question of a game is no turn).
  std::optional<turn_report> turn_;
  // The turn that ended the game, for finish_game to tell; none when the
  // player gave up.
  std::optional<turn_report> ending_turn_;
  // The master's pick: the best question, its candidate flag cleared.
  std::int16_t pick_best_question();
  // Room kept from move to move, so that a strike allocates nothing.
  std::vector<std::int32_t> contradicting_;
  std::vector<float> draws_;
  std::vector<std::uint8_t> verdicts_;
};

}  // namespace lexor
