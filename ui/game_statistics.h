#pragma once
// The statistics window «Статистика» (Игра → Статистика, F6): one player's
// figures from the journal, the rating and counts the settings file holds,
// two charts, a table by level and dictionary, the last games with the whole
// history of each, and the player's games saved as a CSV file.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "journal/journal_game.h"
#include "journal/statistics.h"
#include "records/player_registry.h"
#include "text/text.h"
#include "ui/game_dialog.h"

class QComboBox;
class QLabel;
class QTableWidget;
class QTreeWidget;

namespace lexor {

class chart;

// A player as the window lists him: named and numbered as in the settings file.
struct statistics_player {
  text name;
  text section;  // "" for a player the settings file does not hold
};

// What the window reads from the journal; each may be left empty (no journal).
struct statistics_source {
  // The players who have games in the journal.
  std::function<std::vector<statistics_player>()> players;
  // A player's figures and his newest game_statistics::listed_games games.
  std::function<statistics_read(const statistics_player&)> read;
  // A player's games whole, newest first, for the CSV file; the listed ones when empty.
  std::function<std::vector<journal_game>(const statistics_player&)> whole_games;
  // The turns of one game, in the order played.
  std::function<std::vector<journal_turn>(std::int64_t game_id)> turns;
  // Why the journal is not read (statistics_refusal), told to the player
  // when the window opens; the reads above are then left empty.
  std::optional<text> refusal;
};

class game_statistics : public game_dialog {
  Q_OBJECT
 public:
  // The newest games listed; the CSV file holds all of them.
  static constexpr int listed_games = 100;

  // Opens on the last player of the settings file (or the first one listed).
  game_statistics(const text& settings_path, statistics_source source, QWidget* parent = nullptr);

  // Shows the figures of the player at `index` of the list.
  void show_player(int index);
  const std::vector<statistics_player>& players() const { return players_; }
  const player_statistics& figures() const { return figures_; }
  // Writes the player's games to path; tells the reason and gives false when it cannot.
  bool save_csv(const QString& path);
  // Opens the history of the game at `row` of the last games' list, modally.
  void open_game(int row);

 private:
  void ask_csv_path();

  statistics_source source_;
  player_table stored_;  // the settings file's players, entry i of section "User" i
  std::vector<statistics_player> players_;
  int shown_ = -1;                   // the player shown, by his index in players_
  std::vector<journal_game> games_;  // the player's listed games, newest first
  player_statistics figures_;
  QComboBox* player_list_ = nullptr;
  QLabel* figures_text_ = nullptr;
  QLabel* stored_text_ = nullptr;
  QLabel* hint_text_ = nullptr;
  chart* questions_ = nullptr;
  chart* ratings_ = nullptr;
  QLabel* questions_text_ = nullptr;
  QLabel* ratings_text_ = nullptr;
  QTableWidget* by_level_ = nullptr;
  QTreeWidget* last_games_ = nullptr;
};

// The history of one game in two columns, as the main window showed it.
class game_history : public game_dialog {
  Q_OBJECT
 public:
  game_history(const journal_game& game, const std::vector<journal_turn>& turns, QWidget* parent = nullptr);
};

class game_journal;
// The journal's queries as the window reads them; only the refusal when its
// file is not to be read (a link the rule does not follow stands there now).
statistics_source statistics_of_journal(game_journal& journal);

// Shows the statistics window modally over parent; returns once it is closed.
void show_statistics(QWidget* parent, const text& settings_path, statistics_source source);

}  // namespace lexor
