#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "engine/program_files.h"
#include "records/settings_location.h"
#include "ui/first_paint.h"
#include "ui/font_configuration_ahead.h"
#include "ui/game_app.h"
#include "ui/qt_strings.h"

int main(int argc, char* argv[]) {
  // The font configuration is read while the toolkit connects to the
  // display, and is ready before the first window asks for a font.
  lexor::font_configuration_ahead font_configuration;
  QApplication app(argc, argv);
  font_configuration.wait();
  QApplication::setApplicationName(QStringLiteral("lexor"));
  QApplication::setApplicationVersion(QStringLiteral(LEXOR_VERSION));
  // The windows belong to the menu entry named by the component id.
  QApplication::setDesktopFileName(QStringLiteral(LEXOR_APP_ID));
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
  // The icon from the program's own resources, once the window has first
  // painted: neither the icon theme's lookup nor the decoding of its sizes
  // stands between the start and the first sight of the window.
  lexor::after_first_paint(game.window(), lexor::use_program_icon);
  // Watches installed later see the paint first: the benchmark's moment is
  // taken before the icon is set.
  lexor::report_first_paint_if_asked(game.window());
  return QApplication::exec();
}
