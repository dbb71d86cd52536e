#include "engine/random_source.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <sstream>
#include <utility>

namespace lexor {

namespace {

constexpr std::size_t shift = 397;  // the twister's middle distance
constexpr std::uint32_t upper_bit = 0x80000000u;
constexpr std::uint32_t lower_bits = 0x7fffffffu;
constexpr std::uint32_t twist_matrix = 0x9908b0dfu;

std::uint32_t twisted(std::uint32_t word, std::uint32_t next, std::uint32_t far) {
  const std::uint32_t y = (word & upper_bit) | (next & lower_bits);
  return far ^ (y >> 1) ^ ((0u - (y & 1u)) & twist_matrix);
}

// The top 24 bits scaled by 2^-24 are exact in a float, so the largest draw
// is 1 - 2^-24 and never rounds up to 1.
float draw_of(std::uint32_t output) { return static_cast<float>(output >> 8) * 0x1p-24f; }

}  // namespace

twister_19937::twister_19937() {
  state_[0] = std::mt19937::default_seed;
  for (std::size_t i = 1; i < words; ++i)
    state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
}

void twister_19937::assign(const std::mt19937& standard) {
  // The standard's text form is its 624 words and its position in them.
  std::stringstream text;
  text << standard;
  for (std::uint32_t& word : state_) text >> word;
  text >> position_;
}

std::mt19937 twister_19937::standard() const {
  std::stringstream text;
  for (std::uint32_t word : state_) text << word << ' ';
  text << position_;
  std::mt19937 standard;
  text >> standard;
  return standard;
}

void twister_19937::renew() {
  // The first words take their far word from ahead, the others from the
  // words already renewed, 227 behind: far enough for any vector width.
  std::size_t k = 0;
  for (; k < words - shift; ++k) state_[k] = twisted(state_[k], state_[k + 1], state_[k + shift]);
  for (; k < words - 1; ++k) state_[k] = twisted(state_[k], state_[k + 1], state_[k + shift - words]);
  state_[words - 1] = twisted(state_[words - 1], state_[0], state_[shift - 1]);
  position_ = 0;
}

void twister_19937::fill_draws(std::span<float> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    if (position_ >= words) renew();
    const std::size_t n = std::min(out.size() - done, words - position_);
    const std::uint32_t* from = state_.data() + position_;
    float* to = out.data() + done;
    for (std::size_t i = 0; i < n; ++i) to[i] = draw_of(temper(from[i]));
    position_ += n;
    done += n;
  }
}

clock_seeded_random::clock_seeded_random(std::function<std::uint64_t()> clock) : clock_(std::move(clock)) {}

void clock_seeded_random::reseed() {
  const std::uint64_t now = clock_ ? clock_() : 0;
  // Both halves of the clock reach the generator, so games started within
  // the same second still differ.
  std::seed_seq seeds{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32)};
  generator_.assign(std::mt19937(seeds));
}

float clock_seeded_random::draw() { return draw_of(generator_()); }

void clock_seeded_random::draw_many(std::span<float> out) { generator_.fill_draws(out); }

std::string clock_seeded_random::saved_state() const {
  std::ostringstream out;
  out << generator_.standard();
  return out.str();
}

bool clock_seeded_random::restore_state(std::string_view state) {
  // The generator's own text form: its 624 words, each below 2^32, and its
  // position in them, all in decimal digits between blanks. Anything else
  // leaves the generator as it was.
  constexpr std::size_t words = std::mt19937::state_size;
  std::size_t count = 0;
  for (std::size_t i = 0; i < state.size();) {
    if (state[i] == ' ') {
      ++i;
      continue;
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < state.size() && state[i] >= '0' && state[i] <= '9' && digits <= 10; ++i, ++digits)
      value = value * 10 + static_cast<std::uint64_t>(state[i] - '0');
    if (digits == 0 || digits > 10) return false;
    const std::uint64_t limit = count < words ? 0xFFFFFFFFu : words;
    if (value > limit || ++count > words + 1) return false;
  }
  if (count != words + 1) return false;
  std::istringstream in{std::string(state)};
  std::mt19937 restored;
  in >> restored;
  if (in.fail()) return false;
  generator_.assign(restored);
  return true;
}

std::uint64_t system_clock_seed() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

}  // namespace lexor
