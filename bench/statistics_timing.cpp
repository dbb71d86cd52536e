// Times the statistics window through the program's windows, as a player
// opens it: F6 until «Статистика» is shown (its first paint), for a player
// with 100,000 games in the journal beside one with 100, side by side in one
// run. Then the parts of it on the large journal: the window's reading of
// the journal and the window made, beside the journal's query of every game
// whole and the figures worked out from those; and the window made for a
// settings file of 32767 players, each in its list.
//
//   build/bench/statistics_timing [rounds]     # under a display, or with
//   QT_QPA_PLATFORM=offscreen build/bench/statistics_timing
//
// The fixture journal is made by the journal itself (its schema), its games
// then written in one transaction of plain SQL.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/window_program.h"
#include "journal/game_journal.h"
#include "journal/statistics.h"
#include "journal/statistics_query.h"
#include "ui/game_statistics.h"

namespace {

using lexor::bench::close_window;
using lexor::bench::median;
using lexor::bench::paint_watch;
using lexor::bench::settings_folder;
using lexor::bench::timed_program;

// The games of "Игрок 1", the settings file's last player: mixed outcomes,
// levels and dictionaries, one game every ten minutes.
void write_games(const std::filesystem::path& journal_file, int games) {
  { lexor::game_journal made(journal_file); }  // the schema, as the program makes it
  sqlite3* db = nullptr;
  if (sqlite3_open(journal_file.c_str(), &db) != SQLITE_OK) std::abort();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO games(settings_path, started_at, ended_at, player_name, player_key,"
      " player_section, level, dictionary_path, word_length, word_count, dictionary_digest,"
      " player_starts, computer_word, state, outcome, player_questions, computer_questions,"
      " rating_after, hint_used) VALUES(?, ?, ?, 'Игрок 1', 'игрок 1', '1', ?, ?, 5, 3000,"
      " '9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08', ?, ?, ?, ?, ?, ?, ?, ?)",
      -1, &insert, nullptr);
  const char* dictionaries[] = {"/usr/share/lexor/r5.txt", "/usr/share/lexor/r4.txt",
                                "/home/player/слова.txt"};
  const char* words[] = {"дебют", "букет", "ковер", "сироп", "пламя", "штора", "яхонт"};
  const std::string settings = (journal_file.parent_path() / "lexor.ini").string();
  int wins = 0;
  for (int i = 0; i < games; ++i) {
    const int outcome = 1 + (i * 7 + i / 3) % 5;
    const bool dropped = i % 37 == 0;
    if (outcome == 2 || outcome == 3 || outcome == 5) ++wins;
    const std::int64_t started = 1'600'000'000 + std::int64_t{i} * 600;
    sqlite3_bind_text(insert, 1, settings.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, started);
    sqlite3_bind_int64(insert, 3, started + 300);
    sqlite3_bind_int(insert, 4, 1 + i % 5);
    sqlite3_bind_text(insert, 5, dictionaries[i % 3], -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 6, i % 2);
    sqlite3_bind_text(insert, 7, words[i % 7], -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 8, dropped ? 1 : 2);
    sqlite3_bind_int(insert, 9, dropped ? 0 : outcome);
    sqlite3_bind_int(insert, 10, 3 + i % 9);
    sqlite3_bind_int(insert, 11, 3 + i % 8);
    sqlite3_bind_int(insert, 12, wins * 100 / (i + 1));
    sqlite3_bind_int(insert, 13, i % 11 == 0 ? 1 : 0);
    if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// The program on a settings file of `players` players and a journal of
// `games` games of the first, the last player.
timed_program program_of(int players, int games) {
  return timed_program(players, "/usr/share/lexor/r5.txt", [games](const settings_folder& files) {
    write_games(files.folder() / std::string(lexor::journal_file_name), games);
  });
}

double time_statistics(timed_program& p, paint_watch& watch) {
  watch.on(QStringLiteral("game_statistics"), close_window);
  watch.await(QStringLiteral("game_statistics"));
  QTest::keyClick(p.window(), Qt::Key_F6);  // returns once the window has closed
  p.activate();
  return watch.shown_at();
}

template <typename Step>
double milliseconds(Step step) {
  QElapsedTimer clock;
  clock.start();
  step();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  constexpr int small_games = 100;
  constexpr int large_games = 100'000;

  paint_watch watch;
  timed_program small = program_of(2, small_games);
  timed_program large = program_of(1, large_games);
  std::vector<double> small_ms, large_ms, open_ms, query_ms, whole_ms, figures_ms, window_ms;
  for (int round = 0; round < rounds; ++round) {
    timed_program* order[] = {&small, &large};
    std::vector<double>* into[] = {&small_ms, &large_ms};
    if (round % 2 == 1) {
      std::swap(order[0], order[1]);
      std::swap(into[0], into[1]);
    }
    for (int i = 0; i < 2; ++i) {
      order[i]->bring_forward(*order[1 - i]);
      into[i]->push_back(time_statistics(*order[i], watch));
    }
  }

  // The parts, on the large journal.
  const auto journal_file = large.files.folder() / std::string(lexor::journal_file_name);
  lexor::game_journal journal(journal_file);
  for (int round = 0; round < rounds; ++round) {
    std::vector<lexor::journal_game> games;
    open_ms.push_back(milliseconds([&] { lexor::game_journal opened(journal_file); }));
    lexor::statistics_read read;
    query_ms.push_back(milliseconds([&] {
      read = lexor::read_statistics(journal_file, u"Игрок 1", lexor::game_statistics::listed_games);
    }));
    whole_ms.push_back(milliseconds([&] { games = journal.games_of(u"Игрок 1"); }));
    figures_ms.push_back(milliseconds([&] { (void)lexor::statistics_of(games); }));
    if (read.figures.counts.all() + read.figures.with_hint.all() != large_games)
      std::fprintf(stderr, "the figures count %lld games\n",
                   static_cast<long long>(read.figures.counts.all() + read.figures.with_hint.all()));
    window_ms.push_back(milliseconds([&] {
      lexor::game_statistics window(large.files.settings_path(), lexor::statistics_of_journal(journal));
    }));
  }

  // The most players a settings file holds, each in the player list.
  settings_folder crowded(32767);
  const auto crowded_journal = crowded.folder() / std::string(lexor::journal_file_name);
  write_games(crowded_journal, small_games);
  std::vector<double> crowded_ms;
  {
    lexor::game_journal opened(crowded_journal);
    for (int round = 0; round < rounds; ++round)
      crowded_ms.push_back(milliseconds([&] {
        lexor::game_statistics window(crowded.settings_path(), lexor::statistics_of_journal(opened));
      }));
  }

  std::printf("median of %d rounds, milliseconds\n", rounds);
  std::printf("%-40s %10s %14s\n", "", "100 games", "100000 games");
  std::printf("%-40s %10.1f %14.1f\n", "F6 to the statistics window shown", median(small_ms),
              median(large_ms));
  std::printf("of which, with 100000 games:\n");
  std::printf("%-40s %25.1f\n", "  the journal opened", median(open_ms));
  std::printf("%-40s %25.1f\n", "  the window's reading: figures, 100 newest", median(query_ms));
  std::printf("%-40s %25.1f\n", "  the window made (its reading included)", median(window_ms));
  std::printf("beside it, with 100000 games:\n");
  std::printf("%-40s %25.1f\n", "  every game whole (games_of, for CSV)", median(whole_ms));
  std::printf("%-40s %25.1f\n", "  the figures from those games", median(figures_ms));
  std::printf("%-40s %25.1f\n", "the window made, 32767 players, 100 games", median(crowded_ms));
  return 0;
}
