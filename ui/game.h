#pragma once
#include <QFont>
#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <vector>

#include "engine/game_state.h"
#include "engine/word_analysis.h"
#include "text/text.h"

class QAction;
class QLineEdit;
class QPlainTextEdit;

namespace lexor {

class layout_table;

// The main window's layout, row by row: the line under the menu, the
// headings, the histories, the reply and word fields, the alphabet's heading
// and its three rows of letters.
const layout_table& game_layout();
// The same with the hint line under the histories (Игра → Подсказка): the
// rows below it move down, and the window grows by as much.
const layout_table& game_layout_with_hint();

// One letter of the alphabet notepad: a label that reports a click made
// inside its own rectangle, and holds its mark as a tag.
class letter_label : public QLabel {
  Q_OBJECT
 public:
  letter_label(const QString& letter, QWidget* parent);
  QString tag;  // "" (never clicked), "0" unmarked, "1" grey, "2" red

 signals:
  void clicked(letter_label* self);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

// The main window "Game": the two histories, the reply and word fields, the
// alphabet and the menu. It shows what the engine asks through the game view
// operations below; the program object answers its requests.
class Game : public QMainWindow {
  Q_OBJECT
 public:
  // Load: the input fields are disabled. The window only reads the game
  // state (whether a game is under way, the settings file for the ratings);
  // the program object, which outlives it, writes it.
  explicit Game(const game_state& state, QWidget* parent = nullptr);

  // The game view operations the main window answers.
  text read_reply_field() const;
  text read_word_field() const;
  void clear_input_fields();
  void show_computer_words(const text& t);
  void show_player_words(const text& t);
  void show_player_name(const text& t);
  void show_message(const text& t);
  void set_inputs_enabled(bool enabled);

  // The menu item Подсказка, checked or not, as the program object says.
  void set_hint_checked(bool on);
  // The hint line: none hides it, and the window is as without it; a hint
  // shows «Подходящих слов: N», and why the player's last word cannot be the
  // computer's where it cannot. A click on it lists the words when there are
  // at most hint_list_limit.
  void show_hint(const fitting_hint* hint);
  QLabel* hint_line() const { return hint_; }
  // The line under the fields that says what the turn waits for; "" hides it.
  void show_turn_line(const QString& line);
  // Puts the cursor in the field the player types next: the reply field when
  // the computer has asked (reply_due), else «Ваше слово».
  void focus_next_field(bool reply_due);

  // Moves a letter one step through unmarked, grey and red.
  void change_button_font(letter_label* label);

  const std::vector<letter_label*>& letters() const { return letters_; }

  // Hides the window for good and deletes it once its own key handling, if
  // a turn is in progress, has returned.
  void retire();

 signals:
  void new_game_requested();
  // Игра → Статистика (F6).
  void statistics_requested();
  void exit_requested();
  // Enter during a game.
  void turn_requested();
  // The player turned the menu item Подсказка on or off.
  void hint_toggled(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void load();
  void build_controls();
  void build_menu();
  void build_alphabet(QWidget* area);
  bool is_menu_shortcut(const QKeyEvent* key) const;
  void place_controls(const layout_table& layout);
  void list_hint_words();

  const game_state& state_;
  QPlainTextEdit* computer_words_ = nullptr;
  QPlainTextEdit* player_words_ = nullptr;
  QLineEdit* guessed_ = nullptr;
  QLineEdit* next_word_ = nullptr;
  QLabel* gamer_name_ = nullptr;
  QLabel* turn_line_ = nullptr;
  QFont gamer_name_font_;  // the heading's font as the layout fits it
  std::vector<letter_label*> letters_;
  std::vector<QAction*> shortcut_actions_;
  QAction* hint_action_ = nullptr;
  QLabel* hint_ = nullptr;
  QWidget* area_ = nullptr;
  std::vector<text> hint_words_;  // the words the hint line lists on a click
  int turns_in_progress_ = 0;
  bool retired_ = false;
};

}  // namespace lexor
