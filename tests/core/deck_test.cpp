// The battle's start values, the deck as built at load, the card order and the reset.
#include "fakes.h"

#include <gtest/gtest.h>

using namespace card;

TEST(Load, SetsTheWindowUpAndBuildsTheDeckOnce) {
    Table t;
    const Battle& b = t.battle;
    EXPECT_EQ(b.lblDraw.caption, "Click on the head to draw the Attacker's Hand");
    EXPECT_EQ(b.frame1, ReserveOption::optEnv);
    EXPECT_EQ(b.tarvelloOption, ProbeOption::optTarvelloProbe);
    EXPECT_FALSE(b.lblDefenderHand.visible);
    EXPECT_FALSE(b.fraTarvelloEnabled);
    EXPECT_EQ(t.random.log, "R"); // seeded from the clock, nothing drawn
    EXPECT_EQ(b.lblCard.caption, "");
    EXPECT_TRUE(b.cmbAttacker.items().empty());
    EXPECT_TRUE(b.cmbDefender.items().empty());
    EXPECT_EQ(t.cards.roundNumber, 0);
    EXPECT_EQ(t.cards.attackerCard, empty);
    EXPECT_EQ(t.cards.decidingCard, empty);
    EXPECT_EQ(b.defenderCard, empty);
    EXPECT_EQ(b.generalSide, side::x);
    EXPECT_EQ(b.cardMatched, 0);
    EXPECT_EQ(b.attackerCount, 0);
    EXPECT_EQ(b.defenderTactical, 0);
}

TEST(Load, DeckHoldsEachGroupInItsPositions) {
    Table t;
    const struct {
        Card name;
        int first, last;
    } groups[] = {{FrontalAssault, 1, 12}, {FlankLeft, 13, 21},   {FlankRight, 22, 30},
                  {Probe, 31, 38},         {Envelopment, 39, 44}, {Reserve, 45, 48}};
    for (const auto& g : groups)
        for (int p = g.first; p <= g.last; ++p)
            EXPECT_EQ(t.battle.deck(p), g.name) << "position " << p;
}

TEST(CardOrder, SortsByCharacterCode) {
    Hand h;
    const std::vector<Card> dealt{Reserve,    Probe,     FrontalAssault,
                                  FlankRight, FlankLeft, Envelopment};
    for (int i = 1; i <= 6; ++i)
        h(i) = dealt[static_cast<std::size_t>(i - 1)];
    h(7) = Envelopment; // beyond the count: never touched, though it sorts first
    sortHand(h, 6);
    const std::vector<Card> sorted{Envelopment,    FlankLeft, FlankRight,
                                   FrontalAssault, Probe,     Reserve};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(h(i), sorted[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(h(7), Envelopment);

    // The empty text and "0" sort before every card name.
    Hand g;
    g(1) = Envelopment;
    g(2) = reset;
    g(3) = empty;
    sortHand(g, 3);
    EXPECT_EQ(g(1), empty);
    EXPECT_EQ(g(2), reset);
    EXPECT_EQ(g(3), Envelopment);
}

// The second slot holds a card that sorts before the first. A sort that looked one slot past its
// count would swap them.
TEST(CardOrder, OneCardNeedsNoPass) {
    Hand h;
    h(1) = Reserve;
    h(2) = Envelopment;
    sortHand(h, 1);
    EXPECT_EQ(h(1), Reserve);
    EXPECT_EQ(h(2), Envelopment);
}

TEST(CardOrder, SlotsCountWhatTheyHoldHoweverTheyAreWritten) {
    Hand h;
    const auto counts = [&] {
        std::vector<int> c;
        for (const Card k : cardKinds)
            c.push_back(h.heldOf(k));
        return c;
    };
    h(1) = Probe;
    h(2) = Probe;
    h(3) = Reserve;
    h(20) = Envelopment; // the last slot counts too
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 0, 2, 1}));
    h(2) = empty;
    h(1) = h(3); // a slot copied to another
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 0, 0, 2}));
    sortHand(h, 20);
    EXPECT_EQ(counts(), (std::vector<int>{1, 0, 0, 0, 0, 2}));
    h.fill(19, reset); // the empty slots sorted first, then Envelopment, Reserve, Reserve
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(h.heldOf(reset), 19); // the reset slots are counted apart
    EXPECT_EQ(h(20), Reserve);
    const Hand copy = h;
    h(20) = empty;
    EXPECT_EQ(copy.heldOf(Reserve), 1);
    EXPECT_EQ(h.heldOf(Reserve), 0);
}

