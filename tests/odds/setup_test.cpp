// Endings as the core shows them, the pursuit's exact shares against its tables, Wilson
// intervals, and a seed's figures on one thread and on many.
#include "odds/setup.h"
#include "position.h"

#include <gtest/gtest.h>

using namespace card;
using odds::General;

namespace {
struct EndingCase {
    const char* what;
    std::vector<Card> attacker, defender;
    int defenderRating;
    Card play;
    std::vector<double> dice;
    std::optional<Ending> first;
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.what; }
};

class FirstEnding : public testing::TestWithParam<EndingCase> {};

TEST_P(FirstEnding, IsTheOneShownWhenThePickReturns) {
    const EndingCase& c = GetParam();
    oddstest::Position p(c.attacker, c.defender, 3, c.defenderRating);
    p.dice.values = c.dice;
    odds::play(p.battle, odds::Move{c.play});
    EXPECT_EQ(p.battle.decided, c.first) << p.battle.lblCard.caption;
}

const double low = 0.01, high = 0.99; // a roll of 1 and a roll of 6
INSTANTIATE_TEST_SUITE_P(
    Picks, FirstEnding,
    testing::Values(EndingCase{"defender cannot match",
                               {FrontalAssault, Probe},
                               {FlankLeft},
                               3,
                               FrontalAssault,
                               {high},
                               Ending::defenderCannotMatch},
                    EndingCase{"attacker cannot answer",
                               {FrontalAssault, FlankLeft},
                               {FrontalAssault, Probe},
                               6,
                               FrontalAssault,
                               {low, low, high},
                               Ending::attackerCannotMatch},
                    EndingCase{"last card matched in the last slot",
                               {FrontalAssault},
                               {FrontalAssault},
                               3,
                               FrontalAssault,
                               {high},
                               Ending::noMoreCards},
                    // The last card: the scan ends on a slot that does not match, "Cannot match"
                    // opens the pursuit window, but "No more cards" replaces the caption before
                    // the pick returns, and that is what the window shows.
                    EndingCase{"last card, cannot match first",
                               {FlankLeft},
                               {FlankLeft, FrontalAssault},
                               3,
                               FlankLeft,
                               {high},
                               Ending::noMoreCards},
                    // An Envelopment answered by an Envelopment opens the pursuit window with the
                    // attacker still to play: no ending, the battle goes on.
                    EndingCase{"Envelopment answered",
                               {Envelopment, FrontalAssault, FrontalAssault},
                               {Envelopment, FrontalAssault},
                               6,
                               FrontalAssault,
                               {low, low, high},
                               std::nullopt},
                    EndingCase{"matched, no initiative",
                               {FrontalAssault, FlankLeft},
                               {FrontalAssault},
                               0,
                               FrontalAssault,
                               {high, high},
                               std::nullopt}));

