#pragma once
// What the soak tests share: their seeded chance, dice drawn from it, the resident memory, and
// how they stop on a fault.
#include "app/random.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true; // ASan holds freed memory back, so RSS says nothing here
#else
constexpr bool sanitized = false;
#endif

/// Every random choice of a soak, and its dice, come from this one seeded generator.
inline std::mt19937_64 chance;

inline int between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(chance);
}
inline bool oneIn(int n) {
    return between(1, n) == 1;
}

/// The battle's dice, drawn from the soak's chance.
class SeededRandom : public RandomSource {
  public:
    double next() override { return unitFromBits(chance()); }
    void reseedFromClock() override {}
};

/// Ends the soak with a line naming the fault and status 1.
[[noreturn]] inline void fail(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), why.c_str());
    std::exit(1);
}

/// The process's resident memory in KiB.
inline long residentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}
