#pragma once
// Acts on the modal windows a test opens: each queued step runs on the next
// modal window with its object name, from inside that window's modal loop;
// message boxes that no step waits for are answered with OK and recorded.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <utility>

namespace lexor::testing {

class modal_driver : public QObject {
 public:
  modal_driver() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &modal_driver::poll);
    timer_.start();
  }

  // step runs on the next modal window named name.
  void on(const QString& name, std::function<void(QWidget*)> action) {
    steps_.push_back({name, std::move(action)});
  }
  bool done() const { return steps_.empty(); }

  QStringList messages;  // texts of the message boxes answered by the driver
  QStringList titles;

 private:
  struct step {
    QString name;
    std::function<void(QWidget*)> action;
  };

  void poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || starting_) return;
    if (!steps_.empty() && modal->objectName() == steps_.front().name) {
      // The step runs from a timer of its own, so that this one goes on
      // polling inside any modal loop the step opens.
      starting_ = true;
      QTimer::singleShot(
          0, this, [this, action = std::move(steps_.front().action), target = QPointer<QWidget>(modal)] {
            starting_ = false;
            if (target) action(target);
          });
      steps_.pop_front();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      titles << box->windowTitle();
      box->accept();
    }
  }

  QTimer timer_;
  std::deque<step> steps_;
  bool starting_ = false;
};

}  // namespace lexor::testing
