// The record of a pick, step by step, and a play-out in which the record, the ending values and
// the captions never disagree.
#include "app/numbertext.h"
#include "battle/standins.h"
#include "battle/telling.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace card;
using namespace step;

namespace {
using Hand_ = std::vector<Card>;

// A value that makes the attacker's roll (not rounded down) come out as s.
double rollOf(double s) {
    // This inverts the attacker's formula, value * 6 + 1: rollOf(1) is 0 and rollOf(4) is 0.5.
    // Rolls from 1 up to just below 7 correspond to random values from 0 up to just below 1, so s
    // has to stay in that range.
    return (s - 1) / 6;
}
// Runs s through the same round trip as the roll itself, then narrows it to float. The expected
// steps are compared for equality, so writing 6.5 directly could miss by a rounding error left by
// the division by 6.
float asRoll(double s) {
    return static_cast<float>(rollOf(s) * 6 + 1);
}

// One battle position and what a single pick must make of it. The defaults give the attacker
// rating 1 and the defender rating 0; since the lowest face is 1, a defender left at 0 cannot
// seize, and a case that wants a counter-play has to raise his rating.
struct Position {
    const char* name;
    Hand_ attacker, defender;
    GeneralSide side = side::x;
    int attackerTactical = 1, defenderTactical = 0;
    ReserveOption reserve = ReserveOption::optEnv;
    ProbeOption probe = ProbeOption::optTarvelloProbe;
    // Has to be a card in the attacker's hand above, as it is what he is made to play.
    Card pick;
    // Random values in the order the rules draw them. The list has to be exact: it must also hold
    // the dice that are rolled but decide nothing, because run compares the number drawn with its
    // length.
    std::vector<double> dice;
    Record record; // what the pick appends
    std::optional<Ending> decided = std::nullopt;
};

// Sets up a fresh table from the position, plays the one pick and compares the whole record.
// Hands, ratings and options have to be in place before the play, since the click resolves the
// exchange to its end in one go.
void run(const Position& p) {
    // Adds the position's name to failures reported below, as the cases share these same lines.
    SCOPED_TRACE(p.name);
    Table t;
    Battle& b = t.battle;
    t.attacker(p.attacker);
    t.defender(p.defender);
    b.generalSide = p.side;
    // The ratings are 16-bit in the battle; the cast makes the narrowing from int explicit.
    b.attackerTactical = static_cast<std::int16_t>(p.attackerTactical);
    b.defenderTactical = static_cast<std::int16_t>(p.defenderTactical);
    b.frame1 = p.reserve;
    b.tarvelloOption = p.probe;
    t.random.add(p.dice);
    t.play(p.pick);
    // Catches a rule that skips a die or rolls one more, even where the resulting steps would look
    // the same.
    EXPECT_EQ(t.random.drawn, static_cast<int>(p.dice.size()));
    // Stops this position when the lengths differ, so that the loop below cannot index past the
    // shorter record. An ASSERT returns from run alone, and the remaining positions are still
    // played.
    ASSERT_EQ(b.record.size(), p.record.size());
    for (std::size_t i = 0; i < p.record.size(); ++i)
        EXPECT_TRUE(b.record[i] == p.record[i]) << "step " << i;
    EXPECT_EQ(b.decided, p.decided);
    // The expected record must end in a PickEnded: std::get throws for another kind of step.
    EXPECT_EQ(b.shown, std::get<PickEnded>(p.record.back()).ending);
}
} // namespace

