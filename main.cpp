#include <QApplication>
#include <QIcon>

#include "ui/game_app.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lexor"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/lexor.png")));
  // The program ends through Выход, the main window's close box or a refused
  // dictionary, never because the main window is being replaced.
  QApplication::setQuitOnLastWindowClosed(false);
  lexor::game_app game(lexor::program_folder());
  game.start();
  return QApplication::exec();
}
