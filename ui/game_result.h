#pragma once
#include "ui/game_dialog.h"

class QLabel;
class QMovie;

namespace lexor {

// The result dialog "game_result": the outcome's picture and the word the
// computer had hidden.
class game_result : public game_dialog {
  Q_OBJECT
 public:
  explicit game_result(QWidget* parent = nullptr);

  // A missing or unreadable picture leaves the picture box empty.
  void load_picture(const QString& path);
  void set_hidden_word(const QString& word);

 private:
  QLabel* picture_ = nullptr;
  QLabel* hidden_word_ = nullptr;
  QMovie* movie_ = nullptr;
};

}  // namespace lexor
