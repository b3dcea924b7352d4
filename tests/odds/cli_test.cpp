// The command line: every bad argument gives exit status 2 and one line naming it; good ones
// give their figures as text or as one JSON object that a strict parser takes; output that
// cannot be written is a failure, told in one line.
#include "battle/telling.h"
#include "odds/advice.h"
#include "odds/args.h"
#include "odds/cli.h"
#include "odds/nolookplay.h"
#include "odds/progress.h"
#include "odds/report_json.h"
#include "odds/report_text.h"
#include "position.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Runs the odds program's command line through odds::runOdds with string streams, and checks the
// exit status and both texts, which run gathers in an Outcome. Argument lists start from a valid
// baseline and are changed by with, without and appended, so a failing case differs from a working
// one in what it tests. Bad pairs such a list with a piece of its message, and one parameterised
// test takes every pair. The writers and the progress bar are also called directly with hand-made
// figures, where a real run would depend on timing. The last tests start the built program in a
// child process, to see what it does when its standard output fails.
struct Outcome {
    int status;
    std::string out, err;
};

// The arguments go in without a program name, so args[0] is the command. The call is finished
// before either stream is read, since the texts are complete only once runOdds has returned.
Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = odds::runOdds(args, out, err, false);
    return {status, out.str(), err.str()};
}

// A complete, valid request that the cases below change in one place. Each option is followed by
// its value as a separate element, which with and without rely on, and the command comes first,
// which the JSON test reads as args[0].
const std::vector<std::string> setupArgs{"setup", "--attacker-cards", "3",   "--attacker-rating",
                                         "2",     "--defender-cards", "4",   "--defender-rating",
                                         "1",     "--battles",        "500", "--seed",
                                         "7"};
// The valid request with the defender's hand in view. It leaves --defender-played, --time and
// --json out, so with adds the first two as new pairs.
const std::vector<std::string> adviseArgs{"advise",     "--attacker",        "Probe,Reserve",
                                          "--defender", "Flank Left",        "--attacker-rating",
                                          "3",          "--defender-rating", "2"};

// Replaces the value after the first `name`, or adds the pair at the end when the name is not
// there: with(setupArgs, "--seed", "-1") turns the 7 into -1, while with(setupArgs, "--threads",
// "0") makes the list two longer. It therefore cannot give an option twice; appended does that.
// The list is taken by value, so the shared constants stay as they are.
std::vector<std::string> with(std::vector<std::string> args, const std::string& name,
                              const std::string& value) {
    // Stops one short of the end, so that args[i + 1] exists. Written as a sum because size() - 1
    // would wrap round on an empty list.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) {
            args[i + 1] = value;
            return args;
        }
    args.push_back(name);
    args.push_back(value);
    return args;
}

// Takes out the first `name` together with the element after it, so it suits only options that
// have a value: used on a bare flag it would swallow the next argument. A name that is not there
// leaves the list unchanged.
std::vector<std::string> without(std::vector<std::string> args, const std::string& name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) {
            // The end of the range is not included, so i to i + 2 removes exactly the name and its
            // value.
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            // The erase has moved the later elements down, so the loop must not go on with the old
            // index.
            break;
        }
    return args;
}

// Adds without looking at what is already there, which is how a case gives an option twice:
// appended(setupArgs, {"--seed", "8"}) holds both the 7 and the 8. It also adds flags that have no
// value, such as --json.
std::vector<std::string> appended(std::vector<std::string> args,
                                  const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// One refused command line. GoogleTest finds PrintTo through the type and uses it to name the
// failing case, so a failure shows the arguments instead of raw bytes.
struct Bad {
    std::vector<std::string> args;
    // Only a part of the line, found anywhere in it. Control characters are written here as the
    // message shows them, so a typed line feed appears as a backslash and an n.
    std::string named; // what the message must name
    friend void PrintTo(const Bad& b, std::ostream* os) {
        for (const auto& a : b.args)
            *os << odds::quoted(a) << ' ';
    }
};

// Four suites below feed this one test: the general arguments, those without the defender's hand,
// the white space cases, and the version and long argument cases.
class BadArgument : public testing::TestWithParam<Bad> {};

TEST_P(BadArgument, OneLineNamingItAndStatusTwo) {
    const Outcome r = run(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    // This has to stop the test, since the checks that follow use size() - 1 and end() - 1, which
    // mean nothing for an empty text.
    ASSERT_FALSE(r.err.empty());
    // The first line feed must be the last character, which proves at once that the message ends
    // its line and that it has no second one. With no line feed find gives npos, which also fails.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
    // rfind with position 0 looks only at the start of the text, so this is a test for a prefix.
    EXPECT_EQ(r.err.rfind("tarvello-odds: ", 0), 0U) << r.err;
    // Whatever the argument held, the message has no control character to move the cursor.
    EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end() - 1, [](char c) {
        // The cast matters where char is signed: the bytes of an accented letter, as in one of the
        // long arguments, would otherwise be negative and count as control characters.
        return static_cast<unsigned char>(c) >= 0x20;
    })) << r.err;
}