// What the window's caption announces when a pick returns, read as a player reads it.
std::optional<Ending> captionEnding(const std::string& caption) {
    auto endsWith = [&](const std::string& tail) {
        return caption.size() >= tail.size() &&
               caption.compare(caption.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (caption == "No more cards to play, Attacker loses")
        return Ending::noMoreCards;
    if (caption.find(" Cannot match ") != std::string::npos && endsWith(", Attacker wins"))
        return Ending::defenderCannotMatch;
    if (caption.find("Unable to match ") != std::string::npos && endsWith(" Attacker loses"))
        return Ending::attackerCannotMatch;
    return std::nullopt;
}

struct Dealt {
    const char* what;
    int attackerCards, attackerRating, defenderCards, defenderRating;
    General general;
    odds::Choosing choosing;
    friend void PrintTo(const Dealt& d, std::ostream* os) { *os << d.what; }
};

class DealtBattles : public testing::TestWithParam<Dealt> {};

// Every pick of dealt battles: the ending setup counts is the caption the window shows when
// the pick returns, the first such caption ends the battle, and the figures come out the same
// whether the captions are written or not.
TEST_P(DealtBattles, EndingsAreTheCaptionsShownWhenEachPickReturns) {
    const Dealt& d = GetParam();
    odds::Setup s;
    s.attackerCards = d.attackerCards;
    s.attackerRating = d.attackerRating;
    s.defenderCards = d.defenderCards;
    s.defenderRating = d.defenderRating;
    s.general = d.general;
    s.choosing = d.choosing;
    s.seed = 7;
    const std::int64_t n = 1500;
    std::array<std::int64_t, odds::endingCount> fromCaptions{};
    std::int64_t picks = 0;
    const odds::Tally t = odds::dealChunk(s, 0, n, [&](const Battle& b) {
        ++picks;
        const auto shown = captionEnding(b.lblCard.caption);
        ASSERT_EQ(b.shown, shown) << b.lblCard.caption;
        if (b.decided) {
            // The battle's first ending: setup's loop stops here.
            ASSERT_EQ(b.decided, shown) << b.lblCard.caption;
            ++fromCaptions[static_cast<std::size_t>(*shown)];
        }
    });
    EXPECT_GE(picks, n);
    EXPECT_EQ(t.battles, n);
    EXPECT_EQ(t.endings, fromCaptions);
    EXPECT_EQ(odds::dealChunk(s, 0, n).endings, t.endings);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, DealtBattles,
    testing::Values(
        Dealt{"one against one", 1, 3, 1, 3, General::none, odds::Choosing::first},
        Dealt{"8 against 10, random", 8, 3, 10, 4, General::none, odds::Choosing::random},
        Dealt{"general with the attacker", 5, 2, 6, 5, General::attacker, odds::Choosing::random},
        Dealt{"general with the defender", 6, 6, 4, 1, General::defender, odds::Choosing::first},
        Dealt{"best play", 4, 4, 4, 3, General::attacker, odds::Choosing::best}));

TEST(Setup, EveryOneAgainstOneBattleIsLost) {
    odds::Setup s;
    s.attackerCards = s.defenderCards = 1;
    s.attackerRating = 6;
    s.defenderRating = 0;
    s.battles = 3000;
    s.seed = 11;
    const odds::Tally t = odds::dealSetup(s);
    EXPECT_EQ(t.endings[static_cast<std::size_t>(Ending::defenderCannotMatch)], 0);
    EXPECT_EQ(t.endings[static_cast<std::size_t>(Ending::noMoreCards)], t.battles);
}

TEST(Pursuit, SharesOverTheTwoDiceFollowTheTables) {
    // Round 1, an Envelopment: the winner loses 1 CU on a first 6 (and an elephant); the
    // second roll + 2 gives the loser 2 (rolls 1-3), 3 (4) or all units (5, 6).
    const auto env = odds::pursuitOf(1, Envelopment, ForceSize::oneToFour);
    EXPECT_NEAR(env.winner[0], 5.0 / 6, 1e-15);
    EXPECT_NEAR(env.winner[1], 1.0 / 6, 1e-15);
    EXPECT_NEAR(env.loser[2], 15.0 / 36, 1e-15);
    EXPECT_NEAR(env.loser[3], 8.0 / 36, 1e-15);
    EXPECT_NEAR(env.loser[4], 1.0 / 36, 1e-15);
    EXPECT_NEAR(env.loser[9], 12.0 / 36, 1e-15);
    EXPECT_NEAR(env.elephant, 1.0 / 6, 1e-15);
    // Round 15 has its own row (1 1 1 2 2 3); a Probe takes 2 off, the large force adds 1 to 3.
    const auto probe = odds::pursuitOf(15, Probe, ForceSize::fivePlus);
    EXPECT_NEAR(probe.winner[1], 3.0 / 6, 1e-15);
    EXPECT_NEAR(probe.winner[2], 2.0 / 6, 1e-15);
    EXPECT_NEAR(probe.winner[3], 1.0 / 6, 1e-15);
    EXPECT_NEAR(probe.loser[2], 3.0 / 6 * 2.0 / 6, 1e-15);
    EXPECT_NEAR(probe.loser[6], 1.0 / 6 * 2.0 / 6, 1e-15);
    // Round 5 gives no losses on the first roll and no elephant, a 6 included.
    const auto none = odds::pursuitOf(5, FlankLeft, ForceSize::oneToFour);
    EXPECT_NEAR(none.winner[0], 1, 1e-15);
    EXPECT_EQ(none.elephant, 0);
    EXPECT_NEAR(none.loser[1], 2.0 / 6, 1e-15);
    EXPECT_NEAR(none.loser[2], 3.0 / 6, 1e-15);
    EXPECT_NEAR(none.loser[3], 1.0 / 6, 1e-15);
}

TEST(Pursuit, TheWinnerIsTheAttackerOnlyWhenTheDefenderCannotMatch) {
    odds::Tally t;
    t.battles = 4;
    t.pursuit(static_cast<int>(Ending::defenderCannotMatch), 1, kindOf(Envelopment)) = 3;
    t.pursuit(static_cast<int>(Ending::noMoreCards), 5, 6) = 1; // no card text
    const auto cost = odds::pursuitCost(t, ForceSize::oneToFour);
    const auto won = odds::pursuitOf(1, Envelopment, ForceSize::oneToFour);
    const auto lost = odds::pursuitOf(5, Card::none, ForceSize::oneToFour);
    for (std::size_t k = 0; k < odds::lossKinds; ++k) {
        EXPECT_NEAR(cost.attacker[k], 0.75 * won.winner[k] + 0.25 * lost.loser[k], 1e-15);
        EXPECT_NEAR(cost.defender[k], 0.75 * won.loser[k] + 0.25 * lost.winner[k], 1e-15);
    }
    EXPECT_NEAR(cost.elephant, 0.75 / 6, 1e-15);
}

TEST(Wilson, KnownIntervals) {
    const auto none = odds::wilson(0, 10);
    EXPECT_EQ(none.low, 0);
    EXPECT_NEAR(none.high, 0.2775, 1e-4);
    const auto half = odds::wilson(5, 10);
    EXPECT_NEAR(half.low, 0.2366, 1e-4);
    EXPECT_NEAR(half.high, 0.7634, 1e-4);
}

// Every share lies within its own interval, whatever the number of battles; none won has its
// low end at 0 exactly, all won its high end at 1, and a share in between neither.
TEST(Wilson, HoldsItsShareWithExactEnds) {
    for (const std::int64_t n :
         std::vector<std::int64_t>{1, 2, 7, 4096, 200000, 1000000000, 1LL << 53}) {
        for (const std::int64_t hits : std::vector<std::int64_t>{0, 1, n / 3, n / 2, n - 1, n}) {
            if (hits < 0 || hits > n)
                continue;
            SCOPED_TRACE(std::to_string(hits) + " of " + std::to_string(n));
            const auto w = odds::wilson(hits, n);
            EXPECT_LE(0, w.low);
            EXPECT_LE(w.low, w.share);
            EXPECT_LE(w.share, w.high);
            EXPECT_LE(w.high, 1);
            EXPECT_EQ(w.low == 0, hits == 0);
            EXPECT_EQ(w.high == 1, hits == n);
        }
    }
}

odds::Setup small(odds::Choosing choosing, int threads) {
    odds::Setup s;
    s.attackerCards = 6;
    s.attackerRating = 3;
    s.defenderCards = 7;
    s.defenderRating = 4;
    s.general = General::attacker;
    s.reserve = ReserveOption::optFL;
    s.probe = ProbeOption::optTarvelloEnv;
    s.choosing = choosing;
    s.battles = 2 * odds::chunkBattles + 77; // three chunks, the last one short
    s.seed = 42;
    s.threads = threads;
    return s;
}

void expectSame(const odds::Tally& a, const odds::Tally& b) {
    EXPECT_EQ(a.battles, b.battles);
    EXPECT_EQ(a.endings, b.endings);
    EXPECT_EQ(a.rounds, b.rounds);
    EXPECT_EQ(a.pursuits, b.pursuits);
}

TEST(Setup, OneSeedGivesTheSameFiguresOnAnyNumberOfThreads) {
    for (auto choosing : {odds::Choosing::random, odds::Choosing::first}) {
        const odds::Tally one = odds::dealSetup(small(choosing, 1));
        const odds::Tally many = odds::dealSetup(small(choosing, 5));
        EXPECT_EQ(one.battles, 2 * odds::chunkBattles + 77);
        expectSame(one, many);
        odds::Setup other = small(choosing, 5);
        other.seed = 43;
        EXPECT_NE(odds::dealSetup(other).endings, one.endings);
    }
}

TEST(Setup, BestChoiceIsTheSameOnAnyNumberOfThreads) {
    odds::Setup s = small(odds::Choosing::best, 1);
    s.battles = odds::chunkBattles / 8 + 3;
    const odds::Tally one = odds::dealSetup(s);
    s.threads = 3;
    expectSame(one, odds::dealSetup(s));
    // Playing best wins more often than playing the first card.
    odds::Setup first = s;
    first.choosing = odds::Choosing::first;
    EXPECT_GT(one.endings[0], odds::dealSetup(first).endings[0]);
}

TEST(Setup, ProgressIsReportedUpToTheEnd) {
    double last = -1;
    bool rising = true;
    odds::dealSetup(small(odds::Choosing::random, 2), [&](double d) {
        rising = rising && d >= last;
        last = d;
    });
    EXPECT_TRUE(rising);
    EXPECT_EQ(last, 1);
}
} // namespace
