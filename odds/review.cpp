#include "review.h"

#include "advice.h"
#include "figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace odds {

namespace {
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Chances closer than this are one: what is left is the rounding of their sums.
constexpr double nil = 1e-9;

PickFigures figuresOf(const std::vector<Choice>& choices, const Move& played, bool exact,
                      std::int64_t battles) {
    PickFigures f;
    f.exact = exact;
    f.battles = battles;
    // An estimate's highest share is named as the highest, not as the best: its interval may
    // overlap another's.
    const std::vector<bool> best = bestOf(choices);
    const auto top =
        static_cast<std::size_t>(std::find(best.begin(), best.end(), true) - best.begin());
    f.best = choices.at(top);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].move == played) {
            f.played = choices[i];
            f.playedBest = exact ? best[i] : i == top;
        }
    return f;
}

// The defender's hand as dealt: what he holds now and every card he matched or played with.
Counts dealtDefender(const Battle& b, const History& h) {
    Counts dealt = countsOf(b.cards.defenderHand, b.defenderCount);
    for (const History::Pick& p : h.picks)
        for (const std::uint8_t e : p.sight)
            if (e >> 4 == static_cast<int>(Event::matches) ||
                e >> 4 == static_cast<int>(Event::plays))
                ++dealt[e & 15];
    return dealt;
}
} // namespace

Review reviewOf(const Battle& b, const ReviewLimits& limits, const std::atomic<bool>* stop) {
    if (!b.decided)
        throw std::logic_error("the battle is not decided");
    const History h = historyOf(b);
    std::vector<const step::AttackerPlayed*> played;
    for (const Step& s : b.record)
        if (const auto* p = std::get_if<step::AttackerPlayed>(&s))
            played.push_back(p);
    const Counts dealt = dealtDefender(b, h);

    PickPlayer path(h.attackerRating, h.defenderRating);
    Search seen(h.attackerRating, h.defenderRating);
    seen.setStop(stop);
    NoLookSearch blind(h.attackerRating, h.defenderRating);
    Review r;
    r.won = *b.decided == Ending::defenderCannotMatch;
    Public at{h.attackerDealt, {}, h.general};
    Ms budget = limits.exactBudget;
    for (std::size_t i = 0; i < h.picks.size(); ++i) {
        const Move& m = h.picks[i].move;
        PickReview pick;
        pick.round = played.at(i)->round;
        pick.way = m.card == card::Reserve && m.reserve == ReserveOption::none
                       ? "Reserve (no option chosen)"
                       : moveName(m, at.general);
        pick.defenderSeen = played[i]->defenderSeen;

        const Battle& now = path.setUp(at, dealt);
        pick.withHand = figuresOf(seen.advise(now), m, true, 0);
        if (!pick.withHand.played) {
            // A way the list of ways does not tell apart from another (a Reserve with no option
            // chosen): worked out on its own.
            const double c = seen.chanceOf(path.setUp(at, dealt), m);
            pick.withHand.played = Choice{m, pick.way, c, c, c, 0};
            pick.withHand.playedBest = c >= pick.withHand.best.chance - tieTolerance;
        }
        if (pick.defenderSeen) {
            pick.known = pick.withHand;
        } else {
            History before = h;
            before.picks.resize(i);
            NoLookLimits l = limits.withoutLooking;
            const bool small =
                std::max(cardTotal(at.attacker), h.defenderCards - cardTotal(at.defenderPlayed)) <=
                reviewExactReach;
            if (!small)
                l.exact = std::min(l.exact, budget);
            const auto begun = Clock::now();
            const NoLookAdvice a = adviseWithout(before, blind, l, stop);
            const auto spent =
                a.exact ? std::chrono::duration_cast<Ms>(Clock::now() - begun) : l.exact;
            if (!small)
                budget -= std::min(budget, spent);
            pick.known = figuresOf(a.choices, m, a.exact, a.battles);
        }

        // The way the dice fell: the one outcome that shows what the record shows.
        std::optional<Outcome> went;
        path.each(at, dealt, m, [&](const Outcome& o) {
            if (!went && o.sight == h.picks[i].sight)
                went = o;
        });
        if (!went)
            throw std::logic_error("no way of the dice leads to the pick the record shows");
        if (!r.picks.empty())
            r.picks.back().after = pick.withHand.best.chance;
        r.picks.push_back(std::move(pick));
        if (went->decided) {
            if (*went->decided != *b.decided)
                throw std::logic_error("the battle was decided otherwise than the record says");
            r.picks.back().after = r.won ? 1 : 0;
            return r;
        }
        at = went->after;
    }
    throw std::logic_error("no pick the record shows decided the battle");
}

namespace {
std::string percent(double chance) {
    return percentFigure(chance, 1) + " %";
}

// Points of chance: one pick's are at most 100, several picks' may add up to more.
std::string points(double difference) {
    if (difference <= 1)
        return percentFigure(difference, 1) + " points";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 100 * difference);
    return text + std::string(" points");
}

std::string interval(const Choice& c) {
    return percentFigure(c.low, 1) + " to " + percentFigure(c.high, 1) + " %";
}

