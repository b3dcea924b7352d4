// The attacker's play: the announcement, the slot it empties, the list, and the conversions
// of a Reserve and of the general's Probe.
#include "fakes.h"

#include <gtest/gtest.h>

using namespace card;

namespace {
using R = ReserveOption;
using P = ProbeOption;
} // namespace

// Each row sets a hand, a pick and the options, plays once and compares the whole outcome. Two
// conversions are checked in their order: a Reserve becomes the card chosen in frame1, and then a
// Probe, whether picked or made from a Reserve, becomes the card of tarvelloOption if the general
// is with the attacker.
TEST(AttackerPlay, PlaysThePickAndConvertsIt) {
    const struct {
        std::vector<Card> hand;
        Card pick;
        R reserveAs;
        P probeAs;
        GeneralSide side;
        Card card; // attackerCard afterwards
        GeneralSide sideAfter;
        // False in just the rows where the general's place goes from attacker to none. That
        // includes P::none, where the Probe stays a Probe and the general is used up all the same;
        // optTarvelloProbe keeps both the general and the frame.
        bool frameAfter; // fraTarvello starts enabled
        // Slot by slot and as long as hand: the played slot is left empty and the later cards do
        // not move up.
        std::vector<Card> handAfter;
    } cases[] = {
        // As picked: no conversion applies.
        {{FlankLeft, FrontalAssault, Probe},
         FrontalAssault,
         R::optEnv,
         P::optTarvelloProbe,
         side::x,
         FrontalAssault,
         side::x,
         true,
         {FlankLeft, empty, Probe}},
        // Of two equal cards the lower slot is played.
        {{Envelopment, FlankLeft, FrontalAssault, Probe, Probe},
         Probe,
         R::optEnv,
         P::optTarvelloEnv,
         side::x,
         Probe,
         side::x,
         true,
         {Envelopment, FlankLeft, FrontalAssault, empty, Probe}},
        // A Reserve counts as the card chosen in its frame.
        {{Reserve},
         Reserve,
         R::optEnv,
         P::optTarvelloProbe,
         side::x,
         Envelopment,
         side::x,
         true,
         {empty}},
        {{Reserve},
         Reserve,
         R::optFA,
         P::optTarvelloProbe,
         side::x,
         FrontalAssault,
         side::x,
         true,
         {empty}},
        {{Reserve},
         Reserve,
         R::optFL,
         P::optTarvelloProbe,
         side::x,
         FlankLeft,
         side::x,
         true,
         {empty}},
        {{Reserve},
         Reserve,
         R::optFR,
         P::optTarvelloProbe,
         side::x,
         FlankRight,
         side::x,
         true,
         {empty}},
        {{Reserve}, Reserve, R::optP, P::optTarvelloProbe, side::x, Probe, side::x, true, {empty}},
        {{Reserve},
         Reserve,
         R::none,
         P::optTarvelloProbe,
         side::x,
         Reserve,
         side::x,
         true,
         {empty}},
        // A Reserve turned Probe is turned again by the general's choice, using it up.
        {{Reserve},
         Reserve,
         R::optP,
         P::optTarvelloEnv,
         side::a,
         Envelopment,
         side::x,
         false,
         {empty}},
        {{Reserve}, Reserve, R::optP, P::optTarvelloProbe, side::a, Probe, side::a, true, {empty}},
        {{Reserve},
         Reserve,
         R::optFL,
         P::optTarvelloEnv,
         side::a,
         FlankLeft,
         side::a,
         true,
         {empty}},
        // The general's Probe.
        {{Probe}, Probe, R::optEnv, P::optTarvelloProbe, side::a, Probe, side::a, true, {empty}},
        {{Probe},
         Probe,
         R::optEnv,
         P::optTarvelloEnv,
         side::a,
         Envelopment,
         side::x,
         false,
         {empty}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloFR, side::a, FlankRight, side::x, false, {empty}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloFL, side::a, FlankLeft, side::x, false, {empty}},
        {{Probe}, Probe, R::optEnv, P::none, side::a, Probe, side::x, false, {empty}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloEnv, side::d, Probe, side::d, true, {empty}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloEnv, side::x, Probe, side::x, true, {empty}},
        // Only a Probe is the general's.
        {{FlankLeft},
         FlankLeft,
         R::optEnv,
         P::optTarvelloEnv,
         side::a,
         FlankLeft,
         side::a,
         true,
         {empty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick + " as " + c.card + " with " + c.side);
        // A new table for each row starts at round 0, which is why every row expects round 1
        // below.
        Table t;
        Battle& b = t.battle;
        t.attacker(c.hand);
        b.frame1 = c.reserveAs;
        b.tarvelloOption = c.probeAs;
        b.generalSide = c.side;
        // Enabled in every row, wherever the general stands, so a disabled frame afterwards can
        // only come from the play.
        b.fraTarvelloEnabled = true;
        t.pick(c.pick);
        b.AttackerPlay();

        EXPECT_EQ(t.cards.attackerCard, c.card);
        EXPECT_EQ(t.cards.roundNumber, 1);
        // The card is announced as picked, before any conversion.
        EXPECT_EQ(b.lblCard.caption, "Round  1 Attacker plays " + c.pick);
        EXPECT_EQ(b.generalSide, c.sideAfter);
        EXPECT_EQ(b.fraTarvelloEnabled, c.frameAfter);
        EXPECT_EQ(t.hand(t.cards.attackerHand, static_cast<int>(c.hand.size())), c.handAfter);
        // The list should show the remaining cards without the gap: {FlankLeft, empty, Probe} is
        // listed as FlankLeft, Probe.
        std::vector<Card> listed;
        for (const auto& s : c.handAfter)
            if (s != empty)
                listed.push_back(s);
        EXPECT_EQ(b.cmbAttacker.items(), listed);
        // The play leaves no pick behind, so another call needs a new one.
        EXPECT_EQ(b.cmbAttacker.text(), empty);
        EXPECT_EQ(b.frame1, c.reserveAs); // the options are only read
        EXPECT_EQ(b.tarvelloOption, c.probeAs);
        // A play draws no random number and does not show the pursuit window.
        EXPECT_EQ(t.random.drawn, 0);
        EXPECT_EQ(t.pursuit.shown, 0);
    }
}

// Starts from round 11 to show that the round is raised by one rather than set, and that the
// caption carries the raised number, 12.
TEST(AttackerPlay, CountsOnFromTheRoundReached) {
    Table t;
    t.attacker({Envelopment, FlankRight});
    t.cards.roundNumber = 11;
    t.pick(FlankRight);
    t.battle.AttackerPlay();
    EXPECT_EQ(t.cards.roundNumber, 12);
    EXPECT_EQ(t.battle.lblCard.caption, "Round  12 Attacker plays Flank Right");
}

TEST(AttackerPlay, NothingPickedDoesNothing) {
    Table t;
    Battle& b = t.battle;
    t.attacker({Envelopment, Probe});
    b.generalSide = side::a;
    // With the general at the attacker's side this turns the Probe into an Envelopment, so a
    // repeated play would have a visible card to overwrite.
    b.tarvelloOption = P::optTarvelloEnv;
    t.pick(Probe);
    b.AttackerPlay();
    // Stops the test here if the first play failed, since the checks below compare against its
    // outcome.
    ASSERT_EQ(t.cards.attackerCard, Envelopment);

    // A second call in the same exchange: the list has no pick left.
    const Cards before = t.cards;
    const std::vector<Card> items = b.cmbAttacker.items();
    // A marker text shows any rewriting of the caption, even with the same words as before.
    b.lblCard.caption = "kept";
    b.AttackerPlay();
    EXPECT_EQ(t.cards.attackerCard, Envelopment);
    // Still the round of the first play; a second play would have made it 2.
    EXPECT_EQ(t.cards.roundNumber, 1);
    EXPECT_TRUE(t.cards.attackerHand == before.attackerHand);
    EXPECT_EQ(b.cmbAttacker.items(), items);
    EXPECT_EQ(b.lblCard.caption, "kept");
}

// Choosing optTarvelloProbe does not use up the general, so the choice is still open for the next
// Probe. The first play keeps its Probe and the general; the second turns the other Probe into a
// Flank Left and uses the general up.
TEST(AttackerPlay, AKeptProbeCanBeConvertedLater) {
    Table t;
    Battle& b = t.battle;
    t.attacker({Probe, Probe, FrontalAssault});
    b.generalSide = side::a;
    b.fraTarvelloEnabled = true;
    b.tarvelloOption = P::optTarvelloProbe;
    t.pick(Probe);
    b.AttackerPlay();
    EXPECT_EQ(t.cards.attackerCard, Probe);
    EXPECT_EQ(b.generalSide, side::a);

    b.tarvelloOption = P::optTarvelloFL;
    // The first play cleared the pick, so the second Probe has to be picked anew from the list.
    t.pick(Probe);
    b.AttackerPlay();
    EXPECT_EQ(t.cards.attackerCard, FlankLeft);
    EXPECT_EQ(b.generalSide, side::x);
    EXPECT_FALSE(b.fraTarvelloEnabled);
    // Names the Probe that was picked although attackerCard is already FlankLeft: the caption does
    // not follow the conversion.
    EXPECT_EQ(b.lblCard.caption, "Round  2 Attacker plays Probe");
    // Each play emptied one Probe slot, the first and then the second, leaving only the third card
    // to list.
    EXPECT_EQ(b.cmbAttacker.items(), (std::vector<Card>{FrontalAssault}));
}

// The played card comes from the list's pick, not from the hand. A pick that no slot holds is
// still played, but the hand stays as it was.
TEST(AttackerPlay, AListItemNoLongerInTheHandEmptiesNoSlot) {
    Table t;
    t.attacker({FlankLeft});
    t.battle.cmbAttacker.addItem(Probe); // the list out of step with the hand
    t.pick(Probe);
    t.battle.AttackerPlay();
    EXPECT_EQ(t.cards.attackerHand(1), FlankLeft);
    // The added Probe is gone from the list after the play, while FlankLeft, which the hand still
    // holds, stays listed.
    EXPECT_EQ(t.battle.cmbAttacker.items(), (std::vector<Card>{FlankLeft}));
    EXPECT_EQ(t.cards.attackerCard, Probe);
}