// The counts in the messages are sums over several lists. Four Reserves for the defender and the
// attacker's one make 5; five played Reserves and the attacker's one make 6. The long attacker's
// hand is 12 + 8 + 1 = 21 cards, one over the limit, and the long played list is 10 + 9 + 1 = 20,
// which with the Flank Left still in hand makes 21 dealt. One space after a comma is dropped and a
// second one is kept, so "Probe,  Reserve" complains of " Reserve".
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadArgument,
    testing::Values(
        Bad{{}, "setup or advise"}, Bad{{"odds"}, "\"odds\""},
        Bad{with(setupArgs, "--attacker-cards", "21"), "--attacker-cards: 21 is out of range"},
        Bad{with(setupArgs, "--attacker-cards", "0"), "--attacker-cards"},
        Bad{with(setupArgs, "--defender-cards", "x"), "--defender-cards: \"x\""},
        Bad{with(setupArgs, "--attacker-rating", "0"), "--attacker-rating: 0"},
        Bad{with(setupArgs, "--defender-rating", "7"), "--defender-rating: 7"},
        Bad{with(setupArgs, "--defender-rating", "2.5"), "--defender-rating"},
        Bad{with(setupArgs, "--battles", "0"), "--battles"},
        Bad{with(setupArgs, "--battles", "99999999999999999999"), "--battles"},
        Bad{with(setupArgs, "--threads", "0"), "--threads"},
        Bad{with(setupArgs, "--seed", "-1"), "--seed"},
        Bad{with(setupArgs, "--general", "both"), "--general: \"both\""},
        Bad{with(setupArgs, "--reserve", "Reserve"), "--reserve: \"Reserve\""},
        Bad{with(setupArgs, "--probe", "Frontal Assault"), "--probe"},
        Bad{with(setupArgs, "--choice", "worst"), "--choice"},
        Bad{with(with(setupArgs, "--choice", "best"), "--defender-cards", "11"), "up to 10"},
        Bad{without(setupArgs, "--attacker-cards"), "needs --attacker-cards"},
        Bad{with(setupArgs, "--colour", "red"), "unknown option \"--colour\""},
        Bad{with(setupArgs, "--colour\n", "red"), "unknown option \"--colour\\n\""},
        Bad{{"setup\n"}, "unknown command \"setup\\n\""},
        Bad{with(setupArgs, "--general", "none\n"), "--general: \"none\\n\""},
        Bad{appended(setupArgs, {"--json=yes"}), "--json takes no value"},
        Bad{{"setup", "--seed"}, "--seed needs a value"},
        Bad{appended(setupArgs, {"--seed", "8"}), "--seed is given twice"},
        Bad{with(adviseArgs, "--attacker", "Probe,Probes"), "unknown card \"Probes\""},
        Bad{with(adviseArgs, "--attacker", "Probe,,Reserve"), "--attacker: unknown card \"\""},
        Bad{with(adviseArgs, "--attacker", "Probe,Reserve,"), "--attacker: unknown card \"\""},
        Bad{with(adviseArgs, "--attacker", "Probe,  Reserve"), "unknown card \" Reserve\""},
        Bad{with(adviseArgs, "--attacker", " Probe"), "unknown card \" Probe\""},
        Bad{with(adviseArgs, "--defender", " "), "--defender: unknown card \" \""},
        Bad{with(adviseArgs, "--defender-played", "Flank Left\t"),
            "--defender-played: unknown card \"Flank Left\\t\""},
        Bad{with(adviseArgs, "--defender-played", "Flank Left\n"),
            "--defender-played: unknown card \"Flank Left\\n\""},
        Bad{with(adviseArgs, "--time", "0"), "--time: 0 is out of range"},
        Bad{with(adviseArgs, "--time", "-1"), "--time: \"-1\" is not a number of seconds"},
        Bad{with(adviseArgs, "--time", "1e3"), "--time: \"1e3\""},
        Bad{with(adviseArgs, "--time", "2."), "--time: \"2.\""},
        Bad{with(adviseArgs, "--time", "\n2"), "--time: \"\\n2\""},
        Bad{with(adviseArgs, "--time", "100000"), "--time: 100000 is out of range"},
        Bad{with(adviseArgs, "--attacker", ""), "the attacker holds no card"},
        Bad{with(adviseArgs, "--defender", "Reserve,Reserve,Reserve,Reserve"),
            "Reserve: 5 across both hands, but the deck holds 4"},
        Bad{with(adviseArgs, "--attacker", "Probe,Probe,Probe,Probe,Probe,Probe,Probe,Probe,Probe"),
            "Probe: 9 across both hands"},
        Bad{with(adviseArgs, "--attacker",
                 "Frontal Assault,Frontal Assault,Frontal Assault,Frontal Assault,"
                 "Frontal Assault,Frontal Assault,Frontal Assault,Frontal Assault,"
                 "Frontal Assault,Frontal Assault,Frontal Assault,Frontal Assault,"
                 "Flank Right,Flank Right,Flank Right,Flank Right,Flank Right,"
                 "Flank Right,Flank Right,Flank Right,Envelopment"),
            "a hand holds at most 20"},
        Bad{with(adviseArgs, "--defender-rating", "-1"), "--defender-rating"},
        Bad{without(adviseArgs, "--defender"), "needs --defender"},
        Bad{with(adviseArgs, "--battles", "5"), "unknown option \"--battles\""},
        Bad{with(adviseArgs, "--defender-played", "Reserve,Reserve,Reserve,Reserve,Reserve"),
            "Reserve: 6 across both hands and the defender's played cards"},
        Bad{with(adviseArgs, "--defender-played",
                 "Frontal Assault,Frontal Assault,Frontal Assault,Frontal Assault,"
                 "Frontal Assault,Frontal Assault,Frontal Assault,Frontal Assault,"
                 "Frontal Assault,Frontal Assault,Flank Right,Flank Right,Flank Right,"
                 "Flank Right,Flank Right,Flank Right,Flank Right,Flank Right,Flank Right,"
                 "Envelopment"),
            "--defender-played: the defender would have been dealt 21 cards"},
        Bad{with(adviseArgs, "--defender-played", "Flank"), "--defender-played: unknown card"}));

// Without the defender's hand: what the player saw, as he types it from the log.
const std::vector<std::string> noLookArgs{"advise",
                                          "--attacker",
                                          "Probe,Reserve",
                                          "--defender-cards",
                                          "3",
                                          "--attacker-rating",
                                          "3",
                                          "--defender-rating",
                                          "2"};

// --attacker is the hand as it is now, so cards seen played are added back to get the hand as
// dealt: four Reserves in hand, one played and one the defender matched with make the 6 of the
// last case. In the case before it the defender's Flank Left, Flank Right, Reserve and Probe are 4
// cards against 3 dealt. Both baselines are used: adviseArgs gives the hand, noLookArgs only its
// size.
INSTANTIATE_TEST_SUITE_P(
    WithoutTheHand, BadArgument,
    testing::Values(
        Bad{appended(adviseArgs, {"--defender-cards", "3"}), "--defender-cards"},
        Bad{without(noLookArgs, "--defender-cards"), "needs --defender or --defender-cards"},
        Bad{appended(adviseArgs, {"--seen", "Probe, matches Probe"}), "--seen goes with"},
        Bad{appended(noLookArgs, {"--defender-played", "Probe"}), "--defender-played goes with"},
        Bad{with(noLookArgs, "--defender-cards", "0"), "--defender-cards: 0 is out of range"},
        Bad{with(noLookArgs, "--defender-cards", "21"), "--defender-cards: 21 is out of range"},
        Bad{appended(noLookArgs, {"--seen", "Flank Left as Probe, matches Flank Left"}),
            "\"Flank Left as Probe\" is not a way to play a card"},
        Bad{appended(noLookArgs, {"--seen", "Reserve as Flank Left as Probe"}),
            "is not a way to play a card"},
        Bad{appended(noLookArgs, {"--seen", "Flank Left, takes Probe"}),
            "\"takes Probe\" in \"Flank Left, takes Probe\" is not \"matches CARD\""},
        Bad{appended(noLookArgs, {"--seen", "Flank Left, matches Flank"}),
            "--seen: unknown card \"Flank\""},
        Bad{appended(noLookArgs, {"--seen", "Flank Left, matches Probe"}),
            "--seen: no hand the defender may hold leads to the play seen"},
        // Not matched, the pick would have won the battle: there is nothing left to advise.
        Bad{appended(noLookArgs, {"--seen", "Flank Left"}), "--seen: no hand"},
        Bad{appended(noLookArgs, {"--seen", "Flank Left, matches Flank Left; Flank Right, matches "
                                            "Flank Right; Envelopment, matches Reserve; Probe, "
                                            "matches Probe"}),
            "--seen: the defender played or matched with 4 cards, but was dealt 3"},
        Bad{appended(with(noLookArgs, "--attacker", "Reserve,Reserve,Reserve,Reserve"),
                     {"--seen", "Reserve, matches Reserve"}),
            "Reserve: 6 between the attacker's hand as dealt and the defender's cards seen"}));

