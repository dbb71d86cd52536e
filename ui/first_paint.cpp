#include "ui/first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace lexor {

namespace {

class first_paint_watch : public QObject {
 public:
  first_paint_watch(QWidget* window, std::function<void()> then)
      : QObject(window), window_(window), then_(std::move(then)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || done_) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    done_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    // After this paint event and the others of the same frame.
    QTimer::singleShot(0, this, [this] {
      then_();
      deleteLater();
    });
    return false;
  }

 private:
  QPointer<QWidget> window_;
  std::function<void()> then_;
  bool done_ = false;
};

}  // namespace

void after_first_paint(QWidget* window, std::function<void()> then) {
  if (window && then) new first_paint_watch(window, std::move(then));
}

QIcon program_icon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64})
    icon.addFile(QStringLiteral(":/icons/lexor-%1.png").arg(size), QSize(size, size));
  return icon;
}

void use_program_icon() {
  if (QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(program_icon());
}

void report_first_paint_if_asked(QWidget* window) {
  if (!qEnvironmentVariableIsSet("LEXOR_REPORT_FIRST_PAINT")) return;
  after_first_paint(window, [] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    // At once, whatever loop runs: a question open at start (a modal loop
    // inside start()) would otherwise leave the main loop, entered after
    // it, running on.
    std::_Exit(0);
  });
}

}  // namespace lexor
