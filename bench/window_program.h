#pragma once
// What the benchmarks that time the program through its windows share: the
// program on a settings folder of its own, a generator that always draws the
// same, a watch of the windows' first paints, and the median of the rounds.
// For one QApplication on the user-interface thread.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/settings_folder.h"
#include "engine/program_files.h"
#include "engine/random_source.h"
#include "ui/game_app.h"

namespace lexor::bench {

// Acts on top-level windows at their first paint: records the moment for
// the window awaited, and runs the step queued for each window by name (a
// message box is named "message", any other window by its object name).
class paint_watch : public QObject {
 public:
  paint_watch() { qApp->installEventFilter(this); }

  // step runs, from the event loop, once the next window named `name` has
  // painted itself.
  void on(const QString& name, std::function<void(QWidget*)> step) {
    steps_.push_back({name, std::move(step)});
  }
  // The clock starts now; shown_at() gives the first paint of `name` after it.
  void await(const QString& name) {
    awaited_ = name;
    shown_ms_ = -1;
    clock_.start();
  }
  double shown_at() const { return shown_ms_; }
  bool idle() const { return steps_.empty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow()) return false;
    const QString name =
        qobject_cast<QMessageBox*>(widget) ? QStringLiteral("message") : widget->objectName();
    if (name == awaited_ && shown_ms_ < 0) shown_ms_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    if (!steps_.empty() && steps_.front().name == name) {
      auto step = std::move(steps_.front().step);
      steps_.erase(steps_.begin());
      QTimer::singleShot(0, widget, [step = std::move(step), target = QPointer<QWidget>(widget)] {
        if (target) step(target);
      });
    }
    return false;
  }

 private:
  struct queued {
    QString name;
    std::function<void(QWidget*)> step;
  };
  std::vector<queued> steps_;
  QString awaited_;
  double shown_ms_ = -1;
  QElapsedTimer clock_;
};

inline void close_window(QWidget* w) { w->close(); }

class fixed_random : public random_source {
 public:
  void reseed() override {}
  float draw() override { return 0.5f; }
};

// The program on a settings file of `players` players (the number names the
// folder, so two programs differ in it) whose dictionary is `dictionary`;
// `prepare` puts what else the program is to find into the folder before it
// starts. Its main window is shown and active.
struct timed_program {
  settings_folder files;
  std::unique_ptr<game_app> app;

  timed_program(int players, const std::string& dictionary,
                const std::function<void(const settings_folder&)>& prepare)
      : files(players, dictionary) {
    prepare(files);
    app = std::make_unique<game_app>(program_files_in(files.program_dir()), std::make_unique<fixed_random>());
    app->start();
    activate();
  }

  QWidget* window() const { return app->window(); }
  // The menu's shortcuts work across the whole application, so only the
  // program being timed shows its main window.
  void bring_forward(const timed_program& other) const {
    other.window()->hide();
    window()->show();
    activate();
  }
  void activate() const {
    window()->activateWindow();
    if (!QTest::qWaitForWindowActive(window())) std::fprintf(stderr, "the main window is not active\n");
  }
};

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace lexor::bench
