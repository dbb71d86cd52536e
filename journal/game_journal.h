#pragma once
// The journal: every game and each of its turns, kept in an SQLite database
// of its own (lexor-journal.sqlite) beside the settings file, together with
// the options the player wants remembered. lexor.ini stays the store of the
// statistics the windows of the game show; the journal is a second store
// beside it, written after it, and nothing of the game depends on it: when
// it cannot be opened or written the game goes on and the player is told
// once, with the reason.
//
// Two copies of the program share the file (write-ahead logging, a busy
// timeout, every write one transaction). A file of a newer version of the
// program is opened read-only and never rewritten; a damaged one is moved
// aside under a name with the date, and a new one begun.
//
// Who owns what: the program object makes the one game_journal of a run
// and keeps it for the whole run; it hands the engine's events on to it
// (game_app, which listens to the engine) and asks it for the windows. A
// game_journal holds one connection and is for the user-interface thread
// alone; none of its calls throws or shows anything: a fault is kept, for
// take_message to tell. A write may wait for another copy's write up to
// busy_timeout_ms; a game's end also waits for the disk.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_events.h"
#include "journal/journal_game.h"
#include "text/text.h"

namespace lexor {

inline constexpr std::string_view journal_file_name = "lexor-journal.sqlite";

// The environment variables that name the user's data folder; nullopt for a
// variable that is not set.
struct data_environment {
  std::optional<std::string> xdg_data_home;
  std::optional<std::string> home;

  // Reads the environment (getenv: not while another thread changes it).
  static data_environment of_this_process();
};

// $XDG_DATA_HOME/lexor, or $HOME/.local/share/lexor when XDG_DATA_HOME is
// unset, empty or relative; nullopt when neither gives an absolute path or
// HOME names no folder. Makes nothing (the journal makes it when it opens).
std::optional<std::filesystem::path> user_data_folder(const data_environment& env);

// The journal of the settings file settings_path, for a program whose
// executable stands in program_dir: beside lexor.ini when lexor.ini stands
// beside the program and no other user may write that folder, else in the
// user's data folder; nullopt when there is no such folder. Makes nothing.
std::optional<std::filesystem::path> journal_path_for(const std::filesystem::path& program_dir,
                                                      const std::filesystem::path& settings_path,
                                                      const data_environment& env);

// How far the journal can be used.
enum class journal_mode {
  writable,   // read and written
  read_only,  // read only (a newer version's file, a place that cannot be written)
  closed,     // neither: nothing is kept, the queries find nothing
};

// Why the journal is not (or no longer) writable, or was begun anew.
enum class journal_fault {
  none,
  no_place,        // no folder for it (no home folder)
  no_permission,   // the file or its folder cannot be written
  read_only_disk,  // the disk is mounted read-only
  no_space,        // the disk is full
  not_a_file,      // a folder or another object stands in its place
  symbolic_link,   // a symbolic link that is not followed stands in its place
  broken_link,     // a symbolic link in its place leads nowhere
  not_a_database,  // the file is not a journal: moved aside, a new one begun
  damaged,         // the file is damaged: moved aside, a new one begun
  newer_version,   // written by a newer version of the program: read only
  io_error,        // any other failure of the disk or the database
};

// The reason of a fault as the player is told it, in Russian.
text journal_fault_reason(journal_fault fault);

// A mark on the game under way, set by the program object.
enum class journal_mark {
  hint_used,    // the count of words that still fit was shown
  reply_guard,  // the replies were checked against the player's own word
};

struct journal_options {
  // Seconds since 1970-01-01 UTC; the system clock when empty.
  std::function<std::int64_t()> clock;
  // How long a write waits for another copy of the program's write.
  int busy_timeout_ms = 5000;
  // For tests of a full disk: the most pages the file may grow to (0: no
  // limit of the journal's own).
  std::int64_t max_pages = 0;
};

// A game that was neither ended nor dropped, with what the engine needs to
// go on with it exactly as it stood after its last whole turn.
struct interrupted_game {
  journal_game game;
  std::vector<journal_turn> turns;  // in the order played
  // The computer's candidate flags then, one per dictionary word (1 kept).
  std::vector<std::int16_t> candidates;
  std::string random_state;  // the engine's generator then
  text letter_marks;         // the alphabet of the main window then, as noted
};

// A player of whom the journal holds games.
struct journal_player {
  text name;     // as last named in lexor.ini
  text section;  // its number there
  std::int64_t games = 0;

