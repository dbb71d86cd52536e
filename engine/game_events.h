#pragma once
// What the engine tells of a game as it goes: it begins, a turn is complete,
// it ends with its outcome, it is dropped. The journal listens and keeps
// every game; the engine knows nothing of where or how, as it knows the
// windows only through game_view.
//
// Contracts common to all events: the engine calls them on the user-interface
// thread, from inside the procedure named at each, and goes on when they
// return. The state and the generator are lent for the call and only read;
// a listener must not call the engine back (no Start, turn or resume from
// inside an event) nor keep the references. It may show a modal message, as
// the view's modal calls do (the program object tells a journal fault so).
// The listener is the program object's (gamesubs::tell_events_to): the
// engine only points to it.
#include <cstdint>
#include <optional>

#include "engine/game_state.h"
#include "engine/random_source.h"
#include "text/text.h"

namespace lexor {

// One turn of the player as the referee judged it.
struct turn_report {
  // The reply field as typed ("" in the first turn of a game the player starts).
  text reply;
  // The accepted word, lower case; "" when the reply alone ended the game.
  text word;
  // The word the computer named after it; "" when the game ended in this turn.
  text computer_word;
  // The computer's count of the letters word shares with its hidden word;
  // none when word is "".
  std::optional<std::int16_t> computer_answer;
  // The candidates the computer kept after striking out by the reply (the
  // word it then named among them); 0 when it did not come to strike.
  std::int32_t candidates_kept = 0;

  friend bool operator==(const turn_report&, const turn_report&) = default;
};

class game_events {
 public:
  virtual ~game_events() = default;
  // The Start has begun a game (the last step of begin_game): the computer
  // has hidden its word and, when it starts, named its first. random is the engine's generator as it
  // stands now, so that the game can go on from here with the same draws.
  virtual void game_begun(const game_state& state, const random_source& random) = 0;
  // A turn was accepted and the game goes on (the last step of
  // computer_move): the computer has answered the player's word and named its
  // next one; state and random stand as after it.
  virtual void turn_completed(const game_state& state, const turn_report& turn,
                              const random_source& random) = 0;
  // The game has ended with state.outcome and its statistics are about to be
  // written to the settings file (finish_game, just before that store;
  // state's figures are still those from before the game). last_turn is as
  // for game_ended. A listener that keeps the games records here what the
  // store is to count, so that an end cut short between the store and
  // game_ended is known for one: the journal never offers such a game for
  // going on, which would count it a second time. Listeners that keep
  // nothing leave it as it is.
  virtual void game_ending(const game_state&, const std::optional<turn_report>&) {}
  // The game has ended with state.outcome, and the settings file has been
  // written (the statistics of both sides), whether or not that write
  // succeeded. last_turn is the turn that ended it; none when the player gave
  // up. Called by finish_game before the result dialog, after game_ending.
  virtual void game_ended(const game_state& state, const std::optional<turn_report>& last_turn) = 0;
  // The game under way was left without being counted: a new Start over it
  // (begin_game, before anything of the new game is read or written; state
  // is still the dropped game's). An interrupted game the player chose not to
  // go on with is no game of the engine's: the program object drops it in the
  // journal itself (game_journal::drop_game).
  virtual void game_dropped(const game_state& state) = 0;
};

// Events told to no one: a program that keeps no journal, and the tests.
class no_game_events final : public game_events {
 public:
  void game_begun(const game_state&, const random_source&) override {}
  void turn_completed(const game_state&, const turn_report&, const random_source&) override {}
  void game_ended(const game_state&, const std::optional<turn_report>&) override {}
  void game_dropped(const game_state&) override {}
};

}  // namespace lexor
