/*
 * Turns a player's journal rows into figures and text. The builder sorts a game into a result
 * kind, then feeds the counts, the table by level and dictionary, the streak and the question
 * bins, all of which live in the builder until it hands them over at the end. Streaks and ratings
 * depend on the order of the calls, so games go in oldest first, and lists held newest first are
 * walked backwards. The time and CSV functions stand apart and share no state with the builder.
 */
#include "journal/statistics.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <tuple>

#include "text/utf8.h"

namespace lexor {

// The state decides first; the outcome is looked at for an ended game alone, so a stray outcome on
// an open or dropped game has no effect.
result_kind result_of(const journal_game& game) {
  switch (game.state) {
    case journal_state::open: return result_kind::open;
    case journal_state::dropped: return result_kind::dropped;
    case journal_state::ended: break;
  }
  switch (game.outcome) {
    case journal_outcome::player_guessed:
    case journal_outcome::word_not_found: return result_kind::win;
    case journal_outcome::draw: return result_kind::draw;
    case journal_outcome::computer_guessed: return result_kind::loss;
    case journal_outcome::player_gave_up: return result_kind::given_up;
    case journal_outcome::none: break;
  }
  // An ended game without an outcome is not one the journal writes; it is
  // not counted as played.
  return result_kind::open;
}

text_view result_name(result_kind result) {
  switch (result) {
    case result_kind::win: return u"победа";
    case result_kind::draw: return u"ничья";
    case result_kind::loss: return u"поражение";
    case result_kind::given_up: return u"сдался";
    case result_kind::dropped: return u"брошена";
    case result_kind::open: return u"не окончена";
  }
  return u"";
}

// Integer arithmetic throughout, so a half is detected exactly: 1 of 8 gives quotient 12 and rest
// 4, a tie, and the even 12 stays; 3 of 8 gives 37 and rest 4, and the odd 37 goes up to 38. The
// rest test presumes that part is not negative.
std::optional<std::int16_t> percent_of(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return std::nullopt;
  const std::int64_t scaled = 100 * part;
  std::int64_t quotient = scaled / whole;
  const std::int64_t twice_rest = 2 * (scaled % whole);
  if (twice_rest > whole || (twice_rest == whole && quotient % 2 != 0)) ++quotient;
  return static_cast<std::int16_t>(quotient);
}

std::optional<double> result_counts::mean_questions() const {
  if (named == 0) return std::nullopt;
  return static_cast<double>(questions) / named;
}

namespace {

// The player named the computer's word in this game.
bool named_the_word(const journal_game& game) {
  return game.state == journal_state::ended &&
         (game.outcome == journal_outcome::player_guessed || game.outcome == journal_outcome::draw);
}

}  // namespace

void result_counts::count(const journal_game& game) {
  switch (result_of(game)) {
    case result_kind::win: ++wins; break;
    case result_kind::draw: ++draws; break;
    case result_kind::loss: ++losses; break;
    case result_kind::given_up: ++given_up; break;
    // Returning here keeps unfinished games out of games and the question totals.
    case result_kind::dropped: ++dropped; return;
    case result_kind::open: ++open; return;
  }
  ++games;
  if (named_the_word(game)) {
    questions += game.player_questions;
    ++named;
  }
}

void statistics_builder::add(const journal_game& game) {
  const result_kind result = result_of(game);
  // Must stay ahead of the hint return below, or the rating series would lose the games played
  // with the hint.
  if (game.state == journal_state::ended && game.rating_after)
    figures_.ratings.push_back({game.id, game.started_at, *game.rating_after});
  if (game.hint_used) {
    figures_.with_hint.count(game);
    return;
  }
  figures_.counts.count(game);

  auto& rows = figures_.by_level;
  const auto is_row = [&game](const level_dictionary_row& row) {
    return row.level == game.level && row.dictionary_path == game.dictionary_path;
  };
  // The size test also covers the first game, when last_row_ is 0 and there are no rows yet.
  if (last_row_ >= rows.size() || !is_row(rows[last_row_])) {
    const auto found = std::find_if(rows.begin(), rows.end(), is_row);
    // Taken before push_back, which may invalidate found. When nothing matched, the index equals
    // the old size, which is just where the new row lands.
    last_row_ = static_cast<std::size_t>(found - rows.begin());
    if (found == rows.end()) rows.push_back({game.level, game.dictionary_path, {}});
  }
  rows[last_row_].counts.count(game);

  if (result == result_kind::win) {
    ++run_;
    figures_.best_streak = std::max(figures_.best_streak, run_);
  } else if (result != result_kind::dropped && result != result_kind::open) {
    run_ = 0;
  }
  if (named_the_word(game) && game.player_questions >= 1) {
    // One question goes to bin 0, 25 and 30 both to bin 24. The test for at least 1 above keeps
    // the unsigned subtraction from wrapping on 0.
    const std::size_t bin = std::min(static_cast<std::size_t>(game.player_questions), question_bins) - 1;
    ++bins_[bin];
    bins_used_ = std::max(bins_used_, bin + 1);
  }
}

player_statistics statistics_builder::finish() {
  figures_.current_streak = run_;
  figures_.questions.assign(bins_.begin(), bins_.begin() + static_cast<std::ptrdiff_t>(bins_used_));
  // Sorting moves rows away from the index in last_row_, which is harmless here because no add
  // follows.
  std::sort(figures_.by_level.begin(), figures_.by_level.end(),
            [](const level_dictionary_row& a, const level_dictionary_row& b) {
              return std::tie(a.level, a.dictionary_path) < std::tie(b.level, b.dictionary_path);
            });
  return std::move(figures_);
}

player_statistics statistics_of(const std::vector<journal_game>& newest_first) {
  statistics_builder builder;
  // Oldest first, so that the streaks and the ratings run in the order played.
  for (auto it = newest_first.rbegin(); it != newest_first.rend(); ++it) builder.add(*it);
  return builder.finish();
}

statistics_read read_rows(std::vector<journal_game> newest_first, std::size_t newest) {
  statistics_read read;
  // The figures need the full list, so they come before the cut; the cut then drops the oldest
  // games, which stand at the end.
  read.figures = statistics_of(newest_first);
  if (newest_first.size() > newest) newest_first.resize(newest);
  read.newest = std::move(newest_first);
  return read;
}

std::string utc_text(std::int64_t seconds) {
  // Days since 1970-01-01 to a civil date (the proleptic Gregorian calendar).
  std::int64_t days = seconds / 86400;
  std::int64_t in_day = seconds % 86400;
  // Division truncates toward zero, so a time before 1970 is moved to the day below: -1 becomes
  // day -1 with 86399 seconds, 1969-12-31 23:59:59.
  if (in_day < 0) {
    in_day += 86400;
    --days;
  }
  // Days are recounted from 0000-03-01. With years starting in March the leap day falls last, so
  // it shifts no month within the year.
  const std::int64_t z = days + 719468;
  // An era is 400 years, 146097 days; the adjustment makes the division round down for negative z.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Months count from March as 0. Day 306 of such a year gives index 10 and day 1, that is 1
  // January.
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  // January and February close the March-based year, so they belong to the next calendar year:
  // 1970-01-01 comes out as 369 + 1600 + 1.
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  char out[64];
  std::snprintf(out, sizeof out, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day),
                static_cast<long long>(in_day / 3600), static_cast<long long>(in_day / 60 % 60),
                static_cast<long long>(in_day % 60));
  return out;
}

