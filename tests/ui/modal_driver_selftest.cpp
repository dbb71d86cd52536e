// Test functions that are meant to fail, each in its own way, run by CTest
// one at a time with a check of their output (tests/ui/CMakeLists.txt). A
// function that outlives its failure prints "went on", which makes the CTest
// test fail; one that hangs runs into the CTest test's timeout.
#include <QDialog>
#include <QtTest>
#include <chrono>

#include "tests/ui/modal_driver.h"
#include "tests/ui/verify_call.h"

using lexor::testing::modal_driver;

namespace {

void helper_with_a_failing_check() {
  QCOMPARE(1 + 1, 3);
  qInfo("the helper went on");
}

}  // namespace

class modal_driver_selftest : public QObject {
  Q_OBJECT
 private slots:
  void a_step_for_another_window_fails_the_test() {
    modal_driver driver(std::chrono::milliseconds(500));
    driver.on(QStringLiteral("other_dialog"), [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("shown_dialog"));
    dialog.exec();
    QVERIFY(driver.done());
    qInfo("went on after the dialog");
  }

  void a_failed_check_in_a_step_fails_the_test() {
    modal_driver driver;
    driver.on(QStringLiteral("shown_dialog"), [](QWidget* w) {
      QVERIFY(w->isHidden());
      static_cast<QDialog*>(w)->accept();
    });
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("shown_dialog"));
    dialog.exec();
    QVERIFY(driver.done());
    qInfo("went on after the step");
  }

  void a_step_whose_window_never_comes_fails_the_test() {
    modal_driver driver;
    driver.on(QStringLiteral("never_shown"), [](QWidget*) {});
  }

  void a_failed_check_in_a_helper_stops_its_caller() {
    VERIFY_CALL(helper_with_a_failing_check());
    qInfo("went on after the helper");
  }
};

QTEST_MAIN(modal_driver_selftest)
#include "modal_driver_selftest.moc"
