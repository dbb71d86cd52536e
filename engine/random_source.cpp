#include "engine/random_source.h"

#include <chrono>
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

std::uint64_t system_clock_seed() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count());
}

}  // namespace lexor
