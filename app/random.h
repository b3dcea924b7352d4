#pragma once
#include <cstdint>
#include <random>

/// The battle's dice: uniform values r with 0 <= r < 1.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    /// The next uniform value, 0 <= r < 1 (never 1.0).
    virtual double next() = 0;
    /// Takes a new seed from the clock; never restarts a sequence already used.
    virtual void reseedFromClock() = 0;
};

/// The program's own random source: a 64-bit Mersenne twister seeded from the clock.
class ClockRandom final : public RandomSource {
  public:
    ClockRandom();
    double next() override;
    void reseedFromClock() override;

  private:
    std::mt19937_64 engine_;
    std::uint64_t reseeds_ = 0;
};

/// 53 random bits as a value in [0, 1): exact, and never 1.0.
inline double unitFromBits(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}
