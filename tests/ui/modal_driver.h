#pragma once
// Acts on the modal windows a test opens: each queued step runs on the next
// modal window with its object name, from inside that window's modal loop;
// message boxes that no step waits for are answered with OK and recorded.
// A popup menu counts as such a window while the next step is named for it;
// pick_menu_item chooses one of its items as the keyboard does.
//
// A modal window that no step is for, and that is no message box, fails the
// test once it has waited for `deadline`, and is closed so that its loop
// ends. So is every modal window after a check inside a step has failed.
// done() is false from then on, so the test stops at its check of done();
// steps still queued when the driver goes fail the test as well.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace lexor::testing {

class modal_driver : public QObject {
 public:
  explicit modal_driver(std::chrono::milliseconds deadline = std::chrono::seconds(5)) : deadline_(deadline) {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &modal_driver::poll);
    timer_.start();
  }
  ~modal_driver() override {
    if (!steps_.empty() && !QTest::currentTestFailed())
      QTest::qFail(qPrintable(QStringLiteral("no modal window \"%1\" came for the step waiting for it")
                                  .arg(steps_.front().name)),
                   __FILE__, __LINE__);
  }
  modal_driver(const modal_driver&) = delete;
  modal_driver& operator=(const modal_driver&) = delete;

  // step runs on the next modal window named name.
  void on(const QString& name, std::function<void(QWidget*)> action) {
    steps_.push_back({name, std::move(action)});
  }
  // Every step has run, and no check inside one has failed.
  bool done() const { return steps_.empty() && !failed_; }

  QStringList messages;  // texts of the message boxes answered by the driver
  QStringList titles;

 private:
  struct step {
    QString name;
    std::function<void(QWidget*)> action;
  };

  void poll() {
    QWidget* modal = QApplication::activePopupWidget();
    if (!modal || steps_.empty() || modal->objectName() != steps_.front().name)
      modal = QApplication::activeModalWidget();
    if (modal != waiting_for_) {
      waiting_for_ = modal;
      waiting_.invalidate();
    }
    if (!modal || starting_) return;
    if (failed_) {
      close(modal);
    } else if (!steps_.empty() && modal->objectName() == steps_.front().name) {
      // The step runs from a timer of its own, so that this one goes on
      // polling inside any modal loop the step opens.
      starting_ = true;
      QTimer::singleShot(
          0, this, [this, action = std::move(steps_.front().action), target = QPointer<QWidget>(modal)] {
            starting_ = false;
            if (!target) return;
            acting_on_.push_back(target);
            action(target);
            acting_on_.pop_back();
            if (QTest::currentTestFailed()) fail_all();
          });
      steps_.pop_front();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      titles << box->windowTitle();
      box->accept();
    } else if (!is_acted_on(modal)) {
      if (!waiting_.isValid()) waiting_.start();
      if (std::chrono::milliseconds(waiting_.elapsed()) >= deadline_) {
        const QString next = steps_.empty() ? QStringLiteral("none")
                                            : QLatin1Char('"') + steps_.front().name + QLatin1Char('"');
        QTest::qFail(
            qPrintable(
                QStringLiteral("the modal window \"%1\" has waited %2 ms with no step for it; next step: %3")
                    .arg(modal->objectName())
                    .arg(waiting_.elapsed())
                    .arg(next)),
            __FILE__, __LINE__);
        fail_all();
        close(modal);
      }
    }
  }

  bool is_acted_on(QWidget* w) const {
    for (const auto& target : acting_on_)
      if (target == w) return true;
    return false;
  }

  void fail_all() {
    failed_ = true;
    steps_.clear();
  }

  // Ends the window's modal loop, whatever the window makes of Esc or its close box.
  static void close(QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    if (modal->isVisible()) modal->hide();
  }

  std::chrono::milliseconds deadline_;
  QTimer timer_;
  std::deque<step> steps_;
  bool starting_ = false;
  bool failed_ = false;
  std::vector<QPointer<QWidget>> acting_on_;  // windows whose steps are running
  QPointer<QWidget> waiting_for_;
  QElapsedTimer waiting_;
};

// Chooses the item of the popup menu with that text, as the arrow keys and
// Enter do; an item that is missing or disabled fails the test and closes
// the menu unchosen.
inline void pick_menu_item(QWidget* popup, const QString& item) {
  auto* menu = qobject_cast<QMenu*>(popup);
  QAction* found = nullptr;
  if (menu)
    for (QAction* action : menu->actions())
      if (action->text() == item) found = action;
  if (!found || !found->isEnabled()) {
    QTest::qFail(qPrintable(QStringLiteral("no item \"%1\" to choose").arg(item)), __FILE__, __LINE__);
    popup->close();
    return;
  }
  menu->setActiveAction(found);
  QTest::keyClick(menu, Qt::Key_Return);
}

}  // namespace lexor::testing
