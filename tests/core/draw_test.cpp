// Drawing a battle: prompts, questions, shuffle, deal, sorting and the summary.
#include "fakes.h"

#include <gtest/gtest.h>

#include <map>

using namespace card;

namespace {
struct Prompt {
    const char* text;
    const char* title;
};
// Entry 0 is a filler, so that the index is the prompt's number and 0 can stand for a text that is
// not known.
const Prompt prompts[] = {{"", ""},
                          {"How Many Attacker cards", "Attacker"},
                          {"Attacker Tactical Rating", "Attacker"},
                          {"How Many Defender Cards", "Defender"},
                          {"Defender Tactical Rating", "Defender"}};

// The prompts asked, by number 1 to 4; each with its title and the default "1".
void expectPrompts(const ScriptedQuestions& q, const std::vector<int>& numbers) {
    std::vector<int> got;
    for (const auto& a : q.asked) {
        if (a.kind != "prompt")
            continue;
        // Stays 0 if the text matches no prompt. The title is then compared with "?" and the 0
        // goes into the list, so an unknown prompt shows up as a failure.
        int n = 0;
        for (int i = 1; i <= 4; ++i)
            if (a.text == prompts[i].text)
                n = i;
        EXPECT_EQ(a.title, n ? prompts[n].title : "?") << a.text;
        EXPECT_EQ(a.defaultText, "1") << a.text;
        got.push_back(n);
    }
    EXPECT_EQ(got, numbers);
}

// Counts the yes or no questions about the general, which share the asked list with the prompts.
int questionsAsked(const ScriptedQuestions& q) {
    int n = 0;
    for (const auto& a : q.asked)
        n += a.kind == "question";
    return n;
}

// Counts the cards by kind over all 48 positions. Compared with fullDeck, it shows that a shuffle
// or deal neither lost nor doubled a card, whatever the order.
std::map<Card, int> census(const Deck& d) {
    std::map<Card, int> m;
    for (int p = 1; p <= 48; ++p)
        ++m[d(p)];
    return m;
}
// The numbers add up to 48: 12 + 9 + 9 + 8 + 6 + 4.
const std::map<Card, int> fullDeck{{FrontalAssault, 12}, {FlankLeft, 9},   {FlankRight, 9},
                                   {Probe, 8},           {Envelopment, 6}, {Reserve, 4}};
} // namespace

// The attacker is dealt from the top of the deck and the defender from the cards right after, so 5
// and 7 cards use positions 1 to 12. Each hand is then sorted by name, which is why the hands
// below differ from the order dealt.
TEST(Draw, DealsSortsListsAndSummarises) {
    Table t;
    // Attacker: Reserve, Probe, Flank Left, Envelopment, Flank Right; defender: Frontal
    // Assault, Envelopment, Flank Left, Reserve, Probe, Flank Right, Frontal Assault.
    auto shuffle = bringToTop({45, 31, 13, 39, 22, 6, 40, 14, 46, 32, 23, 12});
    shuffle.push_back(0.75); // one more than a shuffle takes
    t.draw({"5", "3", "7", "2"}, {false, false}, shuffle);
    const Battle& b = t.battle;

    expectPrompts(t.questions, {1, 2, 3, 4});
    // Four prompts and then two questions. The second question is asked because the first was
    // answered no.
    ASSERT_EQ(t.questions.asked.size(), 6u);
    EXPECT_EQ(t.questions.asked[4].text, "Is Tarvello with the Attacker");
    EXPECT_EQ(t.questions.asked[4].title, "Attacker");
    EXPECT_EQ(t.questions.asked[5].text, "Is Tarvello with the Defender");
    EXPECT_EQ(t.questions.asked[5].title, "Defender");
    EXPECT_EQ(t.random.drawn, 48);
    // The extra 0.75 must still be there, which shows that the draw stopped after 48 numbers.
    EXPECT_EQ(t.random.values.size(), 1u);

    EXPECT_EQ(b.attackerCount, 5);
    EXPECT_EQ(b.attackerTactical, 3);
    EXPECT_EQ(b.defenderCount, 7);
    EXPECT_EQ(b.defenderTactical, 2);
    EXPECT_EQ(b.lblDraw.caption, "Attacker Hand  5 Defender Hand 7\r"
                                 "Attacker Tactical  3 Defender Tactical  2\r"
                                 "Play Attacker Card");
    const std::vector<Card> attacker{Envelopment, FlankLeft, FlankRight, Probe, Reserve};
    EXPECT_EQ(t.hand(t.cards.attackerHand, 5), attacker);
    EXPECT_EQ(b.cmbAttacker.items(), attacker);
    EXPECT_EQ(b.cmbAttacker.text(), empty);
    EXPECT_TRUE(b.cmbAttacker.enabled);
    EXPECT_EQ(t.hand(t.cards.defenderHand, 7),
              (std::vector<Card>{Envelopment, FlankLeft, FlankRight, FrontalAssault, FrontalAssault,
                                 Probe, Reserve}));
    EXPECT_EQ(b.lblDefenderHand.caption, "\rEnvelopment\rFlank Left\rFlank Right"
                                         "\rFrontal Assault\rFrontal Assault\rProbe\rReserve");
    EXPECT_FALSE(b.lblDefenderHand.visible); // filled while hidden
    EXPECT_TRUE(b.cmbDefender.items().empty());
    EXPECT_EQ(b.lblCard.caption, "");
    EXPECT_EQ(t.cards.roundNumber, 0);
    // With both questions answered no, the general is on neither side and his frame stays
    // disabled.
    EXPECT_EQ(b.generalSide, side::x);
    EXPECT_FALSE(b.fraTarvelloEnabled);
    EXPECT_EQ(census(b.deck), fullDeck);
    EXPECT_EQ(b.deck(45), FrontalAssault); // where the top card went
}

