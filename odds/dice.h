#pragma once
// The battle's dice as a handful of cells: ranges of the random value r on which every use the
// rules make of r comes out the same, each with its exact probability.
#include <cstdint>
#include <vector>

namespace odds {

/// A range of the dice's values [first, end) in steps of 2^-53, the steps the production dice
/// give: a representative value and the share of all values that fall in it.
struct Cell {
    double value = 0;
    double probability = 0;
    std::uint64_t first = 0, end = 0;
};

/// The number of values r = k * 2^-53 the dice can give.
inline constexpr std::uint64_t diceValues = std::uint64_t{1} << 53;

/// The first k for which the defender's whole-number roll exceeds `rating` (diceValues when
/// it never does).
std::uint64_t defenderBoundary(int rating);
/// The first k for which the attacker's roll, as a 32-bit float, exceeds `rating`.
std::uint64_t attackerBoundary(int rating);

/// The cells split where a roll passes a rating: `defender` for the defender's whole-number
/// roll, `attacker` for the attacker's. Empty cells are left out.
std::vector<Cell> defenderCells(int rating);
std::vector<Cell> attackerCells(int rating);
/// Split where either side's roll passes its rating.
std::vector<Cell> battleCells(int attackerRating, int defenderRating);
/// The full refinement: every face of the whole-number die and every rating's threshold of
/// the attacker's roll.
std::vector<Cell> fineCells();

/// How a search splits the dice: each side's rolls by that side's rating alone (`split`), or
/// every draw by the same cells (`all`), whichever side rolls it.
struct Dice {
    bool split = true;
    std::vector<Cell> all, defender, attacker;
    /// The fewest cells that decide a battle of these ratings.
    static Dice forRatings(int attackerRating, int defenderRating);
    /// Every draw by these cells, the rolls not told apart.
    static Dice uniform(std::vector<Cell> cells);
};

} // namespace odds