// White space around a number is refused, whichever it is, and shown escaped.
std::vector<Bad> spacedNumbers() {
    // Each text as typed, then as the message shows it. Vertical tab and form feed come out as
    // hexadecimal codes, tab, line feed and carriage return as letters, and a plain space
    // unchanged. The plus sign and the empty text are refused in the same way, though neither is
    // white space.
    const std::vector<std::pair<std::string, std::string>> texts{
        {" 8", " 8"},    {"\t8", "\\t8"}, {"\n8", "\\n8"}, {"\v8", "\\x0b8"}, {"\f8", "\\x0c8"},
        {"\r8", "\\r8"}, {"8 ", "8 "},    {"8\n", "8\\n"}, {"+8", "+8"},      {"", ""}};
    // Ten texts against two options give 20 cases.
    std::vector<Bad> cases;
    for (const auto& [raw, shown] : texts) {
        cases.push_back({with(setupArgs, "--attacker-cards", raw),
                         "--attacker-cards: \"" + shown + "\" is not a whole number"});
        // For the seed only the start of the message is checked, up to the quoted text; the reason
        // given after it is left open.
        cases.push_back({with(setupArgs, "--seed", raw), "--seed: \"" + shown + "\""});
    }
    return cases;
}
INSTANTIATE_TEST_SUITE_P(WhiteSpace, BadArgument, testing::ValuesIn(spacedNumbers()));

// Asking for help is no error, so it goes to standard output with status 0, both with no command
// and after one. The phrases looked for state limits that callers rely on: "up to 10" is the same
// bound that refuses --choice best with 11 cards above. Rewording the help means changing them
// here as well.
TEST(CommandLine, HelpNamesTheBoundAndWhatBestPlayMeans) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"advise", "-h"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.err.empty());
        EXPECT_NE(r.out.find("up to 10"), std::string::npos);
        EXPECT_NE(r.out.find("the first in list order on a tie"), std::string::npos);
        // As the rules play it: the defender's empty slots never save the attacker's last card.
        EXPECT_NE(r.out.find("attacker's last card loses whatever those slots hold"),
                  std::string::npos);
        EXPECT_NE(r.out.find("the exact search has three quarters of it"), std::string::npos);
    }
}

TEST(CommandLine, VersionIsTheProjectsAsTextOrJson) {
    const Outcome text = run({"--version"});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.err.empty());
    // The version is pasted in by the joining of adjacent literals, so TARVELLO_VERSION must
    // itself be a quoted string.
    EXPECT_EQ(text.out, "tarvello-odds " TARVELLO_VERSION "\n");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"--version", "--json"}, {"--json", "--version"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.err.empty());
        ASSERT_FALSE(r.out.empty());
        EXPECT_EQ(r.out.back(), '\n');
        // Both sides are parsed before they are compared, so the order of the keys and the spacing
        // do not matter. The raw string is closed and opened again round the version, because a
        // macro is not expanded inside it.
        EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json::parse(R"({"command": "version",
            "program": "tarvello-odds", "version": ")" TARVELLO_VERSION R"("})"));
    }
}

// For units longer than one char, such as an escaped line feed or a letter of two bytes, which the
// std::string constructor cannot repeat. Zero times gives an empty text.
std::string repeated(const std::string& text, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += text;
    return s;
}

// The version goes with no command, before or after it; an argument's quote in a message
// is cut to its start, however long the argument, so that the one line stays readable.
INSTANTIATE_TEST_SUITE_P(
    VersionAndLongArguments, BadArgument,
    testing::Values(
        Bad{{"--version", "setup"}, "--version takes only --json, not \"setup\""},
        Bad{{"--version", "--json", "--seed", "1"}, "--version takes only --json, not \"--seed\""},
        Bad{{"--json", "setup"}, "the command comes first"}, Bad{{"--json"}, "a command is needed"},
        Bad{{"--version", "--version"}, "--version is given twice"},
        Bad{appended(setupArgs, {"--version"}), "--version goes without a command"},
        Bad{appended(adviseArgs, {"--json", "--version"}), "--version goes without a command"},
        Bad{with(adviseArgs, "--attacker", std::string(130000, 'F')),
            "unknown card \"" + std::string(40, 'F') + "\"... (130000 characters)"},
        Bad{with(adviseArgs, "--defender", "Probe," + std::string(1000, '\n')),
            "unknown card \"" + repeated("\\n", 40) + "\"... (1000 characters)"},
        // A character of two bytes is kept whole.
        Bad{with(adviseArgs, "--attacker", "Probe," + repeated("\xc3\xa9", 50)),
            "\"" + repeated("\xc3\xa9", 40) + "\"... (50 characters)"},
        Bad{with(setupArgs, "--battles", std::string(5000, '9')),
            "--battles: " + std::string(40, '9') + "... (5000 characters) is out of range"},
        Bad{with(setupArgs, "--seed", std::string(300, '9')),
            "--seed: " + std::string(40, '9') + "... (300 characters) is out of range"},
        Bad{with(adviseArgs, "--time", std::string(300, '9')),
            "--time: " + std::string(40, '9') + "... (300 characters) is out of range"},
        Bad{with(setupArgs, "--" + std::string(200, 'x'), "1"),
            "unknown option \"--" + std::string(38, 'x') + "\"... (202 characters)"}));

