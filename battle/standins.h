#pragma once
// Stand-ins for the dice, the draw's questions and the pursuit window, for battles nobody
// watches: the odds' searches and setups, the benchmarks and the tests.
#include "battle.h"

#include <cstdint>
#include <string>

namespace standin {

/// Dice that always give 0: for positions set up directly, where nothing is drawn, or for a
/// search that hands out its own values.
class NoDice final : public RandomSource {
  public:
    double next() override { return 0; }
    void reseedFromClock() override {}
};

/// The program's dice from a seeded generator. A reseed from the clock is ignored, so that a
/// seed gives the same battles every time.
class SeededDice : public RandomSource {
  public:
    explicit SeededDice(std::uint64_t seed) : engine(seed) {}
    double next() override { return unitFromBits(engine()); }
    void reseedFromClock() override {}
    Twister64 engine;
};

/// Questions nobody answers: a position is set up directly, never drawn.
class NoQuestions final : public Questions {
  public:
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    bool yesNo(const std::string&, const std::string&) override { return false; }
};

/// A pursuit window nobody looks at: the battle's ending is read from the battle itself
/// (`Battle::decided`).
class NoPursuit final : public PursuitDisplay {
  public:
    void showPursuit() override {}
};

/// A battle with stand-ins of its own, none of them watched.
template <typename Dice = NoDice> struct Unwatched {
    template <typename... DiceArgs>
    explicit Unwatched(DiceArgs&&... args) : dice(std::forward<DiceArgs>(args)...) {}
    Cards cards;
    Dice dice;
    NoQuestions questions;
    NoPursuit pursuit;
    Battle battle{cards, dice, questions, pursuit};
};

} // namespace standin
