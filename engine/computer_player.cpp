// The computer's side: its hidden word, the candidates it strikes out, the
// words it names. All draws and the arithmetic on them are single precision,
// and every fractional value is rounded half to even.
#include <algorithm>
#include <cstddef>

#include "engine/gamesubs.h"
#include "engine/word_rules.h"
#include "text/rounding.h"

namespace lexor {

namespace {

// A position in 1..count drawn as (count - 1) * u + 1.
std::int32_t random_position(float u, std::int32_t count) {
  const float span = static_cast<float>(count - 1);
  const float x = span * u + 1.0f;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(round_half_even(x), 1, count));
}

// The number of usable entries: never more than the lists hold.
std::int32_t usable_count(const game_state& state) {
  std::size_t n = state.word_count > 0 ? static_cast<std::size_t>(state.word_count) : 0;
  if (state.words.size() < n) n = state.words.size();
  if (state.candidate.size() < n) n = state.candidate.size();
  return static_cast<std::int32_t>(n);
}

}  // namespace

std::int16_t elimination_threshold_for(std::int16_t level) {
  switch (level) {
    case 1: return 30;
    case 2: return 50;
    case 3: return 70;
    case 4: return 90;
    default: return 100;
  }
}

void gamesubs::choose_secret_word() {
  random_.reseed();
  const float u = random_.draw();
  const std::int32_t count = usable_count(state_);
  if (count < 1) {  // the dictionary check keeps such a game from starting
    state_.secret_word.clear();
    return;
  }
  state_.secret_word = state_.words[static_cast<std::size_t>(random_position(u, count) - 1)];
}

void gamesubs::eliminate_candidates(std::int16_t reply) {
  const std::int32_t count = usable_count(state_);
  const common_letter_counter common_with_asked(state_.computer_last_word);
  for (std::int32_t i = 0; i < count; ++i) {
    auto& flag = state_.candidate[static_cast<std::size_t>(i)];
    if (flag != 1) continue;
    if (common_with_asked(state_.words[static_cast<std::size_t>(i)]) == reply) continue;
    const float u = random_.draw();
    const std::int64_t r = round_half_even(u * 100.0f) + 1;
    if (r < state_.elimination_threshold) flag = 0;
  }
}

std::int16_t gamesubs::pick_computer_word() {
  const float u = random_.draw();
  const std::int32_t count = usable_count(state_);
  if (count < 1) return 0;
  const std::int32_t k = random_position(u, count);
  auto take = [this](std::int32_t i) -> bool {
    auto& flag = state_.candidate[static_cast<std::size_t>(i - 1)];
    if (flag != 1) return false;
    flag = 0;
    return true;
  };
  for (std::int32_t i = k; i <= count; ++i)
    if (take(i)) return static_cast<std::int16_t>(i);
  for (std::int32_t i = 1; i <= k; ++i)
    if (take(i)) return static_cast<std::int16_t>(i);
  return 0;
}

}  // namespace lexor