TEST(CommandLine, ALongArgumentLeavesAShortLine) {
    // 41 is the first length past the 40 characters that are quoted in full, so the shortest cut
    // is tested along with very long ones.
    for (const std::size_t length : {41UL, 1000UL, 130000UL}) {
        const Outcome r = run(with(adviseArgs, "--attacker", std::string(length, 'x')));
        EXPECT_EQ(r.status, 2);
        EXPECT_LT(r.err.size(), 200U) << r.err;
    }
    // Up to the limit the whole argument is quoted.
    const Outcome whole = run(with(adviseArgs, "--attacker", std::string(40, 'x')));
    // The closing quote must be followed at once by the explanation: a cut argument would have
    // dots and a count of characters there.
    EXPECT_NE(whole.err.find("\"" + std::string(40, 'x') + "\" (the cards"), std::string::npos)
        << whole.err;
}

// Splits at line feeds and leaves them out. Blank lines are kept as empty strings, so an index
// into the result is a true line number, while a line feed at the very end adds no further line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        v.push_back(line);
    return v;
}

TEST(CommandLine, AdviseMarksEveryTiedBestWay) {
    // Neither the Envelopment nor the Probe can be matched, and the attacker keeps a card
    // after either: both win at once; the Flank Left is matched.
    const std::vector<std::string> args{"advise",
                                        "--attacker",
                                        "Envelopment,Flank Left,Probe",
                                        "--defender",
                                        "Flank Left,Flank Right,Frontal Assault",
                                        "--attacker-rating",
                                        "3",
                                        "--defender-rating",
                                        "4"};
    const Outcome r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    std::vector<std::string> marked;
    // The ending is 3 spaces and 4 letters, 7 characters; the length is tested first because
    // size() - 7 would wrap round on a shorter line. The name is then read from after the two
    // spaces of indent up to the next space, which gives "Envelopment" whole but would cut "Flank
    // Left" to "Flank"; that is enough here, as the two ways expected have names of one word.
    for (const std::string& line : lines(r.out))
        if (line.size() > 7 && line.compare(line.size() - 7, 7, "   best") == 0)
            marked.push_back(line.substr(2, line.find(' ', 2) - 2));
    EXPECT_EQ(marked, (std::vector<std::string>{"Envelopment", "Probe"})) << r.out;

    const Outcome j = run(appended(args, {"--json"}));
    ASSERT_EQ(j.status, 0) << j.err;
    // The choices come in the order Envelopment, Flank Left, Probe, so the marks expected are
    // true, false, true.
    std::vector<bool> best;
    const auto parsed = nlohmann::json::parse(j.out);
    for (const auto& c : parsed.at("choices"))
        best.push_back(c.at("best").get<bool>());
    EXPECT_EQ(best, (std::vector<bool>{true, false, true})) << j.out;

    // Sums that differ only in their rounding tie as well.
    std::vector<odds::Choice> near(3);
    near[0].chance = 0.5;
    near[1].chance = 0.25;
    // Near 0.5 a double can tell apart far smaller steps than 1e-15, so this is a different number
    // from 0.5 and a plain comparison for equality would lose the tie.
    near[2].chance = 0.5 - 1e-15;
    EXPECT_EQ(odds::bestOf(near), (std::vector<bool>{true, false, true}));
}

// Without --defender the figures are the no-look search's, in text and in JSON, labelled as
// such; with it, as before, labelled as worked out with the hand in view.
TEST(CommandLine, AdviseWithoutTheDefendersHand) {
    // The same position as noLookArgs, built by hand. Places in a hand's array run Envelopment,
    // Flank Left, Flank Right, Frontal Assault, Probe, Reserve, so the ones in places 4 and 5 are
    // the Probe and the Reserve.
    odds::History start;
    start.attackerDealt = {0, 0, 0, 0, 1, 1};
    start.defenderCards = 3;
    start.attackerRating = 3;
    start.defenderRating = 2;
    odds::NoLookSearch search(3, 2);
    // The figures expected come straight from the search and not from fixed numbers, so this test
    // checks that the command line passes the request and the result through unchanged, not that
    // the search is right.
    const auto expected = search.advise(odds::beliefOf(start, search.player()));

    const Outcome t = run(noLookArgs);
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_NE(t.out.find("Defender: 3 cards dealt, not seen (rating 2)"), std::string::npos)
        << t.out;
    EXPECT_NE(t.out.find("Without looking at the defender's hand"), std::string::npos) << t.out;

    const Outcome j = run(appended(noLookArgs, {"--json"}));
    ASSERT_EQ(j.status, 0) << j.err;
    const auto parsed = nlohmann::json::parse(j.out);
    EXPECT_EQ(parsed.at("hand_seen"), false);
    EXPECT_EQ(parsed.at("exact"), true);
    EXPECT_EQ(parsed.at("sampled"), false);
    // The key stays in the object with a null value, so a reader can tell a hand that was not seen
    // from an empty one.
    EXPECT_TRUE(parsed.at("defender").at("hand").is_null());
    EXPECT_EQ(parsed.at("defender").at("cards"), 3);
    const auto& choices = parsed.at("choices");
    // Stops here on a different count, because the loop uses one index for both lists.
    ASSERT_EQ(choices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(choices[i].at("name"), expected[i].name);
        // Compared without a tolerance: the JSON must carry enough digits to read back the very
        // same double.
        EXPECT_EQ(choices[i].at("chance").get<double>(), expected[i].chance);
        // The text shows the same figure, to six decimals.
        char shown[32];
        // The chance is a share from 0 to 1, so it is multiplied by 100. This form holds only for
        // chances away from the ends: a certain win is written "100 %", without decimals, and
        // would not be found.
        std::snprintf(shown, sizeof shown, "%.6f %%", 100 * expected[i].chance);
        EXPECT_NE(t.out.find(shown), std::string::npos) << shown << "\n" << t.out;
    }

    const auto seen = nlohmann::json::parse(run(appended(adviseArgs, {"--json"})).out);
    EXPECT_EQ(seen.at("hand_seen"), true);
    EXPECT_EQ(seen.at("exact"), true);
}

