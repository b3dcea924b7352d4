/*
 * Lays out the figures of a setup run or of an advice as plain text on the stream it is given.
 * Where a column's width depends on its figures, they are first turned into strings, the width is
 * taken from the longest, and only then are the rows padded and written. An advice gets one of
 * four headings, by whether the hand was seen and whether the chances are sampled. One of two
 * tables follows: the exact one ends the function early, the sampled one adds intervals and battle
 * counts.
 */
#include "report_text.h"

#include "nolookplay.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace odds {

namespace {
// Keeps trailing zeros, so 2.5 with 3 decimals gives "2.500" and averages print at one length of
// fraction.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// %g drops trailing zeros and keeps six significant digits: 1.0 gives "1", 0.25 gives "0.25".
std::string seconds(double s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// Gives the number alone; callers add the % sign where they want one.
std::string percent(double share) {
    return percentFigure(share, 2);
}

// Right-aligned in a column of `width`, with one blank at least before it.
std::string column(const std::string& s, std::size_t width) {
    // Text as long as the column or longer still gets one blank, so the row grows rather than two
    // figures running together. "12.50" in a width of 9 gets four blanks.
    return std::string(s.size() < width ? width - s.size() : 1, ' ') + s;
}

// An empty list gives an empty string, which writeAdviceText tests to print "no card" or to leave
// out the cards played.
std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Must hold exactly lossKinds names: with too many it does not compile, with too few the rest are
// null pointers, which cannot be copied into strings. The names also match the keys of the JSON
// report.
const std::array<const char*, lossKinds> lossNames{"0", "1", "2", "3", "4",
                                                   "5", "6", "7", "8", "all units"};

// The columns of a table of figures: 9 wide, wider where a heading or a figure needs it, with
// a blank at least before each.
template <std::size_t n>
std::array<std::size_t, n> widths(const std::vector<std::array<std::string, n>>& rows) {
    // The array starts uninitialised, so the fill must come before the comparisons. The heading
    // "all units" has 9 characters and makes its column 10 wide.
    std::array<std::size_t, n> w;
    w.fill(9);
    for (const auto& row : rows)
        for (std::size_t k = 0; k < n; ++k)
            w[k] = std::max(w[k], row[k].size() + 1);
    return w;
}

// Formats all four rows before writing any, because the widths depend on every figure and heading.
// The rows point into c, which only has to live through the call.
void writeLosses(std::ostream& out, const PursuitCost& c) {
    const std::array<std::pair<const char*, const LossShares*>, 4> rows{{{"attacker", &c.attacker},
                                                                         {"defender", &c.defender},
                                                                         {"winner", &c.winner},
                                                                         {"loser", &c.loser}}};
    std::vector<std::array<std::string, lossKinds>> shown;
    for (const auto& row : rows) {
        std::array<std::string, lossKinds> figures;
        for (std::size_t k = 0; k < lossKinds; ++k)
            figures[k] = percent((*row.second)[k]);
        shown.push_back(figures);
    }
    std::array<std::string, lossKinds> heading;
    std::copy(lossNames.begin(), lossNames.end(), heading.begin());
    // The heading goes last, so that shown[r] still belongs to rows[r] when the rows are written.
    shown.push_back(heading);
    const auto w = widths(shown);
    // The blanks stand over the names' column: four blanks and a name of 8 letters take 12, padded
    // to 14 below.
    out << std::string(14, ' ');
    for (std::size_t k = 0; k < lossKinds; ++k)
        out << column(lossNames[k], w[k]);
    out << "\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::string name = std::string("    ") + rows[r].first;
        name.resize(14, ' ');
        out << name;
        for (std::size_t k = 0; k < lossKinds; ++k)
            out << column(shown[r][k], w[k]);
        out << '\n';
    }
}
} // namespace

void writeSetupText(std::ostream& out, const Setup& s, const SetupFigures& f) {
    out << "Attacker " << s.attackerCards << " cards, rating " << s.attackerRating << "; defender "
        << s.defenderCards << " cards, rating " << s.defenderRating
        << "; general: " << generalName(s.general) << "\n";
    out << "Attacker chooses: " << choosingName(s.choosing);
    if (s.choosing != Choosing::best) {
        out << "; Reserve as " << reserveWay(s.reserve);
        if (s.general == General::attacker)
            out << "; the general's Probe as " << probeWay(s.probe);
    }
    out << "\n"
        << f.battles << " battles, seed " << s.seed << ", " << s.threads
        << (s.threads == 1 ? " thread" : " threads") << "\n\n";

    // Rows of a single column, so that widths() can serve here too.
    std::vector<std::array<std::string, 1>> shares;
    for (const Interval& i : f.endings)
        shares.push_back({percent(i.share) + " %"});
    const std::size_t shareWidth = widths(shares)[0];
    std::string head = "First ending";
    // A row opens with two blanks and a name of 38, 40 characters in all, then the share's column.
    // The heading starts 8 before that column's end, where "100.00 %" would start: after 41
    // characters for a width of 9.
    head.resize(40 + shareWidth - 8, ' ');
    out << head << "share    95 % interval\n";
    for (int e = 0; e < endingCount; ++e) {
        const Interval& i = f.endings[static_cast<std::size_t>(e)];
        std::string name = endingName(static_cast<Ending>(e));
        // resize cuts as well as pads, so an ending's name longer than 38 characters would lose
        // its end.
        name.resize(38, ' ');
        out << "  " << name << column(shares[static_cast<std::size_t>(e)][0], shareWidth) << "   "
            << percent(i.low) << " - " << percent(i.high) << " %\n";
    }
    // The share field holds the mean number of cards here, hence fixed() and not percent().
    out << "\nCards played (both sides): " << fixed(f.cardsPlayed.share, 3)
        << " on average (95 % interval " << fixed(f.cardsPlayed.low, 3) << " - "
        << fixed(f.cardsPlayed.high, 3) << ")\n";

    for (std::size_t k = 0; k < f.pursuit.size(); ++k) {
        const PursuitCost& c = f.pursuit[k];
        out << "\nPursuit, loser's force " << (k == 0 ? "1-4 CUs" : "5+ CUs")
            << ": losses in CUs (% of battles)\n";
        writeLosses(out, c);
    }
    out << "\nAn elephant lost in the pursuit (either force): " << percent(f.elephant) << " %\n";
}

