#pragma once
#include <QFont>
#include <QRect>
#include <QStringList>
#include <functional>

#include "ui/game_dialog.h"

class QLabel;
class QLineEdit;
class QMovie;
class QPlainTextEdit;
class QPushButton;

namespace lexor {

class layout_table;

// The result dialog's layout, row by row: the picture, the computer's word,
// the row that checks one's own replies and its findings, the button.
const layout_table& game_result_layout();

// The result dialog "game_result": the outcome's picture and the word the
// computer had hidden. Below them the player can name the word he had hidden
// and have his answers checked; that stores nothing and changes no outcome.
class game_result : public game_dialog {
  Q_OBJECT
 public:
  explicit game_result(QWidget* parent = nullptr);

  // A missing or unreadable picture leaves the picture box empty. On a
  // screen of device pixel ratio above 1 the picture drawn at twice the
  // size, NAME@2x.png beside NAME.gif, is shown instead when it can be read.
  void load_picture(const QString& path);
  void set_hidden_word(const QString& word);

  // Gives the lines that the check shows for the word the player typed.
  using reply_checker = std::function<QStringList(const QString& typed_word)>;
  void set_reply_checker(reply_checker check);

  // «Игра с подсказкой» under the check when the count of the words that
  // still fit was shown in this game.
  void set_hint_used(bool used);
  // What «Разбор» does, given the word typed into «Ваше слово:»; the button
  // is disabled until there is one.
  using analysis_opener = std::function<void(const QString& typed_word)>;
  void set_analysis_opener(analysis_opener open);

 private:
  bool load_sharp_picture(const QString& path);
  void name_picture(const QString& path);

  QLabel* picture_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* hidden_word_ = nullptr;
  QFont hidden_word_font_;   // the word's font as the layout fits it
  QRect hidden_word_place_;  // and its place
  QMovie* movie_ = nullptr;
  QLineEdit* your_word_ = nullptr;
  QPlainTextEdit* check_lines_ = nullptr;
  reply_checker checker_;
  QLabel* hint_used_ = nullptr;
  QPushButton* analysis_ = nullptr;
  analysis_opener opener_;

  void check_replies();
};

// The file drawn at twice the size for a picture: "dir/NAME@2x.png" for
// "dir/NAME.gif".
QString sharp_picture_path(const QString& path);

}  // namespace lexor
