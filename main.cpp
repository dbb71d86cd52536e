#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/game_app.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lexor"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/lexor.png")));
  // The toolkit's own dialogs (the file dialog) speak Russian like the game.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  QTranslator toolkit_texts;
  if (toolkit_texts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&toolkit_texts);
  // The program ends through Выход, the main window's close box or a refused
  // dictionary, never because the main window is being replaced.
  QApplication::setQuitOnLastWindowClosed(false);
  lexor::game_app game(lexor::program_folder());
  game.start();
  return QApplication::exec();
}
