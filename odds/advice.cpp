/*
 * Works out the chance of each way of playing a position and marks the best. adviseOn() picks the
 * path: when the request has defenderCards, adviseWithout() passes the history to a no-look
 * search, which brings its own marks; otherwise the position is set up on a Battle and searched
 * with both hands known, and the marks are worked out here.
 */
#include "advice.h"

#include "figures.h"
#include "nolookplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace odds {

std::vector<bool> bestOf(const std::vector<Choice>& choices) {
    // Starting from 0 suits chances, which are not negative; if all of them are 0, every choice is
    // marked.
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
        // With intervals 0.50 to 0.60 and 0.58 to 0.70, 0.58 is not above 0.60, so neither is
        // marked; if the second began at 0.61, it would be. Touching ends count as overlap, and a
        // lone choice is marked.
        for (std::size_t j = 0; j < choices.size(); ++j)
            if (j != i && choices[i].low <= choices[j].high)
                above = false;
        best.push_back(above);
    }
    return best;
}

namespace {
// Without the defender's hand: exact within a second (or half the time given), then an
// estimate for as long again.
Advised adviseWithout(const AdviseRequest& r) {
    History h;
    h.attackerDealt = r.attackerDealt;
    h.defenderCards = *r.defenderCards;
    h.attackerRating = r.attackerRating;
    h.defenderRating = r.defenderRating;
    h.general = r.general;
    h.picks = r.seen;
    NoLookLimits limits;
    if (r.seconds) {
        // Half the time in milliseconds, hence 500: a limit of 2 seconds gives each stage 1000 ms.
        // Rounding up keeps a tiny limit from becoming 0.
        const auto half =
            std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(*r.seconds * 500)));
        limits.exact = limits.estimate = std::chrono::milliseconds(half);
    }
    NoLookSearch search(r.attackerRating, r.defenderRating);
    NoLookAdvice n;
    try {
        n = adviseWithout(h, search, limits);
    } catch (const NoSuchBattle& e) {
        // A history that cannot have happened is the user's input at fault, so it is reported like
        // any other bad argument.
        throw BadArgument(std::string("--seen: ") + e.what());
    }
    Advised a;
    a.seconds = r.seconds;
    a.handSeen = false;
    a.exactSeconds = static_cast<double>(limits.exact.count()) / 1000;
    a.advice.choices = n.choices;
    a.advice.sampled = !n.exact;
    a.advice.battles = n.battles;
    a.best = n.best;
    return a;
}
} // namespace

Advised adviseOn(const AdviseRequest& r) {
    if (r.defenderCards)
        return adviseWithout(r);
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
    // Sampled chances carry an error, so they are compared by interval and not by value.
    a.best = a.advice.sampled ? separatedBestOf(a.advice.choices) : bestOf(a.advice.choices);
    return a;
}

} // namespace odds
