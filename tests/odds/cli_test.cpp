// The command line: every bad argument gives exit status 2 and one line naming it; good ones
// give their figures as text or as one JSON object.
#include "odds/cli.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {
struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = odds::runOdds(args, out, err, false);
    return {status, out.str(), err.str()};
}

const std::vector<std::string> setupArgs{"setup", "--attacker-cards", "3",   "--attacker-rating",
                                         "2",     "--defender-cards", "4",   "--defender-rating",
                                         "1",     "--battles",        "500", "--seed",
                                         "7"};
const std::vector<std::string> adviseArgs{"advise",     "--attacker",        "Probe,Reserve",
                                          "--defender", "Flank Left",        "--attacker-rating",
                                          "3",          "--defender-rating", "2"};

std::vector<std::string> with(std::vector<std::string> args, const std::string& name,
                              const std::string& value) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) {
            args[i + 1] = value;
            return args;
        }
    args.push_back(name);
    args.push_back(value);
    return args;
}

std::vector<std::string> without(std::vector<std::string> args, const std::string& name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            break;
        }
    return args;
}

std::vector<std::string> appended(std::vector<std::string> args,
                                  const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

struct Bad {
    std::vector<std::string> args;
    std::string named; // what the message must name
    friend void PrintTo(const Bad& b, std::ostream* os) {
        for (const auto& a : b.args)
            *os << a << ' ';
    }
};

class BadArgument : public testing::TestWithParam<Bad> {};

TEST_P(BadArgument, OneLineNamingItAndStatusTwo) {
    const Outcome r = run(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("tarvello-odds: ", 0), 0U) << r.err;
}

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
        Bad{with(setupArgs, "--colour", "red"), "unknown option --colour"},
        Bad{{"setup", "--seed"}, "--seed needs a value"},
        Bad{appended(setupArgs, {"--seed", "8"}), "--seed is given twice"},
        Bad{with(adviseArgs, "--attacker", "Probe,probe"), "unknown card \"probe\""},
        Bad{with(adviseArgs, "--attacker", "Probe,,Reserve"), "--attacker: unknown card \"\""},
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
        Bad{with(adviseArgs, "--battles", "5"), "unknown option --battles"},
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

TEST(CommandLine, HelpNamesTheBoundAndWhatBestPlayMeans) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"advise", "-h"}}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.err.empty());
        EXPECT_NE(r.out.find("up to 10"), std::string::npos);
        EXPECT_NE(r.out.find("the first in list order on a tie"), std::string::npos);
    }
}

TEST(CommandLine, AdviseNamesEveryWayWithItsChance) {
    const Outcome r = run(adviseArgs);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    // No Flank Left in the attacker's hand to answer, the defender's rating 2: the Probe is
    // matched by nothing and wins at once, as do the Reserve's ways but Flank Left.
    EXPECT_NE(r.out.find("Probe"), std::string::npos);
    EXPECT_NE(r.out.find("Reserve as Flank Left"), std::string::npos);
    EXPECT_NE(r.out.find("100.000000 %   best"), std::string::npos) << r.out;
}

// Checks that a text is one JSON value and nothing else: enough for the object the program
// writes by hand.
class Json {
  public:
    explicit Json(const std::string& s) : s_(s) {}
    bool whole() {
        skip();
        if (!value())
            return false;
        skip();
        return i_ == s_.size();
    }

  private:
    void skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    bool literal(const char* w) {
        const std::string t = w;
        if (s_.compare(i_, t.size(), t) != 0)
            return false;
        i_ += t.size();
        return true;
    }
    bool string() {
        if (s_[i_] != '"')
            return false;
        for (++i_; i_ < s_.size(); ++i_) {
            if (s_[i_] == '\\')
                ++i_;
            else if (s_[i_] == '"')
                return ++i_, true;
        }
        return false;
    }
    bool number() {
        const std::size_t start = i_;
        while (i_ < s_.size() && std::string("+-0123456789.eE").find(s_[i_]) != std::string::npos)
            ++i_;
        return i_ > start;
    }
    bool sequence(char close, bool keys) {
        ++i_;
        skip();
        if (s_[i_] == close)
            return ++i_, true;
        for (;;) {
            skip();
            if (keys) {
                if (!string())
                    return false;
                skip();
                if (s_[i_++] != ':')
                    return false;
                skip();
            }
            if (!value())
                return false;
            skip();
            if (s_[i_] == close)
                return ++i_, true;
            if (s_[i_++] != ',')
                return false;
        }
    }
    bool value() {
        if (i_ >= s_.size())
            return false;
        switch (s_[i_]) {
        case '{':
            return sequence('}', true);
        case '[':
            return sequence(']', false);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }
    const std::string& s_;
    std::size_t i_ = 0;
};

TEST(CommandLine, JsonIsOneObject) {
    for (auto args : {setupArgs, adviseArgs}) {
        args.push_back("--json");
        const Outcome r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Json(r.out).whole()) << r.out;
        EXPECT_EQ(r.out.back(), '\n');
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    }
    EXPECT_FALSE(Json("{\"a\": 1,}").whole());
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
    EXPECT_NE(fromClock.out.find(", seed "), std::string::npos);
}
} // namespace
