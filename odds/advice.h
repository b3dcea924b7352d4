#pragma once
// What `advise` works out for a position: every way of playing now with its chance, exact, or
// sampled once a time limit has passed, and which ways are best.
#include "args.h"
#include "exact.h"

#include <vector>

namespace odds {

struct Advised {
    Advice advice;
    /// By choice: whether its chance is the highest (every one of a tie); for sampled chances,
    /// whether its interval lies above every other's.
    std::vector<bool> best;
    /// The time limit the search had, in seconds, if one was given.
    std::optional<double> seconds;
    /// False for the chances of a player who does not look at the defender's hand; `sampled`
    /// then says they are an estimate (`estimatePlay`), the exact search having run out of
    /// `exactSeconds`.
    bool handSeen = true;
    double exactSeconds = 0;
};

Advised adviseOn(const AdviseRequest& r);

/// The choices whose chance is the highest, all of them when several tie (exact chances that
/// differ only by the rounding of their sums count as equal).
std::vector<bool> bestOf(const std::vector<Choice>& choices);
/// For sampled choices: a way is best only when its interval lies wholly above every other
/// way's; where the intervals overlap, none is.
std::vector<bool> separatedBestOf(const std::vector<Choice>& choices);

} // namespace odds
