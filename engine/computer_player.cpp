// The computer's side: its hidden word, the candidates it strikes out, the
// words it names. All draws and the arithmetic on them are single precision,
// and every fractional value is rounded half to even.
#include <algorithm>
#include <cstddef>

#include "engine/gamesubs.h"
#include "engine/letter_mask.h"
#include "engine/strike_test.h"
#include "engine/word_analysis.h"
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

const std::vector<std::uint64_t>* gamesubs::word_masks() {
  if (state_.word_masks.size() != state_.words.size()) {
    auto masks = letter_masks_of(state_.words);
    if (!masks) return nullptr;
    state_.word_masks = std::move(*masks);
  }
  return &state_.word_masks;
}

void gamesubs::choose_secret_word() {
  random_.reseed();
  const float u = random_.draw();
  const std::int32_t count = usable_count(state_);
  state_.candidates_after_reply.clear();
  state_.struck_by_reply.assign(static_cast<std::size_t>(count), 0);
  state_.word_masks.clear();  // for the words of this game
  if (count < 1) {            // the dictionary check keeps such a game from starting
    state_.secret_word.clear();
    return;
  }
  state_.secret_word = state_.words[static_cast<std::size_t>(random_position(u, count) - 1)];
}

void gamesubs::eliminate_candidates(std::int16_t reply) {
  const std::int32_t count = usable_count(state_);
  // The candidates that contradict the reply, in index order, and how many
  // stood before the strike.
  contradicting_.clear();
  std::int32_t standing = 0;
  const std::vector<std::uint64_t>* masks = word_masks();
  const std::optional<letter_mask> asked = letter_mask_of(state_.computer_last_word);
  if (masks != nullptr && asked) {
    contradicting_.resize(static_cast<std::size_t>(count));
    const auto n = static_cast<std::size_t>(count);
    contradicting_.resize(contradicting_candidates(*asked, reply, std::span(masks->data(), n),
                                                   std::span(state_.candidate.data(), n), contradicting_,
                                                   standing));
  } else {
    // Words without a letter mask (outside the game's rules) count pair by pair.
    const common_letter_counter common_with_asked(state_.computer_last_word);
    for (std::int32_t i = 0; i < count; ++i) {
      if (state_.candidate[static_cast<std::size_t>(i)] != 1) continue;
      ++standing;
      if (common_with_asked(state_.words[static_cast<std::size_t>(i)]) != reply) contradicting_.push_back(i);
    }
  }

  // The reply answers the computer's question of the round before the
  // player's when he starts, else of the round under way: its number is that
  // round's, also in a game the journal has put back. Without a history
  // (a strike on its own) the replies count from the first.
  std::int32_t round = state_.who_starts == first_mover::player ? state_.round_count - 1 : state_.round_count;
  if (round < 1)
    round = static_cast<std::int32_t>(std::min<std::size_t>(state_.candidates_after_reply.size() + 1, 32767));
  const auto reply_number = static_cast<std::int16_t>(round);
  if (state_.struck_by_reply.size() < static_cast<std::size_t>(count))
    state_.struck_by_reply.resize(static_cast<std::size_t>(count), 0);
  std::int16_t* const flags = state_.candidate.data();
  std::int16_t* const struck_by = state_.struck_by_reply.data();
  std::int32_t struck = 0;
  if (state_.level == master_level) {
    // The master strikes every candidate the reply contradicts, drawing nothing.
    for (std::int32_t i : contradicting_) {
      flags[i] = 0;
      struck_by[i] = reply_number;
    }
    struck = static_cast<std::int32_t>(contradicting_.size());
  } else {
    // One draw for each contradicting candidate, in index order.
    draws_.resize(contradicting_.size());
    random_.draw_many(draws_);
    const strike_test test(state_.elimination_threshold);
    // The draws judged in a loop of their own, which the compiler widens;
    // then each candidate takes its verdict, without a branch on it.
    const std::size_t n = contradicting_.size();
    verdicts_.resize(n);
    const float* const u = draws_.data();
    std::uint8_t* const verdict = verdicts_.data();
    for (std::size_t j = 0; j < n; ++j) verdict[j] = test.strikes(u[j]) ? 1 : 0;
    const std::int32_t* const at = contradicting_.data();
    for (std::size_t j = 0; j < n; ++j) {
      // A standing candidate has been struck by no reply before.
      const std::int32_t i = at[j];
      const auto strikes = static_cast<std::int16_t>(verdict[j]);
      flags[i] = static_cast<std::int16_t>(1 - strikes);
      struck_by[i] = static_cast<std::int16_t>(strikes * reply_number);
      struck += strikes;
    }
  }
  auto& kept = state_.candidates_after_reply;
  if (kept.size() < static_cast<std::size_t>(reply_number))
    kept.resize(static_cast<std::size_t>(reply_number), -1);
  kept[static_cast<std::size_t>(reply_number - 1)] = standing - struck;
}

std::int16_t gamesubs::pick_computer_word() {
  if (state_.level == master_level) return pick_best_question();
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

std::int16_t gamesubs::pick_best_question() {
  const std::int32_t count = usable_count(state_);
  std::vector<std::int32_t> fitting;
  for (std::int32_t i = 0; i < count; ++i)
    if (state_.candidate[static_cast<std::size_t>(i)] == 1) fitting.push_back(i);
  if (fitting.empty()) return 0;
  const std::vector<std::uint64_t>* masks = word_masks();
  std::int32_t pick = fitting.front();
  if (masks != nullptr && masks->size() >= static_cast<std::size_t>(count)) {
    const std::span<const letter_mask> dictionary(masks->data(), static_cast<std::size_t>(count));
    std::optional<question_choice> best;
    if (fitting.size() == static_cast<std::size_t>(count)) {
      best = first_question(dictionary);  // nothing struck or named yet
    } else {
      // Words already named are no questions: each has a reply that left
      // none of the candidates beside it.
      std::vector<bool> named(static_cast<std::size_t>(count), false);
      for (const text& word : state_.computer_words) {
        const auto at = std::find(state_.words.begin(), state_.words.begin() + count, word);
        if (at != state_.words.begin() + count)
          named[static_cast<std::size_t>(at - state_.words.begin())] = true;
      }
      best = best_question(dictionary, fitting, named);
    }
    if (best && best->index >= 0) pick = best->index;
  }
  state_.candidate[static_cast<std::size_t>(pick)] = 0;
  return static_cast<std::int16_t>(pick + 1);
}

}  // namespace lexor