// Plays the positions through the battle's own rules and compares them step by step. Slots count
// from 1, and a spent card leaves its slot empty instead of moving the others up, which is why a
// second scan can meet an empty slot 2 where a Reserve was.
TEST(Record, OnePick) {
    // The counter-play chain traced, with the defender rated 3: his 3 is not above the rating, so
    // he seizes and plays Probe as round 2, answered from slot 3. His 1 seizes again and Flank
    // Right, round 3, finds no answer. The 2 and the attacker's 3.5 are still rolled, but both are
    // recorded as over. The attacker's roll keeps its fraction: 2.5 against 3 keeps the
    // initiative, 4.5 against 4 fails.
    const Position cases[] = {
        {.name = "a refused slot, then a match; the defender does not seize",
         .attacker = {FrontalAssault, Probe},
         .defender = {FlankLeft, Probe, Reserve},
         .pick = Probe,
         .dice = {face(1), face(6)},
         .record = {AttackerPlayed{1, Probe, Probe, {}, {}},
                    SlotTested{1, FlankLeft, Probe, SlotTest::differs},
                    SlotTested{2, Probe, Probe, SlotTest::matched},
                    DefenderRoll{1, 0, Probe, Seize::fails},
                    AttackerRoll{asRoll(6.5), 1, Probe, Keep::over},
                    PickEnded{std::nullopt, false, true}}},
        {.name = "no slot matches: the attacker wins, the list stays enabled",
         .attacker = {FlankLeft, FrontalAssault},
         .defender = {FrontalAssault, empty},
         .attackerTactical = 6,
         .pick = FlankLeft,
         .dice = {rollOf(1)},
         .record = {AttackerPlayed{1, FlankLeft, FlankLeft, {}, {}},
                    SlotTested{1, FrontalAssault, FlankLeft, SlotTest::differs},
                    SlotTested{2, empty, FlankLeft, SlotTest::empty},
                    AttackerRoll{asRoll(1), 6, FlankLeft, Keep::over},
                    PickEnded{Ending::defenderCannotMatch, true, true}},
         .decided = Ending::defenderCannotMatch},
        {.name = "a counter-play chain: answered once, then not at all",
         .attacker = {FlankLeft, FrontalAssault, Probe},
         .defender = {FlankLeft, FlankRight, Probe},
         .defenderTactical = 3,
         .pick = FlankLeft,
         .dice = {face(3), face(1), face(2), rollOf(3.5)},
         .record = {AttackerPlayed{1, FlankLeft, FlankLeft, {}, {}},
                    SlotTested{1, FlankLeft, FlankLeft, SlotTest::matched},
                    DefenderRoll{3, 3, FlankLeft, Seize::seizes}, DefenderPlayed{2, Probe, Probe},
                    AttackerAnswered{3, Probe, Probe, false},
                    DefenderRoll{1, 3, Probe, Seize::seizes},
                    DefenderPlayed{3, FlankRight, FlankRight}, AttackerFailed{FlankRight},
                    DefenderRoll{2, 3, FlankRight, Seize::over},
                    AttackerRoll{asRoll(3.5), 1, Probe, Keep::over},
                    PickEnded{Ending::attackerCannotMatch, true, false}},
         .decided = Ending::attackerCannotMatch},
        {.name = "a Reserve answers the defender's Reserve: his initiative ends",
         .attacker = {FrontalAssault, Reserve, Reserve},
         .defender = {FrontalAssault, Reserve},
         .defenderTactical = 6,
         .pick = FrontalAssault,
         .dice = {face(2), face(4), rollOf(6.5)},
         .record = {AttackerPlayed{1, FrontalAssault, FrontalAssault, {}, {}},
                    SlotTested{1, FrontalAssault, FrontalAssault, SlotTest::matched},
                    DefenderRoll{2, 6, FrontalAssault, Seize::seizes},
                    DefenderPlayed{2, Reserve, Envelopment},
                    AttackerAnswered{2, Reserve, Envelopment, false},
                    InitiativeEnds{Envelopment, Reserve},
                    DefenderRoll{4, 6, Envelopment, Seize::over},
                    AttackerRoll{asRoll(6.5), 1, Reserve, Keep::over},
                    PickEnded{std::nullopt, true, true}}},
        {.name = "a Reserve played as Flank Left, matched by the defender's Reserve",
         .attacker = {FrontalAssault, Reserve},
         .defender = {Probe, Reserve},
         .attackerTactical = 4,
         .reserve = ReserveOption::optFL,
         .pick = Reserve,
         .dice = {face(1), rollOf(4.5)},
         .record = {AttackerPlayed{1, Reserve, FlankLeft, ReserveOption::optFL, {}},
                    SlotTested{1, Probe, FlankLeft, SlotTest::differs},
                    SlotTested{2, Reserve, FlankLeft, SlotTest::matched},
                    DefenderRoll{1, 0, Reserve, Seize::fails},
                    AttackerRoll{asRoll(4.5), 4, FlankLeft, Keep::fails},
                    PickEnded{std::nullopt, false, true}}},
        {.name = "the general's Probe as Flank Right; the attacker keeps the initiative",
         .attacker = {FrontalAssault, Probe, Probe},
         .defender = {Probe, Reserve},
         .side = side::a,
         .attackerTactical = 3,
         .probe = ProbeOption::optTarvelloFR,
         .pick = Probe,
         .dice = {face(5), rollOf(2.5), rollOf(6.5)},
         .record = {AttackerPlayed{1, Probe, FlankRight, {}, ProbeOption::optTarvelloFR},
                    SlotTested{1, Probe, FlankRight, SlotTest::differs},
                    SlotTested{2, Reserve, FlankRight, SlotTest::matched},
                    DefenderRoll{5, 0, Reserve, Seize::fails},
                    AttackerRoll{asRoll(2.5), 3, FlankRight, Keep::keeps},
                    SlotTested{1, Probe, FlankRight, SlotTest::differs},
                    SlotTested{2, empty, FlankRight, SlotTest::empty},
                    AttackerRoll{asRoll(6.5), 3, FlankRight, Keep::over},
                    PickEnded{Ending::defenderCannotMatch, true, true}},
         .decided = Ending::defenderCannotMatch},
        {.name = "the attacker's last card: the Reserve may not match it",
         .attacker = {Envelopment},
         .defender = {FlankLeft, Reserve},
         .pick = Envelopment,
         .dice = {rollOf(1)},
         .record = {AttackerPlayed{1, Envelopment, Envelopment, {}, {}},
                    SlotTested{1, FlankLeft, Envelopment, SlotTest::differs},
                    SlotTested{2, Reserve, Envelopment, SlotTest::lastCard},
                    AttackerRoll{asRoll(1), 1, Envelopment, Keep::over},
                    PickEnded{Ending::noMoreCards, true, false}},
         .decided = Ending::noMoreCards},
    };
    for (const auto& c : cases)
        run(c);
}

