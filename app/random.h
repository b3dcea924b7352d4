#pragma once
#include <array>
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

/// The same 64-bit Mersenne twister as std::mt19937_64, seeded by a number: the same values
/// for the same seed. Its state is renewed without a branch on the bits it mixes in, which
/// a processor cannot predict; that makes it several times quicker, for battles dealt by the
/// million.
class Twister64 {
  public:
    using result_type = std::uint64_t;
    explicit Twister64(std::uint64_t s = 5489) { seed(s); }
    void seed(std::uint64_t s) {
        state_[0] = s;
        for (std::size_t i = 1; i < n; ++i)
            state_[i] = 6364136223846793005ULL * (state_[i - 1] ^ (state_[i - 1] >> 62)) + i;
        next_ = n;
    }
    std::uint64_t operator()() {
        if (next_ == n)
            renew();
        std::uint64_t z = state_[next_++];
        z ^= (z >> 29) & 0x5555555555555555ULL;
        z ^= (z << 17) & 0x71d67fffeda60000ULL;
        z ^= (z << 37) & 0xfff7eee000000000ULL;
        return z ^ (z >> 43);
    }
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return ~result_type{0}; }

  private:
    static constexpr std::size_t n = 312, m = 156;
    static constexpr std::uint64_t upper = ~std::uint64_t{0} << 31, lower = ~upper;
    static std::uint64_t mixed(std::uint64_t word, std::uint64_t next, std::uint64_t far) {
        const std::uint64_t y = (word & upper) | (next & lower);
        return far ^ (y >> 1) ^ (0xb5026f5aa96619e9ULL & (0 - (y & 1)));
    }
    void renew() {
        for (std::size_t k = 0; k < n - m; ++k)
            state_[k] = mixed(state_[k], state_[k + 1], state_[k + m]);
        for (std::size_t k = n - m; k < n - 1; ++k)
            state_[k] = mixed(state_[k], state_[k + 1], state_[k - (n - m)]);
        state_[n - 1] = mixed(state_[n - 1], state_[0], state_[m - 1]);
        next_ = 0;
    }
    std::array<std::uint64_t, n> state_;
    std::size_t next_;
};
