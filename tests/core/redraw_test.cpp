// The same hands again: the battle of the last completed draw dealt anew, with no prompt.
#include "battle/telling.h"
#include "fakes.h"

#include <gtest/gtest.h>

using namespace card;

namespace {
// Attacker: Envelopment, Flank Left, Flank Right, Probe, Reserve; defender: Envelopment, Flank
// Left, Flank Right, Frontal Assault twice, Probe, Reserve (sorted).
std::vector<double> fiveAndSeven() {
    return bringToTop({45, 31, 13, 39, 22, 6, 40, 14, 46, 32, 23, 12});
}

// What a completed draw leaves on the window, the record aside.
struct Dealt {
    std::vector<Card> attackerHand, defenderHand, attackerList, defenderList;
    std::int16_t counts[4];
    std::string lblDraw, lblCard, lblDefenderHand;
    GeneralSide generalSide;
    double roundNumber;
    bool listEnabled, frameEnabled;
    bool operator==(const Dealt&) const = default;
};

Dealt dealt(const Table& t) {
    const Battle& b = t.battle;
    return {t.hand(t.cards.attackerHand, 20),
            t.hand(t.cards.defenderHand, 20),
            b.cmbAttacker.items(),
            b.cmbDefender.items(),
            {b.attackerCount, b.attackerTactical, b.defenderCount, b.defenderTactical},
            b.lblDraw.caption,
            b.lblCard.caption,
            b.lblDefenderHand.caption,
            b.generalSide,
            t.cards.roundNumber,
            b.cmbAttacker.enabled,
            b.fraTarvelloEnabled};
}
} // namespace

TEST(DrawAgain, DealsTheSameBattleWithNoPromptAndNoShuffle) {
    Table t;
    t.draw({"5", "3", "7", "2"}, {false, true}, fiveAndSeven());
    const Dealt first = dealt(t);
    const Deck deck = t.battle.deck;
    const Record drawn = t.battle.record;
    ASSERT_EQ(first.attackerList,
              (std::vector<Card>{Envelopment, FlankLeft, FlankRight, Probe, Reserve}));

    // Part of the battle is fought: a card played, the defender's list and the caption changed.
    t.random.add(std::vector<double>(6, face(6))); // neither side keeps the initiative
    t.play(FlankLeft);
    ASSERT_NE(dealt(t), first);

    const std::size_t asked = t.questions.asked.size();
    const int drawnValues = t.random.drawn;
    ASSERT_TRUE(t.battle.canDrawAgain());
    t.battle.drawAgain();

    EXPECT_EQ(t.questions.asked.size(), asked);
    EXPECT_EQ(t.random.drawn, drawnValues);
    EXPECT_EQ(dealt(t), first);
    EXPECT_TRUE(t.battle.deck == deck);
    EXPECT_FALSE(t.battle.shown);
    EXPECT_FALSE(t.battle.decided);
    // The record starts afresh, with the draw and its note that the hands are the last ones.
    ASSERT_EQ(t.battle.record.size(), drawn.size() + 1);
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), t.battle.record.begin()));
    EXPECT_TRUE(std::holds_alternative<step::DrawnAgain>(t.battle.record.back()));
    const std::vector<std::string> told = tellRecord(t.battle.record);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), "The hands are those of the battle before, dealt again; the dice "
                           "are fresh.");

    // And again, from the battle dealt again.
    t.battle.drawAgain();
    EXPECT_EQ(dealt(t), first);
    EXPECT_EQ(t.random.drawn, drawnValues);
}

TEST(DrawAgain, TheGeneralStandsWhereTheDrawPutHim) {
    struct Case {
        const char* name;
        std::vector<bool> answers;
        bool frameBefore; // the general's frame before the battle is dealt again
        GeneralSide side;
        bool frameAfter;
    };
    const Case cases[] = {
        // His probe spent in the battle: back with the attacker, his frame enabled again.
        {"with the attacker", {true}, false, side::a, true},
        {"with the defender", {false, true}, false, side::d, false},
        // As the draw does, only a general with the attacker enables the frame.
        {"neither, frame enabled", {false, false}, true, side::x, true},
        {"neither, frame disabled", {false, false}, false, side::x, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.draw({"5", "3", "7", "2"}, c.answers, fiveAndSeven());
        t.battle.generalSide = side::x;
        t.battle.fraTarvelloEnabled = c.frameBefore;
        t.battle.drawAgain();
        EXPECT_EQ(t.battle.generalSide, c.side);
        EXPECT_EQ(t.battle.fraTarvelloEnabled, c.frameAfter);
    }
}

TEST(DrawAgain, ADrawGivenUpLeavesTheLastCompletedBattle) {
    Table t;
    t.draw({"5", "3", "7", "2"}, {false, false}, fiveAndSeven());
    const Dealt first = dealt(t);
    // Cancel at the third prompt: the reset is done and two new numbers are stored.
    t.draw({"2", "6", ""}, {}, {});
    ASSERT_EQ(t.battle.attackerCount, 2);
    t.battle.drawAgain();
    EXPECT_EQ(dealt(t), first);
}

TEST(DrawAgain, DoesNothingBeforeTheFirstCompletedDraw) {
    Table t;
    EXPECT_FALSE(t.battle.canDrawAgain());
    t.battle.drawAgain();
    // A draw given up at its first prompt has dealt nothing either.
    t.draw({""}, {}, {});
    EXPECT_FALSE(t.battle.canDrawAgain());
    t.battle.drawAgain();
    EXPECT_EQ(t.battle.lblDraw.caption, "Click on the head to draw the Attacker's Hand");
    EXPECT_EQ(t.battle.cmbAttacker.count(), 0);
    EXPECT_TRUE(t.battle.record.empty());
    EXPECT_EQ(t.random.drawn, 0);
}
