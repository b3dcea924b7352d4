#pragma once
// What the odds benchmarks share: the hardest positions `odds_bench find` has found, random
// deals of such positions.
#include "odds/drive.h"

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace bench {

// The general's places, in the order a random deal draws them.
inline constexpr odds::General generalPlaces[] = {odds::General::attacker, odds::General::defender,
                                                  odds::General::none};

struct Hard {
    odds::Counts attacker, defender;
    int attackerRating, defenderRating;
    odds::General general;
};

// Cards by kind in the order Envelopment, Flank Left, Flank Right, Frontal Assault, Probe,
// Reserve: 10, 12, 15 and 20 cards a side.
inline const std::vector<Hard> hardest{
    {{1, 1, 2, 2, 2, 2}, {1, 2, 2, 2, 1, 2}, 1, 5, odds::General::attacker},
    {{1, 2, 2, 2, 3, 2}, {1, 2, 3, 2, 2, 2}, 2, 5, odds::General::attacker},
    {{2, 3, 2, 2, 4, 2}, {2, 3, 3, 2, 3, 2}, 2, 5, odds::General::attacker},
    {{2, 5, 3, 4, 4, 2}, {2, 4, 5, 4, 3, 2}, 1, 5, odds::General::attacker},
};

// The slowest of the random 20-card deals `odds_bench survey 20 1000` draws (seed 1): for the
// search on card codes it takes more steps than the climb's 20-card position above.
inline const std::vector<Hard> slowestDeals{
    {{3, 3, 4, 5, 4, 1}, {3, 3, 4, 5, 3, 2}, 3, 2, odds::General::attacker},
};

// Hands of n cards a side drawn from a shuffled deck, and ratings and the general's place at
// random.
inline Hard randomDeal(int n, std::mt19937& rng) {
    Hard h{};
    std::vector<int> deck;
    for (std::size_t k = 0; k < 6; ++k)
        deck.insert(deck.end(), static_cast<std::size_t>(copiesOf(cardKinds[k])),
                    static_cast<int>(k));
    std::shuffle(deck.begin(), deck.end(), rng);
    for (int i = 0; i < n; ++i) {
        ++h.attacker[static_cast<std::size_t>(deck[static_cast<std::size_t>(i)])];
        ++h.defender[static_cast<std::size_t>(deck[static_cast<std::size_t>(n + i)])];
    }
    h.attackerRating = 1 + static_cast<int>(rng() % 6);
    h.defenderRating = static_cast<int>(rng() % 7);
    h.general = generalPlaces[rng() % 3];
    return h;
}

} // namespace bench
