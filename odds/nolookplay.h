#pragma once
// The no-look advice as the panel and the command line give it: exact when the search finishes
// in time, otherwise an estimate that a player who does not look can reach, from battles
// played on by a no-look way.
#include "nolook.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace odds {

/// How the estimate's battles are played after the way judged: at each later pick by the
/// no-look search once both hands hold at most `estimateExactReach` cards (over the hands the
/// cards not yet seen can make, what was seen before that pick set aside), and before that
/// the way whose card has the fewest copies the attacker has not seen, as he may count them.
inline constexpr const char* estimatePlay =
    "then at each pick the card with the fewest copies not yet seen, and the best play "
    "without looking once both hands hold 4 cards or fewer";
inline constexpr int estimateExactReach = 4;

/// Advice without looking: each way's chance, exact or estimated with its interval.
struct NoLookAdvice {
    std::vector<Choice> choices;
    bool exact = true;
    /// The battles dealt over all choices (0 when exact).
    std::int64_t battles = 0;
    /// By choice: its best mark. Exact: every way of the highest chance. Estimated: only a
    /// way whose interval lies wholly above every other way's.
    std::vector<bool> best;
};

/// The limits of one advice.
struct NoLookLimits {
    /// The exact search gives up after this.
    std::chrono::milliseconds exact{1000};
    /// Then the estimate deals battles for this long, in turn for every way ...
    std::chrono::milliseconds estimate{1000};
    /// ... or until every way has had this many.
    std::int64_t battles = 20000;
    std::uint64_t seed = 20270101;
};

/// The advice for what the attacker has seen. `search` serves one battle: its kept chances
/// are reused from one pick to the next. The search's stop flag applies throughout.
NoLookAdvice adviseWithout(const History& h, NoLookSearch& search, const NoLookLimits& limits,
                           const std::atomic<bool>* stop = nullptr);

/// The estimate alone, for a belief: `battles` a way (and no more than the deadline allows).
NoLookAdvice estimateWithout(const Belief& b, const Counts& attackerDealt, NoLookSearch& search,
                             std::int64_t battles,
                             std::optional<std::chrono::steady_clock::time_point> end,
                             std::uint64_t seed, const std::atomic<bool>* stop = nullptr);

} // namespace odds
