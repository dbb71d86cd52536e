#include "engine/random_source.h"

#include <chrono>
#include <cstddef>
#include <sstream>
#include <utility>

namespace lexor {

clock_seeded_random::clock_seeded_random(std::function<std::uint64_t()> clock) : clock_(std::move(clock)) {}

void clock_seeded_random::reseed() {
  const std::uint64_t now = clock_ ? clock_() : 0;
  // Both halves of the clock reach the generator, so games started within
  // the same second still differ.
  std::seed_seq seeds{static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32)};
  generator_.seed(seeds);
}

float clock_seeded_random::draw() {
  // The top 24 bits scaled by 2^-24 are exact in a float, so the largest
  // draw is 1 - 2^-24 and never rounds up to 1.
  const std::uint32_t bits = static_cast<std::uint32_t>(generator_()) >> 8;
  return static_cast<float>(bits) * 0x1p-24f;
}

std::string clock_seeded_random::saved_state() const {
  std::ostringstream out;
  out << generator_;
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
  generator_ = restored;
  return true;
}

std::uint64_t system_clock_seed() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

}  // namespace lexor
