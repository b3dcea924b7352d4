#include "random.h"

#include <chrono>

ClockRandom::ClockRandom() {
    reseedFromClock();
}

double ClockRandom::next() {
    return unitFromBits(engine_());
}

void ClockRandom::reseedFromClock() {
    // The pursuit reseeds twice within microseconds: folding in a counter and the old
    // state keeps a new seed from ever repeating an earlier one, even on the same tick.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ns = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
    const std::uint64_t state = engine_();
    ++reseeds_;
    std::seed_seq seq{static_cast<std::uint32_t>(ns), static_cast<std::uint32_t>(ns >> 32),
                      static_cast<std::uint32_t>(reseeds_), static_cast<std::uint32_t>(state),
                      static_cast<std::uint32_t>(state >> 32)};
    engine_.seed(seq);
}
