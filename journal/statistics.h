#pragma once
// A player's figures, worked out from his games in the journal in one pass:
// what the statistics window shows and what its CSV file holds.
//
// How the games count:
// - A game counts once it has ended with one of the five outcomes. A win is
//   a game in which the player named the computer's word (outcome 2) or the
//   computer found no word left to name (outcome 3); a draw is outcome 5; a
//   loss is outcome 4; a game given up (outcome 1) is counted apart from the
//   losses, so games = wins + draws + losses + given up. The rating of the
//   settings file counts a draw as a win; the win percentage here does not.
// - Dropped games (left for a new game, or not resumed) and open games
//   (under way, or interrupted and not yet resumed) are not games played:
//   they are counted on their own and pass over the streaks.
// - A winning streak is a run of wins one after another; a draw, a loss or a
//   game given up ends it. The current streak is the run that ends with the
//   newest game counted; the best is the longest run.
// - Games played with the count of words that still fit («с подсказкой») are
//   counted apart, in `with_hint`: every other figure (counts, streaks, the
//   questions, the table by level and dictionary) is of the games played
//   without it, and a game with the hint passes over the streaks. The
//   ratings after each game are those of the settings file, which counts
//   every finished game, so that series holds games of both kinds.
// - The questions a player needed are the words he named in a game in which
//   he named the computer's word: a game won by outcome 2 or drawn. A game
//   won because the computer found no word (outcome 3) has no such number.
//
// Everything here is worked out from the games it is given, which it only
// reads; nothing touches the journal's file, and any thread may call it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "journal/journal_game.h"
#include "text/text.h"

namespace lexor {

// How one game counts, by its state and outcome (see above).
enum class result_kind : std::int8_t { win, draw, loss, given_up, dropped, open };
result_kind result_of(const journal_game& game);

// The result's word in the list of games and the CSV file: «победа», «ничья»,
// «поражение», «сдался», «брошена», «не окончена».
text_view result_name(result_kind result);

// The whole percentage part / whole, rounded to the nearest integer, a half
// to the even neighbour; none when whole is 0.
std::optional<std::int16_t> percent_of(std::int64_t part, std::int64_t whole);

struct result_counts {
  std::int32_t games = 0;  // ended: wins + draws + losses + given_up
  std::int32_t wins = 0;
  std::int32_t draws = 0;
  std::int32_t losses = 0;
  std::int32_t given_up = 0;
  std::int32_t dropped = 0;
  std::int32_t open = 0;
  // Questions in the games in which the player named the computer's word.
  std::int64_t questions = 0;
  std::int32_t named = 0;  // those games

  std::optional<std::int16_t> win_percent() const { return percent_of(wins, games); }
  // Every game counted here, ended or not.
  std::int64_t all() const { return std::int64_t{games} + dropped + open; }
  // The mean of `questions` over `named`; none when he never named the word.
  std::optional<double> mean_questions() const;
  void count(const journal_game& game);
};

// One row of the table by level and dictionary.
struct level_dictionary_row {
  std::int16_t level = 0;
  text dictionary_path;
  result_counts counts;
};

// The rating the settings file held after a game.
struct rating_point {
  std::int64_t game_id = 0;
  std::int64_t started_at = 0;
  std::int16_t rating = 0;
};

struct player_statistics {
  result_counts counts;     // games without the hint
  result_counts with_hint;  // games with the hint, counted apart
  std::int32_t current_streak = 0;
  std::int32_t best_streak = 0;
  // Element i: the games in which he named the computer's word with i + 1
  // questions, up to the most he needed; the last element also holds every
  // game of more than question_bins questions.
  std::vector<std::int32_t> questions;
  // Oldest first: each ended game for which the journal kept the rating.
  std::vector<rating_point> ratings;
  // By level, then dictionary path; only combinations with a game counted
  // (ended or not) stand here.
  std::vector<level_dictionary_row> by_level;
};

// The questions' chart has at most this many bars; the last holds the rest.
inline constexpr std::size_t question_bins = 25;

// The figures worked out one game at a time, oldest first, so that a reader
// of the journal need not hold every game.
class statistics_builder {
 public:
  // Counts one more game. Precondition: the games come oldest first.
  void add(const journal_game& game);
  // The figures of the games added; called once, after the last add (the
  // builder is spent then).
  player_statistics finish();

 private:
  player_statistics figures_;
  std::vector<std::int32_t> bins_ = std::vector<std::int32_t>(question_bins, 0);
  std::size_t bins_used_ = 0;
  std::int32_t run_ = 0;
  std::size_t last_row_ = 0;  // games of one level and dictionary tend to come together
};

// The figures of one player's games, given newest first (as the journal's
// query gives them; a tie in time is taken in that order too).
player_statistics statistics_of(const std::vector<journal_game>& newest_first);

// What the statistics window shows of a player: the figures of all his
// games and his newest games whole.
struct statistics_read {
  player_statistics figures;
  std::vector<journal_game> newest;  // newest first
};
// The same from games given newest first.
statistics_read read_rows(std::vector<journal_game> newest_first, std::size_t newest);

// "YYYY-MM-DD HH:MM:SS" of a time in seconds since 1970-01-01 UTC.
std::string utc_text(std::int64_t seconds);

// The games as a CSV file in UTF-8: a header row, then one row per game in
// the order given; lines end in CR LF. Every text field is quoted, its
// quotes doubled, so a name may hold commas, quotes and line breaks; a text
// that begins with a character a spreadsheet would take for the start of a
// formula (= + - @, a tab or a carriage return) is stored with an apostrophe
// before it, so that the spreadsheet shows it as text and runs nothing.
std::string games_csv(const std::vector<journal_game>& games);

}  // namespace lexor
