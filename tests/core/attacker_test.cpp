// The attacker's play: the announcement, the slot it empties, the list, and the conversions
// of a Reserve and of the general's Probe.
#include "fakes.h"

#include <gtest/gtest.h>

using namespace card;

namespace {
using R = ReserveOption;
using P = ProbeOption;
} // namespace

// Each case lays out a fresh table, picks one card from the list and calls AttackerPlay once. The
// cases follow the two conversions in their order: a Reserve first becomes the card of its frame,
// and only then is the result tested as the general's Probe, so one play can pass through both.
TEST(AttackerPlay, PlaysThePickAndConvertsIt) {
    const struct {
        std::vector<std::string> hand;
        std::string pick;
        R reserveAs;
        // Read only when the card has become a Probe and the side is "a". With none chosen the
        // card stays a Probe, yet the general is still used up.
        P probeAs;
        // "a" lets the general's choice apply; "d" and "x" leave the Probe as it is. A conversion
        // sets the side to "x", so it can happen once.
        const char* side;
        std::string card; // attackerCard afterwards
        const char* sideAfter;
        bool frameAfter; // fraTarvello starts enabled
        // A played card leaves an empty text in its slot and the others keep their positions, so
        // slot numbers stay valid through the battle.
        std::vector<std::string> handAfter;
    } cases[] = {
        // As picked: no conversion applies.
        {{FlankLeft, FrontalAssault, Probe},
         FrontalAssault,
         R::optEnv,
         P::optTarvelloProbe,
         "x",
         FrontalAssault,
         "x",
         true,
         {FlankLeft, "", Probe}},
        // Of two equal cards the lower slot is played.
        {{Envelopment, FlankLeft, FrontalAssault, Probe, Probe},
         Probe,
         R::optEnv,
         P::optTarvelloEnv,
         "x",
         Probe,
         "x",
         true,
         {Envelopment, FlankLeft, FrontalAssault, "", Probe}},
        // A Reserve counts as the card chosen in its frame.
        {{Reserve}, Reserve, R::optEnv, P::optTarvelloProbe, "x", Envelopment, "x", true, {""}},
        {{Reserve}, Reserve, R::optFA, P::optTarvelloProbe, "x", FrontalAssault, "x", true, {""}},
        {{Reserve}, Reserve, R::optFL, P::optTarvelloProbe, "x", FlankLeft, "x", true, {""}},
        {{Reserve}, Reserve, R::optFR, P::optTarvelloProbe, "x", FlankRight, "x", true, {""}},
        {{Reserve}, Reserve, R::optP, P::optTarvelloProbe, "x", Probe, "x", true, {""}},
        {{Reserve}, Reserve, R::none, P::optTarvelloProbe, "x", Reserve, "x", true, {""}},
        // A Reserve turned Probe is turned again by the general's choice, using it up.
        {{Reserve}, Reserve, R::optP, P::optTarvelloEnv, "a", Envelopment, "x", false, {""}},
        {{Reserve}, Reserve, R::optP, P::optTarvelloProbe, "a", Probe, "a", true, {""}},
        {{Reserve}, Reserve, R::optFL, P::optTarvelloEnv, "a", FlankLeft, "a", true, {""}},
        // The general's Probe.
        {{Probe}, Probe, R::optEnv, P::optTarvelloProbe, "a", Probe, "a", true, {""}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloEnv, "a", Envelopment, "x", false, {""}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloFR, "a", FlankRight, "x", false, {""}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloFL, "a", FlankLeft, "x", false, {""}},
        {{Probe}, Probe, R::optEnv, P::none, "a", Probe, "x", false, {""}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloEnv, "d", Probe, "d", true, {""}},
        {{Probe}, Probe, R::optEnv, P::optTarvelloEnv, "x", Probe, "x", true, {""}},
        // Only a Probe is the general's.
        {{FlankLeft}, FlankLeft, R::optEnv, P::optTarvelloEnv, "a", FlankLeft, "a", true, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pick + " as " + c.card + " with " + c.side);
        Table t;
        Battle& b = t.battle;
        t.attacker(c.hand);
        b.frame1 = c.reserveAs;
        b.tarvelloOption = c.probeAs;
        b.generalSide = c.side;
        // Enabled beforehand, so that a disabled frame afterwards can only come from the play
        // using up the general.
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
        // The list is expected to hold the remaining cards in slot order without the gaps: a hand
        // of Flank Left, empty, Probe lists two items.
        std::vector<std::string> listed;
        for (const auto& s : c.handAfter)
            if (!s.empty())
                listed.push_back(s);
        EXPECT_EQ(b.cmbAttacker.items, listed);
        // An empty text means that no pick is left, which is what makes a repeated call harmless.
        EXPECT_EQ(b.cmbAttacker.text(), "");
        EXPECT_EQ(b.frame1, c.reserveAs); // the options are only read
        EXPECT_EQ(b.tarvelloOption, c.probeAs);
        // The play is fully determined by the pick and the options: no random number is drawn and
        // the pursuit window is not opened.
        EXPECT_EQ(t.random.drawn, 0);
        EXPECT_EQ(t.pursuit.shown, 0);
    }
}

