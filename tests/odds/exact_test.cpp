// Exact chances of small positions, worked out by hand, and the search's reductions checked
// against the plain enumeration over every face of the dice.
#include "odds/exact.h"
#include "position.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace card;
using odds::General;
using oddstest::Position;

namespace {
// The chance that a roll keeps the initiative, exactly as the dice give it.
double attackerKeeps(int rating) {
    return static_cast<double>(odds::attackerBoundary(rating)) * 0x1.0p-53;
}
double defenderKeeps(int rating) {
    return static_cast<double>(odds::defenderBoundary(rating)) * 0x1.0p-53;
}

struct Case {
    const char* what;
    std::vector<Card> attacker, defender;
    int attackerRating, defenderRating;
    General general;
    Card play; // the card played now (its default way)
    double chance;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

class HandWorked : public testing::TestWithParam<Case> {};

TEST_P(HandWorked, ChanceOfPlayingTheCard) {
    const Case& c = GetParam();
    Position p(c.attacker, c.defender, c.attackerRating, c.defenderRating, c.general);
    odds::Search search(c.attackerRating, c.defenderRating);
    const odds::Move m{c.play};
    EXPECT_NEAR(search.chanceOf(p.battle, m), c.chance, 1e-15) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, HandWorked,
    testing::Values(
        // The defender holds nothing that matches: "Cannot match" at once, and with a card
        // left in his list the attacker has won.
        Case{"no match, cards left",
             {FrontalAssault, FrontalAssault},
             {FlankLeft, Probe},
             1,
             6,
             General::none,
             FrontalAssault,
             1},
        Case{"no defender card at all", {Probe, Reserve}, {}, 2, 3, General::none, Probe, 1},
        // His last card: "Cannot match" opens the pursuit window, but "No more cards to play,
        // Attacker loses" is what the window shows when the pick returns.
        Case{"no match, last card",
             {FrontalAssault},
             {FlankLeft},
             3,
             6,
             General::none,
             FrontalAssault,
             0},
        Case{"last card matched",
             {FrontalAssault},
             {FrontalAssault},
             3,
             3,
             General::none,
             FrontalAssault,
             0},
        // The defending general's Probe answers a flank; kept by the attacker's roll, the
        // initiative meets a defender with nothing left. Without the general the flank wins.
        Case{"general's Probe answers",
             {FlankRight, FrontalAssault},
             {Probe},
             3,
             0,
             General::defender,
             FlankRight,
             attackerKeeps(3)},
        Case{"general elsewhere",
             {FlankRight, FrontalAssault},
             {Probe},
             3,
             0,
             General::none,
             FlankRight,
             1},
        // The defender matches the Frontal Assault (the attacker cannot keep the initiative on
        // a card alike); seizing it (rating 6 always, 3 on a roll of 1 to 3), he counter-plays
        // a Probe the attacker cannot answer; without it a Flank Left then meets no answer.
        Case{"counter-play must win",
             {FrontalAssault, FlankLeft, FlankLeft},
             {FrontalAssault, Probe},
             3,
             6,
             General::none,
             FrontalAssault,
             0},
        Case{"no initiative",
             {FrontalAssault, FlankLeft, FlankLeft},
             {FrontalAssault, Probe},
             3,
             0,
             General::none,
             FrontalAssault,
             1},
        Case{"initiative on a roll",
             {FrontalAssault, FlankLeft, FlankLeft},
             {FrontalAssault, Probe},
             3,
             3,
             General::none,
             FrontalAssault,
             1 - defenderKeeps(3)},
        // Matched by a Reserve, the attacker keeps the initiative on his roll; kept, the same
        // card meets the defender's next slots (nothing is picked anew), so two kept rolls use
        // up both Reserves and the Flank Left then wins. Lost, his last card loses.
        Case{"attacker's roll, rating 3",
             {FlankLeft, FrontalAssault},
             {FrontalAssault, Reserve, Reserve},
             3,
             0,
             General::none,
             FlankLeft,
             attackerKeeps(3) * attackerKeeps(3)},
        Case{"attacker's roll, rating 1",
             {FlankLeft, FrontalAssault},
             {FrontalAssault, Reserve, Reserve},
             1,
             0,
             General::none,
             FlankLeft,
             attackerKeeps(1) * attackerKeeps(1)},
        Case{"other card first",
             {FlankLeft, FrontalAssault},
             {FrontalAssault, Reserve, Reserve},
             3,
             0,
             General::none,
             FrontalAssault,
             0},
        Case{"Envelopment keeps the initiative",
             {Envelopment, FrontalAssault},
             {FrontalAssault, Reserve},
             1,
             0,
             General::none,
             Envelopment,
             1}));

TEST(Search, PlayedSlotsOfTheDefenderStayEmpty) {
    // The attacker's last card: the defender's scan ends on his last slot, which is empty
    // when its card was played (dealt a Flank Left and a Reserve, the Reserve played) and
    // cannot match. Either way the window ends on "No more cards to play, Attacker loses".
    odds::Search search(3, 3);
    Position spent({FlankLeft}, {}, 3, 3);
    odds::setPosition(spent.battle, oddstest::counts({FlankLeft}), oddstest::counts({FlankLeft}), 3,
                      3, General::none, oddstest::counts({Reserve}));
    EXPECT_EQ(spent.battle.cards.defenderHand(2), empty);
    EXPECT_EQ(search.chanceOf(spent.battle, {FlankLeft}), 0);
    Position dealt({FlankLeft}, {FlankLeft}, 3, 3);
    EXPECT_EQ(search.chanceOf(dealt.battle, {FlankLeft}), 0);
}

TEST(Search, FlankRightInTheWorkedPositionAlwaysLoses) {
    // Flank Right first: the defender's Flank Right matches; whether his rating of 4 gives him
    // a counter-play or not, the battle ends "Attacker loses" (on the attacker's last card with
    // "No more cards to play", after "Cannot match" opened the pursuit window). Flank Left,
    // which the defender cannot match, wins with the Flank Right still in the list.
    Position p({FlankLeft, FlankRight}, {Envelopment, FlankRight, FrontalAssault}, 1, 4,
               General::attacker);
    odds::Search search(1, 4);
    const auto choices = search.advise(p.battle);
    ASSERT_EQ(choices.size(), 2U);
    EXPECT_EQ(choices[0].name, nameOf(FlankLeft));
    EXPECT_EQ(choices[0].chance, 1);
    EXPECT_EQ(choices[1].name, nameOf(FlankRight));
    EXPECT_EQ(choices[1].chance, 0);
}

TEST(Search, OneCardAgainstOneAlwaysLoses) {
    for (std::size_t a = 0; a < 6; ++a)
        for (std::size_t d = 0; d < 6; ++d)
            for (General g : {General::attacker, General::defender, General::none}) {
                odds::Counts attacker{}, defender{};
                ++attacker[a];
                ++defender[d];
                Position p({}, {}, 6, 0, g);
                odds::setPosition(p.battle, attacker, defender, 6, 0, g);
                odds::Search search(6, 0);
                for (const odds::Choice& c : search.advise(p.battle))
                    EXPECT_EQ(c.chance, 0) << c.name << " against " << cardKinds[d];
            }
}

TEST(Dice, RatingOneStillKeepsOnTheSmallestRolls) {
    // The attacker's roll is rounded to a float: r * 6 + 1 comes out as 1 for the values
    // below about 2^-24 / 6, not only for r = 0.
    EXPECT_GT(attackerKeeps(1), 0);
    EXPECT_LT(attackerKeeps(1), 1e-7);
    EXPECT_NEAR(attackerKeeps(3), 2.0 / 6, 1e-7);
    EXPECT_GT(attackerKeeps(3), 2.0 / 6);
    EXPECT_NEAR(defenderKeeps(3), 0.5, 1e-15);
    EXPECT_EQ(odds::defenderBoundary(0), 0U);
    EXPECT_EQ(odds::defenderBoundary(6), odds::diceValues);
}

TEST(Dice, EveryValueOfACellRollsAlike) {
    for (const odds::Cell& c : odds::fineCells()) {
        for (int rating = 0; rating <= 6; ++rating) {
            const double low = static_cast<double>(c.first) * 0x1.0p-53;
            const double high = static_cast<double>(c.end - 1) * 0x1.0p-53;
            EXPECT_EQ(static_cast<int>(low * 6 + 1) <= rating,
                      static_cast<int>(high * 6 + 1) <= rating);
            EXPECT_EQ(static_cast<float>(low * 6 + 1) <= rating,
                      static_cast<float>(high * 6 + 1) <= rating);
        }
    }
    double total = 0;
    for (const odds::Cell& c : odds::battleCells(4, 2))
        total += c.probability;
    EXPECT_EQ(total, 1.0);
}

// Each side's rolls split by its own rating, picks cut short once decided and mid-pick states
// kept: the same chances as every pick played out over every face and threshold.
TEST(Search, ShortcutsGiveTheChancesOfTheFullEnumeration) {
    std::mt19937 pick(2026);
    for (int n = 0; n < 40; ++n) {
        odds::Counts a{}, d{};
        const int attackerCards = 1 + static_cast<int>(pick() % 4);
        const int defenderCards = static_cast<int>(pick() % 5);
        for (int i = 0; i < attackerCards; ++i)
            ++a[pick() % 6];
        for (int i = 0; i < defenderCards; ++i)
            ++d[pick() % 6];
        const int ar = 1 + static_cast<int>(pick() % 6), dr = static_cast<int>(pick() % 7);
        const auto g = static_cast<General>(pick() % 3);
        Position p({}, {}, ar, dr, g);
        odds::setPosition(p.battle, a, d, ar, dr, g);
        odds::Search fast(ar, dr);
        odds::Search full(ar, dr, odds::Dice::uniform(odds::fineCells()), false);
        const auto x = fast.advise(p.battle), y = full.advise(p.battle);
        ASSERT_EQ(x.size(), y.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i].chance, y[i].chance, 1e-12) << "position " << n << ", " << x[i].name;
    }
}

// What a search keeps (chances, and bounds of positions whose search was cut short) must not
// change a chance: the same ways come out alike from a fresh search, from one that has worked
// out every other way first, and from one that has worked out other positions before.
TEST(Search, WhatASearchKeepsChangesNoChance) {
    std::mt19937 pick(77);
    odds::Search shared(2, 4);
    for (int n = 0; n < 12; ++n) {
        odds::Counts a{}, d{};
        while (a[0] + a[1] + a[2] + a[3] + a[4] + a[5] < 7 ||
               d[0] + d[1] + d[2] + d[3] + d[4] + d[5] < 7) {
            const std::size_t k = pick() % 6;
            auto& hand = (a[0] + a[1] + a[2] + a[3] + a[4] + a[5] < 7) ? a : d;
            if (a[k] + d[k] < copiesOf(cardKinds[k]))
                ++hand[k];
        }
        const auto g = static_cast<General>(pick() % 3);
        Position p({}, {}, 2, 4, g);
        odds::setPosition(p.battle, a, d, 2, 4, g);
        const auto all = shared.advise(p.battle);
        const auto moves = odds::movesOf(p.battle);
        odds::Search backwards(2, 4);
        for (std::size_t i = moves.size(); i-- > 0;) {
            odds::Search fresh(2, 4);
            EXPECT_NEAR(fresh.chanceOf(p.battle, moves[i]), all[i].chance, 1e-12)
                << "position " << n << ", " << all[i].name;
            EXPECT_NEAR(backwards.chanceOf(p.battle, moves[i]), all[i].chance, 1e-12)
                << "position " << n << ", " << all[i].name;
        }
    }
}

TEST(Search, WaysOfPlayingThatChangeNothingAreNotOffered) {
    Position p({Probe, Reserve, Reserve, FlankLeft}, {FlankLeft}, 3, 3, General::attacker);
    std::vector<std::string> names;
    for (const odds::Move& m : odds::movesOf(p.battle))
        names.push_back(odds::moveName(m, General::attacker));
    // One entry per card kind; a Reserve's five ways, its Probe's four; the Probe's four.
    EXPECT_EQ(names.size(), 1U + 4U + 8U);
    EXPECT_EQ(names.front(), nameOf(FlankLeft));
    Position q({Probe, Reserve}, {FlankLeft}, 3, 3, General::none);
    EXPECT_EQ(odds::movesOf(q.battle).size(), 1U + 5U);
}

TEST(Search, BestTakesTheFirstOfEqualWays) {
    // Every way wins at once: the first listed card in its default way is chosen.
    Position p({FlankLeft, Reserve}, {}, 3, 3, General::none);
    odds::Search search(3, 3);
    const odds::Move best = search.best(p.battle);
    EXPECT_EQ(best.card, FlankLeft);
    Position q({Reserve}, {FrontalAssault}, 3, 3, General::none);
    const odds::Move reserve = search.best(q.battle);
    EXPECT_EQ(reserve.card, Reserve);
    EXPECT_EQ(reserve.reserve, ReserveOption::optEnv);
}
} // namespace

