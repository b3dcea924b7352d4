#pragma once
// A battle set up at a position, for the odds tests.
#include "odds/drive.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace oddstest {

inline odds::Counts counts(const std::vector<std::string>& cards) {
    odds::Counts c{};
    for (const auto& name : cards)
        ++c[static_cast<std::size_t>(odds::cardIndex(name))];
    return c;
}

/// Dice that give the values handed to them, then fail.
class ListDice : public RandomSource {
  public:
    double next() override {
        if (at >= values.size())
            throw std::logic_error("ListDice: no value left");
        return values[at++];
    }
    void reseedFromClock() override {}
    std::vector<double> values;
    std::size_t at = 0;
};

using odds::NoQuestions;

/// A battle with its stand-ins, at a position.
struct Position {
    Cards cards;
    ListDice dice;
    NoQuestions questions;
    odds::NoPursuit pursuit;
    Battle battle{cards, dice, questions, pursuit};

    Position(const std::vector<std::string>& attacker, const std::vector<std::string>& defender,
             int attackerRating, int defenderRating, odds::General general = odds::General::none) {
        battle.Form_Load();
        odds::setPosition(battle, counts(attacker), counts(defender), attackerRating,
                          defenderRating, general);
    }
};

} // namespace oddstest