// What the log showed of a battle, typed as --seen, gives the figures of the battle itself.
TEST(CommandLine, SeenAsTypedFromTheLog) {
    using namespace card;
    oddstest::Position real({Envelopment, FlankLeft, Probe, Reserve}, {FlankLeft, Probe, Reserve},
                            3, 4, odds::General::defender);
    // The record of the draw is put in by hand, with the same 4 and 3 cards and ratings 3 and 4 as
    // the position. It has to go in before the play, since the log is told in the order of the
    // record.
    real.battle.record.push_back(step::Drawn{4, 3, 3, 4, GeneralSide::defender, {}, {}});
    // Every roll as low as it goes: the defender matches the Flank Left and counter-plays
    // until the attacker's Envelopment ends his initiative.
    real.dice.values.assign(40, 0.0);
    odds::play(real.battle, {FlankLeft});
    // A decided battle leaves nothing to advise, so the comparison below needs one that is still
    // going on.
    ASSERT_FALSE(real.battle.decided);
    std::string said;
    for (const std::string& line : tellRecord(real.battle.record))
        said += line + "\n";

    // The expected figures come from the battle itself and never pass through the typed text, so a
    // fault in reading --seen cannot hide on both sides.
    const odds::History h = odds::historyOf(real.battle);
    odds::NoLookSearch search(3, 4);
    const auto expected = search.advise(odds::beliefOf(h, search.player()));

    // Typed from the log's lines: the card played, then each card matched, played, answered.
    for (const char* line :
         {"the attacker plays Flank Left.", "The defender matches Flank Left with his Flank Left",
          "the defender plays Probe.", "The attacker answers Probe with his Probe",
          "the defender plays Reserve as Envelopment.",
          "The attacker answers Envelopment with his Envelopment"})
        ASSERT_NE(said.find(line), std::string::npos) << line << "\n" << said;
    // One phrase for each line of the log checked above, in the same order. The attacker was dealt
    // four cards and has used the Flank Left, the Probe and the Envelopment.
    const std::string typed = "Flank Left, matches Flank Left, plays Probe, answers Probe, "
                              "plays Reserve as Envelopment, answers Envelopment";
    // The two hands are given differently: --attacker is what is left now, only the Reserve, while
    // --defender-cards is the 3 dealt at the start, although by now all three have been used.
    const Outcome r =
        run({"advise", "--attacker", "Reserve", "--defender-cards", "3", "--attacker-rating", "3",
             "--defender-rating", "4", "--general", "defender", "--seen", typed, "--json"});
    ASSERT_EQ(r.status, 0) << r.err << "\n" << typed << "\n" << said;
    const auto parsed = nlohmann::json::parse(r.out);
    // The counter-plays and answers belong to the pick that led to them, so the whole exchange
    // counts as one.
    EXPECT_EQ(parsed.at("picks_seen"), 1);
    const auto& choices = parsed.at("choices");
    ASSERT_EQ(choices.size(), expected.size()) << typed;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(choices[i].at("chance").get<double>(), expected[i].chance) << typed;
}

// The ways and the events of --seen as the log words them, in any letter case.
TEST(CommandLine, SeenReadsEachWayAndEvent) {
    using namespace card;
    using odds::Event;
    using odds::event;
    // A typed text with the move and the sequence of events it must be read as.
    struct Read {
        std::string typed;
        odds::Move move;
        odds::Sight sight;
    };
    // An event holds the place of the physical card, not what it stands for: "plays Reserve as
    // Envelopment" gives 5, the Reserve, and not 0. "Tarvello's Probe" and "Probe" are the same
    // card, 4. A bare "Reserve" is read as one with the Envelopment option. Moves are filled by
    // position, so a Probe's entry has to state a reserve option before its own.
    const Read reads[] = {
        {"Flank Left", {FlankLeft}, {}},
        {"reserve as frontal assault, matches Reserve",
         {Reserve, ReserveOption::optFA},
         {event(Event::matches, 5)}},
        {"Reserve", {Reserve, ReserveOption::optEnv}, {}},
        {"Probe as Envelopment, matches Envelopment, plays Flank Right, answers Reserve",
         {Probe, ReserveOption::optEnv, ProbeOption::optTarvelloEnv},
         {event(Event::matches, 0), event(Event::plays, 2), event(Event::answers, 5)}},
        {"Tarvello's Probe as Flank Left, matches Tarvello's Probe",
         {Probe, ReserveOption::optEnv, ProbeOption::optTarvelloFL},
         {event(Event::matches, 4)}},
        {"Reserve as Probe as Flank Right",
         {Reserve, ReserveOption::optP, ProbeOption::optTarvelloFR},
         {}},
        {"Probe as Probe, plays Reserve as Envelopment",
         {Probe, ReserveOption::optEnv, ProbeOption::optTarvelloProbe},
         {event(Event::plays, 5)}},
    };
    for (const Read& r : reads) {
        const auto picks = odds::seenArg(r.typed);
        // Must stop on any other count, as picks[0] is read next.
        ASSERT_EQ(picks.size(), 1U) << r.typed;
        EXPECT_EQ(picks[0].move, r.move) << r.typed;
        EXPECT_EQ(picks[0].sight, r.sight) << r.typed;
    }
    // A semicolon parts one pick from the next, and the spaces round it are ignored.
    EXPECT_EQ(odds::seenArg("Flank Left, matches Flank Left ;  Probe, matches Probe").size(), 2U);
    // A blank text means that nothing has been seen yet, which is a valid answer and no error.
    EXPECT_TRUE(odds::seenArg(" ").empty());
}

