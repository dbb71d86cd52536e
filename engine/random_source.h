#pragma once
// The engine's one pseudo-random generator; tests inject their own. The
// program object owns it; the engine draws from it by reference, on the
// user-interface thread only.
#include <cstdint>
#include <functional>
#include <random>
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

// Mersenne Twister seeded from a clock; the program passes the system clock,
// tests a fixed one.
class clock_seeded_random final : public random_source {
 public:
  // clock is called at each reseed (none here: until the first reseed the
  // generator stands at its default seed); it is kept as long as the object.
  explicit clock_seeded_random(std::function<std::uint64_t()> clock);
  void reseed() override;
  float draw() override;
  std::string saved_state() const override;
  bool restore_state(std::string_view state) override;

 private:
  std::function<std::uint64_t()> clock_;
  std::mt19937 generator_;
};

// The system clock in nanoseconds. Reads the clock; nothing else.
std::uint64_t system_clock_seed();

}  // namespace lexor
