#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "engine/program_files.h"
#include "records/settings_location.h"
#include "ui/game_app.h"
#include "ui/qt_strings.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("lexor"));
  QApplication::setApplicationVersion(QStringLiteral(LEXOR_VERSION));
  // The windows belong to the menu entry named by the component id.
  QApplication::setDesktopFileName(QStringLiteral(LEXOR_APP_ID));
  QApplication::setWindowIcon(
      QIcon::fromTheme(QStringLiteral("lexor"), QIcon(QStringLiteral(":/lexor.png"))));
  // The toolkit's own dialogs (the file dialog) speak Russian like the game.
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  QTranslator toolkit_texts;
  if (toolkit_texts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&toolkit_texts);
  // The program ends through Выход, the main window's close box or a refused
  // dictionary, never because the main window is being replaced.
  QApplication::setQuitOnLastWindowClosed(false);
  // LEXOR_DATA_FROM_PROGRAM: the installed data folder relative to the
  // installed executable's folder, so that an installed tree can be moved.
  lexor::game_app game(lexor::locate_program_files(lexor::program_folder(),
                                                   lexor::to_text(QStringLiteral(LEXOR_DATA_FROM_PROGRAM)),
                                                   lexor::user_environment::of_this_process()));
  game.start();
  return QApplication::exec();
}
