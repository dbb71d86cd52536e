#pragma once
// The engine's one pseudo-random generator; tests inject their own.
#include <cstdint>
#include <functional>
#include <random>

namespace lexor {

class random_source {
 public:
  virtual ~random_source() = default;
  // Reseeds from the clock; done once per game.
  virtual void reseed() = 0;
  // A single-precision value uniform in [0, 1); never 1.
  virtual float draw() = 0;
};

// Mersenne Twister seeded from a clock; the program passes the system clock,
// tests a fixed one.
class clock_seeded_random final : public random_source {
 public:
  explicit clock_seeded_random(std::function<std::uint64_t()> clock);
  void reseed() override;
  float draw() override;

 private:
  std::function<std::uint64_t()> clock_;
  std::mt19937 generator_;
};

// The system clock in nanoseconds.
std::uint64_t system_clock_seed();

}  // namespace lexor
