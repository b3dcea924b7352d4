// The exact chance of a play against the same play, and best play after it, dealt out through
// the core with the production dice.
#include "odds/exact.h"
#include "position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

using namespace card;
using odds::General;

namespace {
// The variable sets how many battles are dealt; four times as many halve the tolerance, from about
// 0.026 at 6000 to 0.013 for an even chance.
int battles() {
    const char* n = std::getenv("TARVELLO_ODDS_BATTLES");
    return n ? std::atoi(n) : 6000;
}

// The program's dice, seeded.
struct RealDice : standin::SeededDice {
    // A fixed seed, so a failure comes back on the next run.
    RealDice() : SeededDice(20261222) {}
};

struct Play {
    const char* what;
    std::vector<Card> attacker, defender;
    int attackerRating, defenderRating;
    General general;
    odds::Move first;
    // GoogleTest finds this by the argument's type and prints the name instead of raw bytes.
    friend void PrintTo(const Play& p, std::ostream* os) { *os << p.what; }
};

class AgainstTheDice : public testing::TestWithParam<Play> {};

TEST_P(AgainstTheDice, SampleFallsWithinItsError) {
    const Play& c = GetParam();
    oddstest::Position start(c.attacker, c.defender, c.attackerRating, c.defenderRating, c.general);
    odds::Search search(c.attackerRating, c.defenderRating);
    const double exact = search.chanceOf(start.battle, c.first);
    // Near 0 or 1 the standard error shrinks towards nothing and the normal bounds used below fit
    // badly.
    ASSERT_GT(exact, 0.05);
    ASSERT_LT(exact, 0.95);

    Cards cards;
    // Made once, outside the loop: seeding anew for each battle would deal the same one n times.
    RealDice dice;
    oddstest::NoQuestions questions;
    odds::NoPursuit pursuit;
    Battle b(cards, dice, questions, pursuit);
    const int n = battles();
    int wins = 0;
    for (int i = 0; i < n; ++i) {
        // Puts the battle back to the start, clearing the last one's ending; start itself is never
        // played.
        copyState(b, start.battle);
        odds::play(b, c.first);
        // The exact figure assumes best play after the first move, so the sample must follow the
        // same search.
        while (!b.decided)
            odds::play(b, search.best(b));
        wins += *b.decided == Ending::defenderCannotMatch;
    }
    const double share = static_cast<double>(wins) / n;
    // Four standard errors: a false alarm about once in 16 000 runs of a fixed seed's sample.
    EXPECT_NEAR(share, exact, 4 * std::sqrt(exact * (1 - exact) / n));
}

// Besides a plain card, the moves cover a Reserve and a Probe played as other cards, each with its
// options.
INSTANTIATE_TEST_SUITE_P(
    Positions, AgainstTheDice,
    testing::Values(Play{"five cards, general with the attacker",
                         {Envelopment, FlankLeft, FrontalAssault, Probe, Reserve},
                         {FlankLeft, FrontalAssault, FrontalAssault, Probe, Reserve},
                         4,
                         3,
                         General::attacker,
                         {FrontalAssault}},
                    Play{"a Reserve as Flank Left, general with the defender",
                         {FlankRight, FlankRight, FrontalAssault, Reserve},
                         {Envelopment, FlankRight, Probe, Reserve},
                         2,
                         4,
                         General::defender,
                         {Reserve, ReserveOption::optFL}},
                    Play{"the general's Probe as Envelopment",
                         {Envelopment, FlankLeft, Probe, Probe, Reserve},
                         {FlankLeft, FlankLeft, FrontalAssault, Reserve, Envelopment},
                         5,
                         2,
                         General::attacker,
                         {Probe, ReserveOption::optEnv, ProbeOption::optTarvelloEnv}}));
} // namespace
