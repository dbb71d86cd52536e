// Going on with an interrupted game.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/dictionary.h"
#include "engine/gamesubs.h"
#include "records/game_settings.h"
#include "text/number_text.h"

namespace lexor {

namespace {

// Binary search needs the words in ascending order, which check_dictionary leaves behind; on an
// unsorted list it could miss a word that is there.
bool is_word_of(const std::vector<text>& words, const text& word) {
  return std::binary_search(words.begin(), words.end(), word);
}

// What was kept is a state this program could have played to: sizes that
// fit the dictionary and the history, words of the dictionary.
bool fits(const resume_point& point, const game_state& loaded) {
  const auto rows = static_cast<std::size_t>(point.round_count);
  // One round more than there are words is still accepted: a dictionary of 3 words allows 0 to 4
  // rounds. A negative count is refused here, before the converted rows is compared with anything.
  if (point.round_count < 0 || point.round_count > loaded.word_count + 1) return false;
  for (const auto* column :
       {&point.player_words, &point.computer_replies, &point.computer_words, &point.player_replies})
    if (column->size() != rows) return false;
  // Flags belong to words by index, so a dictionary that has grown or shrunk since would make them
  // meaningless.
  if (point.candidate.size() != loaded.words.size()) return false;
  if (!std::all_of(point.candidate.begin(), point.candidate.end(),
                   [](std::int16_t f) { return f == 0 || f == 1; }))
    return false;
  if (!is_word_of(loaded.words, point.secret_word)) return false;
  if (!point.computer_last_word.empty() && !is_word_of(loaded.words, point.computer_last_word)) return false;
  // A last word of the computer's needs at least one round in the history; without one, the
  // history may be empty.
  return point.computer_last_word.empty() || point.round_count > 0;
}

}  // namespace

resume_result gamesubs::resume_game(const resume_point& point) {
  // Loading and checking work on a copy, so a refusal leaves the current state as it was, except
  // for error_text.
  game_state loaded = state_;
  // The loader sets a status only on failure; an old status_load_error left in the copy would pass
  // for a new refusal.
  loaded.status = status_idle;
  loaded.dictionary_path = point.dictionary_path;
  load_dictionary(loaded);
  if (loaded.status != status_load_error) check_dictionary(loaded);
  if (loaded.status == status_load_error) {
    state_.error_text = loaded.error_text;
    return resume_result::dictionary_refused;
  }
  if (!fits(point, loaded)) return resume_result::does_not_fit;
  // Last of the checks, as it changes the generator when it succeeds.
  if (!random_.restore_state(point.random_state)) return resume_result::does_not_fit;

  // Nothing below refuses the resume any more, so state and generator change together.
  state_ = std::move(loaded);
  // The players and both sides' figures as lexor.ini holds them now, read
  // only: the game's end adds the game to what the file holds then.
  const parameters_record stored = load_parameters_data(state_.settings_path);
  players_ = stored.players.players;
  state_.computer_rating = stored.computer.rating;
  state_.computer_games = stored.computer.games;
  state_.computer_wins = stored.computer.wins;
  state_.last_user = stored.players.last_user;
  state_.player_name = point.player_name;
  state_.player_section = point.player_section;
  // These zeros stay when the section is not a number or lies outside the table. Sections count
  // from 1: "3" reads players_[2].
  state_.player_rating = state_.player_games = state_.player_wins = 0;
  if (const auto entry = plain_digits(point.player_section);
      entry && *entry >= 1 && static_cast<std::size_t>(*entry) <= players_.size()) {
    const player_record& record = players_[static_cast<std::size_t>(*entry) - 1];
    state_.player_rating = record.rating;
    state_.player_games = record.games;
    state_.player_wins = record.wins;
  }

  state_.level = point.level;
  state_.elimination_threshold = elimination_threshold_for(point.level);
  state_.who_starts = point.who_starts;
  state_.secret_word = point.secret_word;
  // Replaces the flags load_dictionary set to 1 for every word, bringing back the eliminations
  // made so far.
  state_.candidate = point.candidate;
  state_.round_count = point.round_count;
  state_.player_words = point.player_words;
  state_.computer_replies = point.computer_replies;
  state_.computer_words = point.computer_words;
  state_.player_replies = point.player_replies;
  state_.player_last_word = point.player_last_word;
  state_.player_last_reply = point.player_last_reply;
  state_.computer_last_word = point.computer_last_word;
  state_.player_guessed_first = point.player_guessed_first;
  state_.computer_guessed = false;
  state_.outcome = outcome_none;
  state_.ending_reply.reset();
  turn_.reset();
  // finish_game hands ending_turn_ to the listener, so a leftover turn would be reported as the
  // end of this game.
  ending_turn_.reset();

  state_.status = status_playing;
  view_.show_player_name(state_.player_name);
  view_.set_inputs_enabled(true);
  view_.clear_input_fields();
  show_history();
  return resume_result::resumed;
}

}  // namespace lexor
