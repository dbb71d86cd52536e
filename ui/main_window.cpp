/*
 * Builds a plain top-level window whose own behaviour lies in two menus: one closes the window,
 * the other runs the about dialog.
 */
#include "ui/main_window.h"

#include <QApplication>
#include <QMenuBar>

#include "ui/about_dialog.h"
#include "ui/twips.h"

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

  auto* help_menu = menuBar()->addMenu(QStringLiteral("Помощь"));
  help_menu->setObjectName(QStringLiteral("mnu_help"));
  auto* about_action = help_menu->addAction(QStringLiteral("О программе"));
  about_action->setObjectName(QStringLiteral("mnu_about"));
  connect(about_action, &QAction::triggered, this, [this] {
    // The dialog lives on the stack: exec() blocks until it is closed, and it is destroyed before
    // the slot returns.
    about_dialog dialog(this);
    dialog.exec();
  });

  // At 15 twips to a 96-dpi pixel this is 369 by 399, a starting size that the user can change.
  resize(twips(5535), twips(5985));
}

}  // namespace lexor
