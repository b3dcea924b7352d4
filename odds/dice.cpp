/*
 * Finds the exact step at which a roll first passes a rating and cuts the dice's range there. Each
 * boundary comes from a binary search over the rules' own roll functions, so no threshold is
 * worked out separately here. One routine then turns the cuts into cells, whichever ratings they
 * came from.
 */
#include "dice.h"

#include "battle/battle.h"

#include <algorithm>

namespace odds {

namespace {
double valueOf(std::uint64_t k) {
    return static_cast<double>(k) * 0x1.0p-53;
}

// The first k in [0, diceValues] for which `holds` is false; `holds` is true up to some k and
// false from there on.
template <class Holds> std::uint64_t firstFailing(Holds holds) {
    // `mid` stays below `high`, so a value of 1.0 is never tried; when `holds` is true throughout,
    // `low` climbs to diceValues.
    std::uint64_t low = 0, high = diceValues; // the answer lies in [low, high]
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        if (holds(valueOf(mid)))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// The rolls are the rules' own (::defenderRoll, ::attackerRoll).

std::vector<Cell> cellsBetween(std::vector<std::uint64_t> cuts) {
    // With both ends added the cells cover the whole range. Sorting brings equal cuts together for
    // `unique`, so no cell is empty: a cut at 2^52 gives two cells of 0.5, a cut at 0 just one of
    // 1.
    cuts.push_back(0);
    cuts.push_back(diceValues);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<Cell> cells;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        cells.push_back({valueOf(cuts[i]), static_cast<double>(cuts[i + 1] - cuts[i]) * 0x1.0p-53,
                         cuts[i], cuts[i + 1]});
    return cells;
}
} // namespace

std::uint64_t defenderBoundary(int rating) {
    return firstFailing([rating](double r) { return defenderRoll(r) <= rating; });
}

std::uint64_t attackerBoundary(int rating) {
    return firstFailing([rating](double r) { return attackerRoll(r) <= rating; });
}

std::vector<Cell> defenderCells(int rating) {
    return cellsBetween({defenderBoundary(rating)});
}

std::vector<Cell> attackerCells(int rating) {
    return cellsBetween({attackerBoundary(rating)});
}

Dice Dice::forRatings(int attackerRating, int defenderRating) {
    return {true, battleCells(attackerRating, defenderRating), defenderCells(defenderRating),
            attackerCells(attackerRating)};
}

Dice Dice::uniform(std::vector<Cell> cells) {
    return {false, std::move(cells), {}, {}};
}

std::vector<Cell> battleCells(int attackerRating, int defenderRating) {
    return cellsBetween({attackerBoundary(attackerRating), defenderBoundary(defenderRating)});
}

std::vector<Cell> fineCells() {
    std::vector<std::uint64_t> cuts;
    // Seven ratings give fourteen cuts, which with the two ends make at most fifteen cells.
    for (int t = 0; t <= 6; ++t) {
        cuts.push_back(defenderBoundary(t));
        cuts.push_back(attackerBoundary(t));
    }
    return cellsBetween(cuts);
}

} // namespace odds
