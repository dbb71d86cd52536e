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

  // A missing or unreadable picture leaves the picture box empty. On a
  // screen of device pixel ratio above 1 the picture drawn at twice the
  // size, NAME@2x.png beside NAME.gif, is shown instead when it can be read.
  void load_picture(const QString& path);
  void set_hidden_word(const QString& word);

 private:
  bool load_sharp_picture(const QString& path);
  void name_picture(const QString& path);

  QLabel* picture_ = nullptr;
  QLabel* hidden_word_ = nullptr;
  QMovie* movie_ = nullptr;
};

// The file drawn at twice the size for a picture: "dir/NAME@2x.png" for
// "dir/NAME.gif".
QString sharp_picture_path(const QString& path);

}  // namespace lexor
