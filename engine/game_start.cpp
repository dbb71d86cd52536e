// The Start button's engine steps.
#include <utility>

#include "engine/dictionary.h"
#include "engine/gamesubs.h"
#include "records/game_settings.h"
#include "records/settings.h"
#include "text/letter_case.h"

namespace lexor {

// The state, view, random source and player table are held by reference, so they must outlive this
// object; only data_dir is owned.
gamesubs::gamesubs(game_state& state, game_view& view, random_source& random, player_table& players,
                   text data_dir)
    : state_(state), view_(view), random_(random), players_(players), data_dir_(std::move(data_dir)) {}

namespace {

text store_failure_message(text_view settings_path, const profile_write_result& failure) {
  return u"Файл настроек " + text(settings_path) + u" не удаётся записать: " + write_failure_reason(failure) +
         u". Статистика этой игры может не сохраниться.";
}

}  // namespace

void gamesubs::take_stored_parameters(loaded_players players, const side_statistics& computer) {
  players_ = std::move(players.players);
  state_.last_user = std::move(players.last_user);
  state_.computer_games = computer.games;
  state_.computer_wins = computer.wins;
  state_.computer_rating = computer.rating;
}

start_result gamesubs::begin_game(const start_request& request, const std::function<void()>& close_dialog) {
  // A new game, unless this press continues a Start that stopped for want of
  // a dictionary: what was told in the last game (ended or dropped) is not
  // this game's.
  if (!std::exchange(start_waits_for_dictionary_, false)) store_failure_told_ = false;
  // A game under way is dropped.
  if (state_.status == status_playing) events_->game_dropped(state_);
  turn_.reset();

  state_.player_name = request.typed_name;
  view_.show_player_name(request.typed_name);

  state_.status = status_idle;
  state_.round_count = 0;
  state_.player_words.clear();
  state_.computer_replies.clear();
  state_.computer_words.clear();
  state_.player_replies.clear();

  const current_player player = find_or_register_player(state_.settings_path, players_, request.typed_name);
  state_.player_name = player.name;
  state_.player_section = player.section;
  state_.player_rating = player.rating;
  state_.player_games = player.games;
  state_.player_wins = player.wins;
  state_.last_user = player.name;
  if (!player.store) report_store_failure(store_failure_message(state_.settings_path, player.store));

  if (names_no_dictionary(request.dictionary_path)) {
    start_waits_for_dictionary_ = true;
    return start_result::no_dictionary;
  }

  state_.dictionary_path = request.dictionary_path;
  state_.who_starts = request.player_starts ? first_mover::player : first_mover::computer;
  state_.only_dictionary_words = request.only_dictionary_words;

  if (const profile_write_result stored = store_level(state_.settings_path, request.level_text); !stored) {
    report_store_failure(store_failure_message(state_.settings_path, stored));
  }
  // The game plays at the level the dialog will show for this text when it
  // next opens, whatever was typed.
  state_.level = level_as_read_back(request.level_text);
  state_.elimination_threshold = elimination_threshold_for(state_.level);

  load_dictionary(state_);
  if (state_.status == status_load_error) {
    view_.show_message(state_.error_text);
    return start_result::dictionary_refused;
  }
  check_dictionary(state_);
  if (state_.status == status_load_error) {
    view_.show_message(state_.error_text);
    return start_result::dictionary_refused;
  }

  // «Моё слово» by the word rules, as a named word; the dictionary need not hold it.
  if (!request.own_word.empty()) {
    if (const text_view refusal = word_rules_refusal(to_lower(request.own_word)); !refusal.empty()) {
      view_.show_message(text(refusal));
      return start_result::own_word_refused;
    }
  }

  if (close_dialog) close_dialog();

  state_.status = status_playing;
  view_.set_inputs_enabled(true);
  state_.player_words_text.clear();
  state_.computer_words_text.clear();
  view_.show_computer_words(text());
  view_.show_player_words(text());
  state_.player_last_word.clear();
  state_.computer_last_word.clear();
  state_.player_last_reply.assign(1, u'0');
  state_.player_guessed_first = false;
  state_.computer_guessed = false;
  state_.ending_reply.reset();

  choose_secret_word();
  if (state_.who_starts == first_mover::computer) computer_move();
  events_->game_begun(state_, random_);
  return start_result::started;
}

}  // namespace lexor
