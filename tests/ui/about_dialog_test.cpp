/*
 * Checks the about box through its widgets, which it finds by object name. The tests cover its
 * caption and credits, the width of the credit lines, its place on the screen, and closing it by
 * OK or Escape. Each test makes its own dialog, so what passes between them is the process-wide
 * application version, set by the test that measures the lines.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "ui/about_dialog.h"

class about_dialog_test : public QObject {
  Q_OBJECT
 private slots:
  void shows_caption_heading_and_three_credit_lines() {
    lexor::about_dialog dialog;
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
    // Set before the dialog is made, so that the credits carry 1.0.0 whichever moment they are
    // composed.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    lexor::about_dialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("about_text"));
    const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.last(), QStringLiteral("Версия 1.0.0. Код: GPL-3.0-or-later, словари: CC BY-SA 3.0."));
    // No line is cut off at the box's edge, even with a longer version.
    QCoreApplication::setApplicationVersion(QStringLiteral("10.10.10"));
    const QFontMetrics metrics(text->font());
    // The viewport is already without the frame, and the document's margin is taken off on both
    // sides: a viewport of 400 with a margin of 4 leaves 392 pixels.
    const int room = text->viewport()->width() - 2 * static_cast<int>(text->document()->documentMargin());
    for (const QString& line : lines + QStringList(lexor::version_and_licences()))
      QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
  }

  void stands_centred_on_the_screen_wherever_the_main_window_is() {
    QWidget owner;
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    lexor::about_dialog dialog(&owner);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint offset = dialog.geometry().center() - owner.screen()->availableGeometry().center();
    // manhattanLength adds both deviations, so an offset of (2, 2) passes and (3, 2) fails.
    QVERIFY2(offset.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
  }

  void ok_and_escape_close_it() {
    for (bool by_escape : {false, true}) {
      lexor::about_dialog dialog;
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      // Escape goes to the dialog itself, while click() presses the button without needing mouse
      // or focus.
      if (by_escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else
        dialog.findChild<QPushButton*>(QStringLiteral("cmd_ok_about"))->click();
      QVERIFY(!dialog.isVisible());
    }
  }
};

QTEST_MAIN(about_dialog_test)
#include "about_dialog_test.moc"
