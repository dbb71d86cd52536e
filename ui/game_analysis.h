#pragma once
// «Разбор игры»: the analysis of a game in two tables (the player's
// questions, the computer's questions with his replies), and the work that
// fills them, on a thread of its own so that the windows stay alive.
#include <chrono>
#include <optional>
#include <vector>

#include "engine/word_analysis.h"
#include "journal/journal_game.h"
#include "text/text.h"
#include "ui/game_dialog.h"

class QLabel;
class QTableWidget;

namespace lexor {

// Works out the analysis of `game` on the dictionary `words`. Beyond
// `show_after` a progress dialog over `parent` shows how far the work has
// got, and its «Отмена» stops it. None when it was stopped, or when a word
// of the dictionary has no letter mask.
std::optional<game_analysis> work_out_analysis(
    QWidget* parent, std::vector<text> words, played_game game,
    std::chrono::milliseconds show_after = std::chrono::milliseconds(300));

// The window: a table of the player's questions, one of the computer's with
// his replies, and a line on his replies.
class game_analysis_window : public game_dialog {
  Q_OBJECT
 public:
  explicit game_analysis_window(const game_analysis& analysis, QWidget* parent = nullptr);

  QTableWidget* questions() const { return questions_; }
  QTableWidget* replies() const { return replies_; }
  QLabel* verdict() const { return verdict_; }

 private:
  QTableWidget* questions_ = nullptr;
  QTableWidget* replies_ = nullptr;
  QLabel* verdict_ = nullptr;
};

// Works the analysis out and shows the window modally over `parent`;
// nothing when the work was cancelled.
void show_game_analysis(QWidget* parent, std::vector<text> words, played_game game);

// A game of the journal as played, from its turns: the player's words, the
// computer's words with the replies that came to them and its candidates
// after each strike. The statistics window's list opens a game's analysis
// through show_journal_game_analysis.
played_game played_game_of(const journal_game& game, const std::vector<journal_turn>& turns);
// Reads the game's dictionary file and shows the analysis; tells the player
// when the file cannot be read or is no longer the one the game was played on.
void show_journal_game_analysis(QWidget* parent, const journal_game& game,
                                const std::vector<journal_turn>& turns);

// A number of words left on average as the window shows it: one decimal, a comma.
QString average_text(double average);

}  // namespace lexor
