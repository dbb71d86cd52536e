#pragma once
// One game's worth of engine objects around a temporary program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gamesubs.h"
#include "tests/engine/engine_objects.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"

namespace lexor::testing {

// A text file as the program's files are kept: Windows-1251.
inline void write_cp1251(const std::filesystem::path& file, text_view content) {
  const auto bytes = encode_cp1251(content);
  ASSERT_TRUE(bytes.has_value()) << "not a Windows-1251 text";
  write_bytes(file, *bytes);
}

// An outcome's name, for the messages of a failed check.
inline std::string name_of(game_outcome outcome) {
  switch (outcome) {
    case outcome_none: return "outcome_none";
    case outcome_player_gave_up: return "outcome_player_gave_up";
    case outcome_player_guessed: return "outcome_player_guessed";
    case outcome_word_not_found: return "outcome_word_not_found";
    case outcome_computer_guessed: return "outcome_computer_guessed";
    case outcome_draw: return "outcome_draw";
  }
  return "an outcome of no kind";
}

// Twelve five-letter words in the dictionary's order (ascending, ordinal).
inline std::vector<text> sample_words() {
  return {u"букет", u"вилка", u"дебют", u"жираф", u"зверь", u"книга",
          u"ковер", u"мышка", u"почта", u"пчела", u"рыбак", u"шрифт"};
}
// The 1-based index of a sample word, for scripting draws.
inline std::int16_t index_of(text_view word) {
  const auto words = sample_words();
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] == word) return static_cast<std::int16_t>(i + 1);
  ADD_FAILURE() << "not a sample word";
  return 0;
}

// The draw that makes the computer hide or start its scan at a sample word.
inline float draw_at(text_view word) {
  return draw_for_index(index_of(word), static_cast<std::int32_t>(sample_words().size()));
}

struct game_fixture : engine_objects {
  // A game on `words` (sorted, all of one length) as the Start button leaves it
  // once the dictionary is accepted: the computer hides words(secret_index)
  // and, when it starts, names words(first_pick). The player is entry 1.
  void start_on(std::vector<text> words, bool player_starts, std::int16_t secret_index,
                std::int16_t first_pick = 1, std::int16_t threshold = 100) {
    state.words = std::move(words);
    state.word_count = static_cast<std::int16_t>(state.words.size());
    state.word_length = static_cast<std::int16_t>(state.words.front().size());
    state.candidate.assign(state.words.size(), 1);
    state.who_starts = player_starts ? first_mover::player : first_mover::computer;
    state.level = 5;
    state.elimination_threshold = threshold;
    state.player_name = u"Тест";
    state.player_section = u"1";
    players = {player_record{u"Тест", 0, 0, 0}};
    state.round_count = 0;
    state.status = status_playing;
    state.player_last_word.clear();
    state.computer_last_word.clear();
    state.player_last_reply = u"0";
    state.player_guessed_first = false;
    state.computer_guessed = false;
    random.queue({draw_for_index(secret_index, state.word_count)});
    game.choose_secret_word();
    if (!player_starts) {
      random.queue({draw_for_index(first_pick, state.word_count)});
      game.computer_move();
    }
  }

  // The player types into both fields and presses Enter.
  void turn(text reply, text word) {
    view.type(std::move(reply), std::move(word));
    game.process_player_turn();
  }
};

}  // namespace lexor::testing