// The record begins with the draw, grows with the pick and is emptied by the clear command, which
// must also forget the ending shown and the ending that decided the battle.
TEST(Record, ResetStartsAfreshAndADrawIsNoted) {
    Table t;
    // The entries are the attacker's cards and rating, then the defender's: 2 cards rated 3
    // against 2 cards rated 4. The answers, no and then yes, put the general with the defender.
    t.draw({"2", "3", "2", "4"}, {false, true}, keepOrder());
    ASSERT_EQ(t.battle.record.size(), 1u);
    // The deck in its order deals Frontal Assaults to both.
    EXPECT_TRUE(t.battle.record[0] == Step(Drawn{2,
                                                 3,
                                                 2,
                                                 4,
                                                 GeneralSide::defender,
                                                 {FrontalAssault, FrontalAssault},
                                                 {FrontalAssault, FrontalAssault}}));
    // The defender's 6 is above his rating of 4, so he does not seize and the exchange needs just
    // these two dice.
    t.random.add({face(6), rollOf(1)});
    t.play(FrontalAssault); // the defender holds Frontal Assaults too: matched, no seizing
    // Makes sure there is more than the draw to wipe out, or the checks after the clear would show
    // little.
    EXPECT_GT(t.battle.record.size(), 1u);
    t.battle.menClear_Click();
    EXPECT_TRUE(t.battle.record.empty());
    EXPECT_EQ(t.battle.shown, std::nullopt);
    EXPECT_EQ(t.battle.decided, std::nullopt);
}

// Separates the two endings a battle keeps: shown follows the latest pick, while decided is set by
// the first pick that ends in one and then stays.
TEST(Record, TheFirstEndingDecidesTheBattle) {
    // Won by the first pick; the second ends "Unable to match", which does not undo the win.
    Table t;
    t.attacker({FlankLeft, FrontalAssault, FrontalAssault});
    t.defender({FrontalAssault, Probe});
    t.battle.defenderTactical = 6;
    // One die is enough here: neither Frontal Assault nor Probe matches Flank Left, and without a
    // match the defender does not roll.
    t.random.add({rollOf(1)});
    t.play(FlankLeft);
    ASSERT_EQ(t.battle.shown, Ending::defenderCannotMatch);
    // The first 1 against rating 6 seizes the initiative for the Probe. The second is rolled after
    // the attacker fails to answer and decides nothing, and the last value is the attacker's own
    // die.
    t.random.add({face(1), face(1), rollOf(1)});
    t.play(FrontalAssault); // matched; the defender seizes, plays Probe, nothing answers
    EXPECT_EQ(t.battle.shown, Ending::attackerCannotMatch);
    EXPECT_EQ(t.battle.decided, Ending::defenderCannotMatch);
}

