// The JSON of every command has the shape the manual page gives, and a strict parser takes it:
// every figure a finite number where a number stands, shares between 0 and 1, each share
// within its interval.
#include "odds/cli.h"
#include "odds/report_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

namespace {
using nlohmann::json;

// Commands are run in process through runOdds, their output is parsed back as JSON, and
// expectShape walks it beside a shape that is itself JSON. The shape settles which keys and types
// may stand where; each test then checks what a shape cannot say, such as sums, array lengths and
// which optional keys must be there. Sampled advice is also built by hand and passed straight to
// adviceJson, so that part does not hang on how fast a search runs.
json runJson(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    EXPECT_EQ(odds::runOdds(args, out, err, false), 0) << err.str();
    // Strict: no NaN or Infinity, no comment, nothing after the object but its newline.
    return json::parse(out.str(), nullptr, true, false);
}

// A shape: "int", "number" (finite), "share" (a number from 0 to 1), "string", "bool", or
// "A|null"; an object of shapes, a key ending in "?" optional and "*" any whole number; an
// array of one shape, every element of which has it.
void expectShape(const json& j, const json& shape, const std::string& at) {
    if (shape.is_string()) {
        const std::string s = shape;
        // Only the word before the bar is looked at; null passes at once, and any other value must
        // fit that word.
        if (const auto bar = s.find('|'); bar != std::string::npos) {
            if (!j.is_null())
                expectShape(j, s.substr(0, bar), at);
            return;
        }
        // A whole number written with a fraction, such as 3.0, is parsed as floating point and
        // fails here.
        if (s == "int")
            EXPECT_TRUE(j.is_number_integer()) << at << ": " << j;
        else if (s == "string")
            EXPECT_TRUE(j.is_string()) << at << ": " << j;
        else if (s == "bool")
            EXPECT_TRUE(j.is_boolean()) << at << ": " << j;
        else {
            // Stops this call before get<double>, which throws on a value that is no number. Any
            // word not matched above lands here and is held to be a number.
            ASSERT_TRUE(j.is_number()) << at << ": " << j;
            EXPECT_TRUE(std::isfinite(j.get<double>())) << at;
            if (s == "share") {
                EXPECT_GE(j.get<double>(), 0) << at;
                EXPECT_LE(j.get<double>(), 1) << at;
            }
        }
        return;
    }
    if (shape.is_array()) {
        ASSERT_TRUE(j.is_array()) << at << ": " << j;
        // The index joins the path, so a failure names its place, as in "setup.endings[2].low". An
        // empty array passes, so tests that need a length check it themselves.
        for (std::size_t i = 0; i < j.size(); ++i)
            expectShape(j[i], shape[0], at + "[" + std::to_string(i) + "]");
        return;
    }
    ASSERT_TRUE(j.is_object()) << at << ": " << j;
    for (const auto& [key, value] : j.items()) {
        const bool whole = !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
        // The exact key is tried first, then its optional form, then "*" for digits: "battles" in
        // advice finds "battles?", and "7" under the cards played finds "*". The empty name stands
        // for no match, as no shape has such a key.
        const std::string name = shape.contains(key)         ? key
                                 : shape.contains(key + "?") ? key + "?"
                                 : whole                     ? "*"
                                                             : "";
        // Must stop here: indexing a const json with a key it lacks is undefined.
        ASSERT_TRUE(shape.contains(name)) << at << ": " << key << " is not in the shape";
        expectShape(value, shape[name], at + "." + key);
    }
    // The loop above refuses keys the shape does not know; this one finds required keys that are
    // absent. A "*" asks for nothing, so an object of counts may be empty.
    for (const auto& [key, value] : shape.items()) {
        if (key.back() != '?' && key != "*") {
            EXPECT_TRUE(j.contains(key)) << at << ": no " << key;
        }
    }
}

// Shared by all four sides of a pursuit entry. There is no "*", so a key such as "9" would be
// refused.
const json losses = json::parse(R"({"0": "share", "1": "share", "2": "share", "3": "share",
    "4": "share", "5": "share", "6": "share", "7": "share", "8": "share", "all units": "share"})");

