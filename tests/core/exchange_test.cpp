// The exchange of one pick: the defender's scan, its initiative, the attacker's initiative
// and both endings, each with the dice it draws.
#include "fakes.h"

#include <gtest/gtest.h>

using namespace card;

namespace {
using Cards_ = std::vector<Card>;

// A value that makes the attacker's roll (not rounded down) come out as s.
double rollOf(double s) {
    // The roll is 6 times the number plus 1, so rollOf(1) is 0.0 and rollOf(3) is one third. Near
    // 3, neighbouring 32-bit floats are about 2.4e-7 apart: 3 + 1e-9 rounds back to 3, while 3 +
    // 1e-6 stays above it.
    return (s - 1) / 6;
}

// One pick from start to end. The defaults describe a plain exchange, matched in round 1 with no
// ending shown, so a row names only what differs. Designated initialisers must follow the order of
// the fields, so a new field has to go where the rows can keep that order.
struct Exchange {
    const char* name;
    // The position.
    Cards_ attacker = {}, defender = {};
    // The side the general is on before the pick. It decides whose Probe may answer an Envelopment
    // or a flank.
    GeneralSide side = side::x;
    int attackerTactical = 1, defenderTactical = 0;
    // Matters when the attacker plays his last card and the defender plays nothing: the old
    // defenderCard then becomes the deciding card, as in the row that starts with FlankRight and
    // expects it back.
    Card defenderCardBefore = empty;
    Card pick = {};
    std::vector<double> dice = {}; // every one must be drawn, and no more
    // The outcome.
    std::string caption = {};
    // Stays empty when the first slot tried matches the pick and no ending follows. A slot that
    // refuses the pick sets it to that pick, even if a later slot matches: Probe against Flank
    // Left, then Probe, gives Probe.
    Card deciding = empty;
    // The pick itself counts as round 1 and each counter-play adds one, so two counter-plays give
    // 3.
    double round = 1;
    // The cards as the defender held them. A Reserve is listed as Reserve even where the caption
    // calls it Envelopment.
    Cards_ listedDefender = {};
    // Counts the calls, not a state. It can reach 2, because the ending for a losing attacker may
    // be followed by the one for a pass that found no match.
    int shown = 0;
    // Goes off when the attacker loses, whether he cannot answer a counter-play or has no card
    // left. It stays on when he wins.
    bool enabled = true;
    // Slot by slot, with played cards left as empty, so each has the same length as the hand it
    // started from.
    Cards_ attackerAfter = {}, defenderAfter = {};
    // No row changes this default: in the rows where the general takes part, his Probe is spent
    // during the exchange and he leaves his side.
    GeneralSide sideAfter = side::x;
    // Ends at 0 when the last pass found no matching slot or a counter-play went unanswered,
    // otherwise at 1.
    double cardMatched = 1;
};

// Sets up the position, plays the pick through the table as a user would and compares the whole
// visible state, so that a side effect on something a row does not mention is caught as well.
void run(const Exchange& e) {
    SCOPED_TRACE(e.name);
    Table t;
    Battle& b = t.battle;
    t.attacker(e.attacker);
    t.defender(e.defender);
    b.generalSide = e.side;
    // The battle keeps its ratings as 16-bit integers, while the rows use plain int. They run from
    // 0 to 6, so nothing is lost.
    b.attackerTactical = static_cast<std::int16_t>(e.attackerTactical);
    b.defenderTactical = static_cast<std::int16_t>(e.defenderTactical);
    b.defenderCard = e.defenderCardBefore;
    b.cardMatched = 1; // set afresh by every pick
    // The numbers are handed out in the order listed, so a row also fixes the order in which the
    // two sides roll.
    t.random.add(e.dice);

    // If this throws, the ASSERT leaves run only, and the loop in the test goes on with the next
    // row.
    ASSERT_NO_THROW(t.play(e.pick));

    // A roll left out or added would shift the later numbers to the wrong side. Checking the count
    // first points to that before the outcomes are compared.
    EXPECT_EQ(t.random.drawn, static_cast<int>(e.dice.size()));
    EXPECT_EQ(b.lblCard.caption, e.caption);
    EXPECT_EQ(t.cards.decidingCard, e.deciding);
    EXPECT_EQ(t.cards.roundNumber, e.round);
    EXPECT_EQ(b.cmbDefender.items(), e.listedDefender);
    EXPECT_EQ(t.pursuit.shown, e.shown);
    EXPECT_EQ(b.cmbAttacker.enabled, e.enabled);
    // The size comes from the hand before the pick, so the emptied slots at the end are read and
    // compared too.
    EXPECT_EQ(t.hand(t.cards.attackerHand, static_cast<int>(e.attacker.size())), e.attackerAfter);
    EXPECT_EQ(t.hand(t.cards.defenderHand, static_cast<int>(e.defender.size())), e.defenderAfter);
    EXPECT_EQ(b.generalSide, e.sideAfter);
    EXPECT_EQ(b.cardMatched, e.cardMatched);
    // The list must follow the hand: after {empty, FrontalAssault, empty} it holds a single
    // Frontal Assault, and its text is cleared for the next pick.
    Cards_ listed;
    for (const auto& c : e.attackerAfter)
        if (c != empty)
            listed.push_back(c);
    EXPECT_EQ(b.cmbAttacker.items(), listed);
    EXPECT_EQ(b.cmbAttacker.text(), empty);
}
} // namespace

