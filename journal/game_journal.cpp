#include "journal/game_journal.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include "journal/journal_internal.h"
#include "journal/journal_open.h"
#include "journal/journal_schema.h"
#include "journal/sqlite_db.h"
#include "records/file_safety.h"
#include "records/game_settings.h"
#include "records/user_folders.h"
#include "text/letter_case.h"
#include "text/number_text.h"

namespace lexor {

namespace fs = std::filesystem;
using journal_db::statement;

namespace journal_detail {

std::vector<std::uint8_t> packed_flags(const std::vector<std::int16_t>& flags) {
  std::vector<std::uint8_t> bytes((flags.size() + 7) / 8, 0);
  for (std::size_t i = 0; i < flags.size(); ++i)
    if (flags[i] == 1) bytes[i / 8] = static_cast<std::uint8_t>(bytes[i / 8] | (1u << (i % 8)));
  return bytes;
}

std::vector<std::int16_t> unpacked_flags(const std::vector<std::uint8_t>& bytes, std::int64_t count) {
  if (count < 0 || bytes.size() != static_cast<std::size_t>((count + 7) / 8)) return {};
  std::vector<std::int16_t> flags(static_cast<std::size_t>(count), 0);
  for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = (bytes[i / 8] >> (i % 8)) & 1u ? 1 : 0;
  return flags;
}

}  // namespace journal_detail

text journal_fault_reason(journal_fault fault) {
  switch (fault) {
    case journal_fault::none: return {};
    case journal_fault::no_place: return u"не найдена папка для него (нет домашней папки)";
    case journal_fault::no_permission: return u"нет прав на запись в файл или в его папку";
    case journal_fault::read_only_disk: return u"диск доступен только для чтения";
    case journal_fault::no_space: return u"на диске нет свободного места";
    case journal_fault::not_a_file: return u"на месте файла находится папка или другой объект";
    case journal_fault::symbolic_link: return text(refused_link_reason);
    case journal_fault::broken_link:
      return u"на месте файла находится символическая ссылка, которая никуда не ведёт";
    case journal_fault::not_a_database: return u"файл не является базой данных журнала";
    case journal_fault::damaged: return u"файл повреждён";
    case journal_fault::newer_version: return u"файл записан более новой версией программы";
    case journal_fault::io_error: break;
  }
  return u"ошибка ввода-вывода";
}

namespace {

using journal_detail::journal_open_flags;

std::int64_t system_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

journal_fault fault_of_errno(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return journal_fault::no_permission;
    case EROFS: return journal_fault::read_only_disk;
    case ENOSPC:
    case EDQUOT: return journal_fault::no_space;
    case EISDIR:
    case ENOTDIR: return journal_fault::not_a_file;
    case ELOOP: return journal_fault::symbolic_link;
    default: return journal_fault::io_error;
  }
}

// What a failed SQLite call means for the player.
journal_fault fault_of(sqlite3* db, int code) {
  switch (code & 0xFF) {
    case SQLITE_FULL: return journal_fault::no_space;
    case SQLITE_CORRUPT: return journal_fault::damaged;
    case SQLITE_NOTADB: return journal_fault::not_a_database;
    case SQLITE_READONLY: return journal_fault::no_permission;
    case SQLITE_PERM: return journal_fault::no_permission;
    default: break;
  }
  if (code == SQLITE_CANTOPEN_SYMLINK) return journal_fault::symbolic_link;
  const int error = db ? sqlite3_system_errno(db) : 0;
  if (error != 0) return fault_of_errno(error);
  return journal_fault::io_error;
}

bool replaced_by_new(journal_fault fault) {
  return fault == journal_fault::damaged || fault == journal_fault::not_a_database;
}

// A name beside the journal that tells the day it was put aside:
// lexor-journal.damaged-2027-01-03.sqlite, with -2, -3, ... when that one
// is taken.
fs::path aside_name(const fs::path& file, std::int64_t now, int attempt) {
  const std::time_t seconds = static_cast<std::time_t>(now);
  std::tm day{};
  gmtime_r(&seconds, &day);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", &day);
  std::string name = file.stem().string() + ".damaged-" + date;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return file.parent_path() / (name + file.extension().string());
}

// A path as the file: URI form writes it: every byte but the unreserved
// ones and "/" as %XX.
std::string percent_encoded(const std::string& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    const auto byte = static_cast<unsigned char>(ch);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                       byte == '~' || byte == '/';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    }
  }
  return out;
}

