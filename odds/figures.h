#pragma once
// What the battles of a setup come to, as both reports give them: each ending's share with its
// interval, the cards played, and what the pursuit costs.
#include "setup.h"

#include <array>
#include <cstdint>

namespace odds {

struct SetupFigures {
    std::int64_t battles = 0;
    /// By ending: how many battles, and their share with its 95 % interval.
    std::array<std::int64_t, endingCount> endingBattles{};
    std::array<Interval, endingCount> endings{};
    /// The cards played by both sides: the mean and its 95 % interval.
    Interval cardsPlayed{};
    /// How many battles saw each number of cards played.
    std::array<std::int64_t, maxRounds + 1> rounds{};
    /// The pursuit by the loser's force, 1-4 CUs and 5+ CUs.
    std::array<PursuitCost, 2> pursuit{};
    /// The chance of an elephant lost in the pursuit: the first die alone decides it, so the
    /// loser's force does not matter.
    double elephant = 0;
};

SetupFigures figuresOf(const Tally& t);

} // namespace odds
