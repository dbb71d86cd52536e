/*
 * Checks lexor's program icon and its hook for work put off until a window has first painted. The
 * icon must offer its five sizes and draw each at exactly that size. The hook is set before the
 * window is shown; its callback counts its runs, which must stay at 0 until then, reach 1, and not
 * grow on a repaint or on another window's painting.
 */
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

#include "ui/first_paint.h"

class first_paint_test : public QObject {
  Q_OBJECT
 private slots:
  void the_icon_comes_from_the_resources_in_the_window_icon_sizes() {
    const QIcon icon = lexor::program_icon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    for (const QSize& size : icon.availableSizes()) {
      const QPixmap drawn = icon.pixmap(size);
      QVERIFY(!drawn.isNull());
      QCOMPARE(drawn.size(), size);
    }
    // The program's icon is not the theme's: no lookup by name.
    QVERIFY(icon.name().isEmpty());
  }

  void what_waits_for_the_first_paint_runs_once_after_it() {
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    lexor::after_first_paint(&window, [&runs] { ++runs; });
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);  // not shown yet
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Polled, as the callback may come a few event loop turns after the exposure.
    QTRY_COMPARE(runs, 1);
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
  }

  void a_paint_of_another_window_does_not_count() {
    QWidget watched, other;
    int runs = 0;
    lexor::after_first_paint(&watched, [&runs] { ++runs; });
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
  }
};

QTEST_MAIN(first_paint_test)
#include "first_paint_test.moc"
