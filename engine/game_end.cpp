// The end of a game: the announcement, both sides' statistics in the
// settings file and the player table, and the result picture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "engine/gamesubs.h"
#include "records/game_settings.h"
#include "records/settings.h"
#include "text/number_text.h"
#include "text/rounding.h"

namespace lexor {

namespace {

struct outcome_row {
  text_view message;
  bool player_wins;
  bool computer_wins;
  text_view picture;
};

// What an outcome does; nothing for outcome_none (no game has ended).
const outcome_row* row_of(game_outcome outcome) {
  static constexpr outcome_row gave_up{u"игрок сдался", false, true, computer_won_picture};
  static constexpr outcome_row player_guessed{u"игрок угадал слово, задуманное компьютером", true, false,
                                              player_won_picture};
  static constexpr outcome_row not_found{u"компьютер не смог найти слово игрока в словаре", true, false,
                                         player_won_picture};
  static constexpr outcome_row computer_guessed{u"компьютер угадал слово", false, true, computer_won_picture};
  static constexpr outcome_row draw{u"ничья", true, true, draw_picture};
  switch (outcome) {
    case outcome_player_gave_up: return &gave_up;
    case outcome_player_guessed: return &player_guessed;
    case outcome_word_not_found: return &not_found;
    case outcome_computer_guessed: return &computer_guessed;
    case outcome_draw: return &draw;
    case outcome_none: break;
  }
  return nullptr;
}

// A counter stops at the top of its 16-bit range instead of wrapping.
void count_one(std::int16_t& counter) {
  if (counter < std::numeric_limits<std::int16_t>::max()) ++counter;
}

// 100 * wins / games in double, half to even. Counters spoilt in the file
// (no games, more wins than games, negative numbers) still give 0..100.
std::int16_t rating_of(std::int16_t wins, std::int16_t games) {
  if (games <= 0) return 0;
  const std::int64_t rating = round_half_even(100.0 * static_cast<double>(wins) / static_cast<double>(games));
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(rating, 0, 100));
}

// The player's entry number: the decimal digits of player_section, or 0.
std::size_t entry_number(text_view section) {
  const std::optional<std::int32_t> number = plain_digits(section);
  return number ? static_cast<std::size_t>(*number) : 0;
}

}  // namespace

void gamesubs::finish_game() {
  show_history();

  const outcome_row* row = row_of(state_.outcome);
  if (row) view_.show_message(text(row->message));

  // The game is added to the figures the file holds now, which another copy
  // of the program may have raised since this one read them; the file's
  // lock keeps the two from adding at once.
  const bool player_won = row && row->player_wins;
  const bool computer_won = row && row->computer_wins;
  const auto count = [player_won, computer_won](side_statistics& player, side_statistics& computer) {
    if (player_won) count_one(player.wins);
    if (computer_won) count_one(computer.wins);
    count_one(player.games);
    count_one(computer.games);
    player.rating = rating_of(player.wins, player.games);
    computer.rating = rating_of(computer.wins, computer.games);
  };
  // The journal first notes that the game is being counted, so that a
  // program stopped between this store and the journal's end never offers
  // the game to go on with (and count again).
  events_->game_ending(state_, ending_turn_);
  // A player the registry could not give a section (every number taken) has
  // an empty player_section and plays unstored.
  const stored_statistics stored =
      store_game_statistics(state_.settings_path, state_.player_section,
                            {state_.player_rating, state_.player_games, state_.player_wins},
                            {state_.computer_rating, state_.computer_games, state_.computer_wins}, count);
  state_.player_rating = stored.player.rating;
  state_.player_games = stored.player.games;
  state_.player_wins = stored.player.wins;
  state_.computer_rating = stored.computer.rating;
  state_.computer_games = stored.computer.games;
  state_.computer_wins = stored.computer.wins;

  const std::size_t entry = entry_number(state_.player_section);
  if (entry >= 1 && entry <= players_.size()) {
    player_record& record = players_[entry - 1];
    record.rating = state_.player_rating;
    record.games = state_.player_games;
    record.wins = state_.player_wins;
  }

  if (!stored.store) {
    report_store_failure(u"Статистику этой игры не удалось сохранить в файле настроек " +
                         state_.settings_path + u": " + write_failure_reason(stored.store) + u".");
  }
  // The journal's record of the game follows the settings file's, as one
  // step of its own.
  events_->game_ended(state_, std::exchange(ending_turn_, std::nullopt));

  show_result();
}

void gamesubs::report_store_failure(const text& message) {
  if (store_failure_told_ || !state_.settings_kept) return;
  store_failure_told_ = true;
  view_.show_message(message);
}

void gamesubs::show_result() {
  // The path is absolute, so the current directory does not matter here.
  const outcome_row* row = row_of(state_.outcome);
  const text path = picture_path_in(data_dir_, row ? row->picture : text_view{});
  view_.show_result_dialog(path, state_.secret_word);
}

}  // namespace lexor
