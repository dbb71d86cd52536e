#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/game_events.h"
#include "engine/game_state.h"
#include "engine/game_view.h"
#include "engine/gamesubs.h"
#include "engine/program_files.h"
#include "engine/random_source.h"
#include "engine/reply_check.h"
#include "journal/game_journal.h"
#include "records/player_registry.h"
#include "text/text.h"
#include "ui/game.h"
#include "ui/parameters_owner.h"
#include "ui/start_game.h"

namespace lexor {

class game_journal;

// The program: the one game record, the players, the random source and the
// engine, and the windows it opens and reopens. The engine reaches the
// windows through this object, which stays while the main window is replaced.
//
// It is the one writer of the game state outside the engine: the windows
// read it, and ask this object for every change (a turn, the parameters
// dialog's opening and Start).
//
// It opens the journal beside the settings file and hands it the engine's
// events, each with the main window's letter marks; what the journal has to
// tell the player of its faults is told once, as it happens.
class game_app : public QObject, private game_view, private parameters_owner, private game_events {
  Q_OBJECT
 public:
  // files: where the program, its data and its settings file are.
  // random: the engine's generator; the system clock seeds it when none is given.
  // journal: where the journal is kept; by default beside lexor.ini or in the
  // user's data folder (journal_path_for).
  explicit game_app(program_files files, std::unique_ptr<random_source> random = nullptr,
                    std::optional<std::filesystem::path> journal = std::nullopt);
  ~game_app() override;

  // Opens the main window, idle. On the first start the standard dictionary
  // is chosen; when the settings file can be written nowhere, a message says
  // that the statistics will not be kept, and the game plays all the same.
  // When the journal holds an interrupted game of this settings file, the
  // player is asked whether to go on with it: Да puts the game back as it
  // stood after its last whole turn, Нет drops it.
  void start();
  // Opens the parameters dialog over the main window; returns once it has closed.
  void new_game();
  // Closes every window; the program ends.
  void exit_program() override;
  // Opens the statistics window over the main window; returns once it has closed.
  void show_statistics_window();

  // The journal this run writes (the one it opened beside lexor.ini unless
  // set_journal gave another), for the windows that read it and the
  // options it keeps; none: nothing is kept, marked or remembered.
  game_journal* journal() const { return opened_journal(); }
  // The hint's remembered choice is read from it at once.
  void set_journal(game_journal* journal);
  // Marks the game under way in the journal (the hint shown, the reply guard).
  void mark_current_game(journal_mark mark) {
    if (game_journal* journal = opened_journal()) journal->mark_current_game(mark);
  }

  Game* window() const { return window_; }

  // The count of the words that still fit (Игра → Подсказка): on or off, as
  // remembered in the journal's preferences. Turned on during a game it
  // marks the game «с подсказкой».
  bool hint_on() const {
    opened_journal();
    return hint_on_;
  }
  void set_hint_on(bool on);
  // Whether the hint was on at any time in the game under way or just ended.
  bool hint_used() const { return hint_used_; }
  game_state& state() { return state_; }
  bool exited() const { return exiting_; }

 private:
  void open_main_window();
  void reopen_windows();
  // The hint line after a turn or a Start, hidden while the hint is off.
  void refresh_hint();
  void mark_hint_used();
  void read_hint_preference();
  game_journal* opened_journal() const;
  // The hint's remembered choice, when the journal has one.
  void take_hint_preference() const;
  void offer_interrupted_game();
  // Tells the player what the journal has to tell, once per run.
  void tell_journal_faults();
  // The main window's letter marks as the journal keeps them, and back.
  text letter_marks() const;
  void show_letter_marks(text_view marks);

  // The engine's events, told to the journal.
  void game_begun(const game_state& state, const random_source& random) override;
  void turn_completed(const game_state& state, const turn_report& turn, const random_source& random) override;
  void game_ending(const game_state& state, const std::optional<turn_report>& last_turn) override;
  void game_ended(const game_state& state, const std::optional<turn_report>& last_turn) override;
  void game_dropped(const game_state& state) override;
  void take_turn();
  // The cursor to the field the player types next, and the turn line.
  void show_next_turn();
  text guard_reply(const text& asked, std::int16_t count) const;
  bool only_dictionary_words_remembered() const;
  void remember_only_dictionary_words(bool on);

  text read_reply_field() override;
  text read_word_field() override;
  void clear_input_fields() override;
  void show_computer_words(const text& t) override;
  void show_player_words(const text& t) override;
  void show_player_name(const text& t) override;
  void show_message(const text& t) override;
  void set_inputs_enabled(bool enabled) override;
  void show_result_dialog(const text& picture_path, const text& hidden_word) override;

  // What the parameters dialog asks of the program (exit_program is public above).
  const text& settings_path() const override { return files_.settings_path; }
  const text& data_dir() const override { return files_.data_dir; }
  void take_stored_parameters(loaded_players players, const side_statistics& computer) override;
  start_result begin_game(const start_request& request, const std::function<void()>& close_dialog) override;

  // The order of these members is relied on: game_ is built from files_ and
  // holds references to state_, players_ and *random_, so they are made
  // before it and outlive it. Members are made in the order they are
  // declared, not in the order of the constructor's list.
  program_files files_;
  game_state state_;
  player_table players_;
  std::unique_ptr<random_source> random_;
  // The journal opens on a thread of its own while the main window is being
  // built (opening it is a file's worth of waiting); opened_journal waits for
  // it and reads the hint's remembered choice, before the window shows it.
  mutable std::future<std::unique_ptr<game_journal>> opening_journal_;
  mutable std::unique_ptr<game_journal> own_journal_;
  mutable game_journal* journal_ = nullptr;
  gamesubs game_;
  QPointer<Game> window_;
  QPointer<start_game> dialog_;
  bool exiting_ = false;
  mutable bool hint_on_ = false;
  bool hint_used_ = false;
  // «Моё слово» of the game under way, lower case; "" when the player gave
  // none. Kept here alone: neither the engine nor any file sees it.
  text own_word_;
  bool turn_taken_ = false;  // the turn under way was accepted
};

// The journal's preference that remembers the hint: "1" on, "0" off.
inline constexpr std::string_view hint_preference = "hint";

// The folder the program runs from.
text program_folder();

// The message shown at start when the statistics cannot be kept.
QString statistics_not_kept_message();

// The message shown when an interrupted game that had the reply guard goes on:
// the player's own word was kept nowhere, so his replies are not checked.
QString reply_guard_gone_message();

}  // namespace lexor
