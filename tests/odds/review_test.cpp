// The review of a decided battle: each pick's figures against the searches asked afresh on a
// twin battle played with the same dice to that pick, and the review's words.
#include "odds/review.h"
#include "position.h"

#include <gtest/gtest.h>

#include <random>

using namespace card;
using odds::General;

namespace {

// A battle fixed wholly by these values: the same hands, ratings, general and seed give the same
// dice and the same picks, so a second Battle_ built from one Fought retraces the first. This lets
// a finished battle be compared with a twin stopped part of the way. The default viewFrom is never
// reached, as the longest play asked for is 99 picks, numbered 0 to 98.
struct Fought {
    const char* name;
    std::vector<Card> attacker, defender;
    int attackerRating, defenderRating;
    General general;
    std::uint64_t seed;
    /// Picks from which the defender's hand was in view.
    std::size_t viewFrom = 99;
};

// A battle at its draw, the dice from a seed, the attacker taking each time the way of the
// list at the pick's number (so that not every pick is the list's first way).
struct Battle_ {
    oddstest::Position p;
    // The ways taken, in order: moves[i] is the way that the review's picks[i] must describe.
    std::vector<odds::Move> moves;
    Battle_(const Fought& f)
        : p(f.attacker, f.defender, f.attackerRating, f.defenderRating, f.general) {
        // The record names the general's side by the core's own enum, so the odds' value is
        // translated.
        const GeneralSide side = f.general == General::attacker   ? GeneralSide::attacker
                                 : f.general == General::defender ? GeneralSide::defender
                                                                  : GeneralSide::none;
        // Position puts the hands in place without a draw, so the step that tells of one is added
        // by hand. It carries the sizes and ratings, not the cards: "the general with the
        // attacker" gives 4, 2, 3, 4 and the attacker's side.
        p.battle.record.push_back(step::Drawn{static_cast<int>(f.attacker.size()),
                                              f.attackerRating,
                                              static_cast<int>(f.defender.size()),
                                              f.defenderRating,
                                              side,
                                              {},
                                              {}});
        // Seeded from the Fought alone, so that real and twin battles get the same list of rolls.
        std::mt19937_64 engine(f.seed);
        // The list is filled only after Position is built, so nothing in its set-up may roll:
        // ListDice throws when it has no value left. For the same reason 400 values must outlast
        // the whole battle.
        for (int i = 0; i < 400; ++i)
            p.dice.values.push_back(std::uniform_real_distribution<double>(0, 1)(engine));
    }
    // Plays `picks` picks, or up to the one that decides the battle.
    void play(const Fought& f, std::size_t picks) {
        // Picks are numbered from 0 at each call, so one call must take the battle from its start:
        // a second would begin the numbering, and with it the choice of ways, again. A count of 99
        // stands for "to the end", which the callers then assert.
        for (std::size_t i = 0; i < picks && !p.battle.decided; ++i) {
            // Looking comes before the pick of that number, so a viewFrom of 1 shows the hand
            // ahead of the second pick.
            if (i == f.viewFrom)
                p.battle.menDef_Click();
            const auto ways = odds::movesOf(p.battle);
            // The pick's number wraps round the list: with four ways, picks 0 to 3 take each in
            // turn and pick 4 the first again. An undecided battle must offer at least one way, or
            // the remainder would divide by zero.
            const odds::Move m = ways[i % ways.size()];
            moves.push_back(m);
            odds::play(p.battle, m);
        }
    }
};

// Finds a way by its whole move, options included, not just its card.
double chanceOf(const std::vector<odds::Choice>& choices, const odds::Move& m) {
    for (const odds::Choice& c : choices)
        if (c.move == m)
            return c.chance;
    // A function that returns a value cannot use ASSERT, so the failure is noted and the run goes
    // on; -1 lies outside any chance, so the caller's comparison fails too.
    ADD_FAILURE() << "no such way: " << m.card;
    return -1;
}

// Looks through the whole list rather than trusting its order; an empty list gives 0.
double highest(const std::vector<odds::Choice>& choices) {
    double h = 0;
    for (const odds::Choice& c : choices)
        h = std::max(h, c.chance);
    return h;
}

class Review : public testing::TestWithParam<Fought> {};

// Reviews a finished battle once, then rebuilds the position before each pick on a fresh twin and
// asks the searches there. Agreement shows that the review, which is handed only the finished
// battle, recovered every earlier position rightly.
TEST_P(Review, EachPickAsTheSearchesGiveItThen) {
    const Fought& f = GetParam();
    Battle_ real(f);
    real.play(f, 99);
    ASSERT_TRUE(real.p.battle.decided);
    // Exact on these small hands however slow the machine.
    odds::ReviewLimits limits;
    limits.withoutLooking.exact = std::chrono::minutes(10);
    const odds::Review r = odds::reviewOf(real.p.battle, limits);
    // The loop below indexes both lists by the same number, so a difference in length has to end
    // the test here.
    ASSERT_EQ(r.picks.size(), real.moves.size());
    // The attacker wins by this ending alone; the other two, no more cards and attacker cannot
    // match, are losses.
    EXPECT_EQ(r.won, *real.p.battle.decided == Ending::defenderCannotMatch);

    for (std::size_t i = 0; i < r.picks.size(); ++i) {
        SCOPED_TRACE("pick " + std::to_string(i + 1));
        Battle_ twin(f);
        // Plays the i picks before this one, so the twin stands where pick i was chosen: for i =
        // 2, picks 0 and 1 are done. When i equals viewFrom the loop stops short of the look, so
        // the twin itself has not seen the hand yet.
        twin.play(f, i);
        ASSERT_FALSE(twin.p.battle.decided);
        const odds::PickReview& p = r.picks[i];
        // Once seen, the hand counts as seen for all later picks.
        EXPECT_EQ(p.defenderSeen, i >= f.viewFrom);

        // A new search for each pick, so no figure can lean on what an earlier one worked out.
        odds::Search seen(f.attackerRating, f.defenderRating);
        const auto with = seen.advise(twin.p.battle);
        ASSERT_TRUE(p.withHand.played);
        EXPECT_NEAR(p.withHand.played->chance, chanceOf(with, real.moves[i]), 1e-12);
        EXPECT_NEAR(p.withHand.best.chance, highest(with), 1e-12);
        // The tolerance lets a way that ties with the best count as best, though rounding may part
        // the two in their last digits.
        EXPECT_EQ(p.withHand.playedBest, p.withHand.played->chance >= highest(with) - 1e-12);
        // What the dice left is the next pick's best, or the ending itself.
        if (i + 1 < r.picks.size())
            EXPECT_EQ(p.after, r.picks[i + 1].withHand.best.chance);
        else
            EXPECT_EQ(p.after, r.won ? 1.0 : 0.0);

        // With the hand in view there is nothing hidden to search over: the known figures must
        // equal those with the hand, and the blind search is passed over.
        if (p.defenderSeen) {
            EXPECT_EQ(p.known.best.chance, p.withHand.best.chance);
            continue;
        }
        // This search is given the battle's history rather than the battle, and the same limits as
        // the review had.
        odds::NoLookSearch blind(f.attackerRating, f.defenderRating);
        const odds::NoLookAdvice a =
            odds::adviseWithout(odds::historyOf(twin.p.battle), blind, limits.withoutLooking);
        // An estimate could not be held to 1e-12, so both sides must be exact before they are
        // compared.
        ASSERT_TRUE(a.exact);
        ASSERT_TRUE(p.known.exact);
        ASSERT_TRUE(p.known.played);
        EXPECT_NEAR(p.known.played->chance, chanceOf(a.choices, real.moves[i]), 1e-12);
        EXPECT_NEAR(p.known.best.chance, highest(a.choices), 1e-12);
    }
    // A heading, a line a pick, and at least one on where it was decided.
    const auto lines = odds::reviewLines(r);
    EXPECT_GT(lines.size(), r.picks.size() + 1);
}

// Only the third battle gives a last value, its viewFrom of 1; the others keep the default and are
// played without a look.
INSTANTIATE_TEST_SUITE_P(Battles, Review,
                         testing::Values(Fought{"three a side",
                                                {FlankLeft, Probe, Reserve},
                                                {FlankLeft, FrontalAssault, Probe},
                                                3,
                                                3,
                                                General::none,
                                                1},
                                         Fought{"the general with the attacker",
                                                {Envelopment, Probe, Reserve, FrontalAssault},
                                                {FlankRight, Probe, Reserve},
                                                2,
                                                4,
                                                General::attacker,
                                                5},
                                         Fought{"the hand seen from the second pick",
                                                {FlankLeft, FlankRight, Probe, Reserve},
                                                {FlankLeft, FrontalAssault, Probe, Envelopment},
                                                4,
                                                2,
                                                General::defender,
                                                9,
                                                1}),
                         [](const testing::TestParamInfo<Fought>& i) {
                             // GoogleTest takes only letters, digits and underscores in a test's
                             // name, so "three a side" becomes "three_a_side". The cast is needed
                             // because isalnum is undefined for negative char values.
                             std::string n = i.param.name;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

// Beyond the exact search's budget, a pick on large hands gets the estimate without looking,
// with its intervals, and its line says so; with the hand the figures stay exact.
TEST(ReviewOf, LargeHandsPastTheBudgetAreEstimated) {
    const Fought f{
        "eight a side",
        {Envelopment, FlankLeft, FlankLeft, FlankRight, FrontalAssault, FrontalAssault, Probe,
         Reserve},
        {FlankLeft, FlankRight, FlankRight, FrontalAssault, FrontalAssault, Probe, Probe, Reserve},
        3,
        3,
        General::none,
        3};
    Battle_ real(f);
    real.play(f, 99);
    ASSERT_TRUE(real.p.battle.decided);
    odds::ReviewLimits limits;
    limits.withoutLooking.estimate = std::chrono::milliseconds(600000); // the battles end it
    // A count for each way, not for the pick: the way played must show 40 of its own, while the
    // pick's total is what its line quotes.
    limits.withoutLooking.battles = 40;
    limits.withoutLooking.exact = std::chrono::minutes(10); // on the small hands at the end
    // With no budget, the opening pick at eight cards a side must fall back on the estimate, on a
    // fast machine too.
    limits.exactBudget = std::chrono::milliseconds(0);
    const odds::Review r = odds::reviewOf(real.p.battle, limits);
    const auto lines = odds::reviewLines(r);
    // The front pick has the fullest hands, so it is the one sure to be estimated. The reference
    // points into r, which must outlive it.
    const odds::PickFigures& first = r.picks.front().known;
    EXPECT_FALSE(first.exact);
    ASSERT_TRUE(first.played);
    EXPECT_GT(first.battles, 0);
    EXPECT_EQ(first.played->battles, 40);
    EXPECT_LE(first.played->low, first.played->chance);
    EXPECT_LE(first.played->chance, first.played->high);
    EXPECT_TRUE(r.picks.front().withHand.exact);
    EXPECT_NE(lines.at(1).find(": without looking estimated over " + std::to_string(first.battles) +
                               " battles, "),
              std::string::npos)
        << lines.at(1);
}

TEST(ReviewOf, GivesUpOnceStopped) {
    const Fought f{"", {FlankLeft, Probe}, {FlankLeft, Probe}, 3, 3, General::none, 2};
    Battle_ real(f);
    real.play(f, 99);
    // An undecided battle is refused with another exception, so this makes sure that Stopped can
    // come only from the flag, which is up before the review begins.
    ASSERT_TRUE(real.p.battle.decided);
    const std::atomic<bool> stop{true};
    EXPECT_THROW(odds::reviewOf(real.p.battle, {}, &stop), odds::Stopped);
}

// No pick is played, so the battle is still open when the review is asked for.
TEST(ReviewOf, RefusesABattleNotDecided) {
    oddstest::Position p({FlankLeft, Probe}, {FrontalAssault, Probe}, 3, 3);
    EXPECT_THROW(odds::reviewOf(p.battle), std::logic_error);
}

// The words, on reviews made up for each case: figures as the panel reads them, estimates
// with their intervals, and the verdict by what the dice moved and what the picks cost.
odds::Choice way(Card card, double chance, double low, double high, std::int64_t battles = 0) {
    odds::Choice c;
    c.move.card = card;
    c.name = nameOf(card);
    c.chance = chance;
    c.low = low;
    c.high = high;
    c.battles = battles;
    return c;
}

// A pick whose way is Flank Left and whose best is Probe, with exact figures that have no width.
odds::PickReview pick(int round, double played, double best, double after) {
    odds::PickReview p;
    p.round = round;
    p.way = "Flank Left";
    p.withHand.played = way(FlankLeft, played, played, played);
    p.withHand.best = way(Probe, best, best, best);
    // Plain equality will do, as the cases pass the same literal twice for a tie.
    p.withHand.playedBest = played == best;
    // Copied once withHand is complete, so both views agree until a case changes known.
    p.known = p.withHand;
    p.after = after;
    return p;
}

TEST(ReviewLines, APickByItsFigures) {
    odds::PickReview exact = pick(3, 0.42, 0.551, 0);
    odds::PickReview estimated = exact;
    // Only the figures without looking become an estimate; those with the hand stay exact. The
    // total of 24000 is the two ways' 12000 each.
    estimated.known.exact = false;
    estimated.known.battles = 24000;
    estimated.known.played = way(FlankLeft, 0.412, 0.401, 0.423, 12000);
    estimated.known.best = way(Probe, 0.44, 0.43, 0.451, 12000);
    odds::PickReview seen = pick(1, 0.9999, 0.9999, 0);
    seen.defenderSeen = true;
    // At one decimal both would read "more than 99.9 %", so a second is needed to tell them apart:
    // 99.991 reads 99.99 %, while 99.997 would round to 100 and reads "more than 99.99 %".
    odds::PickReview nearlyTied = pick(5, 0.99991, 0.99997, 0);
    struct Case {
        odds::PickReview pick;
        std::string line;
    } cases[] = {
        {exact, "Pick 1, round 3, Flank Left: without looking 42.0 %, the best 55.1 % (Probe); "
                "with the defender's hand 42.0 %, the best 55.1 % (Probe)."},
        {estimated, "Pick 1, round 3, Flank Left: without looking estimated over 24000 battles, "
                    "41.2 % (40.1 to 42.3 %), the highest 44.0 % (43.0 to 45.1 %, Probe); with "
                    "the defender's hand 42.0 %, the best 55.1 % (Probe)."},
        {seen, "Pick 1, round 1, Flank Left, the defender's hand seen: more than 99.9 %, the "
               "best."},
        // Not tied: it never reads as the best does.
        {nearlyTied, "Pick 1, round 5, Flank Left: without looking 99.99 %, the best more than "
                     "99.99 % (Probe); with the defender's hand 99.99 %, the best more than 99.99 "
                     "% (Probe)."},
    };
    for (const Case& c : cases) {
        odds::Review r;
        // Each pick is reviewed alone, so it is always "Pick 1", whatever its round.
        r.picks = {c.pick};
        const auto lines = odds::reviewLines(r);
        ASSERT_GE(lines.size(), 3U);
        EXPECT_EQ(lines[1], c.line);
    }
}

// A pick costs its best less its played chance; the dice take the played chance less what follows.
// In "lost by both" the picks cost 10 + 10 = 20 points and the dice 20 + 20 = 40, together the 60
// he began with. Dice that help count against the sum: in "lost by picks that cost more than all
// his chance", 160 lost by picks less 70 given by dice leaves 90. Where two picks tie for the
// most, the earlier is named.
TEST(ReviewLines, WhereTheBattleWasDecided) {
    struct Case {
        const char* name;
        bool won;
        // Each pick's after must be the next one's best, and the last one's 0 or 1 by the result,
        // or the sums do not close.
        std::vector<odds::PickReview> picks;
        std::vector<std::string> verdict;
    } cases[] = {
        {"lost, every pick the best",
         false,
         {pick(1, 0.6, 0.6, 0.7), pick(3, 0.7, 0.7, 0)},
         {"With the defender's hand, the best play gave him 60.0 % at his first pick; he lost.",
          "Every pick was the best way with the defender's hand: the dice decided the battle, "
          "most at pick 2 (round 3), from 70.0 % to 0 %."}},
        {"lost by a pick that could not win while the best could",
         false,
         {pick(1, 0.5, 0.5, 0.6), pick(2, 0, 0.6, 0)},
         {"With the defender's hand, the best play gave him 50.0 % at his first pick; he lost.",
          "His picks cost him 60.0 points in all, most at pick 2 (round 2), 60.0 points below "
          "the best; the dice did not go against him on balance: his picks decided the "
          "battle."}},
        {"lost by both",
         false,
         {pick(1, 0.5, 0.6, 0.3), pick(2, 0.2, 0.3, 0)},
         {"With the defender's hand, the best play gave him 60.0 % at his first pick; he lost.",
          "The dice took 40.0 points, most at pick 1 (round 1), from 50.0 % to 30.0 %; his "
          "picks cost him 20.0 points, most at pick 1 (round 1), 10.0 points below the best.",
          "The dice weighed more than his picks."}},
        {"won against the odds, a pick below the best",
         true,
         {pick(1, 0.2, 0.3, 0.4), pick(4, 0.4, 0.4, 1)},
         {"With the defender's hand, the best play gave him 30.0 % at his first pick; he won.",
          "The dice decided the battle for him, most at pick 2 (round 4), from 40.0 % to 100 %.",
          "His picks cost him 10.0 points in all, most at pick 1 (round 1), 10.0 points below "
          "the best."}},
        {"lost, the dice and the picks alike, the picks' cost above 100 points in all",
         false,
         {pick(1, 0.4, 1, 0.3), pick(2, 0, 0.3, 0)},
         {"With the defender's hand, the best play gave him 100 % at his first pick; he lost.",
          "The dice took 10.0 points, most at pick 1 (round 1), from 40.0 % to 30.0 %; his "
          "picks cost him 90.0 points, most at pick 1 (round 1), 60.0 points below the best.",
          "His picks weighed more than the dice."}},
        {"lost by the dice as much as by a pick",
         false,
         {pick(1, 0.5, 1, 0)},
         {"With the defender's hand, the best play gave him 100 % at his first pick; he lost.",
          "The dice took 50.0 points, most at pick 1 (round 1), from 50.0 % to 0 %; his picks "
          "cost him 50.0 points, most at pick 1 (round 1), 50.0 points below the best.",
          "The dice weighed as much as his picks."}},
        {"lost by picks that cost more than all his chance",
         false,
         {pick(1, 0.3, 0.9, 1), pick(3, 0, 1, 0)},
         {"With the defender's hand, the best play gave him 90.0 % at his first pick; he lost.",
          "His picks cost him 160.0 points in all, most at pick 2 (round 3), 100 points below "
          "the best; the dice did not go against him on balance: his picks decided the "
          "battle."}},
        {"lost from the start",
         false,
         {pick(1, 0, 0, 0)},
         {"With the defender's hand, the best play gave him 0 % at his first pick; he lost.",
          "No way of playing could have won it: neither the dice nor his picks decided the "
          "battle."}},
        {"won for certain",
         true,
         {pick(1, 1, 1, 1)},
         {"With the defender's hand, the best play gave him 100 % at his first pick; he won.",
          "No die could have lost it as he played: the draw decided the battle."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        odds::Review r;
        r.won = c.won;
        r.picks = c.picks;
        const auto lines = odds::reviewLines(r);
        // One heading, a line for each pick, then the verdict. The slice below starts past the
        // first two parts, so the count must hold first.
        ASSERT_EQ(lines.size(), 1 + c.picks.size() + c.verdict.size());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1 + static_cast<long>(c.picks.size()),
                                           lines.end()),
                  c.verdict);
    }
    // With no picks there is not even a heading.
    EXPECT_TRUE(odds::reviewLines({}).empty());
}

} // namespace