// Past the exact search's time the chances are an estimate, labelled as one, each with its
// interval and battles, and a best mark only where the intervals part.
TEST(CommandLine, AnEstimateWithoutTheHandIsLabelledSo) {
    // Twelve cards a side and 0.02 seconds: by the help's rule the exact search gets three
    // quarters of that, 0.015 seconds. The test depends on this being too short, so a smaller hand
    // or a longer time could bring an exact answer and fail it.
    const std::vector<std::string> args{
        "advise",
        "--attacker",
        "Envelopment,Flank Left,Flank Left,Frontal Assault,Probe,Reserve,"
        "Flank Right,Probe,Frontal Assault,Envelopment,Flank Right,Probe",
        "--defender-cards",
        "12",
        "--attacker-rating",
        "3",
        "--defender-rating",
        "3",
        "--time",
        "0.02"};
    const Outcome t = run(args);
    ASSERT_EQ(t.status, 0) << t.err;
    EXPECT_NE(t.out.find("ESTIMATED, not exact"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("95 % interval"), std::string::npos) << t.out;
    const Outcome j = run(appended(args, {"--json"}));
    ASSERT_EQ(j.status, 0) << j.err;
    const auto parsed = nlohmann::json::parse(j.out);
    EXPECT_EQ(parsed.at("hand_seen"), false);
    EXPECT_EQ(parsed.at("exact"), false);
    EXPECT_EQ(parsed.at("sampled"), true);
    std::vector<odds::Choice> choices;
    std::vector<bool> marked;
    for (const auto& c : parsed.at("choices")) {
        const double low = c.at("low"), high = c.at("high"), chance = c.at("chance");
        EXPECT_LE(low, chance);
        EXPECT_LE(chance, high);
        // A way that was never tried would have no share to show, so each one needs at least one
        // battle.
        EXPECT_GT(c.at("battles").get<std::int64_t>(), 0);
        // Rebuilt from the printed figures alone, with an empty move and name and a battle count
        // of 1 as fillers. The marks in the output must follow from the intervals that the reader
        // sees.
        choices.push_back({{}, "", chance, low, high, 1});
        marked.push_back(c.at("best"));
    }
    EXPECT_EQ(marked, odds::separatedBestOf(choices));
}

TEST(CommandLine, SetupNamesTheGeneralsProbeOnlyWithHimAndTheElephantOnce) {
    for (const char* general : {"none", "defender", "attacker"}) {
        // The option is typed in small letters and looked for below in the program's own spelling,
        // so the text cannot be an echo of the argument. It is accepted with every general, but
        // has an effect on the text only when he is the attacker's.
        const Outcome r = run(with(with(setupArgs, "--general", general), "--probe", "flank left"));
        ASSERT_EQ(r.status, 0) << r.err;
        const bool probeShown =
            r.out.find("the general's Probe as Flank Left") != std::string::npos;
        EXPECT_EQ(probeShown, std::string(general) == "attacker") << r.out;
        std::size_t elephants = 0;
        // Searching again from one place after each hit counts every occurrence, so a second
        // mention anywhere in the text fails the check.
        for (std::size_t at = r.out.find("elephant"); at != std::string::npos;
             at = r.out.find("elephant", at + 1))
            ++elephants;
        EXPECT_EQ(elephants, 1U) << r.out;
    }
}

// The characters a strict JSON parser refuses in a string, or that split the one line.
bool controlFree(const std::string& s) {
    // Cast to unsigned for the same reason as in the test of the messages: bytes of 0x80 and above
    // must pass.
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

TEST(CommandLine, JsonIsOneObjectAStrictParserTakes) {
    const std::vector<std::string> played =
        appended(with(adviseArgs, "--defender-played", "flank right, PROBE"), {"--time", "30"});
    // Each list is copied, since --json is added to it and the constants are shared with the other
    // tests.
    for (auto args : {setupArgs, adviseArgs, played}) {
        args.push_back("--json");
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_FALSE(r.out.empty());
        EXPECT_EQ(r.out.back(), '\n');
        // The final line feed is left out, as it is itself below 0x20 and would fail the check.
        EXPECT_TRUE(controlFree(r.out.substr(0, r.out.size() - 1))) << r.out;
        nlohmann::json j;
        // A text that cannot be parsed ends the test here, before the empty object is asked for
        // its keys.
        ASSERT_NO_THROW(j = nlohmann::json::parse(r.out)) << r.out;
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j.at("command"), args[0]);
    }
    // The hands as arrays of the cards' names, as the program spells them.
    const Outcome r = run(appended(played, {"--json"}));
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j.at("attacker").at("hand"), nlohmann::json({"Probe", "Reserve"}));
    EXPECT_EQ(j.at("defender").at("hand"), nlohmann::json({"Flank Left"}));
    EXPECT_EQ(j.at("defender").at("played"), nlohmann::json({"Flank Right", "Probe"}));
    EXPECT_EQ(j.at("sampled"), false);
    EXPECT_EQ(j.at("time_limit"), 30.0);
    // The check itself refuses what the hand-written JSON let through.
    EXPECT_FALSE(controlFree("{\"played\": \"Flank Left\t\"}"));
    // accept answers false where parse would throw. A raw tab inside a string is what both checks
    // must refuse; without these two lines a check that let everything through would go unnoticed.
    EXPECT_FALSE(nlohmann::json::accept("{\"played\": \"Flank Left\t\"}"));
}

TEST(CommandLine, CardNamesAreExactInAnyLetterCase) {
    const Outcome exact = run(appended(adviseArgs, {"--json"}));
    const Outcome cased = run(
        appended(with(with(adviseArgs, "--attacker", "pROBE, reserve"), "--defender", "FLANK LEFT"),
                 {"--json"}));
    ASSERT_EQ(cased.status, 0) << cased.err;
    // The outputs must agree byte for byte, so the names are printed in the program's spelling and
    // not as typed. It also means that the JSON may hold nothing that changes from run to run,
    // such as the time taken.
    EXPECT_EQ(cased.out, exact.out);
}

TEST(CommandLine, SetupShowsItsSeedAndRepeatsItOnOtherThreads) {
    const Outcome one = run(with(setupArgs, "--threads", "1"));
    const Outcome four = run(with(setupArgs, "--threads", "4"));
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("seed 7"), std::string::npos);
    // Only the line that names the number of threads differs.
    auto figures = [](const std::string& s) { return s.substr(s.find("\n\n")); };
    EXPECT_EQ(figures(one.out), figures(four.out));
    const Outcome fromClock = run(without(setupArgs, "--seed"));
    // Without --seed the number differs from run to run, so only its being shown is checked: the
    // user needs it to repeat the run.
    EXPECT_NE(fromClock.out.find(", seed "), std::string::npos);
}

