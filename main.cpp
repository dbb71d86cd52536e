#include <QApplication>
#include <QIcon>

#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lexor"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/lexor.png")));
  lexor::main_window window;
  window.show();
  return QApplication::exec();
}