TEST(Draw, ShuffleExchangesWithEveryPositionAndTakesExactly48Numbers) {
    // j = 1 at every step: each card in turn trades places with the top one, so the deck
    // comes out turned by one; a shuffle from k onwards only would leave it as built.
    Table t;
    // A 0.0 picks position 1. The forty-ninth value is a spare that the shuffle must not touch.
    std::vector<double> zeros(49, 0.0);
    t.draw({"1", "1", "1", "1"}, {false, false}, zeros);
    EXPECT_EQ(t.random.drawn, 48);
    EXPECT_EQ(t.battle.deck(1), Reserve);
    // The card from position 48, a Reserve, ends on top and the others move down by one: the
    // Frontal Assaults built at 1 to 12 are now at 2 to 13, and the first Flank Left is at 14.
    for (int p = 2; p <= 13; ++p)
        EXPECT_EQ(t.battle.deck(p), FrontalAssault) << p;
    EXPECT_EQ(t.battle.deck(14), FlankLeft);
    EXPECT_EQ(t.battle.deck(48), Reserve);
    EXPECT_EQ(t.cards.attackerHand(1), Reserve);
    EXPECT_EQ(t.cards.defenderHand(1), FrontalAssault);

    // The largest value below 1 picks position 48, never beyond it.
    Table u;
    // All 64 bits set give the largest value the generator can make. Exchanging each position in
    // turn with the last one also turns the deck by one, so the checks below resemble those above.
    std::vector<double> top(48, unitFromBits(~std::uint64_t{0}));
    ASSERT_NO_THROW(u.draw({"1", "1", "1", "1"}, {false, false}, top));
    EXPECT_EQ(u.battle.deck(1), Reserve);
    EXPECT_EQ(u.battle.deck(2), FrontalAssault);
    EXPECT_EQ(u.battle.deck(48), Reserve);
    EXPECT_EQ(census(u.battle.deck), fullDeck);
}

// The first draw leaves a Reserve on top. A deck built anew would have a Frontal Assault there, so
// the attacker's single card tells whether the second draw started from the old order.
TEST(Draw, EachDrawShufflesTheOrderTheLastOneLeft) {
    Table t;
    t.draw({"1", "1", "1", "1"}, {false, false}, std::vector<double>(48, 0.0));
    t.draw({"1", "1", "1", "1"}, {false, false}, keepOrder());
    EXPECT_EQ(t.cards.attackerHand(1), Reserve); // not rebuilt: the turned deck stays
    EXPECT_EQ(t.battle.lblDraw.caption, "Attacker Hand  1 Defender Hand 1\r"
                                        "Attacker Tactical  1 Defender Tactical  1\r"
                                        "Play Attacker Card");
}

