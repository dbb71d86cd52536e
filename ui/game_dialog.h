#pragma once
#include <QDialog>

class QKeyEvent;
class QShowEvent;

namespace lexor {

// A dialog of the game: centred on the screen each time it is shown, wherever
// the main window stands. Esc closes it only when it has a cancel button.
class game_dialog : public QDialog {
  Q_OBJECT
 public:
  explicit game_dialog(QWidget* parent = nullptr, bool has_cancel_button = false);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool has_cancel_button_;
};

}  // namespace lexor
