#pragma once
// What the engine tells of a game as it goes: it begins, a turn is complete,
// it ends with its outcome, it is dropped. The journal listens and keeps
// every game; the engine knows nothing of where or how, as it knows the
// windows only through game_view.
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
  // The Start has begun a game: the computer has hidden its word and, when
  // it starts, named its first. random is the engine's generator as it
  // stands now, so that the game can go on from here with the same draws.
  virtual void game_begun(const game_state& state, const random_source& random) = 0;
  // A turn was accepted and the game goes on: the computer has answered the
  // player's word and named its next one; state and random stand as after it.
  virtual void turn_completed(const game_state& state, const turn_report& turn,
                              const random_source& random) = 0;
  // The game has ended with state.outcome, and the settings file has been
  // written (the statistics of both sides). last_turn is the turn that ended
  // it; none when the player gave up.
  virtual void game_ended(const game_state& state, const std::optional<turn_report>& last_turn) = 0;
  // The game under way was left without being counted: a new Start over it,
  // or the player chose not to go on with an interrupted one.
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
