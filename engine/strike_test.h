#pragma once
// The level test of a contradicting candidate: with a draw u, r = (u * 100
// rounded half to even) + 1, and the candidate is struck out when
// r < elimination_threshold. As u * 100 only grows with u, the test is one
// comparison of u * 100 with a limit worked out once per threshold, and the
// rounding of each draw is not needed.
#include <cmath>
#include <cstdint>
#include <limits>

namespace lexor {

// Made once per strike from state.elimination_threshold (any value: at most
// 1 never strikes, above 101 always), then asked for every draw. A value
// with no state, copied freely.
class strike_test {
 public:
  explicit strike_test(std::int32_t threshold) {
    // Struck when the rounded value is below m = threshold - 1, that is at
    // most m - 1: below m - 1/2, or at m - 1/2 when the tie goes down to an
    // even m - 1. u * 100 is below 100, so it never rounds above 100.
    const std::int32_t m = threshold - 1;
    if (m <= 0) {
      below_ = 0.0f;  // never: u * 100 is at least 0
    } else if (m > 100) {
      below_ = std::numeric_limits<float>::infinity();  // always
    } else {
      const float tie = static_cast<float>(m) - 0.5f;
      below_ = (m - 1) % 2 == 0 ? std::nextafter(tie, std::numeric_limits<float>::infinity()) : tie;
    }
  }

  // Precondition: u is a draw of random_source, 0 <= u < 1.
  bool strikes(float u) const { return u * 100.0f < below_; }

 private:
  float below_;
};

}  // namespace lexor
