// The defender's counter-play by its counting rule, and the attacker's automatic answer.
#include "fakes.h"

#include <gtest/gtest.h>

using namespace card;

namespace {
// Builds one group of a hand. Joined with operator+ below, times(2, Envelopment) + times(3,
// FlankLeft) puts the Envelopments in slots 1 and 2 and the Flank Lefts in slots 3 to 5.
std::vector<Card> times(int n, Card c) {
    return std::vector<Card>(static_cast<std::size_t>(n), c);
}
// The left side is taken by value, so the sum grows in a copy and named groups such as E and P can
// be used again in later rows.
std::vector<Card> operator+(std::vector<Card> a, const std::vector<Card>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

// Envelopments set a bar that rises with their number: 1 for one, 3 for two, 6 for three, 12 for
// six. Another group must reach it to be played instead, and Reserves must pass it: against two
// Envelopments, 3 Reserves lose and 4 win. Without Envelopments the group sizes are compared. Ties
// depend on the groups that meet: two Flank Lefts and two Flank Rights give Flank Right, two
// Probes more change nothing, but three Probes win.
TEST(DefenderPlay, ChoosesByTheCountingRule) {
    const auto E = times(1, Envelopment), FL = times(1, FlankLeft), FR = times(1, FlankRight),
               P = times(1, Probe), R = times(1, Reserve), FA = times(1, FrontalAssault),
               none = times(1, empty);
    const struct {
        std::vector<Card> hand;
        Card played; // as listed in cmbDefender
        // Counted from 1, and it is the first slot that holds the played card: with two
        // Envelopments before three Flank Lefts, slot 3 is emptied and slots 4 and 5 stay.
        int emptied; // the slot it leaves empty
    } cases[] = {
        {P, Probe, 1},
        {R, Reserve, 1},
        {times(3, Reserve), Reserve, 1},
        {E + FL, FlankLeft, 2},                                        // one Envelopment: bar 1
        {times(2, Envelopment) + times(2, FlankLeft), Envelopment, 1}, // two: bar 3
        {times(2, Envelopment) + times(3, FlankLeft), FlankLeft, 3},   // slot 5 taken, 3 emptied
        {times(2, Envelopment) + times(3, FlankLeft) + P, FlankLeft, 3},
        {times(3, Envelopment) + times(5, FrontalAssault), Envelopment, 1}, // bar 6
        {times(3, Envelopment) + times(6, FrontalAssault), FrontalAssault, 4},
        {times(4, Envelopment) + times(6, FlankLeft), FlankLeft, 5},
        {times(5, Envelopment) + times(5, Probe), Envelopment, 1},
        {times(6, Envelopment) + times(6, FlankLeft), Envelopment, 1}, // bar 12
        {times(2, Envelopment) + times(3, Reserve), Envelopment, 1},   // bar 3 against 3 Reserves
        {times(2, Envelopment) + times(4, Reserve), Reserve, 3},
        {E + times(2, Reserve), Reserve, 2},
        {times(2, FlankLeft) + times(2, FlankRight), FlankRight,
         3}, // a tie goes to the later group
        {times(2, FlankLeft) + times(2, FlankRight) + times(2, Probe), FlankRight, 3},
        {times(2, FlankLeft) + times(2, FlankRight) + times(3, Probe), Probe, 5},
        {FL + FR + P, FlankRight, 2},
        {FR + R, FlankRight, 1},
        {FR + times(3, Reserve), Reserve, 2},
        {FR + times(2, Reserve), Reserve, 2},
        {times(2, FlankRight) + times(2, Reserve), FlankRight, 1}, // a tie goes against Reserves
        {FL + FA + P + R, FrontalAssault, 2},
        {none + E + none + FL + none, FlankLeft, 4}, // played slots are passed over
        {none + none + R, Reserve, 3},
    };
    for (const auto& c : cases) {
        // Writes the hand out slot by slot, with "-" for an emptied one, so that a failure shows
        // which row it came from.
        std::string trace;
        for (const auto& s : c.hand)
            trace += (s == empty ? std::string("-") : nameOf(s)) + ",";
        SCOPED_TRACE(trace);
        Table t;
        Battle& b = t.battle;
        t.defender(c.hand);
        t.cards.roundNumber = 3;
        b.cmbDefender.addItem(Envelopment); // shown before: kept
        // A starting value that no row expects, so the check below passes only if defenderPlay
        // stores its choice.
        b.defenderCard = reset;
        b.defenderPlay();

        // A Reserve is played as an Envelopment: defenderCard and the caption get the converted
        // card, while the list and the emptied slot go by the Reserve that was held.
        const Card card = c.played == Reserve ? Envelopment : c.played;
        EXPECT_EQ(b.defenderCard, card);
        std::vector<Card> after = c.hand;
        // Slots count from 1 and the vector from 0. Comparing the whole hand also shows that no
        // other slot changed.
        after[static_cast<std::size_t>(c.emptied - 1)] = empty;
        EXPECT_EQ(t.hand(t.cards.defenderHand, static_cast<int>(c.hand.size())), after);
        EXPECT_EQ(t.cards.roundNumber, 4);
        EXPECT_EQ(b.cmbDefender.items(), (std::vector<Card>{Envelopment, c.played}));
        EXPECT_EQ(b.lblCard.caption, "Round  4defender plays " + nameOf(card));
        // The choice rests on the hand alone and must not use up a number, or the dice scripted
        // for the exchange tests would shift.
        EXPECT_EQ(t.random.drawn, 0);
    }
}

// Choosing a counter-play and answering it are separate steps. The attacker holds a Probe that
// could answer Flank Left while the general is on side::a, yet defenderPlay must leave that to
// match.
TEST(DefenderPlay, LeavesTheAttackerAlone) {
    Table t;
    t.attacker({Envelopment, Probe});
    t.defender({FlankLeft});
    t.cards.attackerCard = Probe;
    t.battle.cardMatched = 1;
    t.battle.generalSide = side::a;
    t.battle.defenderPlay();
    EXPECT_EQ(t.hand(t.cards.attackerHand, 2), (std::vector<Card>{Envelopment, Probe}));
    EXPECT_EQ(t.cards.attackerCard, Probe);
    EXPECT_EQ(t.battle.cardMatched, 1);
    EXPECT_EQ(t.battle.generalSide, side::a);
    EXPECT_EQ(t.pursuit.shown, 0);
}

// The lowest slot that can answer is taken. A card answers its own kind, a Reserve answers
// whatever is played, and with side::a a Probe also answers an Envelopment or a flank. Using the
// Probe that way spends the general and the side becomes side::x; a Probe that answers a Probe
// does not spend him.
TEST(Match, AnswersFromTheAttackersHand) {
    const struct {
        Card counter; // defenderCard
        std::vector<Card> hand;
        GeneralSide side;
        int answer; // the answering slot, 0 for none
        GeneralSide sideAfter;
    } cases[] = {
        {Envelopment,
         {Probe, Reserve},
         side::a,
         1,
         side::x}, // the general's Probe, not the Reserve
        {Envelopment, {Probe, Reserve}, side::d, 2, side::d},
        {Envelopment, {Probe, Reserve}, side::x, 2, side::x},
        {Envelopment, {Envelopment, Probe}, side::a, 1, side::a},
        {Envelopment, {FlankLeft, FlankRight, Reserve}, side::x, 3, side::x},
        {FlankLeft, {Envelopment, FlankLeft, Reserve}, side::a, 2, side::a},
        {FlankLeft, {Envelopment, Probe, Reserve}, side::a, 2, side::x},
        {FlankRight, {FlankLeft, Probe, Reserve}, side::a, 2, side::x},
        {FlankRight, {FlankRight, Probe}, side::a, 1, side::a},
        {FlankRight, {FlankLeft, empty, Probe}, side::d, 0, side::d},
        {FrontalAssault, {Envelopment, FrontalAssault, Reserve}, side::x, 2, side::x},
        {FrontalAssault,
         {Probe, Probe},
         side::a,
         0,
         side::a}, // the general's Probe does not answer it
        {Probe, {Probe}, side::a, 1, side::a},
        {Probe, {FrontalAssault, Reserve}, side::a, 2, side::a},
        {Probe, {Envelopment, FlankLeft}, side::x, 0, side::x},
        {FlankLeft, {empty, empty, empty}, side::a, 0, side::a}, // no card left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter + " with " + c.side + " answered by slot " +
                     std::to_string(c.answer));
        Table t;
        Battle& b = t.battle;
        t.attacker(c.hand);
        b.defenderCard = c.counter;
        b.generalSide = c.side;
        b.fraTarvelloEnabled = true;
        // Starts at the opposite of the expected result, so a value left over from before cannot
        // pass for a fresh one.
        b.cardMatched = c.answer ? 0 : 1; // set afresh either way
        t.cards.attackerCard = reset;
        t.cards.decidingCard = reset;
        t.cards.roundNumber = 4;
        b.match();

        std::vector<Card> after = c.hand;
        EXPECT_EQ(b.generalSide, c.sideAfter);
        // The frame starts enabled and must go off in just those rows where the general's Probe is
        // spent, which is where the side changes.
        EXPECT_EQ(b.fraTarvelloEnabled, b.generalSide == c.side);
        EXPECT_EQ(t.cards.roundNumber, 4);
        if (c.answer) {
            const std::size_t slot = static_cast<std::size_t>(c.answer - 1);
            EXPECT_EQ(b.cardMatched, 1);
            // The attacker's card is recorded as held: a Reserve that answers an Envelopment stays
            // a Reserve here.
            EXPECT_EQ(t.cards.attackerCard, c.hand[slot]);
            after[slot] = empty;
            EXPECT_EQ(b.lblCard.caption,
                      "Round   4 Attacker matches " + c.counter + " Attacker to play");
            EXPECT_EQ(t.cards.decidingCard, reset);
            EXPECT_EQ(t.pursuit.shown, 0);
            EXPECT_TRUE(b.cmbAttacker.enabled);
        } else {
            EXPECT_EQ(b.cardMatched, 0);
            EXPECT_EQ(t.cards.attackerCard, reset);
            EXPECT_EQ(b.lblCard.caption,
                      "Round   4  Unable to match " + nameOf(c.counter) + " Attacker loses");
            // The counter-play that could not be answered becomes the deciding card. When there is
            // an answer, decidingCard is left untouched.
            EXPECT_EQ(t.cards.decidingCard, c.counter);
            EXPECT_EQ(t.pursuit.shown, 1);
            EXPECT_FALSE(b.cmbAttacker.enabled);
        }
        EXPECT_EQ(t.hand(t.cards.attackerHand, static_cast<int>(c.hand.size())), after);
        // The hand keeps its gaps so that slot numbers stay valid, but the list offers only the
        // cards still held, in slot order.
        std::vector<Card> listed;
        for (const auto& s : after)
            if (s != empty)
                listed.push_back(s);
        EXPECT_EQ(b.cmbAttacker.items(), listed);
        EXPECT_EQ(b.cmbAttacker.text(), empty);
        EXPECT_EQ(t.random.drawn, 0);
    }
}

TEST(DefenderPlay, AHandInOrderIsCountedAsItIsScanned) {
    // Every hand the deck can deal, up to 20 cards, with the slots of played cards emptied
    // here and there: the rule worked out from what it holds takes the card the scan takes.
    const int hands = forEachHandInOrder([](const Hand& h, int last) {
        // Inside the lambda an ASSERT leaves only this call, so the walk goes on to the next hand
        // after a failure.
        ASSERT_TRUE(h.inOrderWithin(last));
        ASSERT_EQ(countedCard(h, reset), scannedCard(h.first(last), reset));
    });
    // Guards against a walk that visits few hands or none, which would let the comparison above
    // pass without proving much.
    EXPECT_GT(hands, 100000);
}

// countedCard is compared with the scan only for hands in order, so inOrderWithin has to tell them
// apart. Gaps do not break the order; a card before one that sorts ahead of it does, and so does a
// card beyond the given count.
TEST(DefenderPlay, ACardPutOutOfOrderIsScanned) {
    Hand h;
    h.fill(3, Envelopment);
    EXPECT_TRUE(h.inOrderWithin(3));
    EXPECT_FALSE(h.inOrderWithin(2)); // a card beyond the count
    h(2) = empty;
    EXPECT_TRUE(h.inOrderWithin(3));
    h(1) = Probe; // Probe, -, Envelopment
    EXPECT_FALSE(h.inOrderWithin(3));
    // Settling does not put the cards in order. Only the sort below makes the hand fit for
    // counting again.
    h.settle();
    EXPECT_FALSE(h.inOrderWithin(3));
    h.sort(3);
    EXPECT_TRUE(h.inOrderWithin(3));
    EXPECT_EQ(countedCard(h, reset), scannedCard(h.first(3), reset));
}