void writeAdviceText(std::ostream& out, const AdviseRequest& r, const Advised& a) {
    const std::string defender = joined(cardNames(r.defender));
    out << "Attacker: " << joined(cardNames(r.attacker)) << " (rating " << r.attackerRating
        << ")\n";
    // r.defenderCards is dereferenced when the hand was not seen, so it must hold a value then.
    if (a.handSeen)
        out << "Defender: " << (defender.empty() ? "no card" : defender);
    else
        out << "Defender: " << *r.defenderCards << (*r.defenderCards == 1 ? " card" : " cards")
            << " dealt, not seen";
    out << " (rating " << r.defenderRating << ")";
    if (const std::string played = joined(cardNames(r.defenderPlayed)); !played.empty())
        out << "; played: " << played;
    out << "\n";
    out << "General: " << generalName(r.general) << (a.handSeen ? "" : " at the draw") << "\n";
    if (!a.handSeen)
        out << "Seen: " << r.seen.size() << (r.seen.size() == 1 ? " pick" : " picks") << "\n";
    out << "\n";

    const std::vector<Choice>& choices = a.advice.choices;
    // The longest name sets the names' column for both tables below.
    std::size_t width = 0;
    for (const Choice& c : choices)
        width = std::max(width, c.name.size());
    if (!a.handSeen && !a.advice.sampled)
        out << "Without looking at the defender's hand: the chance that the attacker wins (the "
               "defender cannot match),\nover the hands the defender may hold, playing best "
               "afterwards on what the play shows:\n";
    if (!a.handSeen && a.advice.sampled)
        out << "ESTIMATED, not exact: the exact search without looking did not finish within "
            << seconds(a.exactSeconds) << " s.\n"
            << a.advice.battles
            << " battles dealt from the hands the defender may hold, each way played now, "
            << estimatePlay
            << ".\nA player who does not look reaches these chances; the best play may do "
               "better.\n\n"
            << "Chance that the attacker wins (the defender cannot match), without looking, "
               "estimated:\n";
    if (!a.advice.sampled) {
        if (a.handSeen)
            out << "Chance that the attacker wins (the defender cannot match), playing best "
                   "afterwards:\n";
        std::vector<double> chances;
        for (const Choice& c : choices)
            chances.push_back(c.chance);
        // The chances are passed together, and the figures come back in the same order as the
        // choices.
        const WayFigures figures = wayFigures(chances, 6);
        // Leaves three blanks before the longest figure: one of 9 characters just fills the 12,
        // one of 10 widens the column to 13.
        std::size_t figureWidth = 12;
        for (const std::string& f : figures.figures)
            figureWidth = std::max(figureWidth, f.size() + 3);
        for (std::size_t i = 0; i < choices.size(); ++i) {
            std::string name = choices[i].name;
            name.resize(width, ' ');
            out << "  " << name << column(figures.figures[i], figureWidth) << " %"
                << (a.best[i] ? "   best" : "") << "\n";
        }
        return;
    }
    // Only sampled chances get this far. Without the hand seen, the heading has already been
    // written above.
    if (a.handSeen)
        out << "SAMPLED, not exact: the exact search did not finish in time"
            << (a.seconds ? " (--time " + seconds(*a.seconds) + ")" : std::string()) << ".\n"
            << a.advice.battles << " battles dealt from this position, each way played now, "
            << sampledPlay << ".\n"
            << sampledEstimate << ".\n\n"
            << "Chance that the attacker wins (the defender cannot match), sampled:\n";
    std::string head = "  ";
    head.resize(width + 2, ' ');
    std::string interval = "95 % interval";
    // The same 17 characters serve the heading and the rows: "12.34 - 56.78 %" has 15 and is
    // padded, "100.00 - 100.00 %" fills them.
    interval.resize(17, ' ');
    out << head << column("share", 10) << "   " << interval << column("battles", 10) << "\n";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const Choice& c = choices[i];
        std::string name = c.name;
        name.resize(width, ' ');
        interval = percent(c.low) + " - " + percent(c.high) + " %";
        interval.resize(17, ' ');
        // The count is this way's own battles, while the heading gives the total over all ways.
        // The marks follow a.best as it stands, so several rows or none may carry one.
        out << "  " << name << column(percent(c.chance) + " %", 10) << "   " << interval
            << column(std::to_string(c.battles), 10) << (a.best[i] ? "   best" : "") << "\n";
    }
}

} // namespace odds