// Feeds a record written by hand straight to the telling, with no battle behind it. It can
// therefore put many kinds of step side by side without having to be a position the rules would
// reach.
TEST(Record, TellsAPickInPlainWords) {
    const Record record = {
        Drawn{3,
              2,
              4,
              5,
              GeneralSide::defender,
              {FlankLeft, Probe, Reserve},
              {FlankLeft, Probe, Reserve, Reserve}},
        AttackerPlayed{1, Reserve, Envelopment, ReserveOption::optEnv, {}},
        SlotTested{1, FlankLeft, Envelopment, SlotTest::differs},
        SlotTested{2, Probe, Envelopment, SlotTest::generalsProbe},
        DefenderRoll{3, 5, Probe, Seize::seizes},
        DefenderPlayed{2, Reserve, Envelopment},
        AttackerAnswered{2, Probe, Envelopment, false},
        DefenderRoll{6, 5, Envelopment, Seize::envelopment},
        DefenderPlayed{3, FlankLeft, FlankLeft},
        AttackerFailed{FlankLeft},
        DefenderRoll{2, 5, FlankLeft, Seize::over},
        AttackerRoll{3.0000002, 2, Probe, Keep::over},
        PickEnded{Ending::attackerCannotMatch, true, false},
        Pursued{ForceSize::fivePlus, "Winner loses  1 CUs with no elephants",
                "Loser loses  4 CUs with no elephants"},
    };
    // There are fewer lines than steps would suggest: the slot that differs before the match is
    // passed over, while the draw takes three lines, one for the numbers and one for each hand.
    // The roll 3.0000002 is told in full, since two decimals would make it look like an exact 3.
    std::vector<std::string> shown = {
        "Drawn: attacker 3 cards, rating 2; defender 4 cards, rating 5; Tarvello is with the "
        "defender.",
        "The attacker's hand as dealt: Flank Left, Probe, Reserve.",
        "The defender's hand as dealt: Flank Left, Probe, Reserve, Reserve.",
        "Round 1: the attacker plays Reserve as Envelopment.",
        "The defender matches Envelopment with Tarvello's Probe (slot 2).",
        "The defender rolls 3 against his rating 5: he seizes the initiative.",
        "Round 2: the defender plays Reserve as Envelopment.",
        "The attacker answers Envelopment with a Probe (slot 2).",
        "The defender rolls 6 against his rating 5; his Envelopment keeps the initiative.",
        "Round 3: the defender plays Flank Left.",
        "The attacker holds nothing that answers Flank Left.",
        "The defender rolls 2 against his rating 5: it decides nothing, the exchange is over.",
        "The attacker rolls 3.0000002 against his rating 2: it decides nothing, the exchange is "
        "over.",
        "The attacker cannot answer: the attacker loses.",
        "Pursue, the loser's force 5+ CUs: Winner loses  1 CUs with no elephants; Loser loses  4 "
        "CUs with no elephants.",
    };
    EXPECT_EQ(tellRecord(record, true), shown);
    // Hidden, his hand as dealt and the slot he matched from are not told.
    std::vector<std::string> hidden = shown;
    // Index 2 is the line for the defender's hand and index 4 the match. A line added to the
    // draw's telling would shift both.
    hidden[2] = "The defender's hand is hidden.";
    hidden[4] = "The defender matches Envelopment with Tarvello's Probe.";
    EXPECT_EQ(tellRecord(record, false), hidden);
}

// A failed scan is told as one line that sums up what the defender lacks. With his hand hidden,
// the two last-card cases must read the same, or the wording itself would give away whether he
// held a match.
TEST(Record, TellsWhyNoSlotMatched) {
    // The attacker was dealt two cards, or only the one he plays.
    const auto scan = [](int dealt, Card played, GeneralSide general,
                         std::vector<SlotTested> slots) {
        // With both hands left empty the draw is told in a single line, which keeps the scan's
        // line at index 2.
        Record r = {Drawn{dealt, 1, static_cast<int>(slots.size()), 1, general, {}, {}},
                    AttackerPlayed{1, played, played, {}, {}}};
        // The slots go between the play and the die, the order in which a battle records them.
        r.insert(r.end(), slots.begin(), slots.end());
        r.push_back(AttackerRoll{2, 1, played, Keep::over});
        return r;
    };
    // Shared by both last-card cases, so their hidden texts cannot drift apart.
    const std::string last = "The attacker's last card cannot be matched.";
    struct Case {
        const char* name;
        // Already a complete record, as returned by the lambda of the same name, not the bare list
        // of slots.
        Record scan;
        std::string shown, hidden;
    } cases[] = {
        {"no such card",
         scan(2, FlankLeft, GeneralSide::none,
              {{1, FrontalAssault, FlankLeft, SlotTest::differs},
               {2, empty, FlankLeft, SlotTest::empty}}),
         "The defender holds no Flank Left or Reserve: he cannot match.",
         "The defender holds no Flank Left or Reserve: he cannot match."},
        {"nor a Probe for the defending general",
         scan(2, Envelopment, GeneralSide::defender,
              {{1, FrontalAssault, Envelopment, SlotTest::differs}}),
         "The defender holds no Envelopment, Reserve or Probe for Tarvello: he cannot match.",
         "The defender holds no Envelopment, Reserve or Probe for Tarvello: he cannot match."},
        // Whether he holds one is not for the attacker to know: his last card may not be matched.
        {"the attacker's last card, which the defender could match",
         scan(1, Probe, GeneralSide::none, {{1, Reserve, Probe, SlotTest::lastCard}}),
         "The defender could match Probe, but the attacker's last card cannot be matched.", last},
        {"the attacker's last card, which the defender could not match",
         scan(1, Probe, GeneralSide::none, {{1, FlankLeft, Probe, SlotTest::differs}}),
         "The defender holds no Probe or Reserve: he cannot match.", last},
    };
    for (const auto& c : cases) {
        // The same record is told from both points of view; just the expected line changes.
        for (const bool defenderShown : {true, false}) {
            const auto lines = tellRecord(c.scan, defenderShown);
            // Has to hold before lines[2] is read. It also shows that a scan over two slots still
            // makes one line.
            ASSERT_EQ(lines.size(), 4u) << c.name; // the draw, the play, the scan, the die
            EXPECT_EQ(lines[2], defenderShown ? c.shown : c.hidden) << c.name;
        }
    }
}

