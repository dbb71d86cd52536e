#pragma once
#include <QMainWindow>

namespace lexor {

// The main window "Game".
class main_window : public QMainWindow {
  Q_OBJECT
 public:
  explicit main_window(QWidget* parent = nullptr);
};

}  // namespace lexor
