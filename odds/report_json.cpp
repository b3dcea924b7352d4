/*
 * Turns figures already worked out into one JSON object for each command, calculating none of its
 * own. An ordered_json keeps its keys in the order they are added, so the order of the statements
 * here is the order in the output. Shares and chances go out as plain numbers, without the
 * formatting the text tables apply. Where something does not apply, some keys stay with a null and
 * others are left out.
 */
#include "report_json.h"

#include "nolookplay.h"

namespace odds {

using nlohmann::ordered_json;

namespace {
// Keys the shares by their index, except the last, which stands for the loss of all units. An
// array of 10 gives "0" to "8" and then "all units", the same names as the text table's headings.
ordered_json losses(const LossShares& l) {
    ordered_json j = ordered_json::object();
    for (std::size_t i = 0; i < l.size(); ++i)
        j[i + 1 < l.size() ? std::to_string(i) : "all units"] = l[i];
    return j;
}
} // namespace

ordered_json versionJson() {
    return {{"command", "version"}, {"program", "tarvello-odds"}, {"version", TARVELLO_VERSION}};
}

ordered_json setupJson(const Setup& s, const SetupFigures& f) {
    ordered_json j;
    j["command"] = "setup";
    j["attacker"] = {{"cards", s.attackerCards}, {"rating", s.attackerRating}};
    j["defender"] = {{"cards", s.defenderCards}, {"rating", s.defenderRating}};
    j["general"] = generalName(s.general);
    // The ways apply only where the attacker's choice does not settle them.
    const bool ways = s.choosing != Choosing::best;
    // Both arms must be an ordered_json for the conditional to compile. The key stays in the
    // object with null, so a script can read it without testing for it first.
    j["reserve"] = ways ? ordered_json(reserveWay(s.reserve)) : ordered_json(nullptr);
    // Needs both conditions: the ways must apply at all, and the general must be with the
    // attacker.
    j["probe"] = ways && s.general == General::attacker ? ordered_json(probeWay(s.probe))
                                                        : ordered_json(nullptr);
    j["choice"] = choosingName(s.choosing);
    j["battles"] = f.battles;
    j["seed"] = s.seed;
    j["threads"] = s.threads;
    ordered_json endings = ordered_json::array();
    // The cast relies on the endings being numbered from 0 without gaps, in the order of both
    // arrays.
    for (int e = 0; e < endingCount; ++e) {
        const Interval& i = f.endings[static_cast<std::size_t>(e)];
        endings.push_back({{"ending", endingName(static_cast<Ending>(e))},
                           {"battles", f.endingBattles[static_cast<std::size_t>(e)]},
                           {"share", i.share},
                           {"low", i.low},
                           {"high", i.high}});
    }
    j["endings"] = endings;
    // Only counts above zero are written, keyed by their index, so a key that is absent means no
    // battles.
    ordered_json rounds = ordered_json::object();
    for (std::size_t r = 0; r < f.rounds.size(); ++r)
        if (f.rounds[r])
            rounds[std::to_string(r)] = f.rounds[r];
    // The interval's share field carries a mean here, not a share.
    j["cards_played"] = {{"mean", f.cardsPlayed.share},
                         {"low", f.cardsPlayed.low},
                         {"high", f.cardsPlayed.high},
                         {"battles", rounds}};
    ordered_json pursuit = ordered_json::array();
    for (std::size_t k = 0; k < f.pursuit.size(); ++k) {
        const PursuitCost& c = f.pursuit[k];
        // The label goes by position alone: the smaller force must come first in the array.
        pursuit.push_back({{"loser_force", k == 0 ? "1-4 CUs" : "5+ CUs"},
                           {"winner", losses(c.winner)},
                           {"loser", losses(c.loser)},
                           {"attacker", losses(c.attacker)},
                           {"defender", losses(c.defender)}});
    }
    j["pursuit"] = pursuit;
    j["elephant"] = f.elephant;
    return j;
}

// Without the hand seen, r.defenderCards must hold a value, as it is dereferenced. A null hand
// then means not seen, while a hand seen to be empty is an empty list.
ordered_json adviceJson(const AdviseRequest& r, const Advised& a) {
    ordered_json j;
    j["command"] = "advise";
    j["attacker"] = {{"hand", cardNames(r.attacker)}, {"rating", r.attackerRating}};
    if (a.handSeen)
        j["defender"] = {{"hand", cardNames(r.defender)},
                         {"rating", r.defenderRating},
                         {"played", cardNames(r.defenderPlayed)}};
    else
        j["defender"] = {{"hand", nullptr},
                         {"cards", *r.defenderCards},
                         {"rating", r.defenderRating},
                         {"played", cardNames(r.defenderPlayed)}};
    j["general"] = generalName(r.general);
    // Whether the chances are worked out with the defender's hand in view, or without it over
    // the hands he may hold; and whether they are exact.
    j["hand_seen"] = a.handSeen;
    j["exact"] = !a.advice.sampled;
    if (!a.handSeen)
        j["picks_seen"] = r.seen.size();
    j["sampled"] = a.advice.sampled;
    // These keys exist only for sampled chances, so a reader should test "sampled" before asking
    // for them.
    if (a.advice.sampled) {
        j["battles"] = a.advice.battles;
        j["sampled_play"] = a.handSeen ? sampledPlay : estimatePlay;
        j["sampled_estimate"] = sampledEstimate;
    }
    if (!a.handSeen)
        j["exact_limit"] = a.exactSeconds;
    if (a.seconds)
        j["time_limit"] = *a.seconds;
    ordered_json choices = ordered_json::array();
    for (std::size_t i = 0; i < a.advice.choices.size(); ++i) {
        const Choice& c = a.advice.choices[i];
        const Move& m = c.move;
        ordered_json o;
        o["card"] = nameOf(m.card);
        if (m.card == card::Reserve)
            o["reserve_as"] = reserveWay(m.reserve);
        // A Probe matters here in two forms: the card itself, or a Reserve used as optP. The
        // latter gets both "reserve_as" and "general_probe_as".
        if (r.general == General::attacker &&
            (m.card == card::Probe ||
             (m.card == card::Reserve && m.reserve == ReserveOption::optP)))
            o["general_probe_as"] = probeWay(m.probe);
        o["name"] = c.name;
        o["chance"] = c.chance;
        if (a.advice.sampled) {
            o["low"] = c.low;
            o["high"] = c.high;
            o["battles"] = c.battles;
        }
        // a.best runs parallel to the choices and must be as long. The cast gives the JSON a plain
        // bool whatever element type vector<bool> hands out.
        o["best"] = static_cast<bool>(a.best[i]);
        choices.push_back(o);
    }
    j["choices"] = choices;
    return j;
}

} // namespace odds
