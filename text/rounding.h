#pragma once
// The one rounding of the program. Wherever a fractional value becomes an
// integer (random positions, the level test, ratings, typed and stored
// numbers) it goes to the nearest integer, a half to the even neighbour:
// 1.5 gives 2, 2.5 gives 2, -2.5 gives -2.
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace lexor {

// Where the dropped fraction of a value lies against one half.
enum class fraction_part { below_half, half, above_half };

// The integer `whole` (the value rounded down) with its fraction rounded off.
constexpr std::int64_t round_half_even(std::int64_t whole, fraction_part fraction) {
  const bool up =
      fraction == fraction_part::above_half || (fraction == fraction_part::half && whole % 2 != 0);
  return up ? whole + 1 : whole;
}

// The nearest integer to a value within +-2^62 (every caller's are far
// smaller). The program never leaves the default floating-point rounding
// mode, in which the processor's own rounding ties to even; it is far
// quicker than any test of the fraction on random draws.
template <typename Real>
std::int64_t round_half_even(Real value) {
  static_assert(std::is_floating_point_v<Real>);
  return static_cast<std::int64_t>(std::nearbyint(value));
}

}  // namespace lexor