TEST(CardOrder, AHandInOrderIsListedAsItsSlotsAre) {
    // The attacker's list of a hand whose cards stand in order is worked out from what it
    // holds: the same items as read slot by slot, for every hand the deck can deal.
    forEachHandInOrder([](const Hand& h, int last) {
        for (const int count : {last, Hand::size}) {
            ComboList fromCounts, fromSlots;
            fromCounts.listHeld(h, count);
            fromSlots.listHeld(h.first(count));
            ASSERT_EQ(fromCounts.items(), fromSlots.items()) << count;
        }
    });
    // A reset slot is listed where it stands, and cards beyond the count are not listed.
    Hand h;
    h.fill(3, reset);
    h(2) = FlankLeft;
    h.settle();
    ComboList list;
    list.listHeld(h, 3);
    EXPECT_EQ(list.items(), (std::vector<Card>{reset, FlankLeft, reset}));
    h.fill(3, Probe);
    h(5) = Reserve;
    h.settle();
    list.listHeld(h, 3);
    EXPECT_EQ(list.items(), (std::vector<Card>{Probe, Probe, Probe}));
}

TEST(Reset, ClearsTheBattleOnTheWindowAndKeepsTheRest) {
    Table t;
    Battle& b = t.battle;
    t.attacker({FlankLeft, Probe, Reserve});
    t.defender({Envelopment, FrontalAssault});
    t.cards.attackerHand(4) = Probe; // beyond the counts: the reset leaves these alone
    t.cards.defenderHand(3) = Probe;
    b.attackerTactical = 4;
    b.defenderTactical = 2;
    t.cards.roundNumber = 7;
    b.cardMatched = 1;
    t.cards.attackerCard = FlankLeft;
    b.defenderCard = Envelopment;
    t.cards.decidingCard = Probe;
    b.generalSide = side::a;
    b.lblCard.caption = "something";
    b.lblDraw.caption = "summary";
    b.lblDefenderHand.caption = "\rEnvelopment";
    b.lblDefenderHand.visible = true;
    b.cmbAttacker.enabled = false;
    b.cmbAttacker.currentIndex = 1;
    b.cmbDefender.addItem(Envelopment);
    b.fraTarvelloEnabled = true;
    b.frame1 = ReserveOption::optFR;
    b.tarvelloOption = ProbeOption::optTarvelloFL;
    b.deck(1) = Reserve;
    const Deck deck = b.deck;

    b.menClear_Click();

    EXPECT_EQ(t.hand(t.cards.attackerHand, 4), (std::vector<Card>{reset, reset, reset, Probe}));
    EXPECT_EQ(t.hand(t.cards.defenderHand, 3), (std::vector<Card>{reset, reset, Probe}));
    EXPECT_EQ(t.cards.roundNumber, 0);
    EXPECT_EQ(b.lblCard.caption, "");
    EXPECT_EQ(b.lblDefenderHand.caption, "");
    EXPECT_TRUE(b.cmbAttacker.enabled);
    EXPECT_TRUE(b.cmbAttacker.items().empty());
    EXPECT_EQ(b.cmbAttacker.text(), empty);
    EXPECT_TRUE(b.cmbDefender.items().empty());
    EXPECT_EQ(b.generalSide, side::x);
    // Left alone:
    EXPECT_EQ(b.attackerCount, 3);
    EXPECT_EQ(b.defenderCount, 2);
    EXPECT_EQ(b.attackerTactical, 4);
    EXPECT_EQ(b.defenderTactical, 2);
    EXPECT_EQ(b.cardMatched, 1);
    EXPECT_EQ(t.cards.attackerCard, FlankLeft);
    EXPECT_EQ(b.defenderCard, Envelopment);
    EXPECT_EQ(t.cards.decidingCard, Probe);
    EXPECT_EQ(b.lblDraw.caption, "summary");
    EXPECT_TRUE(b.lblDefenderHand.visible);
    EXPECT_TRUE(b.fraTarvelloEnabled);
    EXPECT_EQ(b.frame1, ReserveOption::optFR);
    EXPECT_EQ(b.tarvelloOption, ProbeOption::optTarvelloFL);
    EXPECT_TRUE(b.deck == deck);
    EXPECT_EQ(t.random.drawn, 0);
}

TEST(Reset, NeverWalksPastTheLastSlot) {
    // A count typed out of range is stored before its prompt comes back.
    for (const std::int16_t count :
         {std::int16_t{0}, std::int16_t{-5}, std::int16_t{21}, std::int16_t{32767}}) {
        Table t;
        t.cards.attackerHand(1) = Probe;
        t.battle.attackerCount = count;
        t.battle.defenderCount = count;
        ASSERT_NO_THROW(t.battle.menClear_Click()) << count;
        EXPECT_EQ(t.cards.attackerHand(1), count > 0 ? reset : Probe);
        EXPECT_EQ(t.cards.defenderHand(20), count > 20 ? reset : empty);
    }
}

// The label's caption must outlast both calls, since showing and hiding only switch its visibility
// and do not write the text again.
TEST(ViewDefender, OnlyShowsAndHidesTheLabel) {
    Table t;
    t.battle.lblDefenderHand.caption = "\rProbe";
    t.battle.menDef_Click();
    EXPECT_TRUE(t.battle.lblDefenderHand.visible);
    t.battle.menHide_Click();
    EXPECT_FALSE(t.battle.lblDefenderHand.visible);
    EXPECT_EQ(t.battle.lblDefenderHand.caption, "\rProbe");
}