// "42.0 %, the best 55.1 % (Reserve as Probe)", or its estimate with the intervals.
std::string figuresText(const PickFigures& f) {
    if (!f.played)
        return "a way not weighed apart, the best " + percent(f.best.chance) + " (" + f.best.name +
               ")";
    const WayFigures w = wayFigures({f.played->chance, f.best.chance}, 1);
    if (f.exact)
        return f.playedBest
                   ? w.figures[0] + " %, the best"
                   : w.figures[0] + " %, the best " + w.figures[1] + " % (" + f.best.name + ")";
    const std::string played = "estimated over " + std::to_string(f.battles) + " battles, " +
                               w.figures[0] + " % (" + interval(*f.played) + ")";
    return f.playedBest ? played + ", the highest"
                        : played + ", the highest " + w.figures[1] + " % (" + interval(f.best) +
                              ", " + f.best.name + ")";
}

std::string pickName(std::size_t i, const PickReview& p) {
    return "pick " + std::to_string(i + 1) + " (round " + std::to_string(p.round) + ")";
}

// With the hand: what the dice moved at a pick (from the way played to what they left), and
// what the choice cost (from the best way to the way played).
double diceMove(const PickReview& p) {
    return p.after - p.withHand.played->chance;
}
double choiceCost(const PickReview& p) {
    return std::max(0.0, p.withHand.best.chance - p.withHand.played->chance);
}

// Where the battle was decided, with the hand. From the first pick's best chance to the
// ending, the dice's moves less what the picks cost add up to the whole change: the pick where
// the dice moved most towards the ending is where they decided it, and the picks' cost weighed
// against what the dice took says which of the two decided a lost battle.
std::vector<std::string> verdict(const Review& r) {
    const std::vector<PickReview>& p = r.picks;
    const double start = p.front().withHand.best.chance;
    std::vector<std::string> lines{"With the defender's hand, the best play gave him " +
                                   percent(start) + " at his first pick; he " +
                                   (r.won ? "won." : "lost.")};
    std::size_t dice = 0, choice = 0;
    double cost = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const double towards = r.won ? diceMove(p[i]) : -diceMove(p[i]);
        if (towards > (r.won ? diceMove(p[dice]) : -diceMove(p[dice])))
            dice = i;
        if (choiceCost(p[i]) > choiceCost(p[choice]))
            choice = i;
        cost += choiceCost(p[i]);
    }
    const std::string diceAt = pickName(dice, p[dice]) + ", from " +
                               percent(p[dice].withHand.played->chance) + " to " +
                               percent(p[dice].after);
    const std::string costAt = "most at " + pickName(choice, p[choice]) + ", " +
                               points(choiceCost(p[choice])) + " below the best";
    const bool bestThroughout = cost <= nil;
    if (!r.won && start <= 0) {
        lines.push_back("No way of playing could have won it: neither the dice nor his picks "
                        "decided the battle.");
    } else if (r.won && start >= 1 && bestThroughout) {
        lines.push_back("No die could have lost it as he played: the draw decided the battle.");
    } else if (r.won) {
        lines.push_back("The dice decided the battle for him, most at " + diceAt + ".");
        lines.push_back(bestThroughout
                            ? "Every pick was the best way with the defender's hand."
                            : "His picks cost him " + points(cost) + " in all, " + costAt + ".");
    } else if (bestThroughout) {
        lines.push_back("Every pick was the best way with the defender's hand: the dice decided "
                        "the battle, most at " +
                        diceAt + ".");
    } else if (start - cost <= nil) {
        lines.push_back("His picks cost him " + points(cost) + " in all, " + costAt +
                        "; the dice did not go against him on balance: his picks decided the "
                        "battle.");
    } else {
        lines.push_back("The dice took " + points(start - cost) + ", most at " + diceAt +
                        "; his picks cost him " + points(cost) + ", " + costAt + ".");
        const double dice = start - cost;
        lines.push_back(dice > cost + nil   ? "The dice weighed more than his picks."
                        : cost > dice + nil ? "His picks weighed more than the dice."
                                            : "The dice weighed as much as his picks.");
    }
    return lines;
}
} // namespace

std::vector<std::string> reviewLines(const Review& r) {
    if (r.picks.empty())
        return {};
    std::vector<std::string> lines{
        "Review of the attacker's picks up to the one that decided the battle: the chance to "
        "win of the way he played and of the best way then."};
    for (std::size_t i = 0; i < r.picks.size(); ++i) {
        const PickReview& p = r.picks[i];
        std::string line =
            "Pick " + std::to_string(i + 1) + ", round " + std::to_string(p.round) + ", " + p.way;
        if (p.defenderSeen)
            line += ", the defender's hand seen: " + figuresText(p.withHand) + ".";
        else
            line += ": without looking " + figuresText(p.known) + "; with the defender's hand " +
                    figuresText(p.withHand) + ".";
        lines.push_back(std::move(line));
    }
    for (std::string& line : verdict(r))
        lines.push_back(std::move(line));
    return lines;
}

} // namespace odds
