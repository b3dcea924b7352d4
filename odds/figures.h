#pragma once
// What the battles of a setup come to, as both reports give them: each ending's share with its
// interval, the cards played, and what the pursuit costs.
#include "setup.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

/// Chances that differ by no more than the rounding of their sums are tied.
inline constexpr double tieTolerance = 1e-12;

/// How a figure near an end reads: "more than 99.9", or "> 99.9" where room is short.
enum class Ends { words, signs };

/// A chance or share as a person reads it, in per cent without the sign: with `decimals`
/// decimals, "100" and "0" only when it is certain, and "more than 99.9" or "less than 0.1"
/// (at one decimal) where the rounded figure would read as one of those.
std::string percentFigure(double chance, int decimals, Ends ends = Ends::words);

/// The figures of several ways of playing, side by side, and which are best.
struct WayFigures {
    /// By way: its chance as it reads (percentFigure).
    std::vector<std::string> figures;
    /// By way: whether it ties for the highest chance.
    std::vector<bool> best;
    /// The highest chance as it reads, as the best ways show it.
    std::string bestFigure;
};

/// Ways that are tied read the same figure; a way that is not best never reads as a best one
/// does: where it would, those ways show as many more decimals as it takes to tell them apart.
WayFigures wayFigures(const std::vector<double>& chances, int decimals, Ends ends = Ends::words);

} // namespace odds
