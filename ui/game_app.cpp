#include "ui/game_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/word_analysis.h"
#include "engine/word_rules.h"
#include "journal/game_journal.h"
#include "journal/journal_history.h"
#include "text/letter_case.h"
#include "text/number_text.h"
#include "ui/first_paint.h"
#include "ui/game.h"
#include "ui/game_analysis.h"
#include "ui/game_result.h"
#include "ui/game_statistics.h"
#include "ui/message_box.h"
#include "ui/qt_strings.h"
#include "ui/start_game.h"

namespace lexor {

text program_folder() { return to_text(QCoreApplication::applicationDirPath()); }

QString statistics_not_kept_message() {
  return QStringLiteral(
      "Файл настроек lexor.ini нельзя записать ни в папку программы, ни в папку настроек "
      "пользователя. Играть можно, но статистика игр сохраняться не будет.");
}

QString reply_guard_gone_message() {
  return QStringLiteral(
      "Слово из поля «Моё слово» нигде не сохраняется, поэтому в продолжении этой игры ваши ответы не "
      "проверяются.");
}

namespace {

// A null argument is replaced here, so *random_ can be dereferenced when game_ is built.
std::unique_ptr<random_source> or_clock_seeded(std::unique_ptr<random_source> random) {
  if (random) return random;
  return std::make_unique<clock_seeded_random>(system_clock_seed);
}

// Where the journal is kept; none: nowhere. Found on the main thread, which
// alone reads the environment.
std::optional<std::filesystem::path> journal_place(const program_files& files,
                                                   const std::optional<std::filesystem::path>& chosen) {
  std::optional<std::filesystem::path> path = chosen;
  // The journal stands beside lexor.ini only where lexor.ini is kept: when it
  // can be written nowhere, its path names the program's folder, where an
  // installed program may write nothing either, and the user's data folder
  // keeps the journal.
  if (!path)
    path = journal_path_for(
        std::filesystem::path(files.program_dir),
        files.settings_kept ? std::filesystem::path(files.settings_path) : std::filesystem::path(),
        data_environment::of_this_process());
  return path;
}

std::unique_ptr<game_journal> open_journal(const std::optional<std::filesystem::path>& path) {
  if (!path) return game_journal::without_place();
  return std::make_unique<game_journal>(*path);
}

// A letter's mark as one character: "." never clicked, else its tag.
constexpr char16_t never_marked = u'.';

}  // namespace

game_app::game_app(program_files files, std::unique_ptr<random_source> random,
                   std::optional<std::filesystem::path> journal)
    : files_(std::move(files)),
      random_(or_clock_seeded(std::move(random))),
      opening_journal_(std::async(std::launch::async | std::launch::deferred,
                                  [path = journal_place(files_, journal)] { return open_journal(path); })),
      game_(state_, *this, *random_, players_, files_.data_dir) {
  state_.settings_path = files_.settings_path;
  game_.tell_events_to(*this);
}

game_journal* game_app::opened_journal() const {
  if (opening_journal_.valid()) {
    own_journal_ = opening_journal_.get();
    journal_ = own_journal_.get();
    take_hint_preference();
  }
  return journal_;
}

void game_app::take_hint_preference() const {
  if (!journal_) return;
  if (const auto stored = journal_->preference(hint_preference)) hint_on_ = *stored == u"1";
}

game_app::~game_app() {
  // The dialog is a local of new_game(), so it is only told to close, never deleted here. The main
  // window has no parent to delete it; deleting a null pointer does nothing.
  if (dialog_) dialog_->reject();
  delete window_.data();
}

void game_app::start() {
  choose_standard_dictionary_on_first_start(files_);
  open_main_window();
  state_.settings_kept = files_.settings_kept;
  if (!files_.settings_notice.empty()) show_message(files_.settings_notice);
  if (!files_.settings_kept) show_message(to_text(statistics_not_kept_message()));
  tell_journal_faults();
  offer_interrupted_game();
}

void game_app::offer_interrupted_game() {
  if (!opened_journal()) return;
  const std::optional<interrupted_game> open = journal_->interrupted_game_for(files_.settings_path);
  if (!open || exiting_) return;
  const journal_game& game = open->game;
  const QString question =
      QStringLiteral("Продолжить прерванную игру?\n\nИгрок: %1\nУровень: %2\nСловарь: %3\nСделано ходов: %4")
          .arg(to_qstring(game.player_name))
          .arg(game.level)
          .arg(to_qstring(game.dictionary_path))
          .arg(open->turns.size());
  // The question comes before the main window's first paint, which would
  // bring the icon; both show it while it is asked.
  use_program_icon();
  if (!ask_lexor_question(window_, question)) {
    journal_->drop_game(game.id);
    tell_journal_faults();
    return;
  }
  // The dictionary must be the one the game was played with, byte for byte:
  // the computer's candidates are kept by their places in it.
  const auto refuse = [&](const QString& why) {
    journal_->drop_game(game.id);
    show_message(to_text(QStringLiteral("Прерванную игру продолжить нельзя: %1. Она записана в журнал как "
                                        "брошенная.")
                             .arg(why)));
    tell_journal_faults();
  };
  if (file_digest(std::filesystem::path(game.dictionary_path)) != game.dictionary_digest)
    return refuse(QStringLiteral("словарь %1 изменился или пропал с начала этой игры")
                      .arg(to_qstring(game.dictionary_path)));
  switch (game_.resume_game(resume_point_of(*open))) {
    case resume_result::resumed: break;
    case resume_result::dictionary_refused: return refuse(to_qstring(state_.error_text));
    case resume_result::does_not_fit:
      return refuse(QStringLiteral("записанное в журнале не подходит к словарю %1")
                        .arg(to_qstring(game.dictionary_path)));
  }
  journal_->resume_game(game.id);
  show_letter_marks(open->letter_marks);
  // A game played with the hint stays one; the hint on now marks it too.
  hint_used_ = game.hint_used;
  if (hint_on_) mark_hint_used();
  refresh_hint();
  tell_journal_faults();
  // «Моё слово» is kept nowhere, the journal included: the rest of a game
  // that had the guard goes unchecked, and the player is told so rather than
  // finding it out from a wrong reply let through.
  if (game.reply_guard) show_message(to_text(reply_guard_gone_message()));
  // The cursor to the field the player types next, as after any whole turn.
  show_next_turn();
}

void game_app::tell_journal_faults() {
  if (!opened_journal()) return;
  if (const std::optional<text> told = journal_->take_message()) show_message(*told);
}

text game_app::letter_marks() const {
  text marks;
  if (!window_) return marks;
  for (const letter_label* label : window_->letters())
    marks += label->tag.isEmpty() ? never_marked : static_cast<char16_t>(label->tag.at(0).unicode());
  return marks;
}

void game_app::show_letter_marks(text_view marks) {
  if (!window_ || marks.size() != window_->letters().size()) return;
  for (const char16_t mark : marks)
    if (mark != never_marked && mark != u'0' && mark != u'1' && mark != u'2') return;
  // A letter goes from never clicked to grey, red and unmarked, one click a step.
  for (std::size_t i = 0; i < marks.size(); ++i) {
    const int clicks = marks[i] == u'1' ? 1 : marks[i] == u'2' ? 2 : marks[i] == u'0' ? 3 : 0;
    for (int c = 0; c < clicks; ++c) window_->change_button_font(window_->letters()[i]);
  }
}

void game_app::game_begun(const game_state& state, const random_source& random) {
  if (!opened_journal()) return;
  journal_->note_letter_marks(letter_marks());
  journal_->game_begun(state, random);
  tell_journal_faults();
}

void game_app::turn_completed(const game_state& state, const turn_report& turn, const random_source& random) {
  if (!opened_journal()) return;
  journal_->note_letter_marks(letter_marks());
  journal_->turn_completed(state, turn, random);
  tell_journal_faults();
}

// Nothing is told here: a message would stand between the journal's note
// and lexor.ini's store. game_ended tells what there is.
void game_app::game_ending(const game_state& state, const std::optional<turn_report>& last_turn) {
  if (opened_journal()) journal_->game_ending(state, last_turn);
}

void game_app::game_ended(const game_state& state, const std::optional<turn_report>& last_turn) {
  if (!opened_journal()) return;
  journal_->game_ended(state, last_turn);
  tell_journal_faults();
}

void game_app::game_dropped(const game_state& state) {
  if (!opened_journal()) return;
  journal_->game_dropped(state);
  tell_journal_faults();
}

void game_app::open_main_window() {
  // The main window opens idle, at start and after each finished game.
  state_.status = status_idle;
  auto* window = new Game(state_);
  window_ = window;
  connect(window, &Game::new_game_requested, this, &game_app::new_game);
  connect(window, &Game::exit_requested, this, &game_app::exit_program);
  connect(window, &Game::statistics_requested, this, &game_app::show_statistics_window);
  connect(window, &Game::turn_requested, this, &game_app::take_turn);
  opened_journal();
  window->set_hint_checked(hint_on_);
  connect(window, &Game::hint_toggled, this, &game_app::set_hint_on);
  refresh_hint();
  window->show();
}

void game_app::new_game() {
  if (exiting_) return;
  start_game dialog(*this, window_);
  dialog_ = &dialog;
  dialog.set_only_dictionary_words(only_dictionary_words_remembered());
  dialog.on_only_dictionary_words_changed = [this](bool on) { remember_only_dictionary_words(on); };
  dialog.load_parameters();
  if (exiting_ || !dialog.started()) return;
  own_word_ = dialog.own_word();
  if (!own_word_.empty() && opened_journal()) journal_->mark_current_game(journal_mark::reply_guard);
  show_next_turn();
}

namespace {

constexpr std::string_view only_dictionary_words_preference = "only_dictionary_words";

}  // namespace

bool game_app::only_dictionary_words_remembered() const {
  if (!opened_journal()) return false;
  const std::optional<text> stored = journal_->preference(only_dictionary_words_preference);
  return stored && *stored == u"1";
}

void game_app::remember_only_dictionary_words(bool on) {
  if (opened_journal()) journal_->store_preference(only_dictionary_words_preference, on ? u"1" : u"0");
}

void game_app::take_turn() {
  turn_taken_ = false;
  const QPointer<Game> window = window_;
  if (own_word_.empty())
    game_.process_player_turn();
  else
    game_.process_player_turn(
        [this](const text& asked, std::int16_t count) { return guard_reply(asked, count); });
  // A turn that ended the game has reopened the windows by now.
  if (turn_taken_ && window && window == window_ && state_.status == status_playing) show_next_turn();
  // After a turn that ended the game: the next game's Start, or the program's end.
  refresh_hint();
}

// The reply guard: a reply that differs from the true count of the player's
// own word is stopped with the count it should be.
text game_app::guard_reply(const text& asked, std::int16_t count) const {
  const std::int16_t truth = common_letters(asked, own_word_);
  if (truth == count) return {};
  return u"В слове «" + asked + u"» и вашем слове общих букв " + decimal_text(truth) + u", а не " +
         decimal_text(count) + u". Исправьте ответ.";
}

void game_app::show_next_turn() {
  if (!window_) return;
  const bool reply_due = !state_.computer_last_word.empty();
  // The player named the computer's word first: only his answer to its
  // last question is still due (the rules give the computer that turn).
  window_->show_turn_line(
      state_.player_guessed_first
          ? QStringLiteral("Вы отгадали слово компьютера. Ответьте на его последний вопрос.")
          : QString());
  window_->focus_next_field(reply_due);
}

void game_app::show_statistics_window() {
  if (exiting_) return;
  // The journal this run writes, read for as long as the window is open.
  show_statistics(window_, files_.settings_path,
                  opened_journal() && journal_->mode() != journal_mode::closed
                      ? statistics_of_journal(*journal_)
                      : statistics_source{});
}

void game_app::exit_program() {
  if (exiting_) return;
  // Set before anything closes: when the result dialog's loop ends, show_result_dialog() goes on
  // to reopen_windows(), which must see the flag and open nothing.
  exiting_ = true;
  if (dialog_) dialog_->reject();
  if (window_) window_->retire();
  // The about, rules and ratings boxes and any message box go too.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible()) widget->close();
  // Ends the event loop when one runs; every modal loop returns with it.
  QCoreApplication::quit();
}

void game_app::set_journal(game_journal* journal) {
  opened_journal();
  journal_ = journal;
  read_hint_preference();
}

void game_app::read_hint_preference() {
  if (!opened_journal()) return;
  if (journal_->preference(hint_preference)) {
    take_hint_preference();
    if (window_) window_->set_hint_checked(hint_on_);
    refresh_hint();
  }
}

void game_app::set_hint_on(bool on) {
  hint_on_ = on;
  if (window_) window_->set_hint_checked(on);
  if (opened_journal()) journal_->store_preference(hint_preference, on ? u"1" : u"0");
  if (on && state_.status == status_playing) mark_hint_used();
  refresh_hint();
}

void game_app::mark_hint_used() {
  hint_used_ = true;
  mark_current_game(journal_mark::hint_used);
}

void game_app::refresh_hint() {
  if (!window_ || exiting_) return;
  if (!hint_on_) {
    window_->show_hint(nullptr);
    return;
  }
  fitting_hint hint;
  if (state_.status == status_playing) {
    if (const std::vector<std::uint64_t>* masks = game_.word_masks())
      hint = fitting_hint_of(state_, std::span(masks->data(), masks->size()));
    else
      hint.count = state_.word_count;
  }
  window_->show_hint(&hint);
}

void game_app::show_result_dialog(const text& picture_path, const text& hidden_word) {
  {
    game_result dialog;
    dialog.set_hint_used(hint_used_);
    // The analysis of the game just ended, with the player's word when he
    // has typed one that the game could have had.
    dialog.set_analysis_opener([this, &dialog](const QString& typed) {
      std::optional<text> own;
      if (!own_word_.empty()) own = own_word_;
      const text word = to_lower(to_text(typed));
      if (!word.empty() && static_cast<std::int64_t>(word.size()) == state_.word_length &&
          !has_illegal_chars(word) && !has_repeated_letters(word))
        own = word;
      show_game_analysis(&dialog, state_.words, played_game_of(state_, own));
    });
    dialog.load_picture(to_qstring(picture_path));
    dialog.set_hidden_word(to_qstring(hidden_word));
    // The game state is still the ended game's while the dialog is open.
    dialog.set_reply_checker([this](const QString& typed) {
      if (opened_journal()) journal_->note_player_word(to_text(typed));
      const reply_check check =
          check_replies(state_, replies_of_game(state_, state_.ending_reply), to_text(typed));
      QStringList lines;
      for (const text& line : reply_check_lines(check)) lines << to_qstring(line);
      return lines;
    });
    dialog.exec();
  }
  // OK and the close box both lead here.
  reopen_windows();
}

void game_app::reopen_windows() {
  if (exiting_) return;
  // This runs inside the old window's Enter handling: the window is hidden
  // now and deleted once that handling has returned.
  if (Game* old = window_) {
    window_ = nullptr;
    // Cuts the old window's signals first, so it cannot request a turn, a new game or an exit here
    // while it awaits deletion.
    old->disconnect(this);
    old->retire();
  }
  if (dialog_) dialog_->reject();
  open_main_window();
  new_game();
}

void game_app::take_stored_parameters(loaded_players players, const side_statistics& computer) {
  game_.take_stored_parameters(std::move(players), computer);
}

start_result game_app::begin_game(const start_request& request, const std::function<void()>& close_dialog) {
  // A relative dictionary path is read from the program's folder; the
  // process keeps the current folder it was started in.
  start_request from_program_dir = request;
  if (!names_no_dictionary(request.dictionary_path))
    from_program_dir.dictionary_path = path_from_program_dir(files_, request.dictionary_path);
  hint_used_ = false;
  const start_result result = game_.begin_game(from_program_dir, close_dialog);
  if (result == start_result::started) {
    if (hint_on_) mark_hint_used();
    refresh_hint();
  }
  return result;
}

text game_app::read_reply_field() { return window_ ? window_->read_reply_field() : text(); }
text game_app::read_word_field() { return window_ ? window_->read_word_field() : text(); }
void game_app::clear_input_fields() {
  // The referee empties the fields of an accepted turn only.
  turn_taken_ = true;
  if (window_) window_->clear_input_fields();
}
void game_app::show_computer_words(const text& t) {
  if (window_) window_->show_computer_words(t);
}
void game_app::show_player_words(const text& t) {
  if (window_) window_->show_player_words(t);
}
void game_app::show_player_name(const text& t) {
  if (window_) window_->show_player_name(t);
}
void game_app::show_message(const text& t) {
  if (window_)
    window_->show_message(t);
  else
    show_lexor_message(nullptr, to_qstring(t));
}
void game_app::set_inputs_enabled(bool enabled) {
  if (window_) window_->set_inputs_enabled(enabled);
}

}  // namespace lexor