// Checks the wording for a card played as itself, turned by one option or by two in a row. With
// Reserve as Probe and then Probe as Flank Left, both conversions must be told, because the final
// card alone would not explain how a Reserve got there.
TEST(Record, TellsHowEachCardWasPlayed) {
    const auto line = [](AttackerPlayed played) {
        return tellRecord({Drawn{2, 1, 2, 1, GeneralSide::attacker, {}, {}}, played}).at(1);
    };
    const struct {
        AttackerPlayed played;
        std::string line;
    } cases[] = {
        {{1, FlankLeft, FlankLeft, {}, {}}, "Round 1: the attacker plays Flank Left."},
        {{3, Reserve, FrontalAssault, ReserveOption::optFA, {}},
         "Round 3: the attacker plays Reserve as Frontal Assault."},
        {{1, Reserve, Reserve, ReserveOption::none, {}},
         "Round 1: the attacker plays Reserve (no option chosen: it stays a Reserve)."},
        {{1, Probe, Envelopment, {}, ProbeOption::optTarvelloEnv},
         "Round 1: the attacker plays Tarvello's Probe as Envelopment."},
        {{1, Probe, Probe, {}, ProbeOption::none},
         "Round 1: the attacker plays Tarvello's Probe (no option chosen: it stays a Probe)."},
        {{1, Reserve, FlankLeft, ReserveOption::optP, ProbeOption::optTarvelloFL},
         "Round 1: the attacker plays Reserve as Probe, then Tarvello's Probe as Flank Left."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(line(c.played), c.line);
    // A count of 1 must give "card" without the plural s, and a general on neither side needs
    // wording of its own.
    EXPECT_EQ(tellRecord({Drawn{1, 6, 1, 0, GeneralSide::none, {}, {}}}).at(0),
              "Drawn: attacker 1 card, rating 6; defender 1 card, rating 0; Tarvello is with "
              "neither side.");
}

TEST(Record, TellsWhatTheAttackersDieDecided) {
    const struct {
        double roll;
        Card card;
        Keep outcome;
        std::string line;
    } cases[] = {
        {2.5, Probe, Keep::keeps,
         "The attacker rolls 2.50 against his rating 3: he keeps the initiative; the defender "
         "must now match Probe."},
        {4.5, Probe, Keep::fails,
         "The attacker rolls 4.50 against his rating 3: the defender need not match Probe; the "
         "attacker picks his next card."},
        {5.5, Envelopment, Keep::envelopment,
         "The attacker rolls 5.50 against his rating 3; his Envelopment keeps the initiative: the "
         "defender must now match it."},
    };
    // A new Teller for each case, so that nothing told earlier can affect the line.
    for (const auto& c : cases)
        EXPECT_EQ(Teller(true).tell(AttackerRoll{c.roll, 3, c.card, c.outcome}),
                  std::vector<std::string>{c.line});
}

// The shorter account of a pick leaves out rolls, slot numbers and the ending, and is expected to
// be the same whether the defender's hand is shown or hidden.
TEST(Record, APickIsHeardStepByStepWithoutTheDice) {
    // Each step that changes a hand or the initiative, in order; the window adds the caption.
    const struct {
        const char* name;
        Hand_ attacker, defender;
        Card pick;
        std::vector<double> dice;
        // The second case traced, both sides rated 3: the defender's 6 fails and the attacker's 2
        // keeps, so the second Reserve must match. A 1 then seizes for Flank Left, which the
        // general's Probe answers. The next 1 decides nothing, as the defender's hand is spent;
        // the attacker's 2 keeps once more, no match is left, and the final 1 closes the pick.
        std::vector<std::string> heard;
    } cases[] = {
        {"a plain match",
         {FrontalAssault, FrontalAssault},
         {FrontalAssault},
         FrontalAssault,
         {face(6), rollOf(1)},
         {"The defender matches Frontal Assault with his Frontal Assault."}},
        {"kept twice, a Reserve matching twice, a counter-play answered by the general",
         {FrontalAssault, Probe, Probe},
         {FlankLeft, Reserve, Reserve},
         Probe,
         {face(6), rollOf(2), face(1), face(1), rollOf(2), rollOf(1)},
         {"The defender matches Probe with a Reserve.",
          "The attacker keeps the initiative; the defender must now match Probe.",
          "The defender matches Probe with a Reserve.", "The defender plays Flank Left.",
          "The attacker answers Flank Left with Tarvello's Probe.",
          "The attacker keeps the initiative; the defender must now match Probe."}},
    };
    for (const auto& c : cases) {
        Table t;
        t.attacker(c.attacker);
        t.defender(c.defender);
        t.battle.generalSide = side::a;
        t.battle.attackerTactical = 3;
        t.battle.defenderTactical = 3;
        // An earlier pick, which is not heard again.
        t.battle.record = {AttackerPlayed{1, FlankRight, FlankRight, {}, {}},
                           SlotTested{1, FlankRight, FlankRight, SlotTest::matched}};
        t.random.add(c.dice);
        t.play(c.pick);
        EXPECT_EQ(t.random.drawn, static_cast<int>(c.dice.size())) << c.name;
        // The 2 is the index of the pick's first step, just past the two steps put there
        // beforehand.
        for (const bool shown : {true, false})
            EXPECT_EQ(heardOfPick(t.battle.record, 2, shown), c.heard) << c.name;
    }
}

// One and the same roll, 2.5 against 6, must be explained by what happened earlier in the pick:
// the telling has to look at more than the roll itself.
TEST(Record, TellsWhyTheAttackersDieDecidesNothing) {
    // Rated 6, he would keep the initiative on his 2.5 whenever the die counts.
    const struct {
        const char* name;
        Hand_ attacker, defender;
        // Steers the exchange: at 0 no face is low enough to seize, at 6 even the highest face is.
        // The cases with 6 get a counter-play, the others none.
        int defenderTactical;
        // In the last case the first 1 seizes for the Probe and the attacker's Reserve answers it,
        // which empties his hand. The second 1 finds the defender without cards, and the 2.5 comes
        // when the attacker has none to go on with.
        std::vector<double> dice;
        std::string line;
    } cases[] = {
        {"no slot matched",
         {FlankLeft, FrontalAssault},
         {FrontalAssault},
         0,
         {rollOf(2.5)},
         "The attacker rolls 2.50 against his rating 6: it decides nothing, as the defender did "
         "not match."},
        {"a counter-play not answered",
         {FlankLeft, FrontalAssault},
         {FlankLeft, Probe},
         6,
         {face(1), face(1), rollOf(2.5)},
         "The attacker rolls 2.50 against his rating 6: it decides nothing, the exchange is over."},
        {"alike cards",
         {FlankLeft, FlankLeft, FrontalAssault},
         {FlankLeft},
         0,
         {face(6), rollOf(2.5)},
         "The attacker rolls 2.50 against his rating 6: it decides nothing, as his card and the "
         "defender's are both Flank Left."},
        {"his last card spent on an answer",
         {FlankLeft, Reserve},
         {FlankLeft, Probe},
         6,
         {face(1), face(1), rollOf(2.5)},
         "The attacker rolls 2.50 against his rating 6: it decides nothing, as he has no card "
         "left."},
    };
    for (const auto& c : cases) {
        Table t;
        t.attacker(c.attacker);
        t.defender(c.defender);
        t.battle.generalSide = side::x;
        t.battle.attackerTactical = 6;
        t.battle.defenderTactical = static_cast<std::int16_t>(c.defenderTactical);
        t.random.add(c.dice);
        t.play(FlankLeft);
        EXPECT_EQ(t.random.drawn, static_cast<int>(c.dice.size())) << c.name;
        // Told without the second argument, as who sees the defender's hand does not matter to
        // this line.
        const auto lines = tellRecord(t.battle.record);
        // Searches by the line's opening words, because the number of lines before it differs from
        // case to case.
        const auto roll = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.starts_with("The attacker rolls");
        });
        // Without this stop, a log lacking the line would have its end iterator dereferenced
        // below.
        ASSERT_NE(roll, lines.end()) << c.name;
        EXPECT_EQ(*roll, c.line) << c.name;
    }
}

