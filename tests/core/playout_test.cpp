// Seeded random battles, each pick checked against what must hold whatever the cards and dice.
#include "battle/battle.h"
#include "tests/cardnames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <stdexcept>

using namespace card;

namespace {
// The order here fixes what each index of a Census means, so the expected counts in playBattle
// must be listed in the same order.
const std::array<Card, 6> names{FrontalAssault, FlankLeft, FlankRight, Probe, Envelopment, Reserve};
using Census = std::array<int, 6>;

// Gives -1 for a card outside the six, such as an emptied slot; the result must be known to be 0
// or more before it indexes a Census.
int nameIndex(Card c) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == c)
            return static_cast<int>(i);
    return -1;
}

// The battle's dice; a pick that draws without end fails instead of hanging.
class Dice : public RandomSource {
  public:
    double next() override {
        // The limit is a mark on the running total, which is not reset between picks, so callers
        // set it to `drawn` plus an allowance. Counting before comparing lets exactly that many
        // values through.
        if (++drawn > limit)
            throw std::runtime_error("a pick drew dice without end");
        return unitFromBits(engine());
    }
    // Does nothing, so a reseed asked for by the battle leaves the seeded sequence alone and a
    // failing run can be repeated.
    void reseedFromClock() override {}
    std::mt19937_64 engine;
    long drawn = 0, limit = 0;
};

class Answers : public Questions {
  public:
    std::string inputBox(const std::string&, const std::string&, const std::string&) override {
        // at() throws when more is asked than was scripted, which fails the test instead of
        // inventing an entry.
        return entries.at(nextEntry++);
    }
    bool yesNo(const std::string&, const std::string&) override { return answers.at(nextAnswer++); }
    std::vector<std::string> entries;
    std::vector<bool> answers;
    std::size_t nextEntry = 0, nextAnswer = 0;
};

// Notes whether the attacker failed to answer a counter-play, which the pursuit window
// opens on with that message showing.
class Watch : public PursuitDisplay {
  public:
    void showPursuit() override {
        if (battle->lblCard.caption.find("Unable to match ") != std::string::npos)
            failedAnswer = true;
    }
    // Must be set before the battle can open the pursuit window; Playout does so ahead of
    // Form_Load.
    const Battle* battle = nullptr;
    bool failedAnswer = false;
};

struct Playout {
    Cards cards;
    Dice dice;
    Answers answers;
    Watch watch;
    // Declared after the four objects it is built from, because members are constructed in order
    // of declaration.
    Battle battle{cards, dice, answers, watch};
    std::mt19937_64 user; // the user's choices

    Playout() {
        watch.battle = &battle;
        battle.Form_Load();
    }
    // Gives 0 to n - 1; n must be above 0.
    int below(int n) { return static_cast<int>(user() % static_cast<std::uint64_t>(n)); }

    void draw(int ac, int at, int dc, int dt) {
        answers = Answers{};
        const int numbers[] = {ac, at, dc, dt};
        const char* outOfRange[] = {"21", "0", "0", "7"};
        for (int p = 0; p < 4; ++p) {
            // About one time in ten a value just outside the range goes in first, so the draw has
            // to refuse it and ask again. For an attacker's count of 5 the entries then begin
            // "21", "5".
            if (below(10) == 0)
                answers.entries.push_back(outOfRange[p]);
            answers.entries.push_back(std::to_string(numbers[p]));
        }
        const bool withAttacker = below(3) == 0;
        answers.answers = {withAttacker, below(2) == 0};
        battle.frame1 = static_cast<ReserveOption>(below(6));
        // The shuffle may take one value for each of the 48 deck positions; a 49th throws.
        dice.limit = dice.drawn + 48;
        battle.menDraw_Click();
    }
};

Census census(const Deck& d) {
    Census c{};
    for (int p = 1; p <= 48; ++p) {
        const int i = nameIndex(d(p));
        if (i >= 0)
            ++c[static_cast<std::size_t>(i)];
    }
    return c;
}