// The pick leaves the attacker's first slot that holds it, and the defender's slots are tried in
// order. After a match the defender rolls for the initiative, and a roll at or below its rating
// makes it counter-play. If it does not seize it, the attacker rolls, and a roll at or below his
// own rating sends the same card through the defender's hand again. A pass without a match draws
// only the attacker's number and ends with his win.
TEST(Exchange, OnePick) {
    // Take the row with a roll at his rating. Flank Left is refused by Frontal Assault and matched
    // by the Reserve. The defender rolls 1 against rating 0 and gains nothing. The attacker rolls
    // 3 against rating 3 and keeps the initiative, so Flank Left is tried again. The Reserve's
    // slot is now empty and nothing matches. The last number is drawn and the attacker wins, still
    // in round 1.
    const Exchange cases[] = {
        {.name = "a refused slot, then a match; the defender does not seize",
         .attacker = {FrontalAssault, Probe},
         .defender = {FlankLeft, Probe, Reserve},
         .pick = Probe,
         .dice = {face(1), face(6)},
         .caption = "Round   1 Card Probe matched play again",
         .deciding = Probe,
         .listedDefender = {Probe},
         .attackerAfter = {FrontalAssault, empty},
         .defenderAfter = {FlankLeft, empty, Reserve}},
        {.name = "the defending general's Probe answers a flank",
         .attacker = {FlankRight, FrontalAssault},
         .defender = {FlankLeft, Probe, Reserve},
         .side = side::d,
         .pick = FlankRight,
         .dice = {face(1), face(6)},
         .caption = "Round   1 Card Probe matched play again",
         .deciding = FlankRight,
         .listedDefender = {Probe},
         .attackerAfter = {empty, FrontalAssault},
         .defenderAfter = {FlankLeft, empty, Reserve}},
        {.name = "no slot matches",
         .attacker = {FlankLeft, FrontalAssault},
         .defender = {FrontalAssault, FrontalAssault, FrontalAssault},
         .attackerTactical = 6,
         .pick = FlankLeft,
         .dice = {rollOf(1)},
         .caption = "Round  1 Cannot match Flank Left, Attacker wins",
         .deciding = FlankLeft,
         .shown = 1,
         .attackerAfter = {empty, FrontalAssault},
         .defenderAfter = {FrontalAssault, FrontalAssault, FrontalAssault},
         .cardMatched = 0},
        {.name = "a roll above the rating keeps the initiative with the attacker",
         .attacker = {FlankLeft, FrontalAssault, FrontalAssault},
         .defender = {FlankLeft, Probe},
         .defenderTactical = 3,
         .pick = FlankLeft,
         .dice = {face(4), face(1)},
         .caption = "Round   1 Card Flank Left matched play again",
         .listedDefender = {FlankLeft},
         .attackerAfter = {empty, FrontalAssault, FrontalAssault},
         .defenderAfter = {empty, Probe}},
        {.name = "a roll at the rating seizes it; the attacker cannot answer",
         .attacker = {FlankLeft, FrontalAssault, FrontalAssault},
         .defender = {FlankLeft, Probe},
         .defenderTactical = 3,
         .pick = FlankLeft,
         .dice = {face(3), face(1), face(1)},
         .caption = "Round   2  Unable to match Probe Attacker loses",
         .deciding = Probe,
         .round = 2,
         .listedDefender = {FlankLeft, Probe},
         .shown = 2,
         .enabled = false,
         .attackerAfter = {empty, FrontalAssault, FrontalAssault},
         .defenderAfter = {empty, empty},
         .cardMatched = 0},
        {.name = "an Envelopment seizes the initiative even with rating 0",
         .attacker = {Envelopment, FlankLeft, FrontalAssault},
         .defender = {Envelopment, FlankLeft},
         .pick = Envelopment,
         .dice = {face(6), face(6), face(1)},
         .caption = "Round   2 Attacker matches Flank Left Attacker to play",
         .round = 2,
         .listedDefender = {Envelopment, FlankLeft},
         .attackerAfter = {empty, empty, FrontalAssault},
         .defenderAfter = {empty, empty}},
        {.name = "rating 6 counter-plays until the attacker fails",
         .attacker = {FlankLeft, FlankRight, FrontalAssault},
         .defender = {FlankLeft, FlankLeft, FlankRight, Probe},
         .defenderTactical = 6,
         .pick = FlankLeft,
         .dice = {face(6), face(6), face(6), face(1)},
         .caption = "Round   3  Unable to match Probe Attacker loses",
         .deciding = Probe,
         .round = 3,
         .listedDefender = {FlankLeft, FlankRight, Probe},
         .shown = 2,
         .enabled = false,
         .attackerAfter = {empty, empty, FrontalAssault},
         .defenderAfter = {empty, FlankLeft, empty, empty},
         .cardMatched = 0},
        {.name = "the defender's Reserve played as Envelopment, answered by a Reserve",
         .attacker = {FrontalAssault, FrontalAssault, Reserve},
         .defender = {FrontalAssault, Reserve},
         .attackerTactical = 6,
         .defenderTactical = 6,
         .pick = FrontalAssault,
         .dice = {face(1), face(1), rollOf(1)},
         .caption = "Round   2 Attacker matches Envelopment Attacker to play",
         .round = 2,
         .listedDefender = {FrontalAssault, Reserve},
         .shown = 1,
         .attackerAfter = {empty, FrontalAssault, empty},
         .defenderAfter = {empty, empty},
         .cardMatched = 0},
        {.name = "a Reserve the defender plays counts as Envelopment and keeps the initiative",
         .attacker = {FrontalAssault, FrontalAssault, Probe},
         .defender = {FrontalAssault, Reserve, Reserve},
         .side = side::a,
         .defenderTactical = 1,
         .pick = FrontalAssault,
         .dice = {face(1), face(6), face(1), face(1)},
         .caption = "Round   3  Unable to match Envelopment Attacker loses",
         .deciding = Envelopment,
         .round = 3,
         .listedDefender = {FrontalAssault, Reserve, Reserve},
         .shown = 2,
         .enabled = false,
         .attackerAfter = {empty, FrontalAssault, empty},
         .defenderAfter = {empty, empty, empty},
         .cardMatched = 0},
        {.name = "an Envelopment answered by an Envelopment",
         .attacker = {Envelopment, Envelopment, FrontalAssault},
         .defender = {Envelopment, Envelopment},
         .pick = Envelopment,
         .dice = {face(6), face(1), face(1)},
         .caption = "Round   2 Attacker matches Envelopment Attacker to play",
         .round = 2,
         .listedDefender = {Envelopment, Envelopment},
         .shown = 1,
         .attackerAfter = {empty, empty, FrontalAssault},
         .defenderAfter = {empty, empty},
         .cardMatched = 0},
        {.name = "a Reserve matches an Envelopment: new passes without a play",
         .attacker = {Envelopment, FrontalAssault},
         .defender = {FrontalAssault, Reserve, Reserve},
         .pick = Envelopment,
         .dice = {face(1), face(6), face(1), face(6), face(6)},
         .caption = "Round  1 Cannot match Envelopment, Attacker wins",
         .deciding = Envelopment,
         .listedDefender = {Reserve, Reserve},
         .shown = 1,
         .attackerAfter = {empty, FrontalAssault},
         .defenderAfter = {FrontalAssault, empty, empty},
         .cardMatched = 0},
        {.name = "the attacker keeps the initiative on a roll at his rating",
         .attacker = {FlankLeft, FlankLeft, FrontalAssault},
         .defender = {FrontalAssault, Reserve},
         .attackerTactical = 3,
         .pick = FlankLeft,
         .dice = {face(1), rollOf(3), face(6)},
         .caption = "Round  1 Cannot match Flank Left, Attacker wins",
         .deciding = FlankLeft,
         .listedDefender = {Reserve},
         .shown = 1,
         .attackerAfter = {empty, FlankLeft, FrontalAssault},
         .defenderAfter = {FrontalAssault, empty},
         .cardMatched = 0},
        {.name = "his roll is rounded to a 32-bit float, so a hair above his rating counts",
         .attacker = {FlankLeft, FlankLeft, FrontalAssault},
         .defender = {FrontalAssault, Reserve},
         .attackerTactical = 3,
         .pick = FlankLeft,
         .dice = {face(1), rollOf(3 + 1e-9), face(6)},
         .caption = "Round  1 Cannot match Flank Left, Attacker wins",
         .deciding = FlankLeft,
         .listedDefender = {Reserve},
         .shown = 1,
         .attackerAfter = {empty, FlankLeft, FrontalAssault},
         .defenderAfter = {FrontalAssault, empty},
         .cardMatched = 0},
        {.name = "and is not rounded down: just above his rating loses the initiative",
         .attacker = {FlankLeft, FlankLeft, FrontalAssault},
         .defender = {FrontalAssault, Reserve},
         .attackerTactical = 3,
         .pick = FlankLeft,
         .dice = {face(1), rollOf(3 + 1e-6)},
         .caption = "Round   1 Card Reserve matched play again",
         .deciding = FlankLeft,
         .listedDefender = {Reserve},
         .attackerAfter = {empty, FlankLeft, FrontalAssault},
         .defenderAfter = {FrontalAssault, empty}},
        {.name = "rating 1 keeps the initiative only on a zero",
         .attacker = {FlankLeft, FlankLeft, FrontalAssault},
         .defender = {FrontalAssault, Reserve},
         .pick = FlankLeft,
         .dice = {face(1), 0.0, face(6)},
         .caption = "Round  1 Cannot match Flank Left, Attacker wins",
         .deciding = FlankLeft,
         .listedDefender = {Reserve},
         .shown = 1,
         .attackerAfter = {empty, FlankLeft, FrontalAssault},
         .defenderAfter = {FrontalAssault, empty},
         .cardMatched = 0},
        {.name = "rating 6 does not always keep it",
         .attacker = {FlankLeft, FlankLeft, FrontalAssault},
         .defender = {FrontalAssault, Reserve},
         .attackerTactical = 6,
         .pick = FlankLeft,
         .dice = {face(1), face(6)},
         .caption = "Round   1 Card Reserve matched play again",
         .deciding = FlankLeft,
         .listedDefender = {Reserve},
         .attackerAfter = {empty, FlankLeft, FrontalAssault},
         .defenderAfter = {FrontalAssault, empty}},
        {.name = "the same cards never keep it",
         .attacker = {FlankLeft, FlankLeft, FrontalAssault},
         .defender = {FlankLeft, Reserve},
         .attackerTactical = 6,
         .pick = FlankLeft,
         .dice = {face(1), 0.0},
         .caption = "Round   1 Card Flank Left matched play again",
         .listedDefender = {FlankLeft},
         .attackerAfter = {empty, FlankLeft, FrontalAssault},
         .defenderAfter = {empty, Reserve}},
        {.name = "his last card against a Reserve: no match, the attacker loses",
         .attacker = {Envelopment},
         .defender = {FlankLeft, Reserve},
         .attackerTactical = 6,
         .defenderCardBefore = FlankRight,
         .pick = Envelopment,
         .dice = {0.0},
         .caption = "No more cards to play, Attacker loses",
         .deciding = FlankRight,
         .shown = 1,
         .enabled = false,
         .attackerAfter = {empty},
         .defenderAfter = {FlankLeft, Reserve}},
        {.name = "his last card, nothing would match: shown by both endings",
         .attacker = {Probe},
         .defender = {FlankLeft, FrontalAssault},
         .pick = Probe,
         .dice = {0.0},
         .caption = "No more cards to play, Attacker loses",
         .deciding = empty,
         .shown = 2,
         .enabled = false,
         .attackerAfter = {empty},
         .defenderAfter = {FlankLeft, FrontalAssault},
         .cardMatched = 0},
        {.name = "his last card uses up the defending general's Probe though refused",
         .attacker = {FlankRight},
         .defender = {Probe, Reserve},
         .side = side::d,
         .pick = FlankRight,
         .dice = {face(1)},
         .caption = "No more cards to play, Attacker loses",
         .shown = 1,
         .enabled = false,
         .attackerAfter = {empty},
         .defenderAfter = {Probe, Reserve}},
        {.name = "he answers a counter-play with his last card",
         .attacker = {Envelopment, FlankLeft},
         .defender = {Envelopment, FlankLeft},
         .pick = Envelopment,
         .dice = {face(6), face(6), face(1)},
         .caption = "No more cards to play, Attacker loses",
         .deciding = FlankLeft,
         .round = 2,
         .listedDefender = {Envelopment, FlankLeft},
         .shown = 1,
         .enabled = false,
         .attackerAfter = {empty, empty},
         .defenderAfter = {empty, empty}},
        {.name = "the attacking general's Probe answers a counter-play",
         .attacker = {FlankLeft, Probe, Reserve},
         .defender = {FlankLeft, FlankRight},
         .side = side::a,
         .defenderTactical = 6,
         .pick = FlankLeft,
         .dice = {face(6), face(1), face(1)},
         .caption = "Round   2 Attacker matches Flank Right Attacker to play",
         .round = 2,
         .listedDefender = {FlankLeft, FlankRight},
         .attackerAfter = {empty, empty, Reserve},
         .defenderAfter = {empty, empty}},
    };
    // Each row gets its own Table inside run, so neither cards nor unused numbers carry over from
    // one row to the next.
    for (const auto& e : cases)
        run(e);
}

