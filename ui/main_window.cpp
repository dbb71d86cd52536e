#include "ui/main_window.h"

#include <QApplication>
#include <QMenuBar>

namespace lexor {

main_window::main_window(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Game"));
  setWindowTitle(QStringLiteral("Игра \"Лексор\" - игра"));
  auto* game_menu = menuBar()->addMenu(QStringLiteral("Игра"));
  game_menu->setObjectName(QStringLiteral("mnu_game"));
  auto* exit_action = game_menu->addAction(QStringLiteral("Выход"));
  exit_action->setObjectName(QStringLiteral("mnu_exit"));
  exit_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  connect(exit_action, &QAction::triggered, this, &QWidget::close);
  resize(369, 399);
}

}  // namespace lexor
