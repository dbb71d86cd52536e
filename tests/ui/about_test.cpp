/*
 * Checks the about box by looking up its widgets by object name: texts, fit of the credit lines,
 * colours, button font, position and closing. Each test makes its own dialog. Two settings are
 * shared by the whole process: the application version, set by the test that measures the lines,
 * and the application palette, which the colour test replaces and then puts back.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "ui/about.h"
#include "ui/window_fonts.h"

class about_test : public QObject {
  Q_OBJECT
 private slots:
  void shows_caption_heading_and_three_credit_lines() {
    lexor::about dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("about"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("О программе \"Лексор\""));
    auto* makers = dialog.findChild<QLabel*>(QStringLiteral("makers"));
    QVERIFY(makers);
    QCOMPARE(makers->text(), QStringLiteral("Авторы"));
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("about_text"));
    QVERIFY(text);
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->toPlainText().split(QLatin1Char('\n')).size(), 3);
    QVERIFY(text->toPlainText().contains(QStringLiteral("OpenCorpora")));
  }

  void the_last_line_gives_the_version_and_both_licences_within_the_box() {
    // Set before the dialog is made, so the last credit line can be compared with this very
    // number.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    lexor::about dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("about_text"));
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.last(), QStringLiteral("Версия 1.0.0. Код: GPL-3.0-or-later, словари: CC BY-SA 3.0."));
    // No line is cut off at the box's edge, even with a longer version.
    QCoreApplication::setApplicationVersion(QStringLiteral("10.10.10"));
    const QFontMetrics metrics(text->font());
    const int room = text->viewport()->width() - 2 * static_cast<int>(text->document()->documentMargin());
    // The lines taken from the dialog still carry 1.0.0; version_and_licences() is called after
    // the change and adds the longer line to the same check.
    for (const QString& line : lines + QStringList(lexor::version_and_licences()))
      QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
  }

  // The credits in the desktop's window-text colour on the tooltip colour;
  // in a palette whose window text would not read on its tooltips, in the
  // tooltip text. The button in the dialogs' font.
  void credits_colours_and_button_font() {
    const QPalette system = QApplication::palette();
    // Copies the desktop's palette and replaces three roles. The tooltip colours are the same in
    // both cases, so the window text alone decides which role the credits should take.
    const auto palette_with = [&system](QColor window_text) {
      QPalette colours = system;
      colours.setColor(QPalette::WindowText, window_text);
      colours.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
      colours.setColor(QPalette::ToolTipText, QColor(20, 20, 20));
      return colours;
    };
    // Navy (0, 0, 128) stands out on the pale tooltip colour (255, 255, 220) and is expected as it
    // is. Near-white (240, 240, 240) would vanish there, so the tooltip text (20, 20, 20) is
    // expected instead.
    const struct {
      QPalette colours;
      QPalette::ColorRole writing;
    } cases[] = {{palette_with(QColor(0, 0, 128)), QPalette::WindowText},
                 {palette_with(QColor(240, 240, 240)), QPalette::ToolTipText}};
    for (const auto& c : cases) {
      // The palette goes in before the dialog is made, so the dialog picks its colours under it.
      QApplication::setPalette(c.colours);
      lexor::about dialog;
      auto* credits = dialog.findChild<QPlainTextEdit*>(QStringLiteral("about_text"));
      QCOMPARE(credits->palette().color(QPalette::Text), c.colours.color(c.writing));
      QCOMPARE(credits->palette().color(QPalette::Base), c.colours.color(QPalette::ToolTipBase));
      QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("cmd_ok_about"))->font(), lexor::dialog_font());
    }
    // The palette belongs to the application, and the tests that follow would otherwise run in the
    // last case's colours.
    QApplication::setPalette(system);
  }

  void stands_centred_on_the_screen_wherever_the_main_window_is() {
    QWidget owner;
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    lexor::about dialog(&owner);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The owner sits in the screen's corner, so a dialog centred on its parent would miss the
    // middle of the screen by far more than the four pixels allowed below.
    const QPoint offset = dialog.geometry().center() - owner.screen()->availableGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
  }

  void ok_and_escape_close_it() {
    // A fresh dialog for each way of closing, since the first pass leaves its own hidden.
    for (bool by_escape : {false, true}) {
      lexor::about dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      if (by_escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else
        dialog.findChild<QPushButton*>(QStringLiteral("cmd_ok_about"))->click();
      QVERIFY(!dialog.isVisible());
    }
  }
};

QTEST_MAIN(about_test)
#include "about_test.moc"
