// The pursuit: its two tables, the deciding card's modifier, the result lines, and the dice.
#include "pursuit/pursuit.h"

#include "fakes.h"

#include <gtest/gtest.h>

using namespace card;

// Pins the table row by row, because it does not rise evenly with the round. Rounds 5, 6, 8 and 9
// give nothing although 4 and 7 do, and 15 has a row of its own, lower than 14 and 16 at rolls 3
// and 5. Folding the rounds into plain ranges would break these cases.
TEST(Pursuit, FirstRollTable) {
    using Row = std::array<double, 6>;
    const struct {
        double round;
        Row cus;
    } rows[] = {
        {1, {0, 0, 0, 0, 0, 1}},  {2, {0, 0, 0, 0, 1, 1}},  {3, {0, 0, 0, 1, 1, 1}},
        {4, {0, 0, 1, 1, 1, 2}},  {7, {0, 1, 1, 1, 2, 2}},  {15, {1, 1, 1, 2, 2, 3}},
        {10, {1, 1, 2, 2, 3, 3}}, {11, {1, 1, 2, 2, 3, 3}}, {14, {1, 1, 2, 2, 3, 3}},
        {16, {1, 1, 2, 2, 3, 3}}, {40, {1, 1, 2, 2, 3, 3}}, {0, {0, 0, 0, 0, 0, 0}},
        {5, {0, 0, 0, 0, 0, 0}},  {6, {0, 0, 0, 0, 0, 0}},  {8, {0, 0, 0, 0, 0, 0}},
        {9, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& r : rows)
        for (int roll = 1; roll <= 6; ++roll) {
            const FirstRoll f = firstRollLosses(r.round, roll);
            EXPECT_EQ(f.cus, r.cus[static_cast<std::size_t>(roll - 1)])
                << "round " << r.round << " roll " << roll;
            // Only a 6 costs an elephant, and only in a row that gives losses.
            EXPECT_EQ(f.elephant, roll == 6 && r.cus[5] > 0 ? 1 : 0)
                << "round " << r.round << " roll " << roll;
        }
}

// The rows cover every value a modified roll can take, from 1 - 2 = -1 to 6 + 2 = 8. Below 1 the
// losses are those of 0, and from 7 up they are 10 for either size of force.
TEST(Pursuit, SecondRollTableAndModifier) {
    const struct {
        double modified, small, large;
    } rows[] = {{-1, 0, 1}, {0, 0, 1}, {1, 1, 2}, {2, 1, 2},   {3, 2, 3},
                {4, 2, 3},  {5, 2, 4}, {6, 3, 5}, {7, 10, 10}, {8, 10, 10}};
    for (const auto& r : rows) {
        EXPECT_EQ(secondRollLosses(r.modified, ForceSize::oneToFour), r.small) << r.modified;
        EXPECT_EQ(secondRollLosses(r.modified, ForceSize::fivePlus), r.large) << r.modified;
    }
    EXPECT_EQ(modifiedRoll(5, Envelopment), 7);
    EXPECT_EQ(modifiedRoll(1, Probe), -1);
    // The two values that are no played card, empty and reset, must leave the roll alone just as
    // the unmodified cards do.
    for (const Card other : {FrontalAssault, FlankLeft, FlankRight, Reserve, empty, reset})
        EXPECT_EQ(modifiedRoll(4, other), 4) << other;
}

// The winner loses what the first roll gives; the loser loses that plus what the second gives. In
// the first case round 1 with a 6 costs 1 and an elephant, and a 3 costs a small force 2, so the
// loser's total is 3. When the second roll gives 10, the loser's line reads "all units" and drops
// the elephant, while loserLosses still holds the sum, as in 3 + 10 = 13. The two blanks before a
// number are part of the expected text.
TEST(Pursuit, ResultLines) {
    const auto small = ForceSize::oneToFour, large = ForceSize::fivePlus;
    const struct {
        double round;
        Card deciding;
        ForceSize size;
        int first, second;
        double w, l, e;
        const char *win, *lose;
    } cases[] = {
        {1, FrontalAssault, small, 6, 3, 1, 3, 1, "Winner loses  1 CUs with 1 elephant",
         "Loser loses  3 CUs with 1 elephant"},
        {5, FrontalAssault, small, 6, 3, 0, 2, 0, "Winner loses  0 CUs with no elephants",
         "Loser loses  2 CUs with no elephants"},
        {0, Probe, small, 1, 1, 0, 0, 0, "Winner loses  0 CUs with no elephants",
         "Loser loses  0 CUs with no elephants"},
        {0, Probe, large, 1, 1, 0, 1, 0, "Winner loses  0 CUs with no elephants",
         "Loser loses  1 CUs with no elephants"},
        {0, Envelopment, small, 1, 5, 0, 10, 0, "Winner loses  0 CUs with no elephants",
         "Loser loses all units"},
        {20, Envelopment, large, 6, 6, 3, 13, 1, "Winner loses  3 CUs with 1 elephant",
         "Loser loses all units"},
        {1, Envelopment, small, 1, 4, 0, 3, 0, "Winner loses  0 CUs with no elephants",
         "Loser loses  3 CUs with no elephants"},
        {1, Envelopment, large, 1, 4, 0, 5, 0, "Winner loses  0 CUs with no elephants",
         "Loser loses  5 CUs with no elephants"},
        {15, FrontalAssault, small, 3, 1, 1, 2, 0, "Winner loses  1 CUs with no elephants",
         "Loser loses  2 CUs with no elephants"},
        {14, FrontalAssault, small, 3, 1, 2, 3, 0, "Winner loses  2 CUs with no elephants",
         "Loser loses  3 CUs with no elephants"},
        {20, FrontalAssault, large, 6, 6, 3, 8, 1, "Winner loses  3 CUs with 1 elephant",
         "Loser loses  8 CUs with 1 elephant"}, // the most without the +10
        {7, empty, small, 2, 2, 1, 2, 0, "Winner loses  1 CUs with no elephants",
         "Loser loses  2 CUs with no elephants"},
    };
    for (const auto& c : cases) {
        const PursuitResult r = pursue(c.round, c.deciding, c.size, c.first, c.second);
        // Names the round and card in any failure below, since all cases share the same five
        // checks.
        SCOPED_TRACE(std::to_string(c.round) + " " + c.deciding);
        EXPECT_EQ(r.winnerLosses, c.w);
        EXPECT_EQ(r.loserLosses, c.l);
        EXPECT_EQ(r.elephant, c.e);
        EXPECT_EQ(r.lblWin, c.win);
        EXPECT_EQ(r.lblLose, c.lose);
    }
}

TEST(Pursuit, EachRollReseedsThenDraws) {
    ScriptedRandom random{face(6), face(3)};
    Pursuit p(random);
    Cards cards;
    cards.roundNumber = 1;
    cards.decidingCard = FrontalAssault;
    const PursuitResult r = p.cmdPursue_Click(cards, ForceSize::oneToFour);
    // A reseed must come before each of the two draws, not once for the press; the log shows the
    // order, which the counters alone could not.
    EXPECT_EQ(random.log, "RnRn");
    EXPECT_EQ(r.lblWin, "Winner loses  1 CUs with 1 elephant");
    EXPECT_EQ(r.lblLose, "Loser loses  3 CUs with 1 elephant");
    // The second roll overwrites the first, so the 3 is left here and not the 6.
    EXPECT_EQ(p.dieRoll, 3);
}

// The value kept is the modified one, not brought back into 1 to 6: an Envelopment with a 6 leaves
// 8 and a Probe with a 1 leaves -1. The first roll of 2 must leave no trace.
TEST(Pursuit, DieRollHoldsTheModifiedSecondRoll) {
    const struct {
        Card deciding;
        int second;
        double dieRoll;
    } cases[] = {
        {Envelopment, 6, 8}, {Envelopment, 5, 7}, {Probe, 1, -1}, {Probe, 6, 4}, {Reserve, 6, 6}};
    for (const auto& c : cases) {
        ScriptedRandom random{face(2), face(c.second)};
        Pursuit p(random);
        Cards cards;
        cards.decidingCard = c.deciding;
        p.cmdPursue_Click(cards, ForceSize::fivePlus);
        EXPECT_EQ(p.dieRoll, c.dieRoll) << c.deciding << ' ' << c.second;
    }
}

// One Pursuit serves all three presses while the cards change between them, so a round or deciding
// card remembered from an earlier press would show up as a wrong line.
TEST(Pursuit, EveryPressReadsTheBattleAsItStandsThen) {
    ScriptedRandom random{face(3), face(1), face(3), face(1), face(6), face(6)};
    Pursuit p(random);
    Cards cards;
    cards.roundNumber = 15;
    cards.decidingCard = FrontalAssault;
    // Round 15 with a 3 costs 1, and the unmodified 1 costs a small force 1 more. The next press
    // also comes to 2, but as 2 + 0.
    EXPECT_EQ(p.cmdPursue_Click(cards, ForceSize::oneToFour).lblLose,
              "Loser loses  2 CUs with no elephants");
    cards.roundNumber = 16; // a new battle drawn and fought meanwhile
    cards.decidingCard = Probe;
    EXPECT_EQ(p.cmdPursue_Click(cards, ForceSize::oneToFour).lblLose,
              "Loser loses  2 CUs with no elephants"); // 2 + (1 - 2 = -1 -> 0)
    EXPECT_EQ(p.cmdPursue_Click(cards, ForceSize::fivePlus).lblLose,
              "Loser loses  6 CUs with 1 elephant"); // 3 + (6 - 2 = 4 -> 3)
    // Three presses at two rolls each use up the script exactly.
    EXPECT_EQ(random.drawn, 6);
}

TEST(Pursuit, TheLargestValueRollsASix) {
    // All bits set is the largest input there is. It has to map to a value below 1, because the
    // six faces share the range from 0 up to but not including 1, and a full 1 would fall past the
    // sixth.
    ScriptedRandom random{unitFromBits(~std::uint64_t{0})};
    Pursuit p(random);
    p.rollDie();
    EXPECT_EQ(p.dieRoll, 6);
    // The other end of the range: exactly 0 must give the lowest face, not a 0.
    ScriptedRandom zero{0.0};
    Pursuit q(zero);
    q.rollDie();
    EXPECT_EQ(q.dieRoll, 1);
}