namespace {
using Dice = standin::SeededDice;

// The caption the record's steps write, the last one standing.
std::string captionOf(const Record& record) {
    std::string caption;
    // Kept between steps because a slot test, an answer and a failure carry no round of their own:
    // they use the number of the last play by either side.
    double round = 0;
    // Reads round by reference, so it follows later changes. A positive number brings its own
    // blank: round 3 becomes " 3", and "Round " before it gives two blanks, "Round  " three.
    const auto n = [&] { return numberText(round); };
    for (const Step& s : record) {
        if (const auto* p = std::get_if<AttackerPlayed>(&s)) {
            round = p->round;
            caption = "Round " + n() + " Attacker plays " + p->card;
        } else if (const auto* t = std::get_if<SlotTested>(&s)) {
            // A slot that fails writes "Attacker wins" for the moment, and the next slot
            // overwrites it. The text stands just when the scan ends without a match.
            caption = t->result == SlotTest::matched || t->result == SlotTest::generalsProbe
                          ? "Round  " + n() + " Card " + t->card + " matched play again"
                          : "Round " + n() + " Cannot match " + t->against + ", Attacker wins";
        } else if (const auto* d = std::get_if<DefenderPlayed>(&s)) {
            round = d->round;
            caption = "Round " + n() + "defender plays " + d->countsAs;
        } else if (const auto* a = std::get_if<AttackerAnswered>(&s)) {
            caption = "Round  " + n() + " Attacker matches " + a->against + " Attacker to play";
        } else if (const auto* f = std::get_if<AttackerFailed>(&s)) {
            caption = "Round  " + n() + "  Unable to match " + f->against + " Attacker loses";
        } else if (const auto* e = std::get_if<PickEnded>(&s)) {
            // The other endings are already in the caption written by the failed slot or the
            // failed answer; running out of cards is the one that replaces it.
            if (e->ending == Ending::noMoreCards)
                caption = "No more cards to play, Attacker loses";
        }
    }
    return caption;
}

// Reads the ending back from the caption's text alone, which gives the comparison with the
// battle's own value its worth. A caption such as "matched play again" holds no ending and gives
// nullopt.
std::optional<Ending> endingInCaption(const std::string& caption) {
    const auto ends = [&](const std::string& tail) {
        // The length is compared first, as subtracting a longer tail from a shorter caption would
        // wrap around in unsigned arithmetic.
        return caption.size() >= tail.size() &&
               caption.compare(caption.size() - tail.size(), tail.size(), tail) == 0;
    };
    // Has to come first: this caption also ends in " Attacker loses" and would otherwise be taken
    // for an unanswered counter-play.
    if (caption == "No more cards to play, Attacker loses")
        return Ending::noMoreCards;
    if (ends(", Attacker wins"))
        return Ending::defenderCannotMatch;
    if (ends(" Attacker loses"))
        return Ending::attackerCannotMatch;
    return std::nullopt;
}

// Random answers to the draw's questions, the same for each of `questions`.
void answerADraw(std::mt19937_64& choices, std::initializer_list<ScriptedQuestions*> questions) {
    // In the order of the questions: 1 to 20 cards and a rating of 1 to 6 for the attacker, 1 to
    // 20 cards and a rating of 0 to 6 for the defender. A braced list is evaluated from left to
    // right, so a seed gives the same entries on each run.
    const std::vector<std::string> entries = {
        std::to_string(1 + choices() % 20), std::to_string(1 + choices() % 6),
        std::to_string(1 + choices() % 20), std::to_string(choices() % 7)};
    const bool withAttacker = choices() % 3 == 0, withDefender = choices() % 2 == 0;
    // The choices are made before this loop, so that twin battles receive equal answers and the
    // generator advances equally far however many questions there are.
    for (auto* q : questions) {
        q->entries.assign(entries.begin(), entries.end());
        q->answers = {withAttacker, withDefender};
    }
}

// What the attacker sees of a record: the defender's hand as dealt, the slots of his hand and
// every slot that did not match are wiped out, and each scan of his hand keeps one step only,
// the match if there was one.
Record publicPlay(const Record& record) {
    Record seen;
    for (const Step& s : record) {
        if (const auto* d = std::get_if<Drawn>(&s)) {
            Drawn drawn = *d;
            drawn.defenderHand.clear();
            seen.push_back(drawn);
        } else if (const auto* t = std::get_if<SlotTested>(&s)) {
            const bool matched =
                t->result == SlotTest::matched || t->result == SlotTest::generalsProbe;
            // A match keeps its card, which the play reveals, but loses its slot number. A failed
            // slot loses both, and its reason becomes a plain differs, so that an empty slot or a
            // last-card refusal cannot be told apart.
            SlotTested wiped{0, matched ? t->card : Card::none, t->against,
                             matched ? t->result : SlotTest::differs};
            // Neighbouring slot tests belong to one scan, since a roll stands between two scans of
            // a pick. Overwriting keeps the match because the scan stops there, making it the last
            // slot tested. The record must not open with a slot test, as back() needs an element.
            if (std::holds_alternative<SlotTested>(seen.back()))
                seen.back() = wiped; // the same scan
            else
                seen.push_back(wiped);
        } else {
            seen.push_back(s);
        }
    }
    return seen;
}
} // namespace

