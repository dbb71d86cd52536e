#pragma once
#include <QString>
#include <functional>
#include "ui/game_dialog.h"

#include "text/text.h"
#include "ui/parameters_owner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lexor {

class gamesubs;
class game_view;
class layout_table;

// The parameters dialog's layout, row by row.
const layout_table& start_game_layout();

// The level list's entry of the level «мастер», "6 — мастер", and the level
// text that a level field's text stands for: the master's entry stands for
// its number, which is what is stored; any other text stands for itself.
QString master_level_caption();
QString level_text_of(const QString& field);

// The parameters dialog "start_game", where every game begins. It is made
// empty; load_parameters fills it from the settings file and shows it.
class start_game : public game_dialog {
  Q_OBJECT
 public:
  // owner: the program object, which stays while the dialog is open.
  explicit start_game(parameters_owner& owner, QWidget* parent = nullptr);

  // Fills the dialog from the settings file (storing "who starts" back as it
  // reads), then shows it modally; returns once it has been closed.
  void load_parameters();

  // Whether the last Start pressed here began a game.
  bool started() const { return started_; }
  // «Моё слово» in lower case as the Start took it; "" when left empty.
  const text& own_word() const { return own_word_; }
  // «Только слова из словаря»: shown as given; each click tells the change.
  void set_only_dictionary_words(bool on);
  bool only_dictionary_words() const;
  std::function<void(bool)> on_only_dictionary_words_changed;

 private:
  void pick_who_starts(bool player_starts);
  void keep_tab_stop_on_choice();
  // The standard dictionaries by name, or another file through the file dialog.
  void choose_dictionary();
  void choose_dictionary_file();
  void show_chosen_file();
  void begin_game();
  void open_rules();

  bool eventFilter(QObject* watched, QEvent* event) override;
  void show_own_word(bool shown);

  // The dictionary label shows the chosen dictionary, or the prompt where
  // it says so.
  void show_dictionary(const QString& shown);

  parameters_owner& owner_;
  // The chosen dictionary, as stored ("" or "*" for none): what Старт
  // starts with, whatever the label shows.
  text dictionary_;
  text chosen_file_;  // the file picked in the file-open dialog during this opening
  bool started_ = false;
  text own_word_;

  QComboBox* players_ = nullptr;
  QComboBox* level_ = nullptr;
  QRadioButton* player_starts_ = nullptr;
  QRadioButton* computer_starts_ = nullptr;
  QLabel* player_starts_caption_ = nullptr;
  QLabel* computer_starts_caption_ = nullptr;
  QLineEdit* own_word_field_ = nullptr;
  QPushButton* show_own_word_ = nullptr;
  QCheckBox* only_dictionary_words_ = nullptr;
  QLabel* dictionary_path_ = nullptr;
};

}  // namespace lexor
