#pragma once
// A look back at a decided battle: for each of the attacker's picks, the chance of the way he
// played and of the best way at that moment, as he could know it then and with the defender's
// hand, which the end of the battle shows; and where the dice, not the choice, decided it.
#include "nolookplay.h"

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace odds {

/// The chances of one pick by one view of it.
struct PickFigures {
    /// The way played, when it is among the ways weighed.
    std::optional<Choice> played;
    /// The way of the highest chance (the first in list order on a tie).
    Choice best;
    /// The way played ties for the highest chance (an estimate: it has the highest).
    bool playedBest = false;
    /// False for an estimate, whose chances carry their intervals.
    bool exact = true;
    /// The battles an estimate dealt over all its ways.
    std::int64_t battles = 0;
};

struct PickReview {
    int round = 0;
    /// The way played, in the odds' words.
    std::string way;
    /// The defender's hand was in view at this pick or before it: he could know it.
    bool defenderSeen = false;
    /// As he could know it then: without looking, or with the hand when he had seen it.
    PickFigures known;
    /// With the defender's hand.
    PickFigures withHand;
    /// With the hand, the chance once this pick's dice had fallen, best play after it: the
    /// next pick's best, or 1 or 0 where this pick decided the battle.
    double after = 0;
};

/// The picks up to the one that decided the battle.
struct Review {
    std::vector<PickReview> picks;
    bool won = false;
};

/// How long the figures without looking may take at each pick.
struct ReviewLimits {
    NoLookLimits withoutLooking{std::chrono::milliseconds(1000), std::chrono::milliseconds(500),
                                20000, 20270101};
    /// What the exact search without looking may take over the whole review, beyond the picks
    /// where both hands hold `reviewExactReach` cards or fewer: on large hands it rarely
    /// finishes, and each pick would wait out its second for nothing.
    std::chrono::milliseconds exactBudget{3000};
};

/// The hands, on either side, on which the exact search without looking finishes within a
/// second: it is always given its time there.
inline constexpr int reviewExactReach = 6;

/// The review of a decided battle, from its record and the hands as they stand. Throws
/// Stopped once `*stop` is set, std::logic_error for a battle not decided.
Review reviewOf(const Battle& b, const ReviewLimits& limits = {},
                const std::atomic<bool>* stop = nullptr);

/// The review in plain words: a heading, a line a pick, and where the battle was decided.
std::vector<std::string> reviewLines(const Review& r);

} // namespace odds
