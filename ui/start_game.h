#pragma once
#include <functional>
#include "ui/game_dialog.h"

#include "text/text.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lexor {

class gamesubs;
class game_view;
class layout_table;

// The parameters dialog's layout, row by row.
const layout_table& start_game_layout();

// The parameters dialog "start_game", where every game begins. It is made
// empty; load_parameters fills it from the settings file and shows it.
class start_game : public game_dialog {
  Q_OBJECT
 public:
  start_game(gamesubs& game, game_view& view, std::function<void()> exit_program, QWidget* parent = nullptr);

  // Fills the dialog from the settings file (storing "who starts" back as it
  // reads), then shows it modally; returns once it has been closed.
  void load_parameters();

 private:
  void pick_who_starts(bool player_starts);
  void keep_tab_stop_on_choice();
  void choose_dictionary();
  void begin_game();
  void open_rules();

  gamesubs& game_;
  game_view& view_;
  std::function<void()> exit_program_;
  text chosen_file_;  // the file picked in the file-open dialog during this opening

  QComboBox* players_ = nullptr;
  QComboBox* level_ = nullptr;
  QRadioButton* player_starts_ = nullptr;
  QRadioButton* computer_starts_ = nullptr;
  QLabel* dictionary_path_ = nullptr;
};

}  // namespace lexor
