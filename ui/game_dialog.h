#pragma once
#include <QDialog>

class QKeyEvent;
class QShowEvent;

namespace lexor {

// A dialog of the game: centred on the screen each time it is shown, wherever
// the main window stands, and no larger than the screen's free area. Esc closes it only when it has a cancel
// button (or a button that does as much, such as the OK that only closes it). Enter on a focused button
// presses it; the dialog has no default button for Enter pressed elsewhere.
class game_dialog : public QDialog {
  Q_OBJECT
 public:
  explicit game_dialog(QWidget* parent = nullptr, bool closes_on_escape = false);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool closes_on_escape_;
};

}  // namespace lexor