// In nlohmann's braces a list made up only of pairs led by a string becomes an object, so an array
// shape has to be spelled out with json::array.
const json setupShape = {
    {"command", "string"},
    {"attacker", {{"cards", "int"}, {"rating", "int"}}},
    {"defender", {{"cards", "int"}, {"rating", "int"}}},
    {"general", "string"},
    {"reserve", "string|null"},
    {"probe", "string|null"},
    {"choice", "string"},
    {"battles", "int"},
    {"seed", "int"},
    {"threads", "int"},
    {"endings", json::array({{{"ending", "string"},
                              {"battles", "int"},
                              {"share", "share"},
                              {"low", "share"},
                              {"high", "share"}}})},
    {"cards_played",
     {{"mean", "number"}, {"low", "number"}, {"high", "number"}, {"battles", {{"*", "int"}}}}},
    {"pursuit", json::array({{{"loser_force", "string"},
                              {"winner", losses},
                              {"loser", losses},
                              {"attacker", losses},
                              {"defender", losses}}})},
    {"elephant", "share"}};

// One shape serves exact and sampled advice, so the keys that only one of them has are optional
// here and the test asks for them by name.
const json adviseShape = {
    {"command", "string"},
    {"attacker", {{"hand", json::array({"string"})}, {"rating", "int"}}},
    {"defender",
     {{"hand", json::array({"string"})}, {"rating", "int"}, {"played", json::array({"string"})}}},
    {"general", "string"},
    {"hand_seen", "bool"},
    {"exact", "bool"},
    {"sampled", "bool"},
    {"battles?", "int"},
    {"sampled_play?", "string"},
    {"sampled_estimate?", "string"},
    {"time_limit?", "number"},
    {"choices", json::array({{{"card", "string"},
                              {"reserve_as?", "string"},
                              {"general_probe_as?", "string"},
                              {"name", "string"},
                              {"chance", "share"},
                              {"low?", "share"},
                              {"high?", "share"},
                              {"battles?", "int"},
                              {"best", "bool"}}})}};

// Without looking the defender's hand is not given: its cards as dealt instead, and what was
// seen of the battle.
json noLookShape() {
    json shape = adviseShape;
    // Replaces the whole defender entry of the copy, so "cards" becomes required and "hand" may be
    // null.
    shape["defender"] = {{"hand", "string|null"},
                         {"cards", "int"},
                         {"rating", "int"},
                         {"played", json::array({"string"})}};
    shape["picks_seen"] = "int";
    shape["exact_limit"] = "number";
    return shape;
}

// Ends on "--general" without its value: each run must append that value first, before any other
// option.
const std::vector<std::string> setup{"setup", "--attacker-cards", "4",        "--attacker-rating",
                                     "3",     "--defender-cards", "5",        "--defender-rating",
                                     "2",     "--seed",           "3",        "--threads",
                                     "2",     "--json",           "--general"};

TEST(Json, SetupHasItsShapeAndItsSharesHoldTogether) {
    // A single battle is the hard case: one ending takes the whole share and the others none, yet
    // the intervals must still hold their shares and the pursuit shares must still add up to 1.
    for (const auto& [general, battles] :
         {std::pair{"attacker", "3000"}, std::pair{"none", "1"}, std::pair{"defender", "1"}}) {
        std::vector<std::string> args = setup;
        args.insert(args.end(), {general, "--battles", battles});
        const json j = runJson(args);
        SCOPED_TRACE(j.dump());
        expectShape(j, setupShape, "setup");
        // The shape accepts arrays of any length, so the counts are checked apart; they stay the
        // same even when one battle cannot reach every ending.
        EXPECT_EQ(j.at("endings").size(), 3U);
        EXPECT_EQ(j.at("pursuit").size(), 2U);
        std::int64_t dealt = 0, played = 0;
        double shares = 0;
        for (const json& e : j.at("endings")) {
            dealt += e.at("battles").get<std::int64_t>();
            shares += e.at("share").get<double>();
            EXPECT_LE(e.at("low").get<double>(), e.at("share").get<double>());
            EXPECT_LE(e.at("share").get<double>(), e.at("high").get<double>());
        }
        // Battle counts are integers and must match exactly; the shares are rounded doubles, so
        // their sum gets a small tolerance.
        EXPECT_EQ(dealt, j.at("battles").get<std::int64_t>());
        EXPECT_NEAR(shares, 1, 1e-12);
        for (const auto& [n, count] : j.at("cards_played").at("battles").items())
            played += count.get<std::int64_t>();
        EXPECT_EQ(played, j.at("battles").get<std::int64_t>());
        for (const json& p : j.at("pursuit"))
            for (const char* side : {"winner", "loser", "attacker", "defender"}) {
                double total = 0;
                // "all units" is added in with "0" to "8": it is an outcome of its own, not their
                // total.
                for (const auto& [kind, share] : p.at(side).items())
                    total += share.get<double>();
                EXPECT_NEAR(total, 1, 1e-12) << side;
            }
    }
}