  friend bool operator==(const journal_player&, const journal_player&) = default;
};

class game_journal final : public game_events {
 public:
  // Opens the journal at file, making the file (and a missing folder, mode
  // 0700) when there is none, migrating an older one. Never throws: a fault
  // leaves the journal read-only or closed, and take_message tells it.
  explicit game_journal(std::filesystem::path file, journal_options options = {});
  // A journal that has no place: closed, and told so.
  static std::unique_ptr<game_journal> without_place();
  ~game_journal() override;
  game_journal(const game_journal&) = delete;
  game_journal& operator=(const game_journal&) = delete;

  // How far it can be used now, the fault that made it so (none while it is
  // writable and was not begun anew), and the file it was opened at.
  journal_mode mode() const;
  journal_fault fault() const;
  const std::filesystem::path& file() const;
  // What the player is to be told of the journal, once per run: the first
  // fault's message the first time it is asked after the fault, then
  // nothing, whatever faults follow.
  std::optional<text> take_message();

  // The engine's events; each write is one transaction. A game's end is
  // written in two: game_ending, before lexor.ini counts the game, notes its
  // outcome with the turn that ended it (waited for on the disk); game_ended,
  // after lexor.ini, closes it with the rating lexor.ini gave. A game whose
  // program stopped between the two is never offered to go on with: the next
  // opening of the journal closes it as ended with its outcome (and the
  // rating, when lexor.ini holds the games count the game was to leave).
  // The state and the generator are only read. A game_begun over a game
  // still open in this run drops that game first; a turn or an end with no
  // game under way in this run (one begun while the journal could not be
  // written) writes nothing.
  void game_begun(const game_state& state, const random_source& random) override;
  void turn_completed(const game_state& state, const turn_report& turn, const random_source& random) override;
  void game_ending(const game_state& state, const std::optional<turn_report>& last_turn) override;
  void game_ended(const game_state& state, const std::optional<turn_report>& last_turn) override;
  void game_dropped(const game_state& state) override;

  // The id of the game this run is writing; 0 when none is under way.
  std::int64_t current_game() const;
  // The id of the game whose end this run wrote last; 0 when none was
  // written, or the last end could not be.
  std::int64_t last_ended_game() const;
  // How many of this run's writes have failed (each told as fault() says,
  // the first one to the player).
  std::int64_t failed_writes() const;

  // Sets a mark on the game under way (written at once, one transaction);
  // nothing when none is.
  void mark_current_game(journal_mark mark);
  // The main window's alphabet marks, kept with the game under way from its
  // next whole turn on (a text of the program object's own form).
  void note_letter_marks(text marks);
  // The player's own word, typed into the reply check of the game that has
  // just ended in this run (last_ended_game); nothing when there is none.
  void note_player_word(text_view word);

  // The player's remembered options, name -> value. A missing name (or a
  // closed journal) reads as nullopt; store_preference is false when it
  // could not be written.
  std::optional<text> preference(std::string_view name);
  bool store_preference(std::string_view name, text_view value);

  // For the windows. Games of a player (matched blind to letter case, as
  // lexor.ini matches names), newest first; the turns of a game in the
  // order played; the players, by name.
  std::vector<journal_game> games_of(text_view player_name);
  std::vector<journal_turn> turns_of(std::int64_t game_id);
  std::vector<journal_player> players();
  // The newest game of this settings file that is still open and that no
  // running copy of the program is playing; nullopt when there is none.
  std::optional<interrupted_game> interrupted_game_for(text_view settings_path);
  // An open game by its id, with its resume point, whoever writes it;
  // nullopt when it is not open or has no resume point. Only reads.
  std::optional<interrupted_game> open_game(std::int64_t game_id);
  // The player goes on with it: this run writes its next turns and its end.
  // False when another running copy has taken it first (or it could not be
  // written); then this run writes nothing of it. A game this run had under
  // way is dropped first.
  bool resume_game(std::int64_t game_id);
  // The player did not want to go on with it (or its dictionary changed):
  // recorded as dropped.
  void drop_game(std::int64_t game_id);

 private:
  struct impl;
  explicit game_journal(std::unique_ptr<impl> own);
  std::unique_ptr<impl> impl_;
};

// The digest of a file's bytes: SHA-256 in lower-case hexadecimal; "" when
// the file cannot be read.
text file_digest(const std::filesystem::path& file);

}  // namespace lexor
