#pragma once
// A battle set up at a position, for the odds tests.
#include "odds/drive.h"
#include "tests/cardnames.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace oddstest {

inline odds::Counts counts(const std::vector<Card>& cards) {
    odds::Counts c{};
    for (const Card card : cards)
        ++c[static_cast<std::size_t>(kindOf(card))];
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

    Position(const std::vector<Card>& attacker, const std::vector<Card>& defender,
             int attackerRating, int defenderRating, odds::General general = odds::General::none) {
        battle.Form_Load();
        odds::setPosition(battle, counts(attacker), counts(defender), attackerRating,
                          defenderRating, general);
    }
};

} // namespace oddstest