// A failed ASSERT returns from this function only, so it must stay void and its caller must ask
// HasFatalFailure before going on.
void playBattle(Playout& g) {
    Battle& b = g.battle;
    const int ac = 1 + g.below(20), at = 1 + g.below(6), dc = 1 + g.below(20), dt = g.below(7);
    g.draw(ac, at, dc, dt);

    ASSERT_EQ(b.attackerCount, ac);
    ASSERT_EQ(b.defenderCount, dc);
    // The six counts add up to 48, so a foreign, lost or doubled card leaves at least one of them
    // wrong.
    ASSERT_EQ(census(b.deck), (Census{12, 9, 9, 8, 6, 4}));
    const Deck deck = b.deck;
    const Hand attackerDealt = g.cards.attackerHand, defenderDealt = g.cards.defenderHand;
    Census defenderCards{};
    for (int i = 1; i <= dc; ++i) {
        ASSERT_GE(nameIndex(defenderDealt(i)), 0);
        ++defenderCards[static_cast<std::size_t>(nameIndex(defenderDealt(i)))];
    }
    for (int i = 2; i <= ac; ++i)
        ASSERT_LE(attackerDealt(i - 1), attackerDealt(i));

    double counted = 0; // the attacker's plays and the defender's counter-plays
    int picks = 0;
    GeneralSide before = b.generalSide;
    while (b.cmbAttacker.enabled && b.cmbAttacker.count() > 0) {
        // Each pick uses up at least the card picked, so the hand's size bounds the picks. This
        // also ends a loop in which the list never shrinks.
        ASSERT_LT(picks, ac);
        int heldBefore = 0;
        for (int i = 1; i <= ac; ++i)
            heldBefore += g.cards.attackerHand(i) != empty;
        const int listedBefore = b.cmbDefender.count();
        b.frame1 = static_cast<ReserveOption>(g.below(6));
        b.tarvelloOption = static_cast<ProbeOption>(g.below(5));
        b.cmbAttacker.currentIndex = g.below(b.cmbAttacker.count());
        g.watch.failedAnswer = false;
        g.dice.limit = g.dice.drawn + 1000;
        ASSERT_NO_THROW(b.cmbAttacker_Click());
        ++picks;

        // The attacker's list shows exactly his cards still held, in hand order.
        std::vector<Card> held;
        // A played card leaves its slot empty and the others do not move up, so each slot can be
        // compared with the one dealt.
        for (int i = 1; i <= 20; ++i) {
            const Card slot = g.cards.attackerHand(i);
            if (i > ac)
                ASSERT_EQ(slot, attackerDealt(i)) << "slot " << i << " beyond the count";
            else if (slot != empty) {
                ASSERT_EQ(slot, attackerDealt(i));
                held.push_back(slot);
            }
        }
        ASSERT_EQ(b.cmbAttacker.items(), held);
        ASSERT_EQ(b.cmbAttacker.text(), empty);

        // The defender's list: cards it held, each taken from its hand; nothing else.
        Census shown{}, left{};
        for (int i = 0; i < b.cmbDefender.count(); ++i) {
            const int n = nameIndex(b.cmbDefender.item(i));
            ASSERT_GE(n, 0) << b.cmbDefender.item(i);
            ++shown[static_cast<std::size_t>(n)];
        }
        for (int i = 1; i <= 20; ++i) {
            const Card slot = g.cards.defenderHand(i);
            if (i > dc)
                ASSERT_EQ(slot, defenderDealt(i)) << "slot " << i << " beyond the count";
            else if (slot != empty) {
                ASSERT_EQ(slot, defenderDealt(i));
                // The slot was just found equal to the card dealt there, whose index was checked
                // after the draw, so it cannot be -1.
                ++left[static_cast<std::size_t>(nameIndex(slot))];
            }
        }
        // Cards are only moved from hand to list: with three Probes dealt and one listed, two must
        // still be in the hand.
        for (std::size_t n = 0; n < 6; ++n)
            ASSERT_EQ(shown[n] + left[n], defenderCards[n]) << names[n];
        ASSERT_GE(b.cmbDefender.count(), listedBefore);

        // Matches count nothing: one play of his, and one counter-play for every answer he
        // gave and for the one he could not give.
        const int answered = heldBefore - static_cast<int>(held.size()) - 1;
        ASSERT_GE(answered, 0);
        counted += 1 + answered + (g.watch.failedAnswer ? 1 : 0);
        ASSERT_EQ(g.cards.roundNumber, counted);

        ASSERT_TRUE(b.deck == deck);
        ASSERT_TRUE(b.generalSide == side::a || b.generalSide == side::d ||
                    b.generalSide == side::x);
        // The general's side may stay or become x, but never passes from a to d or back, and x
        // lasts until the next draw.
        ASSERT_TRUE(b.generalSide == before || b.generalSide == side::x);
        if (before == side::a && b.generalSide == side::x) {
            ASSERT_FALSE(b.fraTarvelloEnabled);
        }
        before = b.generalSide;
        ASSERT_TRUE(b.cardMatched == 0 || b.cardMatched == 1);
    }
    ASSERT_LE(picks, ac);
}
} // namespace

TEST(Playout, RandomBattlesKeepEveryInvariant) {
    long battles = 100000;
    if (const char* n = std::getenv("TARVELLO_PLAYOUT_BATTLES"))
        battles = std::atol(n);
    // One run of battles in a row, as in the program: each draw shuffles the deck the last
    // one left.
    Playout g;
    // Separate engines keep the user's choices apart from the dice. With both seeds fixed, a
    // shorter run plays the same first battles as a longer one.
    g.dice.engine.seed(20261222);
    g.user.seed(1);
    for (long battle = 1; battle <= battles; ++battle) {
        playBattle(g);
        // Stops at the first broken battle, since the next would start from its deck. The number
        // given can serve as the battle count to make that battle the last one played.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "in battle " << battle;
            return;
        }
    }
}