// In the order built, positions 1 to 20 hold 12 Frontal Assaults and 8 Flank Lefts. Positions 21
// to 40 hold the ninth Flank Left, 9 Flank Rights, 8 Probes and 2 Envelopments. Sorting puts the
// Flank Lefts ahead of the Frontal Assaults and the Envelopments first.
TEST(Draw, TwentyASideLeavesEightCardsUndealt) {
    Table t;
    t.draw({"20", "6", "20", "0"}, {false, false}, keepOrder());
    std::vector<Card> attacker(8, FlankLeft);
    attacker.insert(attacker.end(), 12, FrontalAssault);
    EXPECT_EQ(t.hand(t.cards.attackerHand, 20), attacker);
    EXPECT_EQ(t.battle.cmbAttacker.items(), attacker);
    std::vector<Card> defender{Envelopment, Envelopment, FlankLeft};
    defender.insert(defender.end(), 9, FlankRight);
    defender.insert(defender.end(), 8, Probe);
    EXPECT_EQ(t.hand(t.cards.defenderHand, 20), defender);
    for (int p = 41; p <= 48; ++p)
        EXPECT_EQ(t.battle.deck(p), p <= 44 ? Envelopment : Reserve) << p;
    EXPECT_EQ(t.battle.lblDraw.caption, "Attacker Hand  20 Defender Hand 20\r"
                                        "Attacker Tactical  6 Defender Tactical  0\r"
                                        "Play Attacker Card");
}

// A yes to the first question settles the side, and the second is not asked. Only that yes enables
// the frame; the other answers leave it as it was, hence the rows that start with it enabled.
TEST(Draw, TheGeneralsQuestions) {
    const struct {
        std::vector<bool> answers;
        bool frameBefore;
        GeneralSide side;
        bool frameAfter;
    } cases[] = {
        {{true}, false, side::a, true},        {{false, true}, false, side::d, false},
        {{false, true}, true, side::d, true},  {{false, false}, false, side::x, false},
        {{false, false}, true, side::x, true},
    };
    for (const auto& c : cases) {
        Table t;
        t.battle.fraTarvelloEnabled = c.frameBefore;
        t.draw({"1", "1", "1", "1"}, c.answers, keepOrder());
        EXPECT_EQ(t.battle.generalSide, c.side);
        EXPECT_EQ(t.battle.fraTarvelloEnabled, c.frameAfter) << c.side;
        // Each row lists just the answers it needs, so this count shows that no needless question
        // was put.
        EXPECT_EQ(questionsAsked(t.questions), static_cast<int>(c.answers.size())) << c.side;
        EXPECT_TRUE(t.questions.answers.empty());
    }
}

