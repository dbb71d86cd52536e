#include "engine/random_source.h"

#include <algorithm>
#include <chrono>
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

std::uint64_t system_clock_seed() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

}  // namespace lexor
