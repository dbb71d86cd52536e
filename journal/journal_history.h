#pragma once
// A game's move history made again from its journal rows, as the main
// window showed it after those turns; and what an interrupted game needs
// to go on from them. Pure functions of the rows they are given, which they
// only read; any thread may call them.
#include <cstdint>
#include <vector>

#include "engine/game_resume.h"
#include "journal/game_journal.h"
#include "journal/journal_game.h"
#include "text/text.h"

namespace lexor {

// The four columns of the history, rows 1..round_count, " " where a cell
// was never filled (as engine/history.cpp keeps them).
struct journal_history {
  std::int16_t round_count = 0;
  std::vector<text> player_words;
  std::vector<text> computer_replies;
  std::vector<text> computer_words;
  std::vector<text> player_replies;

  friend bool operator==(const journal_history&, const journal_history&) = default;
};

// The history after the turns given, in the order played. A whole turn
// fills its cells as the referee did; the turn that ended a game (no
// computer word) shows only the player's word, as the window showed it.
journal_history history_of(const journal_game& game, const std::vector<journal_turn>& turns);

// The two boxes of the main window for a history: the computer's words with
// the player's replies, the player's words with the computer's, newest
// first, each line ended by CR LF.
text computer_box_of(const journal_history& history);
text player_box_of(const journal_history& history);

// The engine's resume point of an interrupted game: its history, the
// computer's last word and the player's last word and reply from its last
// whole turn, the candidates and the generator kept with it.
resume_point resume_point_of(const interrupted_game& game);

}  // namespace lexor