TEST(SampledAdvice, IsLabelledWithItsIntervalsAndBattles) {
    // Built by hand because a real sampled result depends on how fast the machine is. The ones in
    // places 1 and 4 of the attacker's hand are the Flank Left and the Probe, the two ways listed
    // below.
    odds::AdviseRequest r;
    r.attacker = {0, 1, 0, 0, 1, 0};
    r.defender = {0, 0, 1, 0, 0, 0};
    r.attackerRating = 3;
    r.defenderRating = 2;
    odds::Advised a;
    a.seconds = 0.5;
    a.advice.sampled = true;
    a.advice.battles = 3000;
    // After the name come the share, the low and high ends of its interval, and the battles played
    // for it; 1000 and 2000 add up to the 3000 of the whole. The Probe's low end, 0.6, lies above
    // the Flank Left's high end, 0.3, so it alone is marked.
    a.advice.choices = {{{card::FlankLeft}, "Flank Left", 0.25, 0.2, 0.3, 1000},
                        {{card::Probe}, "Probe", 0.625, 0.6, 0.65, 2000}};
    // The writers print the marks they are given, so this has to be filled in before either is
    // called.
    a.best = odds::separatedBestOf(a.advice.choices);

    std::ostringstream text;
    odds::writeAdviceText(text, r, a);
    EXPECT_NE(text.str().find("SAMPLED, not exact"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("an estimate below best play"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("did not finish in time (--time 0.5)"), std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("3000 battles"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("Probe        62.50 %   60.00 - 65.00 %        2000   best"),
              std::string::npos)
        << text.str();
    // The heading of an exact result must not appear beside sampled figures.
    EXPECT_EQ(text.str().find("exact chance"), std::string::npos);

    // Written out and parsed again, so the text that a user gets is checked and not just the
    // object in memory.
    const auto j = nlohmann::json::parse(odds::adviceJson(r, a).dump());
    EXPECT_EQ(j.at("sampled"), true);
    EXPECT_EQ(j.at("sampled_estimate"), odds::sampledEstimate);
    EXPECT_EQ(j.at("battles"), 3000);
    EXPECT_EQ(j.at("choices").at(1).at("low"), 0.6);
    EXPECT_EQ(j.at("choices").at(1).at("battles"), 2000);
    EXPECT_EQ(j.at("choices").at(1).at("best"), true);
    EXPECT_EQ(j.at("choices").at(0).at("best"), false);
}

// A sampled way is marked best only where its interval lies above every other way's: a higher
// share alone says nothing of which way is best.
TEST(SampledAdvice, BestOnlyWhereTheIntervalsSeparate) {
    struct Case {
        const char* what;
        std::vector<std::array<double, 3>> ways; // share, low, high
        std::vector<bool> best;
    };
    // In "touching" the first way ends at 0.4 where the second begins, and neither is marked: the
    // low end must lie strictly above. In the case of three, the second's low of 0.7 is under the
    // first's high of 0.75, so both stay unmarked although each beats the third. A single way has
    // no rival and is marked.
    const Case cases[] = {
        {"apart", {{0.25, 0.2, 0.3}, {0.625, 0.6, 0.65}}, {false, true}},
        {"overlapping", {{0.5, 0.45, 0.55}, {0.53, 0.48, 0.58}}, {false, false}},
        {"touching", {{0.3, 0.25, 0.4}, {0.45, 0.4, 0.5}}, {false, false}},
        {"the first two overlap, the third lies below",
         {{0.7, 0.65, 0.75}, {0.72, 0.7, 0.74}, {0.1, 0.05, 0.15}},
         {false, false, false}},
        {"one way", {{0.5, 0.4, 0.6}}, {true}},
    };
    for (const Case& c : cases) {
        std::vector<odds::Choice> choices;
        for (const auto& w : c.ways)
            choices.push_back({{card::FlankLeft}, "Flank Left", w[0], w[1], w[2], 100});
        EXPECT_EQ(odds::separatedBestOf(choices), c.best) << c.what;
    }
}

// The text reads 100 % and 0 % only for what is certain, near the ends in words, and its
// columns stay in line however wide a figure is.
TEST(TextFigures, ReadTrueNearTheEnds) {
    odds::AdviseRequest r;
    r.attacker = {0, 1, 1, 1, 1, 0};
    r.attackerRating = 3;
    r.defenderRating = 2;
    odds::Advised a;
    // In per cent to six decimals, 1 - 1e-9 is 99.9999999 and would round to 100, and 1e-9 is
    // 0.0000001 and would round to 0. These are the two cases that must be put in words; the true
    // 1 and 0 at the ends must not be.
    a.advice.choices = {{{card::FlankLeft}, nameOf(card::FlankLeft), 1.0},
                        {{card::FlankRight}, nameOf(card::FlankRight), 1 - 1e-9},
                        {{card::FrontalAssault}, nameOf(card::FrontalAssault), 1e-9},
                        {{card::Probe}, nameOf(card::Probe), 0.0}};
    // Only the first way is marked, so a gap of 1e-9 is a real difference, while the test of tied
    // ways above treats 1e-15 as a tie. The margin in bestOf has to stay between the two.
    a.best = odds::bestOf(a.advice.choices);
    std::ostringstream text;
    odds::writeAdviceText(text, r, a);
    const std::vector<std::string> shown = lines(text.str());
    // The ways are the last four lines of the text, so anything written after them would break
    // this check.
    const std::vector<std::string> ways(shown.end() - 4, shown.end());
    EXPECT_EQ(ways, (std::vector<std::string>{
                        "  Flank Left                        100 %   best",
                        "  Flank Right       more than 99.999999 %",
                        "  Frontal Assault    less than 0.000001 %",
                        "  Probe                               0 %",
                    }))
        << text.str();

    odds::Setup setup;
    setup.attackerCards = setup.defenderCards = 1;
    setup.attackerRating = setup.defenderRating = 1;
    odds::SetupFigures f;
    f.battles = 1000000;
    // Each interval is share, low, high, and here the text has two decimals: 0.9999995 is 99.99995
    // per cent and would round to 100.00, so it reads "more than 99.99", as does its low end of
    // 0.99999. The high end of exactly 1 may read 100.
    f.endings = {odds::Interval{0.9999995, 0.99999, 1}, odds::Interval{0, 0, 3.8e-6},
                 odds::Interval{5e-7, 1e-7, 1e-5}};
    // One tiny share in the fourth column puts "less than 0.01" in a place meant for short
    // numbers, to test that the columns still line up.
    f.pursuit[0].attacker[3] = 1e-7;
    f.pursuit[1].loser = {0.5, 0.5};
    std::ostringstream setupText;
    odds::writeSetupText(setupText, setup, f);
    const std::string out = setupText.str();
    for (const char* figure :
         {"  Cannot match, Attacker wins            more than 99.99 %   more than 99.99 - 100 %\n",
          "  Unable to match, Attacker loses                      0 %   0 - less than 0.01 %\n",
          "  No more cards to play, Attacker loses   less than 0.01 %   less than 0.01 - less than "
          "0.01 %\n",
          "    attacker          0        0        0 less than 0.01        0"})
        EXPECT_NE(out.find(figure), std::string::npos) << figure << "\n" << out;
    // Each table's figures end where its heading's names do.
    const std::vector<std::string> all = lines(out);
    // A table is its heading, a line of column names and four rows, so the rows are i + 2 to i +
    // 5. Equal lengths mean that the last column ends at the same place in every line.
    for (std::size_t i = 0; i + 6 < all.size(); ++i) {
        if (all[i].find("Pursuit,") == 0) {
            for (std::size_t row = i + 2; row < i + 6; ++row)
                EXPECT_EQ(all[row].size(), all[i + 1].size()) << all[row] << "\n" << all[i + 1];
        }
    }
    // The share column is checked by distance: the space before the percent sign stands 6 places
    // after the start of the word "share". The fixed indexes 4 and 5 mean that a line added above
    // this table has to be followed here.
    EXPECT_EQ(all[4].find("share") + 6, all[5].find(" %   "));
}

// A terminal's line after the text written to it: a carriage return goes back to its start.
std::string terminalLine(const std::string& written) {
    std::string line;
    std::size_t column = 0;
    for (char c : written) {
        if (c == '\r') {
            column = 0;
            continue;
        }
        // The column never passes the end of the line, since it moves only with a character
        // written, so appending always puts the character in the right place.
        if (column < line.size())
            line[column] = c;
        else
            line += c;
        ++column;
    }
    return line;
}

TEST(ProgressBar, ShowsTheShareDoneAndWipesAllOfIt) {
    std::ostringstream err;
    {
        // A delay of zero lets the bar be drawn from the first call. The inner block ends the
        // bar's life before the text is looked at again, because it is the destructor that wipes
        // it.
        odds::ProgressBar bar(err, true, std::chrono::seconds(0));
        for (double d : {0.0, 0.07, 0.5, 1.0})
            bar(d);
        const std::string shown = terminalLine(err.str());
        EXPECT_EQ(shown.rfind("tarvello-odds: [####", 0), 0U) << shown;
        // The ending looked for is 7 characters long: the bracket, the figure 100, the percent
        // sign and two spaces.
        EXPECT_EQ(shown.substr(shown.size() - 7), "] 100 %") << shown;
    }
    const std::string left = terminalLine(err.str());
    // Only spaces may be left. The wiped line is not empty, since blanks were written over the old
    // characters.
    EXPECT_EQ(left.find_first_not_of(' '), std::string::npos) << '"' << left << '"';
}

TEST(ProgressBar, ShowsNothingOffATerminalOrWithinItsDelay) {
    std::ostringstream err;
    {
        odds::ProgressBar offTerminal(err, false, std::chrono::seconds(0));
        offTerminal(0.5);
        // An hour cannot pass during the test, so this bar never becomes due. Both bars end inside
        // the block, which shows that wiping too writes nothing when nothing was drawn.
        odds::ProgressBar soon(err, true, std::chrono::hours(1));
        soon(0.5);
    }
    EXPECT_TRUE(err.str().empty());
}

// A stream whose every write fails, as on a full disk.
class Refusing : public std::streambuf {
  protected:
    // The buffer has no room of its own, so every character comes here, and the end-of-file value
    // makes the stream mark itself as bad.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(LostOutput, IsAFailureToldInOneLine) {
    for (const auto& args : {std::vector<std::string>{"--help"}, adviseArgs}) {
        Refusing refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        // Status 1 keeps a lost output apart from a bad argument, which gives 2. The arguments
        // here are good, so the write is the only thing that can go wrong.
        EXPECT_EQ(odds::runOdds(args, out, err, false), 1);
        EXPECT_EQ(err.str(), "tarvello-odds: the output could not be written: write error\n");
    }
}

// The program itself, its standard output on a full disk or closed, its standard error kept.
enum class Output { full, closed, null };
// The status is the program's exit status, or -1 when it did not end by itself or no temporary
// file could be made.
struct Ran {
    int status;
    std::string err;
};

// Starts the built program with the chosen standard output and collects what it writes to standard
// error. A real process is needed because a full or closed output is a matter of descriptors,
// which the string streams of the other tests do not have.
Ran runProgram(std::vector<std::string> args, Output output) {
    args.insert(args.begin(), TARVELLO_ODDS_PROGRAM);
    std::vector<char*> argv;
    // These pointers lead into the strings in args, so the list must not change between here and
    // execv.
    for (std::string& a : args)
        argv.push_back(a.data());
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    // A file and not a pipe: the child can write as much as it likes without anyone reading, so
    // the parent can simply wait for it first.
    std::FILE* errFile = std::tmpfile();
    if (!errFile)
        return {-1, "no temporary file"};
    const pid_t pid = fork();
    if (pid == 0) {
        // Done in the child after the fork, so the test program's own standard error and output
        // stay as they are.
        dup2(fileno(errFile), STDERR_FILENO);
        if (output == Output::closed) {
            close(STDOUT_FILENO);
        } else {
            // /dev/full can be opened like any file, but each write to it fails for want of space,
            // while /dev/null takes everything.
            const int fd = open(output == Output::full ? "/dev/full" : "/dev/null", O_WRONLY);
            dup2(fd, STDOUT_FILENO);
            close(fd);
        }
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit leaves at once, without running the exit handlers or
        // flushing the buffers copied from the test program; 127 is also the shell's status for a
        // command not found.
        _exit(127);
    }
    int status = -1;
    // The child must have ended before its messages are read, or the text could be cut short.
    waitpid(pid, &status, 0);
    std::string err;
    // The child inherited the same open file and with it the position, which now stands after the
    // last thing it wrote, so reading has to go back to the start.
    std::rewind(errFile);
    // c is an int so that the end-of-file value differs from every byte that can be read.
    for (int c; (c = std::fgetc(errFile)) != EOF;)
        err += static_cast<char>(c);
    std::fclose(errFile);
    // The exit status means something only if the program ended normally; a signal gives -1, which
    // matches no status expected here.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

TEST(LostOutput, TheProgramSaysSoAndFailsOnAFullDiskAndAClosedOutput) {
    const std::vector<std::vector<std::string>> commands{{"--help"},
                                                         {"--version"},
                                                         with(setupArgs, "--threads", "1"),
                                                         adviseArgs,
                                                         appended(adviseArgs, {"--json"})};
    for (const auto& args : commands) {
        // First with an output that works: the same command must succeed and say nothing, so that
        // the failures below can only come from the output.
        const Ran fine = runProgram(args, Output::null);
        EXPECT_EQ(fine.status, 0) << args[0] << ": " << fine.err;
        EXPECT_EQ(fine.err, "");
        // The reasons are the system's own texts for a device with no space and for a descriptor
        // that is not open, so the program must report the actual cause and not one general
        // message.
        for (const auto& [output, reason] : {std::pair{Output::full, "No space left on device"},
                                             std::pair{Output::closed, "Bad file descriptor"}}) {
            const Ran r = runProgram(args, output);
            EXPECT_EQ(r.status, 1) << args[0] << ": " << r.err;
            EXPECT_EQ(r.err, std::string("tarvello-odds: the output could not be written: ") +
                                 reason + "\n")
                << args[0];
        }
    }
}
} // namespace
