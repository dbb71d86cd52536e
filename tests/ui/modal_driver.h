#pragma once
// Acts on the modal windows a test opens: each queued step runs on the next
// modal window with its object name, from inside that window's modal loop;
// message boxes that no step waits for are answered with OK and recorded.
#include <QApplication>
#include <QMessageBox>
#include <QObject>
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
  void on(const QString& name, std::function<void(QWidget*)> step) {
    steps_.push_back({name, std::move(step)});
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
    if (!modal) return;
    // A step may open further modal loops; this runs again inside them.
    if (!steps_.empty() && modal->objectName() == steps_.front().name) {
      const step next = std::move(steps_.front());
      steps_.pop_front();
      next.action(modal);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      titles << box->windowTitle();
      box->accept();
    }
  }

  QTimer timer_;
  std::deque<step> steps_;
};

}  // namespace lexor::testing
