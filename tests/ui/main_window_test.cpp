/*
 * Creates the main window without showing it and checks its object name and its Russian window
 * title.
 */
#include <QtTest>

#include "ui/main_window.h"

class main_window_test : public QObject {
  Q_OBJECT
 private slots:
  void opens_with_its_caption() {
    lexor::main_window w;
    QCOMPARE(w.objectName(), QStringLiteral("Game"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Игра \"Лексор\" - игра"));
  }
};

QTEST_MAIN(main_window_test)
#include "main_window_test.moc"
