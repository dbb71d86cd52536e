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
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/window_program.h"

namespace {

using lexor::bench::close_window;
using lexor::bench::median;
using lexor::bench::paint_watch;
using lexor::bench::settings_folder;
using program = lexor::bench::timed_program;

// The program with the standard dictionary and the result pictures beside it.
program program_of(int players) {
  return program(players, (settings_folder::folder_for(players) / "r5.txt").string(),
                 [](const settings_folder& files) {
                   for (const char* name : {"r5.txt", "cmpwin.gif", "plrwin.gif", "draw.gif"}) {
                     QFile::copy(QStringLiteral(LEXOR_DATA_DIR "/") + QString::fromLatin1(name),
                                 QString::fromStdString((files.folder() / name).string()));
                   }
                 });
}

struct timings {
  std::vector<double> new_game, give_up, ratings;
};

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
  program one = program_of(1);
  program many = program_of(32767);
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