// The table above does not look at the frame or at attackerCard, so this repeats its row with the
// attacking general and checks both.
TEST(Exchange, AttackersGeneralsProbeSpentInTheExchangeDisablesItsFrame) {
    Table t;
    t.attacker({FlankLeft, Probe, Reserve});
    // Flank Left matches the pick, which leaves Flank Right as the only counter-play. The attacker
    // has no Flank Right, so the general's Probe in slot 2 answers before the Reserve in slot 3.
    t.defender({FlankLeft, FlankRight});
    t.battle.generalSide = side::a;
    t.battle.fraTarvelloEnabled = true;
    // With rating 6 a roll of 6 still seizes the initiative, so the counter-play is certain to
    // come.
    t.battle.defenderTactical = 6;
    t.random.add({face(6), face(1), face(1)});
    t.play(FlankLeft);
    EXPECT_FALSE(t.battle.fraTarvelloEnabled);
    EXPECT_EQ(t.cards.attackerCard, Probe); // as held, not converted
}

// Winning does not close the battle: the list stays enabled, and the next pick starts a new round
// with the hands as they are.
TEST(Exchange, AfterAttackerWinsFurtherPicksGoOn) {
    Table t;
    t.attacker({FlankLeft, FrontalAssault, Probe});
    t.defender({FrontalAssault, Probe});
    // One number is enough, since neither Frontal Assault nor Probe matches Flank Left and only
    // the attacker rolls.
    t.random.add({face(1)});
    t.play(FlankLeft);
    ASSERT_EQ(t.battle.lblCard.caption, "Round  1 Cannot match Flank Left, Attacker wins");
    ASSERT_TRUE(t.battle.cmbAttacker.enabled);
    // Two numbers this time: the match brings a roll by the defender, whose rating 0 cannot be
    // reached by a 1, and then one by the attacker.
    t.random.add({face(1), face(1)});
    t.play(FrontalAssault);
    EXPECT_EQ(t.battle.lblCard.caption, "Round   2 Card Frontal Assault matched play again");
    // The first slot matches at once, so no refusal overwrites the deciding card.
    EXPECT_EQ(t.cards.decidingCard, FlankLeft); // kept from the first pick
    // Still the one ending from the first pick; a matched card shows no other.
    EXPECT_EQ(t.pursuit.shown, 1);
    // The count runs over both picks: 1 and then 2.
    EXPECT_EQ(t.random.drawn, 3);
}

