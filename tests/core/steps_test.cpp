// A pick played step by step, each die handed in from outside, as the odds' search plays it:
// the same battle as the pick run through with the dice, and a die said to decide nothing
// changes nothing whatever its value.
#include "battle/standins.h"
#include "fakes.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// What a battle has come to, its texts left out.
bool samePlay(const Battle& a, const Battle& b) {
    return static_cast<const BattleState&>(a) == b && a.cards == b.cards;
}
} // namespace

TEST(Steps, PlayTheSameBattleAsThePickAndKeepToTheDieThatDecides) {
    std::mt19937_64 choices(2027);
    for (int battle = 0; battle < 2000; ++battle) {
        const std::uint64_t seed = choices();
        standin::Unwatched<standin::SeededDice> whole(seed), stepped(seed);
        standin::Unwatched<> low, high;
        whole.battle.buildDeck();
        stepped.battle.buildDeck();
        const DrawAnswers draw{
            1 + static_cast<int>(choices() % 20), 1 + static_cast<int>(choices() % 6),
            1 + static_cast<int>(choices() % 20), static_cast<int>(choices() % 7),
            static_cast<GeneralSide>(choices() % 3)};
        whole.battle.drawAs(draw);
        stepped.battle.drawAs(draw);
        ASSERT_TRUE(samePlay(whole.battle, stepped.battle));
        while (whole.battle.cmbAttacker.enabled && whole.battle.cmbAttacker.count() > 0) {
            const int pick = static_cast<int>(choices() % 20) % whole.battle.cmbAttacker.count();
            const auto reserve = static_cast<ReserveOption>(choices() % 6);
            const auto probe = static_cast<ProbeOption>(choices() % 5);
            for (Battle* b : {&whole.battle, &stepped.battle}) {
                b->frame1 = reserve;
                b->tarvelloOption = probe;
                b->cmbAttacker.currentIndex = pick;
            }
            whole.battle.cmbAttacker_Click();
            Battle& s = stepped.battle;
            s.beginPick();
            for (int die = 0; s.awaiting != PickRoll::none; ++die) {
                ASSERT_LT(die, 10000) << "a pick that never ends";
                if (!s.rollDecides()) {
                    // The lowest and the highest value of the dice come to the same.
                    copyPlay(low.battle, s);
                    copyPlay(high.battle, s);
                    low.battle.rollPick(0.0);
                    high.battle.rollPick(1 - 0x1.0p-53);
                    ASSERT_TRUE(samePlay(low.battle, high.battle)) << "battle " << battle;
                }
                s.rollPick(stepped.dice.next());
            }
            ASSERT_TRUE(samePlay(whole.battle, s)) << "battle " << battle;
        }
    }
}