namespace {
// A hard position: hands spread over every kind, the general beside the attacker.
odds::Counts spread(int n, int from) {
    odds::Counts c{};
    for (int i = 0; i < n; ++i)
        ++c[static_cast<std::size_t>((i + from) % 6)];
    return c;
}

TEST(Search, AStopFlagEndsTheSearchAndLeavesItUsable) {
    Position p({FlankLeft, FrontalAssault, Probe}, {FrontalAssault, Reserve, Probe}, 3, 4,
               General::attacker);
    std::atomic<bool> stop{true};
    odds::Search search(3, 4);
    search.setStop(&stop);
    EXPECT_THROW(search.advise(p.battle), odds::Stopped);
    EXPECT_THROW(search.chanceOf(p.battle, {Probe}), odds::Stopped);
    stop = false;
    odds::Search fresh(3, 4);
    const auto x = search.advise(p.battle), y = fresh.advise(p.battle);
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_EQ(x[i].chance, y[i].chance) << x[i].name;
}

TEST(Search, AStopFromAnotherThreadEndsALongSearch) {
    Position p({}, {}, 2, 3, General::attacker);
    odds::setPosition(p.battle, spread(20, 0), spread(20, 3), 2, 3, General::attacker);
    std::atomic<bool> stop{false};
    odds::Search search(2, 3);
    search.setStop(&stop);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stop = true;
    });
    EXPECT_THROW(search.advise(p.battle), odds::Stopped);
    stopper.join();
}
} // namespace