TEST(Record, TheHiddenHandIsToldNoMoreThanThePlayShows) {
    // Seeded battles, random picks: after every pick the log told with the hand hidden is the
    // same as the log of the public play alone; with the hand shown it tells more.
    std::mt19937_64 choices(2027);
    // Counts the picks after which the shown log says more than the public play. Without it, a
    // telling that ignored the defender's hand altogether would also pass.
    int toldMore = 0;
    for (int battle = 0; battle < 1000; ++battle) {
        Cards cards;
        Dice dice(choices());
        ScriptedQuestions questions;
        CountingPursuit pursuit;
        Battle b(cards, dice, questions, pursuit);
        b.buildDeck();
        answerADraw(choices, {&questions});
        b.menDraw_Click();
        // The count is checked as well as the enabled flag because it is the divisor of the random
        // index below.
        while (b.cmbAttacker.enabled && b.cmbAttacker.count() > 0) {
            b.frame1 = reserveWays[choices() % reserveWays.size()].option;
            b.tarvelloOption = probeWays[choices() % probeWays.size()].option;
            b.cmbAttacker.currentIndex = static_cast<int>(choices() % b.cmbAttacker.count());
            b.cmbAttacker_Click();
            // Made from the whole record since the draw, so earlier picks are compared again after
            // each new one.
            const Record seen = publicPlay(b.record);
            ASSERT_EQ(tellRecord(b.record, false), tellRecord(seen, false)) << "battle " << battle;
            toldMore += tellRecord(b.record, true) != tellRecord(seen, true);
        }
    }
    EXPECT_GT(toldMore, 0);
}