TEST(AttackerPlay, CountsOnFromTheRoundReached) {
    Table t;
    t.attacker({Envelopment, FlankRight});
    // A two-digit round shows that the number is counted up from the stored value and written
    // without padding: 11 becomes 12.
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
    b.generalSide = "a";
    // With the side "a" this turns the picked Probe into an Envelopment, so the first call leaves
    // a card different from the one picked.
    b.tarvelloOption = P::optTarvelloEnv;
    t.pick(Probe);
    b.AttackerPlay();
    // Fatal on failure, because the rest compares against the state this first play must have
    // produced.
    ASSERT_EQ(t.cards.attackerCard, Envelopment);

    // A second call in the same exchange: the list has no pick left.
    const Cards before = t.cards;
    const std::vector<std::string> items = b.cmbAttacker.items;
    // A marker text: a second announcement, even one with the same words as the first, would
    // overwrite it.
    b.lblCard.caption = "kept";
    b.AttackerPlay();
    EXPECT_EQ(t.cards.attackerCard, Envelopment);
    EXPECT_EQ(t.cards.roundNumber, 1);
    EXPECT_TRUE(t.cards.attackerHand == before.attackerHand);
    EXPECT_EQ(b.cmbAttacker.items, items);
    EXPECT_EQ(b.lblCard.caption, "kept");
}

// Keeping the Probe as a Probe does not use up the general, so the choice remains open for the
// next one. Two Probes are dealt to play both ways in one battle.
TEST(AttackerPlay, AKeptProbeCanBeConvertedLater) {
    Table t;
    Battle& b = t.battle;
    t.attacker({Probe, Probe, FrontalAssault});
    b.generalSide = "a";
    b.fraTarvelloEnabled = true;
    b.tarvelloOption = P::optTarvelloProbe;
    t.pick(Probe);
    b.AttackerPlay();
    EXPECT_EQ(t.cards.attackerCard, Probe);
    EXPECT_EQ(b.generalSide, "a");

    b.tarvelloOption = P::optTarvelloFL;
    t.pick(Probe);
    b.AttackerPlay();
    EXPECT_EQ(t.cards.attackerCard, FlankLeft);
    EXPECT_EQ(b.generalSide, "x");
    EXPECT_FALSE(b.fraTarvelloEnabled);
    // The caption still names the Probe although the card now counts as a Flank Left, because the
    // announcement comes before the conversion.
    EXPECT_EQ(b.lblCard.caption, "Round  2 Attacker plays Probe");
    EXPECT_EQ(b.cmbAttacker.items, (std::vector<std::string>{FrontalAssault}));
}

TEST(AttackerPlay, AListItemNoLongerInTheHandEmptiesNoSlot) {
    Table t;
    t.attacker({FlankLeft});
    t.battle.cmbAttacker.addItem(Probe); // the list out of step with the hand
    t.pick(Probe);
    t.battle.AttackerPlay();
    // The slot is found by looking for the card's name in the hand; with no Probe there, the Flank
    // Left must survive.
    EXPECT_EQ(t.cards.attackerHand(1), FlankLeft);
    // The list is filled again from the hand, which drops the stray Probe and brings the two back
    // into step.
    EXPECT_EQ(t.battle.cmbAttacker.items, (std::vector<std::string>{FlankLeft}));
    // The picked text still becomes the attacker's card, even though no slot held it.
    EXPECT_EQ(t.cards.attackerCard, Probe);
}
