/*
 * Reduces a tally to the numbers the reports print: shares with Wilson intervals, a normal
 * interval around the mean card count, and the pursuit costs.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>

namespace odds {

SetupFigures figuresOf(const Tally& t) {
    SetupFigures f;
    f.battles = t.battles;
    f.endingBattles = t.endings;
    for (std::size_t e = 0; e < f.endings.size(); ++e)
        f.endings[e] = wilson(t.endings[e], t.battles);
    f.rounds = t.rounds;

    double mean = 0, squares = 0;
    for (std::size_t r = 0; r < t.rounds.size(); ++r) {
        // Dividing by the count needs at least one battle.
        const double w = static_cast<double>(t.rounds[r]) / static_cast<double>(t.battles);
        mean += w * static_cast<double>(r);
        squares += w * static_cast<double>(r * r);
    }
    // Rounding can take a variance of zero slightly below it, and the square root would then be
    // NaN.
    const double spread = 1.959963984540054 * std::sqrt(std::max(0.0, squares - mean * mean) /
                                                        static_cast<double>(t.battles));
    f.cardsPlayed = {mean, mean - spread, mean + spread};

    f.pursuit = {pursuitCost(t, ForceSize::oneToFour), pursuitCost(t, ForceSize::fivePlus)};
    f.elephant = f.pursuit[0].elephant;
    return f;
}

} // namespace odds
