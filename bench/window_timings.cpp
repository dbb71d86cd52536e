// Times three actions through the program's windows, as a player makes them,
// with a settings file of 1 player and one of 32767 players side by side in
// one run: F2 until the parameters dialog is shown, a give-up (a star and
// Enter) until the result dialog is shown, and F5 until the ratings window is
// shown. A window counts as shown at its first paint. The message box that
// announces the outcome is answered as soon as it is shown.
//
//   build/bench/window_timings [rounds]     # under a display, or with
//   QT_QPA_PLATFORM=offscreen build/bench/window_timings
//
// Prints the median of each action for both files and their ratio.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "bench/settings_folder.h"
#include "engine/program_files.h"
#include "engine/random_source.h"
#include "ui/game_app.h"

namespace {

using lexor::bench::settings_folder;

// Acts on top-level windows at their first paint: records the moment for
// the window awaited, and runs the step queued for each window by name.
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

class fixed_random : public lexor::random_source {
 public:
  void reseed() override {}
  float draw() override { return 0.5f; }
};

// The program on a settings file of `players` players, with the standard
// dictionary and the result pictures beside it.
struct program {
  settings_folder files;
  std::unique_ptr<lexor::game_app> app;

  explicit program(int players) : files(players, (settings_folder::folder_for(players) / "r5.txt").string()) {
    for (const char* name : {"r5.txt", "cmpwin.gif", "plrwin.gif", "draw.gif"}) {
      QFile::copy(QStringLiteral(LEXOR_DATA_DIR "/") + QString::fromLatin1(name),
                  QString::fromStdString((files.folder() / name).string()));
    }
    app = std::make_unique<lexor::game_app>(lexor::program_files_in(files.program_dir()),
                                            std::make_unique<fixed_random>());
    app->start();
    activate();
  }

  QWidget* window() const { return app->window(); }
  // The menu's shortcuts work across the whole application, so only the
  // program being timed shows its main window.
  void bring_forward(const program& other) const {
    other.window()->hide();
    window()->show();
    activate();
  }
  void activate() const {
    window()->activateWindow();
    if (!QTest::qWaitForWindowActive(window())) std::fprintf(stderr, "the main window is not active\n");
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct timings {
  std::vector<double> new_game, give_up, ratings;
};

void close_window(QWidget* w) { w->close(); }

void time_new_game(program& p, paint_watch& watch, timings& t) {
  watch.on(QStringLiteral("start_game"), close_window);
  watch.await(QStringLiteral("start_game"));
  QTest::keyClick(p.window(), Qt::Key_F2);  // returns once the dialog has closed
  t.new_game.push_back(watch.shown_at());
  p.activate();
}

void time_ratings(program& p, paint_watch& watch, timings& t) {
  watch.on(QStringLiteral("game_ratings"), close_window);
  watch.await(QStringLiteral("game_ratings"));
  QTest::keyClick(p.window(), Qt::Key_F5);
  t.ratings.push_back(watch.shown_at());
  p.activate();
}

void time_give_up(program& p, paint_watch& watch, timings& t) {
  // A game under way, started as the player starts one.
  watch.on(QStringLiteral("start_game"), [](QWidget* d) {
    d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Игрок 1"));
    d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
  });
  QTest::keyClick(p.window(), Qt::Key_F2);
  p.activate();

  // The outcome's message box, the result dialog, and the parameters dialog
  // that closing it opens.
  watch.on(QStringLiteral("message"), [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
  watch.on(QStringLiteral("game_result"),
           [](QWidget* d) { d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); });
  watch.on(QStringLiteral("start_game"), close_window);
  auto* reply = p.window()->findChild<QLineEdit*>(QStringLiteral("txt_guessed"));
  auto* word = p.window()->findChild<QLineEdit*>(QStringLiteral("txt_next_word"));
  reply->setText(QStringLiteral("*"));
  watch.await(QStringLiteral("game_result"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QCoreApplication::sendEvent(word, &enter);  // returns once the windows are reopened
  t.give_up.push_back(watch.shown_at());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  p.activate();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

  paint_watch watch;
  program one(1);
  program many(32767);
  many.bring_forward(one);
  timings small, large;
  for (int round = 0; round < rounds; ++round) {
    // Each round in the other order, so neither file always goes first.
    program* order[] = {&one, &many};
    timings* into[] = {&small, &large};
    if (round % 2 == 1) {
      std::swap(order[0], order[1]);
      std::swap(into[0], into[1]);
    }
    for (int i = 0; i < 2; ++i) {
      order[i]->bring_forward(*order[1 - i]);
      time_new_game(*order[i], watch, *into[i]);
      time_give_up(*order[i], watch, *into[i]);
      time_ratings(*order[i], watch, *into[i]);
    }
  }
  if (!watch.idle()) std::fprintf(stderr, "some window never showed\n");

  std::printf("median of %d rounds, milliseconds\n", rounds);
  std::printf("%-36s %10s %15s %7s\n", "", "1 player", "32767 players", "ratio");
  const auto row = [](const char* action, const std::vector<double>& a, const std::vector<double>& b) {
    const double x = median(a), y = median(b);
    std::printf("%-36s %10.1f %15.1f %7.1f\n", action, x, y, x > 0 ? y / x : 0.0);
  };
  row("F2 to the parameters dialog shown", small.new_game, large.new_game);
  row("give-up to the result dialog shown", small.give_up, large.give_up);
  row("F5 to the ratings window shown", small.ratings, large.ratings);
  return 0;
}
