/*
 * Turns battle tallies and lists of chances into the numbers and text a reader sees. One path
 * reduces a tally to ending shares with intervals, a mean with its spread, and pursuit costs. The
 * other takes the chances of several ways, groups ties, marks the best group and formats each as a
 * percentage, adding decimals where a lesser way would otherwise read like the best. Nothing is
 * kept between calls.
 */
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace odds {

SetupFigures figuresOf(const Tally& t) {
    SetupFigures f;
    f.battles = t.battles;
    f.endingBattles = t.endings;
    for (std::size_t e = 0; e < f.endings.size(); ++e)
        f.endings[e] = wilson(t.endings[e], t.battles);
    f.rounds = t.rounds;

    // The index r is the value being averaged, weighted by its share of battles. With two battles
    // at 3 and two at 5, mean is 4 and squares 17, so the variance is 1 and the spread 1.96 *
    // sqrt(1 / 4) = 0.98.
    double mean = 0, squares = 0;
    for (std::size_t r = 0; r < t.rounds.size(); ++r) {
        const double w = static_cast<double>(t.rounds[r]) / static_cast<double>(t.battles);
        mean += w * static_cast<double>(r);
        squares += w * static_cast<double>(r * r);
    }
    // Rounding can leave the variance a hair below zero when all battles agree; the clamp keeps
    // sqrt from giving NaN.
    const double spread = 1.959963984540054 * std::sqrt(std::max(0.0, squares - mean * mean) /
                                                        static_cast<double>(t.battles));
    f.cardsPlayed = {mean, mean - spread, mean + spread};

    f.pursuit = {pursuitCost(t, ForceSize::oneToFour), pursuitCost(t, ForceSize::fivePlus)};
    f.elephant = f.pursuit[0].elephant;
    return f;
}

namespace {
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Past this many decimals two chances that are not tied always read apart.
constexpr int mostDecimals = 12;
} // namespace

std::string percentFigure(double chance, int decimals, Ends ends) {
    if (chance >= 1)
        return "100";
    if (chance <= 0)
        return "0";
    const std::string shown = fixed(100 * chance, decimals);
    const double step = std::pow(10.0, -decimals);
    // Rounding must not make an uncertain chance look certain: at one decimal 0.9996 would print
    // 100.0, so it reads "> 99.9", and 0.0004 reads "< 0.1".
    if (shown == fixed(100, decimals))
        return (ends == Ends::words ? "more than " : "> ") + fixed(100 - step, decimals);
    if (shown == fixed(0, decimals))
        return (ends == Ends::words ? "less than " : "< ") + fixed(step, decimals);
    return shown;
}

WayFigures wayFigures(const std::vector<double>& chances, int decimals, Ends ends) {
    WayFigures w;
    if (chances.empty())
        return w;
    // From the highest down, a way within the tolerance of the first of its group reads as
    // that one, so that tied ways show one figure; the first group is the best.
    std::vector<std::size_t> order(chances.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return chances[a] > chances[b]; });
    const double highest = chances[order[0]];
    std::vector<double> shown(chances.size());
    double head = highest;
    for (std::size_t i : order) {
        // Compared with the group's head, not the previous way, so a chain of tiny gaps cannot
        // stretch a group beyond the tolerance.
        if (chances[i] < head - tieTolerance)
            head = chances[i];
        shown[i] = head;
    }
    // Exact equality is enough here, as tied ways hold a copy of the same head.
    for (double s : shown)
        w.best.push_back(s == highest);

    // The best ways and those that would read as they do take the decimals that part them.
    std::vector<int> places(chances.size(), decimals);
    const std::string bestAtFirst = percentFigure(highest, decimals, ends);
    std::vector<std::size_t> alike;
    for (std::size_t i = 0; i < chances.size(); ++i)
        if (!w.best[i] && percentFigure(shown[i], decimals, ends) == bestAtFirst)
            alike.push_back(i);
    if (!alike.empty()) {
        int d = decimals;
        const auto apart = [&] {
            return std::none_of(alike.begin(), alike.end(), [&](std::size_t i) {
                return percentFigure(shown[i], d, ends) == percentFigure(highest, d, ends);
            });
        };
        // At one decimal 0.5234 and 0.5231 both read 52.3; two decimals part them as 52.34 and
        // 52.31.
        while (d < mostDecimals && !apart())
            ++d;
        for (std::size_t i = 0; i < chances.size(); ++i)
            if (w.best[i] || percentFigure(shown[i], decimals, ends) == bestAtFirst)
                places[i] = d;
    }
    for (std::size_t i = 0; i < chances.size(); ++i)
        w.figures.push_back(percentFigure(shown[i], places[i], ends));
    w.bestFigure = w.figures[order[0]];
    return w;
}

} // namespace odds
