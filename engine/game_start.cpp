// The Start button's engine steps and the computer's statistics read when the
// parameters dialog opens.
#include <utility>

#include "engine/dictionary.h"
#include "engine/gamesubs.h"
#include "records/settings.h"
#include "text/number_text.h"

namespace lexor {

namespace {

constexpr text_view dictionary_prompt = u"Укажите имя словаря";

bool no_dictionary_chosen(text_view label) {
  return label.empty() || label == u"*" || label == dictionary_prompt;
}

}  // namespace

gamesubs::gamesubs(game_state& state, game_view& view, random_source& random, player_table& players,
                   text data_dir)
    : state_(state), view_(view), random_(random), players_(players), data_dir_(std::move(data_dir)) {}

void gamesubs::load_computer_statistics() {
  const text& file = state_.settings_path;
  state_.computer_games = read_number_setting(file, section::game, key::computer_games_read);
  state_.computer_wins = read_number_setting(file, section::game, key::computer_wins_read);
  state_.computer_rating = read_number_setting(file, section::game, key::computer_rating_read);
}

start_result gamesubs::begin_game(const start_request& request, const std::function<void()>& close_dialog) {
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

  if (no_dictionary_chosen(request.dictionary_label)) return start_result::no_dictionary;

  state_.dictionary_path = request.dictionary_label;
  state_.who_starts = request.player_starts ? 1 : 0;

  write_setting(state_.settings_path, section::game, key::last_level_write, request.level_text);
  // A text that is no 16-bit number plays as level 0, that is as level 5.
  state_.level = parse_int16(request.level_text).value_or(0);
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
  state_.player_guessed_first = 0;
  state_.computer_guessed = 0;

  choose_secret_word();
  if (state_.who_starts == 0) computer_move();
  return start_result::started;
}

}  // namespace lexor