TEST(Json, AdviseHasItsShapeExactOrSampled) {
    const json exact =
        runJson({"advise", "--attacker", "Probe,Reserve,Flank Left", "--defender",
                 "Envelopment,Probe", "--attacker-rating", "3", "--defender-rating", "4",
                 "--general", "attacker", "--defender-played", "Flank Right", "--json"});
    expectShape(exact, adviseShape, "advise");
    // The shape would let these optional keys pass, so their absence from exact advice is checked
    // here.
    EXPECT_FALSE(exact.contains("battles"));
    EXPECT_FALSE(exact.contains("time_limit"));

    odds::AdviseRequest r;
    r.attacker = {0, 1, 0, 0, 1, 0};
    r.attackerRating = 3;
    r.defenderRating = 2;
    odds::Advised a;
    a.seconds = 0.5;
    a.advice.sampled = true;
    a.advice.battles = 10;
    // After the name come the chance, the low and high ends of its interval and the battles. The
    // chances 0 and 1 each sit on an end of their interval, and 5 and 5 battles make up the 10
    // above.
    a.advice.choices = {{{card::FlankLeft}, nameOf(card::FlankLeft), 0.0, 0.0, 0.3, 5},
                        {{card::Probe}, nameOf(card::Probe), 1.0, 0.6, 1.0, 5}};
    // Worked out from the choices, so it has to follow them.
    a.best = odds::bestOf(a.advice.choices);
    // Written out and parsed again, so the check is on the text a reader gets.
    const json sampled = json::parse(odds::adviceJson(r, a).dump());
    expectShape(sampled, adviseShape, "sampled");
    for (const char* key : {"battles", "sampled_play", "sampled_estimate", "time_limit"})
        EXPECT_TRUE(sampled.contains(key)) << key;
    for (const json& c : sampled.at("choices"))
        for (const char* key : {"low", "high", "battles"})
            EXPECT_TRUE(c.contains(key)) << key;

    // Whether the search finishes within either time depends on the machine, so the test does not
    // say which run is exact, only that exact and sampled are opposites.
    for (const char* time : {"2", "0.02"}) {
        const json j =
            runJson({"advise", "--attacker",
                     "Probe,Reserve,Flank Left,Envelopment,Frontal Assault,Probe,Flank "
                     "Right,Frontal Assault,Envelopment,Flank Left",
                     "--defender-cards", "10", "--attacker-rating", "3", "--defender-rating", "4",
                     "--seen", "Flank Left, matches Reserve", "--time", time, "--json"});
        SCOPED_TRACE(j.dump());
        expectShape(j, noLookShape(), "without looking");
        // The shape allows a string here too; without looking it has to be null.
        EXPECT_TRUE(j.at("defender").at("hand").is_null());
        EXPECT_EQ(j.at("hand_seen"), false);
        EXPECT_EQ(j.at("exact"), !j.at("sampled").get<bool>());
    }
    // The parser refuses what JSON has no word for, so a figure can only come as a number.
    EXPECT_FALSE(json::accept(R"({"elephant": NaN})"));
    EXPECT_FALSE(json::accept(R"({"elephant": Infinity})"));
}

} // namespace
