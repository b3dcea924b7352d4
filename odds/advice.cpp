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

std::vector<bool> separatedBestOf(const std::vector<Choice>& choices) {
    std::vector<bool> best;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        bool above = true;
        for (std::size_t j = 0; j < choices.size(); ++j)
            if (j != i && choices[i].low <= choices[j].high)
                above = false;
        best.push_back(above);
    }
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
    a.best = a.advice.sampled ? separatedBestOf(a.advice.choices) : bestOf(a.advice.choices);
    return a;
}

} // namespace odds