namespace {
TEST(AdviseWithin, ExactWhenTheSearchFinishesInTime) {
    Position p({FlankLeft, FrontalAssault, Probe, Reserve}, {FrontalAssault, Reserve, Probe}, 3, 4,
               General::attacker);
    odds::Search search(3, 4), plain(3, 4);
    const odds::Advice a = search.adviseWithin(p.battle, std::chrono::hours(1));
    const auto exact = plain.advise(p.battle);
    EXPECT_FALSE(a.sampled);
    EXPECT_EQ(a.battles, 0);
    ASSERT_EQ(a.choices.size(), exact.size());
    for (std::size_t i = 0; i < exact.size(); ++i) {
        EXPECT_EQ(a.choices[i].chance, exact[i].chance);
        EXPECT_EQ(a.choices[i].low, exact[i].chance);
        EXPECT_EQ(a.choices[i].high, exact[i].chance);
    }
}

TEST(AdviseWithin, SampledWhenTheSearchRunsOutOfTime) {
    // Twenty cards a side take the exact search longer than a millisecond; the sampled
    // chances come with their battles and intervals, and a way the defender cannot answer
    // (he holds no Reserve and no Envelopment, and no general) wins every battle.
    const odds::Counts attacker = spread(20, 0), defender{0, 4, 4, 7, 5, 0};
    Position p({}, {}, 2, 3, General::none);
    odds::setPosition(p.battle, attacker, defender, 2, 3, General::none);
    odds::Search search(2, 3);
    const odds::Advice a = search.adviseWithin(p.battle, std::chrono::milliseconds(1));
    ASSERT_TRUE(a.sampled);
    std::int64_t total = 0;
    for (const odds::Choice& c : a.choices) {
        EXPECT_GE(c.battles, 1) << c.name;
        EXPECT_LE(c.low, c.chance) << c.name;
        EXPECT_GE(c.high, c.chance) << c.name;
        total += c.battles;
    }
    EXPECT_EQ(total, a.battles);
    EXPECT_EQ(a.choices.front().name, nameOf(Envelopment));
    EXPECT_EQ(a.choices.front().chance, 1);
}

TEST(AdviseWithin, AStopFlagStillStopsIt) {
    Position p({}, {}, 2, 3, General::attacker);
    odds::setPosition(p.battle, spread(20, 0), spread(20, 3), 2, 3, General::attacker);
    std::atomic<bool> stop{true};
    odds::Search search(2, 3);
    search.setStop(&stop);
    EXPECT_THROW(search.adviseWithin(p.battle, std::chrono::seconds(10)), odds::Stopped);
}
} // namespace