// An entry is rounded to a whole number before its range is checked, with halves going to the even
// one: 2.5 gives 2, 3.5 gives 4, and 20.5 gives 20 and is accepted. The counts run from 1 to 20,
// the attacker's rating from 1 to 6 and the defender's from 0 to 6, so -0.5 is a valid 0 for the
// defender.
TEST(Draw, AnEntryOutOfRangeBringsThePromptBack) {
    constexpr bool back = true, taken = false;
    const struct {
        int prompt;
        const char* text;
        bool comesBack; // then answered "1"
        int value;      // stored in the prompt's variable at the end
    } cases[] = {
        {1, "0", back, 1},     {1, "21", back, 1},     {1, "-1", back, 1},   {1, "0.5", back, 1},
        {1, "32767", back, 1}, {1, "-32768", back, 1}, {1, "20", taken, 20}, {1, "20.5", taken, 20},
        {1, "1", taken, 1},    {1, " 3 ", taken, 3},   {1, "+2", taken, 2},  {1, "2.5", taken, 2},
        {1, "3.5", taken, 4},  {2, "0", back, 1},      {2, "7", back, 1},    {2, "6", taken, 6},
        {2, "1.5", taken, 2},  {3, "0", back, 1},      {3, "21", back, 1},   {3, "20.5", taken, 20},
        {4, "-1", back, 1},    {4, "7", back, 1},      {4, "0", taken, 0},   {4, "6.5", taken, 6},
        {4, "-0.5", taken, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> entries;
        std::vector<int> asked;
        // Answers "1" to each prompt but the one under test. If that one comes back, a second "1"
        // and a second mention of its number are added right after it.
        for (int p = 1; p <= 4; ++p) {
            entries.push_back(p == c.prompt ? c.text : "1");
            asked.push_back(p);
            if (p == c.prompt && c.comesBack) {
                entries.push_back("1");
                asked.push_back(p);
            }
        }
        Table t;
        t.draw(entries, {false, false}, keepOrder());
        SCOPED_TRACE(std::string("prompt ") + std::to_string(c.prompt) + " \"" + c.text + '"');
        expectPrompts(t.questions, asked);
        // The leading 0 is a filler, so that the prompt's number can be used as the index.
        const std::int16_t got[] = {0, t.battle.attackerCount, t.battle.attackerTactical,
                                    t.battle.defenderCount, t.battle.defenderTactical};
        EXPECT_EQ(got[c.prompt], c.value);
        EXPECT_EQ(t.random.drawn, 48);
    }
}

// An entry that cannot be read as a 16-bit whole number ends the draw: 32767 is still a number and
// only brings the prompt back, 32768 ends it. A number is stored before its range is checked, so
// "0" followed by an empty entry leaves the count at 0, while the prompts not reached keep their
// old values.
TEST(Draw, AnEntryThatIsNoNumberEndsTheDrawSilently) {
    const struct {
        std::vector<std::string> entries;
        std::vector<int> asked;
        int ac, at, dc, dt; // after the draw; before it they were 2, 3, 4, 5
    } cases[] = {
        {{""}, {1}, 2, 3, 4, 5},
        {{"abc"}, {1}, 2, 3, 4, 5},
        {{"3x"}, {1}, 2, 3, 4, 5},
        {{"nan"}, {1}, 2, 3, 4, 5},
        {{"inf"}, {1}, 2, 3, 4, 5},
        {{"0x10"}, {1}, 2, 3, 4, 5},
        {{"32768"}, {1}, 2, 3, 4, 5},
        {{"-32769"}, {1}, 2, 3, 4, 5},
        {{"99999999999999999999"}, {1}, 2, 3, 4, 5},
        {{std::string("\0\xff\x80", 3)}, {1}, 2, 3, 4, 5},
        {{std::string(100000, '7')}, {1}, 2, 3, 4, 5},
        {{"0", ""}, {1, 1}, 0, 3, 4, 5},
        {{"21", "x"}, {1, 1}, 21, 3, 4, 5},
        {{"32767", ""}, {1, 1}, 32767, 3, 4, 5},
        {{"5", ""}, {1, 2}, 5, 3, 4, 5},
        {{"5", "7", "x"}, {1, 2, 2}, 5, 7, 4, 5},
        {{"5", "3", ""}, {1, 2, 3}, 5, 3, 4, 5},
        {{"5", "3", "20", "-1", "7", ""}, {1, 2, 3, 4, 4, 4}, 5, 3, 20, 7},
        {{"5", "3", "20", "abc"}, {1, 2, 3, 4}, 5, 3, 20, 5},
    };
    for (const auto& c : cases) {
        // Shortened to 20 characters, because one entry is 100000 digits long.
        SCOPED_TRACE('"' + c.entries.back().substr(0, 20) + "\" after " +
                     std::to_string(c.entries.size() - 1));
        Table t;
        // A complete first draw gives the second one something to keep or clear: counts, ratings,
        // a summary, a shuffled deck and the general on side::a.
        t.draw({"2", "3", "4", "5"}, {true}, keepOrder());
        const std::string summary = t.battle.lblDraw.caption;
        const Deck deck = t.battle.deck;
        // These are changed by hand as if a battle were under way, so the checks below can tell a
        // real reset from values that were never set.
        t.cards.roundNumber = 3;
        t.battle.lblCard.caption = "Round  3 Attacker plays Probe";
        t.battle.cmbDefender.addItem(Probe);
        t.battle.cmbAttacker.enabled = false;
        t.questions.asked.clear();

        // No answers and no numbers are supplied, as the draw must end before the questions and
        // the shuffle.
        t.draw(c.entries, {}, {});

        const Battle& b = t.battle;
        expectPrompts(t.questions, c.asked);
        EXPECT_EQ(questionsAsked(t.questions), 0);
        EXPECT_TRUE(t.questions.entries.empty());
        EXPECT_EQ(b.attackerCount, c.ac);
        EXPECT_EQ(b.attackerTactical, c.at);
        EXPECT_EQ(b.defenderCount, c.dc);
        EXPECT_EQ(b.defenderTactical, c.dt);
        // The summary and the deck belong to the steps after the prompts, so both still show the
        // first draw.
        EXPECT_EQ(b.lblDraw.caption, summary);
        EXPECT_TRUE(b.deck == deck);
        EXPECT_EQ(t.random.drawn, 48); // the first draw's shuffle only
        // The reset before the prompts, with the first draw's counts.
        EXPECT_EQ(t.hand(t.cards.attackerHand, 2), (std::vector<Card>{reset, reset}));
        EXPECT_EQ(t.hand(t.cards.defenderHand, 4), (std::vector<Card>(4, reset)));
        EXPECT_EQ(t.cards.roundNumber, 0);
        EXPECT_EQ(b.lblCard.caption, "");
        EXPECT_EQ(b.lblDefenderHand.caption, "");
        EXPECT_TRUE(b.cmbAttacker.items().empty());
        EXPECT_TRUE(b.cmbAttacker.enabled);
        EXPECT_TRUE(b.cmbDefender.items().empty());
        EXPECT_EQ(b.generalSide, side::x);
        EXPECT_TRUE(b.fraTarvelloEnabled); // the reset leaves the frame alone
    }
}

TEST(Draw, CancelBeforeTheFirstBattleKeepsTheOpeningSummary) {
    Table t;
    t.draw({"5", "3", ""}, {}, {});
    EXPECT_EQ(t.battle.lblDraw.caption, "Click on the head to draw the Attacker's Hand");
    EXPECT_EQ(t.battle.attackerCount, 5);
    EXPECT_EQ(t.battle.attackerTactical, 3);
    EXPECT_EQ(t.battle.defenderCount, 0);
    EXPECT_EQ(t.random.drawn, 0);
}

// The count of 32767 is stored although it is out of range, and the next draw clears the hands by
// the stored counts. It must stop at the last slot, 20, instead of following the count.
TEST(Draw, AFailedDrawWithAHugeCountStillResetsSafelyNextTime) {
    Table t;
    t.draw({"32767", ""}, {}, {});
    ASSERT_EQ(t.battle.attackerCount, 32767);
    ASSERT_NO_THROW(t.draw({"3", "1", "2", "1"}, {false, false}, keepOrder()));
    EXPECT_EQ(t.battle.cmbAttacker.count(), 3);
    EXPECT_EQ(t.cards.attackerHand(20), reset); // the reset reached slot 20 and stopped there
}

TEST(Draw, InTheMiddleOfABattleStartsAfresh) {
    Table t;
    t.draw({"3", "1", "3", "0"}, {false, false}, keepOrder());
    // The first number is the defender's roll after the match and the second the attacker's. With
    // a defender rating of 0 the 1 does not seize the initiative, so the pick ends in round 1.
    t.random.add({face(1), face(6)});
    t.play(FrontalAssault);
    ASSERT_EQ(t.cards.roundNumber, 1);
    t.draw({"2", "1", "2", "1"}, {false, false}, keepOrder());
    EXPECT_EQ(t.cards.roundNumber, 0);
    EXPECT_TRUE(t.battle.cmbDefender.items().empty());
    EXPECT_EQ(t.battle.cmbAttacker.count(), 2);
    EXPECT_EQ(t.battle.lblCard.caption, "");
}