namespace {

// A text field: quoted, its quotes doubled, and kept from reading as a formula.
void add_text_field(std::string& row, text_view value) {
  row += '"';
  if (!value.empty() && (value.front() == u'=' || value.front() == u'+' || value.front() == u'-' ||
                         value.front() == u'@' || value.front() == u'\t' || value.front() == u'\r'))
    row += '\'';
  // Doubling byte by byte cannot split a character, since a quote's byte does not occur inside a
  // multibyte UTF-8 sequence.
  for (const char c : encode_utf8(value)) {
    if (c == '"') row += '"';
    row += c;
  }
  row += '"';
}

void add_number_field(std::string& row, std::int64_t value) { row += std::to_string(value); }

}  // namespace

// The fields below are written in the order of the header's 16 names; a column added or moved must
// change in both places.
std::string games_csv(const std::vector<journal_game>& games) {
  std::string csv =
      "Начало (UTC),Конец (UTC),Игрок,Номер игрока,Уровень,Словарь,Длина слова,Слов в словаре,"
      "Начинает,Слово компьютера,Итог,Вопросов игрока,Вопросов компьютера,Слово игрока,"
      "Рейтинг после игры,С подсказкой\r\n";
  for (const journal_game& game : games) {
    csv += utc_text(game.started_at);
    csv += ',';
    if (game.ended_at) csv += utc_text(*game.ended_at);
    csv += ',';
    add_text_field(csv, game.player_name);
    csv += ',';
    add_text_field(csv, game.player_section);
    csv += ',';
    add_number_field(csv, game.level);
    csv += ',';
    add_text_field(csv, game.dictionary_path);
    csv += ',';
    add_number_field(csv, game.word_length);
    csv += ',';
    add_number_field(csv, game.word_count);
    csv += ',';
    csv += game.player_starts ? "игрок" : "компьютер";
    csv += ',';
    add_text_field(csv, game.computer_word);
    csv += ',';
    // Written without quotes, as the result words hold no comma, quote or line break.
    csv += encode_utf8(result_name(result_of(game)));
    csv += ',';
    add_number_field(csv, game.player_questions);
    csv += ',';
    add_number_field(csv, game.computer_questions);
    csv += ',';
    // A missing word leaves the field bare, while a word that is present but empty is written as a
    // pair of quotes.
    if (game.player_word) add_text_field(csv, *game.player_word);
    csv += ',';
    if (game.rating_after) add_number_field(csv, *game.rating_after);
    csv += ',';
    csv += game.hint_used ? "да" : "нет";
    csv += "\r\n";
  }
  return csv;
}

}  // namespace lexor