// Renames without ever replacing a file that is there.
bool rename_new(const fs::path& from, const fs::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace

struct game_journal::impl {
  fs::path file;     // as the player is told it
  fs::path db_path;  // what is opened: the file, or where a link that is followed leads
  journal_options options;
  sqlite3* db = nullptr;
  journal_mode mode = journal_mode::closed;
  journal_fault fault = journal_fault::none;
  std::optional<text> message;  // the first fault's, until taken
  bool told = false;
  fs::path aside;  // where a damaged file went

  // The game this run is writing.
  std::int64_t game = 0;
  std::int64_t turns = 0;
  std::int64_t player_questions = 0;
  std::int64_t computer_questions = 0;
  bool game_broken = false;  // a write of it failed: its resume point is gone
  // The game whose end game_ending was told (its last turn counted), and
  // whether that note is in the file.
  std::int64_t ending_told = 0;
  bool ending_noted = false;
  std::int64_t ended_game = 0;
  std::int64_t failed_writes = 0;
  text letter_marks;

  ~impl() { close(); }

  std::int64_t now() const { return options.clock ? options.clock() : system_seconds(); }

  void close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  void note_fault(journal_fault f) {
    if (fault == journal_fault::none || fault != f) fault = f;
    if (message || told) return;
    const text path = file.u16string();
    const text reason = journal_fault_reason(f);
    if (f == journal_fault::no_place) {
      message = u"Журнал игр вести негде: " + reason +
                u". Игра продолжается, статистика сохраняется в файле настроек как обычно.";
    } else if (f == journal_fault::newer_version) {
      message = u"Журнал игр " + path + u": " + reason +
                u". Он открыт только для чтения: игры этого запуска в него не записываются.";
    } else if (replaced_by_new(f) && !aside.empty()) {
      message = u"Журнал игр " + path + u" не удалось прочитать: " + reason + u". Он сохранён под именем " +
                aside.filename().u16string() + u", начат новый журнал.";
    } else {
      message =
          u"Журнал игр " + path + u" не удаётся записать: " + reason +
          u". Игра продолжается, статистика сохраняется в файле настроек, но игры не попадают в журнал.";
    }
  }

  // Why the file cannot be written: the first of it and its folder that
  // this process may not write, by the errno that says so.
  journal_fault why_not_writable() const {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(db_path, ec)) && ::access(db_path.c_str(), W_OK) != 0)
      return fault_of_errno(errno);
    fs::path folder = db_path.parent_path();
    if (folder.empty()) folder = ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return fault_of_errno(errno);
    return journal_fault::io_error;
  }

  // The fault of a failure to open or prepare the file.
  journal_fault fault_of_open(int code) const {
    const int primary = code & 0xFF;
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) {
      if (code == SQLITE_CANTOPEN_SYMLINK) return journal_fault::symbolic_link;
      const journal_fault f = why_not_writable();
      if (f != journal_fault::io_error) return f;
    }
    return fault_of(db, code);
  }

  // Another copy of the program is writing: try again every millisecond or
  // two until the busy timeout has passed since the first try. SQLite's own
  // timeout sleeps ever longer between tries, up to a tenth of a second,
  // so that a copy waiting behind several busy ones may never find the file
  // free; short tries keep the waits of all copies alike.
  static int wait_for_the_other_copy(void* self, int tries) {
    const auto* j = static_cast<const impl*>(self);
    using clock = std::chrono::steady_clock;
    thread_local clock::time_point first;
    if (tries == 0) first = clock::now();
    if (clock::now() - first >= std::chrono::milliseconds(j->options.busy_timeout_ms)) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 250 * (tries % 5)));
    return 1;
  }

  // Opens the file as it stands; SQLITE_OK or the failure.
  int open_connection(int flags) {
    close();
    const int code = journal_detail::open_journal_db(db_path, flags, &db);
    if (code != SQLITE_OK) return code;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, &impl::wait_for_the_other_copy, this);
    if (options.max_pages > 0) {
      const std::string limit = "PRAGMA max_page_count = " + std::to_string(options.max_pages);
      journal_db::execute(db, limit.c_str());
    }
    return SQLITE_OK;
  }

  // Puts a file that is not a journal aside, never over another file; true
  // when it is gone from the journal's name.
  bool put_aside() {
    close();
    const std::int64_t day = now();
    for (int attempt = 1; attempt <= 100; ++attempt) {
      const fs::path to = aside_name(db_path, day, attempt);
      std::error_code ec;
      if (fs::exists(fs::symlink_status(to, ec))) continue;
      if (!rename_new(db_path, to)) {
        if (errno == EEXIST) continue;
        return false;
      }
      aside = to;
      // Its log goes with it, so that what it holds stays together; the
      // shared-memory index is rebuilt from the log and goes too.
      for (const char* part : {"-wal", "-shm"}) {
        fs::path from_part = db_path;
        from_part += part;
        fs::path to_part = to;
        to_part += part;
        if (fs::exists(fs::symlink_status(from_part, ec))) rename_new(from_part, to_part);
      }
      return true;
    }
    return false;
  }

  // The file is there and can be read as a journal of some version: its
  // version, or the failure.
  int probe(std::int64_t& version) {
    int code = SQLITE_OK;
    const auto v = journal_db::single_integer(db, "PRAGMA user_version", &code);
    if (!v) return code;
    version = *v;
    return SQLITE_OK;
  }

  void open() {
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !make_private_folder(folder)) {
      note_fault(fault_of_errno(errno == 0 ? EACCES : errno));
      return;
    }
    // A link in the file's place is followed only by the rule for links in
    // folders that others may write; what it leads to is then opened
    // without following a link, so that a link put there after the check
    // is never followed.
    const journal_detail::journal_target target = journal_detail::journal_target_of(file);
    if (target.fault != journal_fault::none) return note_fault(target.fault);
    db_path = target.path;
    for (int round = 0; round < 2; ++round) {
      struct stat status {};
      if (::lstat(db_path.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) return note_fault(journal_fault::symbolic_link);
        if (!S_ISREG(status.st_mode)) return note_fault(journal_fault::not_a_file);
        // A file with none of its write bits set is read-only for everyone,
        // root too, as lexor.ini is: it is read and never written.
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
          note_fault(journal_fault::no_permission);
          return open_read_only();
        }
      }
      int code = open_connection(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      std::int64_t version = 0;
      if (code == SQLITE_OK) code = probe(version);
      if (code != SQLITE_OK) {
        const journal_fault f = fault_of_open(code);
        if (replaced_by_new(f) && round == 0 && put_aside()) {
          note_fault(f);
          continue;
        }
        close();
        note_fault(f);
        return open_read_only();
      }
      if (version > journal_schema_version) {
        note_fault(journal_fault::newer_version);
        return open_read_only();
      }
      code = prepare_for_writing(version);
      if (code != SQLITE_OK) {
        const journal_fault f = fault_of_open(code);
        if (replaced_by_new(f) && round == 0 && put_aside()) {
          note_fault(f);
          continue;
        }
        note_fault(f);
        return open_read_only();
      }
      mode = journal_mode::writable;
      close_cut_short_ends();
      return;
    }
  }

  // Games whose program stopped after noting the end and before closing
  // it (between lexor.ini's store and the journal's end): ended with the
  // outcome noted. Their rating is lexor.ini's when the player's entry
  // there holds the games count the game was to leave, which tells that the
  // store happened; else it stays unknown. A game whose program still runs
  // is that program's to close.
  void close_cut_short_ends() {
    struct cut_short {
      std::int64_t id;
      std::optional<std::int64_t> rating;
    };
    std::vector<cut_short> found;
    {
      statement query(db,
                      "SELECT id, writer, settings_path, player_section, ending_games FROM games"
                      " WHERE state = 0 AND ending_outcome IS NOT NULL");
      while (query.step() == SQLITE_ROW) {
        if (journal_detail::process_is_running(query.utf8_of(1))) continue;
        cut_short one{query.integer(0), std::nullopt};
        const std::optional<std::int32_t> entry = plain_digits(query.text_of(3));
        if (!query.is_null(4) && entry && *entry >= 1) {
          const player_table players = load_parameters_data(query.text_of(2)).players.players;
          const auto at = static_cast<std::size_t>(*entry);
          if (at <= players.size() && players[at - 1].games == query.integer(4))
            one.rating = players[at - 1].rating;
        }
        found.push_back(one);
      }
    }
    for (const cut_short& one : found) {
      write([&] {
        statement update(db,
                         "UPDATE games SET state = 2, outcome = ending_outcome, rating_after = ?"
                         " WHERE id = ? AND state = 0 AND ending_outcome IS NOT NULL");
        if (one.rating)
          update.bind(1, *one.rating);
        else
          update.bind_null(1);
        update.bind(2, one.id);
        const int code = update.run();
        if (code != SQLITE_DONE) return code;
        statement remove(db, "DELETE FROM resume_points WHERE game_id = ?");
        remove.bind(1, one.id);
        return remove.run();
      });
    }
  }

  // Write-ahead logging, and the tables of this version; a file that this
  // process may not write is used read-only.
  int prepare_for_writing(std::int64_t version) {
    if (sqlite3_db_readonly(db, "main") == 1) return SQLITE_READONLY;
    int code = SQLITE_OK;
    statement wal(db, "PRAGMA journal_mode = WAL");
    code = wal.step();
    if (code != SQLITE_ROW) return code;
    if (wal.utf8_of(0) != "wal") return SQLITE_READONLY;
    wal = statement();
    // A turn's commit is in the log when the call returns, which no crash
    // of the program loses; the disk is waited for at each game's end (and
    // at each checkpoint), so a power cut may take the last turns of a game
    // under way back to an earlier whole turn, never damage the file, and
    // never lose an end that lexor.ini has counted.
    if ((code = journal_db::execute(db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK) return code;
    if (version == journal_schema_version) return check_tables();
    if ((code = journal_db::execute(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return code;
    // Another copy may have migrated it meanwhile.
    std::int64_t now_version = 0;
    code = probe(now_version);
    if (code == SQLITE_OK && now_version > journal_schema_version) code = SQLITE_READONLY;
    if (code == SQLITE_OK && now_version < journal_schema_version) code = migrate_journal(db, now_version);
    if (code == SQLITE_OK) code = journal_db::execute(db, "COMMIT");
    if (code != SQLITE_OK) {
      journal_db::execute(db, "ROLLBACK");
      return code;
    }
    return check_tables();
  }

  // A cheap read of each table, which finds a file damaged in its pages.
  int check_tables() {
    for (const char* sql : {"SELECT count(*) FROM games WHERE state = 0",
                            "SELECT count(*) FROM resume_points", "SELECT count(*) FROM preferences"}) {
      int code = SQLITE_OK;
      if (!journal_db::single_integer(db, sql, &code)) return code;
    }
    return SQLITE_OK;
  }

  // The games stay readable where the file cannot be written. On a disk
  // mounted read-only no other process can write it either, and SQLite may
  // then read it as it stands, without the shared index of its log that it
  // could not make there.
  void open_read_only() {
    close();
    struct stat status {};
    if (db_path.empty() || ::lstat(db_path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
    std::int64_t version = 0;
    if (open_connection(SQLITE_OPEN_READONLY) == SQLITE_OK && probe(version) == SQLITE_OK &&
        check_tables() == SQLITE_OK) {
      mode = journal_mode::read_only;
      return;
    }
    close();
    if (fault != journal_fault::read_only_disk) return;
    const std::string uri = "file:" + percent_encoded(db_path.string()) + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | journal_open_flags,
                        nullptr) == SQLITE_OK &&
        probe(version) == SQLITE_OK && check_tables() == SQLITE_OK) {
      mode = journal_mode::read_only;
      return;
    }
    close();
  }

  // One transaction of writes; false, with the fault noted, when it failed.
  // A damaged file found on the way is put aside and a new one begun; the
  // game under way is then lost to the journal.
  template <typename Steps>
  bool write(Steps steps) {
    if (mode != journal_mode::writable) return false;
    int code = journal_db::execute(db, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK) code = steps();
    if (code == SQLITE_OK || code == SQLITE_DONE) code = journal_db::execute(db, "COMMIT");
    if (code == SQLITE_OK) return true;
    journal_db::execute(db, "ROLLBACK");
    if (code == SQLITE_NOTFOUND) return false;  // nothing to write after all
    ++failed_writes;
    const journal_fault f = fault_of(db, code);
    if (replaced_by_new(f)) {
      game = 0;
      ended_game = 0;
      if (put_aside()) {
        note_fault(f);
        mode = journal_mode::closed;
        open();
      } else {
        note_fault(f);
        close();
        mode = journal_mode::closed;
      }
    } else {
      note_fault(f);
    }
    return false;
  }

  int insert_turn(std::int64_t id, std::int64_t number, std::int64_t round, const turn_report& turn) {
    statement insert(db,
                     "INSERT INTO turns(game_id, number, round, player_reply, player_word, computer_word,"
                     " computer_answer, candidates_kept) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id)
        .bind(2, number)
        .bind(3, round)
        .bind(4, text_view(turn.reply))
        .bind(5, text_view(turn.word));
    insert.bind(6, text_view(turn.computer_word));
    if (turn.computer_answer)
      insert.bind(7, std::int64_t{*turn.computer_answer});
    else
      insert.bind_null(7);
    insert.bind(8, std::int64_t{turn.candidates_kept});
    return insert.run();
  }

  int store_resume_point(std::int64_t id, const game_state& state, const random_source& random) {
    statement upsert(
        db,
        "INSERT INTO resume_points(game_id, candidates, random_state, letter_marks)"
        " VALUES(?, ?, ?, ?) ON CONFLICT(game_id) DO UPDATE SET candidates = excluded.candidates,"
        " random_state = excluded.random_state, letter_marks = excluded.letter_marks");
    upsert.bind(1, id).bind_blob(2, journal_detail::packed_flags(state.candidate));
    upsert.bind(3, std::string_view(random.saved_state())).bind(4, text_view(letter_marks));
    return upsert.run();
  }

  int update_counts(std::int64_t id) {
    statement update(db, "UPDATE games SET player_questions = ?, computer_questions = ? WHERE id = ?");
    update.bind(1, player_questions).bind(2, computer_questions).bind(3, id);
    return update.run();
  }

  // A game that this run leaves: ended (2) or dropped (1).
  int close_game(std::int64_t id, std::int64_t state, std::int64_t outcome) {
    statement update(db,
                     "UPDATE games SET state = ?, outcome = ?, ended_at = coalesce(ended_at, ?)"
                     " WHERE id = ? AND state = 0");
    update.bind(1, state).bind(2, outcome).bind(3, now()).bind(4, id);
    int code = update.run();
    if (code != SQLITE_DONE) return code;
    statement remove(db, "DELETE FROM resume_points WHERE game_id = ?");
    remove.bind(1, id);
    return remove.run();
  }
};

namespace {

// The outcome as the file keeps it: the five outcomes' numbers 1 to 5.
std::int64_t outcome_number(game_outcome outcome) {
  switch (outcome) {
    case outcome_none: break;
    case outcome_player_gave_up: return 1;
    case outcome_player_guessed: return 2;
    case outcome_word_not_found: return 3;
    case outcome_computer_guessed: return 4;
    case outcome_draw: return 5;
  }
  return 0;
}

// The history row of the player's word in a turn: the computer that starts
// has opened the next row by the time a whole turn is told.
std::int64_t round_of(const game_state& state, bool complete) {
  return complete && state.who_starts != first_mover::player ? state.round_count - 1 : state.round_count;
}

constexpr const char* game_columns =
    "SELECT id, started_at, ended_at, player_name, player_section, level, dictionary_path, word_length,"
    " word_count, dictionary_digest, player_starts, computer_word, state, outcome, player_questions,"
    " computer_questions, player_word, rating_after, hint_used, reply_guard, computer_first_word FROM games ";

std::int16_t small(std::int64_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX));
}

journal_game game_of_row(const statement& row) {
  journal_game game;
  game.id = row.integer(0);
  game.started_at = row.integer(1);
  if (!row.is_null(2)) game.ended_at = row.integer(2);
  game.player_name = row.text_of(3);
  game.player_section = row.text_of(4);
  game.level = small(row.integer(5));
  game.dictionary_path = row.text_of(6);
  game.word_length = small(row.integer(7));
  game.word_count = small(row.integer(8));
  game.dictionary_digest = row.text_of(9);
  game.player_starts = row.integer(10) != 0;
  game.computer_word = row.text_of(11);
  const std::int64_t state = row.integer(12);
  game.state = state == 2 ? journal_state::ended : state == 1 ? journal_state::dropped : journal_state::open;
  const std::int64_t outcome = row.integer(13);
  game.outcome = game.state == journal_state::ended && outcome >= 1 && outcome <= 5
                     ? static_cast<journal_outcome>(outcome)
                     : journal_outcome::none;
  game.player_questions = small(row.integer(14));
  game.computer_questions = small(row.integer(15));
  if (!row.is_null(16)) game.player_word = row.text_of(16);
  if (!row.is_null(17)) game.rating_after = small(row.integer(17));
  game.hint_used = row.integer(18) != 0;
  game.reply_guard = row.integer(19) != 0;
  game.computer_first_word = row.text_of(20);
  return game;
}

}  // namespace

game_journal::game_journal(fs::path file, journal_options options) : impl_(std::make_unique<impl>()) {
  impl_->file = std::move(file);
  impl_->options = std::move(options);
  impl_->open();
}

game_journal::game_journal(std::unique_ptr<impl> own) : impl_(std::move(own)) {}

std::unique_ptr<game_journal> game_journal::without_place() {
  auto own = std::make_unique<impl>();
  own->note_fault(journal_fault::no_place);
  return std::unique_ptr<game_journal>(new game_journal(std::move(own)));
}

game_journal::~game_journal() = default;

journal_mode game_journal::mode() const { return impl_->mode; }
journal_fault game_journal::fault() const { return impl_->fault; }
const fs::path& game_journal::file() const { return impl_->file; }

std::optional<text> game_journal::take_message() {
  if (impl_->told || !impl_->message) return std::nullopt;
  impl_->told = true;
  return std::exchange(impl_->message, std::nullopt);
}

void game_journal::game_begun(const game_state& state, const random_source& random) {
  impl& j = *impl_;
  if (j.game != 0) game_dropped(state);  // a game left without a word of it
  j.game = 0;
  j.turns = 0;
  j.game_broken = false;
  j.player_questions = 0;
  j.computer_questions =
      state.who_starts == first_mover::player ? 0 : (state.computer_last_word.empty() ? 0 : 1);
  const text digest = file_digest(fs::path(state.dictionary_path));
  std::int64_t id = 0;
  j.write([&] {
    statement insert(j.db,
                     "INSERT INTO games(settings_path, started_at, player_name, player_key, player_section,"
                     " level, dictionary_path, word_length, word_count, dictionary_digest, player_starts,"
                     " computer_word, computer_first_word, computer_questions, writer)"
                     " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, text_view(state.settings_path)).bind(2, j.now()).bind(3, text_view(state.player_name));
    insert.bind(4, text_view(fold_case(state.player_name))).bind(5, text_view(state.player_section));
    insert.bind(6, std::int64_t{state.level}).bind(7, text_view(state.dictionary_path));
    insert.bind(8, std::int64_t{state.word_length}).bind(9, std::int64_t{state.word_count});
    insert.bind(10, text_view(digest))
        .bind(11, std::int64_t{state.who_starts == first_mover::player ? 1 : 0});
    insert.bind(12, text_view(state.secret_word));
    insert.bind(13,
                state.who_starts == first_mover::player ? text_view() : text_view(state.computer_last_word));
    insert.bind(14, j.computer_questions).bind(15, std::string_view(journal_detail::this_process_identity()));
    int code = insert.run();
    if (code != SQLITE_DONE) return code;
    id = sqlite3_last_insert_rowid(j.db);
    return j.store_resume_point(id, state, random);
  });
  j.game = id;
}

void game_journal::turn_completed(const game_state& state, const turn_report& turn,
                                  const random_source& random) {
  impl& j = *impl_;
  if (j.game == 0) return;
  ++j.turns;
  if (!turn.word.empty()) ++j.player_questions;
  if (!turn.computer_word.empty()) ++j.computer_questions;
  if (j.game_broken) return;
  const bool stored = j.write([&] {
    int code = j.insert_turn(j.game, j.turns, round_of(state, true), turn);
    if (code == SQLITE_DONE) code = j.update_counts(j.game);
    if (code == SQLITE_DONE) code = j.store_resume_point(j.game, state, random);
    return code;
  });
  if (!stored && j.game != 0) {
    // The journal no longer holds every turn of this game: it cannot go on
    // from its last resume point, which is taken away if it still can be.
    j.game_broken = true;
    const std::int64_t id = j.game;
    j.write([&] {
      statement remove(j.db, "DELETE FROM resume_points WHERE game_id = ?");
      remove.bind(1, id);
      return remove.run();
    });
  }
}

void game_journal::game_ending(const game_state& state, const std::optional<turn_report>& last_turn) {
  impl& j = *impl_;
  if (j.game == 0) return;
  const std::int64_t id = j.game;
  j.ending_told = id;
  j.ending_noted = false;
  if (last_turn) {
    ++j.turns;
    if (!last_turn->word.empty()) ++j.player_questions;
    if (!last_turn->computer_word.empty()) ++j.computer_questions;
  }
  // The note is on the disk before lexor.ini is written: a power cut after
  // that store never finds the game open at its last whole turn.
  if (j.db) journal_db::execute(j.db, "PRAGMA synchronous = FULL");
  j.ending_noted = j.write([&] {
    int code = SQLITE_DONE;
    if (last_turn && !j.game_broken) code = j.insert_turn(id, j.turns, round_of(state, false), *last_turn);
    if (code == SQLITE_DONE) code = j.update_counts(id);
    if (code != SQLITE_DONE) return code;
    statement note(j.db, "UPDATE games SET ending_outcome = ?, ending_games = ?, ended_at = ? WHERE id = ?");
    note.bind(1, outcome_number(state.outcome));
    // What lexor.ini's store is to leave in the player's entry; none for a
    // player it does not hold.
    if (state.player_section.empty())
      note.bind_null(2);
    else
      note.bind(2, std::min<std::int64_t>(std::int64_t{state.player_games} + 1, INT16_MAX));
    note.bind(3, j.now()).bind(4, id);
    if ((code = note.run()) != SQLITE_DONE) return code;
    // Nothing to go on from: the game is over.
    statement remove(j.db, "DELETE FROM resume_points WHERE game_id = ?");
    remove.bind(1, id);
    return remove.run();
  });
  if (j.db) journal_db::execute(j.db, "PRAGMA synchronous = NORMAL");
}

void game_journal::game_ended(const game_state& state, const std::optional<turn_report>& last_turn) {
  impl& j = *impl_;
  if (j.game == 0) return;
  const std::int64_t id = std::exchange(j.game, 0);
  const bool told = std::exchange(j.ending_told, 0) == id;
  const bool noted = told && j.ending_noted;
  if (last_turn && !told) {
    ++j.turns;
    if (!last_turn->word.empty()) ++j.player_questions;
    if (!last_turn->computer_word.empty()) ++j.computer_questions;
  }
  // Without the note on the disk, the end is waited for there before the
  // call returns, as lexor.ini's count is; with it, a power cut that takes
  // this write leaves the note, and the next opening closes the game.
  if (j.db && !noted) journal_db::execute(j.db, "PRAGMA synchronous = FULL");
  const bool stored = j.write([&] {
    int code = SQLITE_DONE;
    if (last_turn && !noted && !j.game_broken)
      code = j.insert_turn(id, j.turns, round_of(state, false), *last_turn);
    if (code == SQLITE_DONE) code = j.update_counts(id);
    if (code == SQLITE_DONE && !state.player_section.empty()) {
      statement rating(j.db, "UPDATE games SET rating_after = ? WHERE id = ?");
      rating.bind(1, std::int64_t{state.player_rating}).bind(2, id);
      code = rating.run();
    }
    if (code == SQLITE_DONE) code = j.close_game(id, 2, outcome_number(state.outcome));
    return code;
  });
  if (j.db && !noted) journal_db::execute(j.db, "PRAGMA synchronous = NORMAL");
  j.ended_game = stored ? id : 0;
}

void game_journal::game_dropped(const game_state&) {
  impl& j = *impl_;
  if (j.game == 0) return;
  const std::int64_t id = std::exchange(j.game, 0);
  j.write([&] { return j.close_game(id, 1, 0); });
}

void game_journal::mark_current_game(journal_mark mark) {
  impl& j = *impl_;
  if (j.game == 0) return;
  j.write([&] {
    statement update(j.db, mark == journal_mark::hint_used ? "UPDATE games SET hint_used = 1 WHERE id = ?"
                                                           : "UPDATE games SET reply_guard = 1 WHERE id = ?");
    update.bind(1, j.game);
    return update.run();
  });
}

std::int64_t game_journal::current_game() const { return impl_->game; }
std::int64_t game_journal::last_ended_game() const { return impl_->ended_game; }
std::int64_t game_journal::failed_writes() const { return impl_->failed_writes; }

void game_journal::note_letter_marks(text marks) { impl_->letter_marks = std::move(marks); }

void game_journal::note_player_word(text_view word) {
  impl& j = *impl_;
  if (j.ended_game == 0) return;
  j.write([&] {
    statement update(j.db, "UPDATE games SET player_word = ? WHERE id = ?");
    update.bind(1, word).bind(2, j.ended_game);
    return update.run();
  });
}

std::optional<text> game_journal::preference(std::string_view name) {
  impl& j = *impl_;
  if (!j.db) return std::nullopt;
  statement query(j.db, "SELECT value FROM preferences WHERE name = ?");
  query.bind(1, name);
  if (query.step() != SQLITE_ROW) return std::nullopt;
  return query.text_of(0);
}

bool game_journal::store_preference(std::string_view name, text_view value) {
  impl& j = *impl_;
  return j.write([&] {
    statement upsert(j.db,
                     "INSERT INTO preferences(name, value) VALUES(?, ?)"
                     " ON CONFLICT(name) DO UPDATE SET value = excluded.value");
    upsert.bind(1, name).bind(2, value);
    return upsert.run();
  });
}

std::vector<journal_game> game_journal::games_of(text_view player_name) {
  std::vector<journal_game> games;
  impl& j = *impl_;
  if (!j.db) return games;
  statement query(j.db, std::string(game_columns) + "WHERE player_key = ? ORDER BY started_at DESC, id DESC");
  query.bind(1, text_view(fold_case(player_name)));
  while (query.step() == SQLITE_ROW) games.push_back(game_of_row(query));
  return games;
}

std::vector<journal_turn> game_journal::turns_of(std::int64_t game_id) {
  std::vector<journal_turn> turns;
  impl& j = *impl_;
  if (!j.db) return turns;
  statement query(j.db,
                  "SELECT round, player_reply, player_word, computer_word, computer_answer, candidates_kept"
                  " FROM turns WHERE game_id = ? ORDER BY number");
  query.bind(1, game_id);
  while (query.step() == SQLITE_ROW) {
    journal_turn turn;
    turn.round = small(query.integer(0));
    turn.player_reply = query.text_of(1);
    turn.player_word = query.text_of(2);
    turn.computer_word = query.text_of(3);
    if (!query.is_null(4)) turn.computer_answer = small(query.integer(4));
    turn.candidates_kept =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(query.integer(5), 0, INT32_MAX));
    turns.push_back(std::move(turn));
  }
  return turns;
}

std::vector<journal_player> game_journal::players() {
  std::vector<journal_player> players;
  impl& j = *impl_;
  if (!j.db) return players;
  // With max(), the bare columns are those of the newest game of each player.
  statement query(j.db,
                  "SELECT player_name, player_section, count(*), max(id) FROM games GROUP BY player_key");
  while (query.step() == SQLITE_ROW)
    players.push_back({query.text_of(0), query.text_of(1), query.integer(2)});
  std::sort(players.begin(), players.end(),
            [](const journal_player& a, const journal_player& b) { return a.name < b.name; });
  return players;
}

std::optional<interrupted_game> game_journal::interrupted_game_for(text_view settings_path) {
  impl& j = *impl_;
  if (!j.db) return std::nullopt;
  // Only a game with a resume point can go on; a game that a running copy
  // of the program is playing is that copy's.
  statement query(
      j.db,
      "SELECT g.id, g.writer FROM games g JOIN resume_points r ON r.game_id = g.id"
      " WHERE g.state = 0 AND g.ending_outcome IS NULL AND g.settings_path = ? ORDER BY g.id DESC");
  query.bind(1, settings_path);
  std::vector<std::int64_t> ids;
  while (query.step() == SQLITE_ROW) {
    const std::int64_t id = query.integer(0);
    if (id != j.game && !journal_detail::process_is_running(query.utf8_of(1))) ids.push_back(id);
  }
  for (const std::int64_t id : ids)
    if (auto found = open_game(id)) return found;
  return std::nullopt;
}

std::optional<interrupted_game> game_journal::open_game(std::int64_t game_id) {
  impl& j = *impl_;
  if (!j.db) return std::nullopt;
  statement game_row(j.db,
                     std::string(game_columns) + "WHERE id = ? AND state = 0 AND ending_outcome IS NULL");
  game_row.bind(1, game_id);
  if (game_row.step() != SQLITE_ROW) return std::nullopt;
  statement point(j.db, "SELECT candidates, random_state, letter_marks FROM resume_points WHERE game_id = ?");
  point.bind(1, game_id);
  if (point.step() != SQLITE_ROW) return std::nullopt;
  interrupted_game found;
  found.game = game_of_row(game_row);
  found.candidates = journal_detail::unpacked_flags(point.blob_of(0), found.game.word_count);
  found.random_state = point.utf8_of(1);
  found.letter_marks = point.text_of(2);
  found.turns = turns_of(game_id);
  return found;
}

bool game_journal::resume_game(std::int64_t game_id) {
  impl& j = *impl_;
  if (j.game != 0 && j.game != game_id) game_dropped(game_state{});
  std::int64_t turns = 0, player_questions = 0, computer_questions = 0;
  const std::string me = journal_detail::this_process_identity();
  const bool taken = j.write([&] {
    // Two copies started at once may both be offered the game; the first
    // to take it has it.
    statement writer(j.db, "SELECT writer FROM games WHERE id = ? AND state = 0 AND ending_outcome IS NULL");
    writer.bind(1, game_id);
    int code = writer.step();
    if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_NOTFOUND : code;
    const std::string now = writer.utf8_of(0);
    if (now != me && journal_detail::process_is_running(now)) return SQLITE_NOTFOUND;
    writer.reset();
    statement take(j.db, "UPDATE games SET writer = ? WHERE id = ? AND state = 0 AND ending_outcome IS NULL");
    take.bind(1, std::string_view(me)).bind(2, game_id);
    code = take.run();
    if (code != SQLITE_DONE) return code;
    if (sqlite3_changes(j.db) != 1) return SQLITE_NOTFOUND;
    statement counts(j.db,
                     "SELECT (SELECT count(*) FROM turns WHERE game_id = ?1), player_questions,"
                     " computer_questions FROM games WHERE id = ?1");
    counts.bind(1, game_id);
    if ((code = counts.step()) != SQLITE_ROW) return code;
    turns = counts.integer(0);
    player_questions = counts.integer(1);
    computer_questions = counts.integer(2);
    return SQLITE_DONE;
  });
  if (!taken) return false;
  j.game = game_id;
  j.turns = turns;
  j.player_questions = player_questions;
  j.computer_questions = computer_questions;
  j.game_broken = false;
  return true;
}

void game_journal::drop_game(std::int64_t game_id) {
  impl& j = *impl_;
  if (j.game == game_id) j.game = 0;
  j.write([&] { return j.close_game(game_id, 1, 0); });
}

}  // namespace lexor