// A defender that holds no card cannot counter-play: its initiative ends as if its roll had
// failed, and the attacker's next card finds nothing to match it.
TEST(Exchange, DefenderWithNoCardLeftEndsItsInitiative) {
    // The rows reach an empty defender's hand in different ways: by a plain match, by an
    // Envelopment that seizes the initiative whatever the roll, by an answered counter-play, and
    // by a Reserve that matched.
    const struct {
        const char* name;
        Cards_ attacker, defender;
        int attackerTactical, defenderTactical;
        Card pick;
        std::vector<double> dice;
        std::string caption;
        // The rounds counted by the first pick. Only the row with a real counter-play reaches 2;
        // an initiative without a card to play adds none.
        double round;
        Cards_ listedDefender;
        // It is 1 only in the Reserve row. There the attacker's 0.0 makes a roll of 1, which is at
        // his rating, so his card passes again through an empty hand and he wins at once.
        int shown;
        Card next; // then picked: nothing left to match it
    } cases[] = {
        {"matched with its last card, rolls low enough to seize",
         {FlankLeft, FrontalAssault, FrontalAssault},
         {FlankLeft},
         1,
         6,
         FlankLeft,
         {face(1), face(6)},
         "Round   1 Card Flank Left matched play again",
         1,
         {FlankLeft},
         0,
         FrontalAssault},
        {"matched with its last Envelopment, which keeps the initiative whatever it rolls",
         {Envelopment, FrontalAssault, FrontalAssault},
         {Envelopment},
         1,
         0,
         Envelopment,
         {face(6), face(6)},
         "Round   1 Card Envelopment matched play again",
         1,
         {Envelopment},
         0,
         FrontalAssault},
        {"its last counter-play answered, it rolls low enough again",
         {Envelopment, FlankLeft, FrontalAssault, FrontalAssault},
         {Envelopment, FlankLeft},
         1,
         6,
         Envelopment,
         {face(6), face(1), face(6)},
         "Round   2 Attacker matches Flank Left Attacker to play",
         2,
         {Envelopment, FlankLeft},
         0,
         FrontalAssault},
        {"matched with its last Reserve: the attacker's initiative step follows, and his new "
         "pass finds nothing",
         {FlankLeft, FrontalAssault, FrontalAssault},
         {Reserve},
         1,
         6,
         FrontalAssault,
         {face(1), 0.0, face(1)},
         "Round  1 Cannot match Frontal Assault, Attacker wins",
         1,
         {Reserve},
         1,
         FlankLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        Battle& b = t.battle;
        t.attacker(c.attacker);
        t.defender(c.defender);
        b.attackerTactical = static_cast<std::int16_t>(c.attackerTactical);
        b.defenderTactical = static_cast<std::int16_t>(c.defenderTactical);
        t.random.add(c.dice);
        // Here the ASSERT stands in the test body itself, so an exception ends the test and the
        // remaining rows are not run.
        ASSERT_NO_THROW(t.play(c.pick));

        // The die is drawn, but nothing is played or listed and no round is counted.
        EXPECT_EQ(t.random.drawn, static_cast<int>(c.dice.size()));
        // The caption must still tell of the last match. With no counter-play, nothing may
        // overwrite it with an empty card name.
        EXPECT_EQ(b.lblCard.caption, c.caption);
        EXPECT_EQ(t.cards.roundNumber, c.round);
        EXPECT_EQ(b.cmbDefender.items(), c.listedDefender);
        EXPECT_EQ(t.pursuit.shown, c.shown);
        // Running out of cards is the defender's trouble, so the attacker may go on picking in
        // each row, even after the win in the last one.
        EXPECT_TRUE(b.cmbAttacker.enabled);

        // A single number for the next pick: with no slot able to match, the defender does not
        // roll and only the attacker's number is drawn.
        t.random.add({face(1)});
        t.play(c.next);
        // One round more than the first pick reached: " 2" after round 1 and " 3" after round 2.
        // The number brings its own leading blank, which makes two blanks after "Round".
        EXPECT_EQ(b.lblCard.caption, "Round " + std::string(c.round == 1 ? " 2" : " 3") +
                                         " Cannot match " + c.next + ", Attacker wins");
        EXPECT_EQ(t.cards.decidingCard, c.next);
        EXPECT_EQ(t.cards.roundNumber, c.round + 1);
        // The defender has nothing to add, so its list is the same as after the first pick.
        EXPECT_EQ(b.cmbDefender.items(), c.listedDefender);
        // Each further win shows the ending once more, so the Reserve row goes from 1 to 2 and the
        // others from 0 to 1.
        EXPECT_EQ(t.pursuit.shown, c.shown + 1);
        // Together with the count taken after the first pick, this shows that the second pick used
        // exactly the one number added for it.
        EXPECT_TRUE(t.random.values.empty());
    }
}
