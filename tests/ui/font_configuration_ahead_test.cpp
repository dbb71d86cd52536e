// The font configuration read ahead on a thread of its own, begun before the
// application as the program begins it, is the one the toolkit then draws
// with; reading it again finds it loaded and keeps it.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "ui/font_configuration_ahead.h"
#include "ui/window_fonts.h"

class font_configuration_ahead_test : public QObject {
  Q_OBJECT

 public:
  explicit font_configuration_ahead_test(FcConfig* read_ahead) : read_ahead_(read_ahead) {}

 private slots:
  void the_toolkit_draws_with_the_configuration_read_ahead() {
    QVERIFY(read_ahead_ != nullptr);
    // The toolkit fills its font database from the configuration only now.
    const QStringList families = QFontDatabase::families();
    QVERIFY(!families.isEmpty());
    QCOMPARE(FcConfigGetCurrent(), read_ahead_);
    // The windows' fonts find the faces the system has (install-deps.sh
    // installs the faces of Arial's and Courier's widths).
    QVERIFY2(families.contains(QFontInfo(lexor::arial(12)).family()),
             qPrintable(QFontInfo(lexor::arial(12)).family()));
    QVERIFY(families.contains(QFontInfo(lexor::courier_new(15.75)).family()));
  }

  void reading_again_finds_it_loaded_and_keeps_it() {
    {
      lexor::font_configuration_ahead again;
      again.wait();
      again.wait();
    }
    // Ended without a wait: the end waits.
    { lexor::font_configuration_ahead unwaited; }
    QCOMPARE(FcConfigGetCurrent(), read_ahead_);
  }

 private:
  FcConfig* read_ahead_;
};

int main(int argc, char* argv[]) {
  // As the program begins it: before the application connects to the display.
  lexor::font_configuration_ahead reading;
  QApplication app(argc, argv);
  reading.wait();
  font_configuration_ahead_test test(FcConfigGetCurrent());
  return QTest::qExec(&test, argc, argv);
}

#include "font_configuration_ahead_test.moc"
