/*
 * Checks rounding to the nearest integer with ties going to the even neighbour, once for
 * floating-point values and once for a whole part with its fraction already classed against one
 * half. Both forms must agree on ties, negative ones included.
 */
#include "text/rounding.h"

#include <gtest/gtest.h>

namespace lexor {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  const std::pair<double, std::int64_t> cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4, 2},
      {2.6, 3},
      {-2.6, -3},
      {-0.3, 0},
      {-1e-300, 0},
      {0, 0},
      {7, 7},
      {0.49999999999999994, 0},
      {-0.49999999999999994, 0},
      {32767.5, 32768},
      {-32768.5, -32768},
      // Single-precision values pass exactly: 98.5 is a tie, 0.985f * 100 is not.
      {98.5f, 98},
      {0.985f * 100.0f, 98},
      {4503599627370495.5, 4503599627370496},
      {0x1p62, std::int64_t{1} << 62},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(round_half_even(value), expected) << value;
  // The computer's draws are rounded in single precision.
  EXPECT_EQ(round_half_even(98.5f), 98);
  EXPECT_EQ(round_half_even(99.5f), 100);
  EXPECT_EQ(round_half_even(0.985f * 100.0f), 98);
  // The largest float below 1, times 100, stays just under 100 and must still round up to it.
  EXPECT_EQ(round_half_even(0.99999994f * 100.0f), 100);
}

// The whole part is the floor, not the truncated value: -3 with a half stands for -2.5 and rounds
// to -2, and -2 with a half stands for -1.5 and also gives -2.
TEST(RoundHalfEven, TheFractionSeenAgainstOneHalf) {
  const struct {
    std::int64_t whole;
    fraction_part fraction;
    std::int64_t expected;
  } cases[] = {
      {2, fraction_part::below_half, 2}, {2, fraction_part::half, 2},   {2, fraction_part::above_half, 3},
      {3, fraction_part::below_half, 3}, {3, fraction_part::half, 4},   {3, fraction_part::above_half, 4},
      {-3, fraction_part::half, -2},     {-2, fraction_part::half, -2}, {0, fraction_part::half, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(round_half_even(c.whole, c.fraction), c.expected) << c.whole;
}

}  // namespace
}  // namespace lexor
