#include "advice.h"

#include "figures.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace odds {

std::vector<bool> bestOf(const std::vector<Choice>& choices) {
    double highest = 0;
    for (const Choice& c : choices)
        highest = std::max(highest, c.chance);
    std::vector<bool> best;
    for (const Choice& c : choices)
        best.push_back(c.chance >= highest - tieTolerance);
    return best;
}

Advised adviseOn(const AdviseRequest& r) {
    // A position is set up directly: nothing is drawn, asked or pursued.
    standin::Unwatched<> at;
    Battle& b = at.battle;
    b.Form_Load();
    setPosition(b, r.attacker, r.defender, r.attackerRating, r.defenderRating, r.general,
                r.defenderPlayed);

    Search search(r.attackerRating, r.defenderRating);
    Advised a;
    a.seconds = r.seconds;
    if (r.seconds) {
        const auto ms = static_cast<std::int64_t>(std::ceil(*r.seconds * 1000));
        a.advice = search.adviseWithin(b, std::chrono::milliseconds(std::max<std::int64_t>(1, ms)));
    } else {
        a.advice.choices = search.advise(b);
    }
    a.best = bestOf(a.advice.choices);
    return a;
}

} // namespace odds