TEST(Record, NeverDisagreesWithTheCaptions) {
    // Seeded battles with random picks and options, played on until the list is disabled or
    // empty; a twin battle on the same dice builds no captions and keeps no record, and must
    // come to the same state.
    std::mt19937_64 choices(2026);
    // A change to how many choices are drawn in the loop shifts the battles that follow, so a seed
    // in a failure message belongs to this exact order of draws.
    for (int battle = 0; battle < 3000; ++battle) {
        const std::uint64_t seed = choices();
        // The twins share no state: each has its own cards, dice, questions and pursuit. Equal
        // seeds are what makes them comparable, and one extra die rolled by either would drive
        // them apart.
        Cards cards, twinCards;
        Dice dice(seed), twinDice(seed);
        ScriptedQuestions questions, twinQuestions;
        CountingPursuit pursuit, twinPursuit;
        Battle b(cards, dice, questions, pursuit),
            twin(twinCards, twinDice, twinQuestions, twinPursuit);
        // Both switches go off before the deck is built, so nothing of the twin's battle is
        // written down, from the draw onwards.
        twin.writeCaptions = false;
        twin.keepRecord = false;
        b.buildDeck();
        twin.buildDeck();
        answerADraw(choices, {&questions, &twinQuestions});
        b.menDraw_Click();
        twin.menDraw_Click();
        // The test's own account of the first ending, kept apart from the battle's decided value.
        std::optional<Ending> first;
        while (b.cmbAttacker.enabled && b.cmbAttacker.count() > 0) {
            // Drawn once from the first battle's list and used for both. That the two lists are
            // alike is checked at the end of the previous turn.
            const int pick = static_cast<int>(choices() % b.cmbAttacker.count());
            // One random number, assigned to both battles in a chain; a separate draw for each
            // would give them different options.
            b.frame1 = twin.frame1 = reserveWays[choices() % reserveWays.size()].option;
            b.tarvelloOption = twin.tarvelloOption = probeWays[choices() % probeWays.size()].option;
            b.cmbAttacker.currentIndex = twin.cmbAttacker.currentIndex = pick;
            b.cmbAttacker_Click();
            twin.cmbAttacker_Click();

            ASSERT_EQ(b.lblCard.caption, captionOf(b.record)) << "seed " << seed;
            ASSERT_EQ(b.shown, endingInCaption(b.lblCard.caption)) << "seed " << seed;
            // Checks the ending and whether the list is still enabled. The pursuit flag is copied
            // from the step itself, so this comparison does not test it.
            ASSERT_TRUE(std::get<PickEnded>(b.record.back()) ==
                        (PickEnded{b.shown, std::get<PickEnded>(b.record.back()).pursuitShown,
                                   b.cmbAttacker.enabled}));
            // Once an ending has been seen, first no longer changes, even if a later pick shows
            // another.
            if (!first)
                first = b.shown;
            ASSERT_EQ(b.decided, first);

            // The round number goes up for a play by either side but not for an answer: one
            // attacker's play and two counter-plays make round 3. The count runs over the whole
            // battle, as the record does.
            int plays = 0;
            for (const Step& s : b.record)
                plays += std::holds_alternative<AttackerPlayed>(s) ||
                         std::holds_alternative<DefenderPlayed>(s);
            ASSERT_EQ(cards.roundNumber, plays);

            // The single fields are compared before the whole state, so that a difference is
            // reported with its values instead of a bare false.
            ASSERT_EQ(twin.shown, b.shown);
            ASSERT_EQ(twin.decided, b.decided);
            ASSERT_EQ(twinCards.attackerHand, cards.attackerHand);
            ASSERT_EQ(twinCards.defenderHand, cards.defenderHand);
            ASSERT_EQ(twinCards.roundNumber, cards.roundNumber);
            ASSERT_EQ(twinCards.decidingCard, cards.decidingCard);
            ASSERT_EQ(twin.cmbAttacker.items(), b.cmbAttacker.items());
            ASSERT_EQ(twin.generalSide, b.generalSide);
            ASSERT_EQ(twinPursuit.shown, pursuit.shown);
            // Unrecorded, the rules take shortcuts over the slots that cannot answer: the
            // whole state comes out the same all the same.
            ASSERT_TRUE(static_cast<const BattleState&>(twin) == b) << "seed " << seed;
            ASSERT_TRUE(twinCards == cards) << "seed " << seed;
        }
        // Confirms that the switches really held through the battle; otherwise the twin would have
        // been no different from the first.
        ASSERT_TRUE(twin.record.empty());
        ASSERT_EQ(twin.lblCard.caption, "");
    }
}
