#pragma once
// The engine's one pseudo-random generator; tests inject their own. The
// program object owns it; the engine draws from it by reference, on the
// user-interface thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>

namespace lexor {

class random_source {
 public:
  virtual ~random_source() = default;
  // Reseeds from the clock; done once per game.
  virtual void reseed() = 0;
  // A single-precision value uniform in [0, 1); never 1.
  virtual float draw() = 0;
  // Fills `out` with the next draws in order: the values that as many calls
  // of draw() would give, at one call for all of them.
  virtual void draw_many(std::span<float> out) {
    for (float& u : out) u = draw();
  }
  // The generator's whole state as text, so that an interrupted game can go
  // on with the same draws; "" when this source cannot tell it.
  virtual std::string saved_state() const { return {}; }
  // Puts back a state that saved_state gave; false, the state unchanged, for
  // any other text.
  virtual bool restore_state(std::string_view state) {
    (void)state;
    return false;
  }
};

// The Mersenne Twister 19937 of the standard library, output for output and
// state for state (std::mt19937 of the same seed gives the same numbers, and
// the two pass their states to each other), renewing its 624 words in a loop
// the compiler can run several words at a time: a computer move draws tens of
// thousands of numbers, and the standard library renews them one by one.
class twister_19937 {
 public:
  static constexpr std::size_t words = 624;

  // The state of a default-made std::mt19937 (seed 5489), found by the
  // standard's seeding rule rather than through its text form.
  twister_19937();
  // The state of `standard`, which goes on from here as it would.
  void assign(const std::mt19937& standard);
  // A std::mt19937 in the same state.
  std::mt19937 standard() const;

  std::uint32_t operator()() {
    if (position_ >= words) renew();
    return temper(state_[position_++]);
  }
  // out[i] = (the next output >> 8) * 2^-24, for every i in order.
  void fill_draws(std::span<float> out);

 private:
  static std::uint32_t temper(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    return y ^ (y >> 18);
  }
  void renew();

  std::array<std::uint32_t, words> state_{};
  std::size_t position_ = words;
};

// Mersenne Twister seeded from a clock; the program passes the system clock,
// tests a fixed one.
class clock_seeded_random final : public random_source {
 public:
  // clock is called at each reseed (none here: until the first reseed the
  // generator stands at its default seed); it is kept as long as the object.
  explicit clock_seeded_random(std::function<std::uint64_t()> clock);
  void reseed() override;
  float draw() override;
  void draw_many(std::span<float> out) override;
  std::string saved_state() const override;
  bool restore_state(std::string_view state) override;

 private:
  std::function<std::uint64_t()> clock_;
  twister_19937 generator_;
};

// The system clock in nanoseconds. Reads the clock; nothing else.
std::uint64_t system_clock_seed();

}  // namespace lexor
