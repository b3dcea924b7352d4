// The no-look chances against a plain recursion over what the attacker sees: every hand the
// defender may hold, dealt card by card, each outcome of every die, the log's own words for
// what a pick shows (slots struck out), and no position kept; small hands only.
#include "battle/telling.h"
#include "odds/advice.h"
#include "odds/nolook.h"
#include "odds/nolookplay.h"
#include "position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

using namespace card;
using odds::General;

namespace {

// A battle the plain recursion copies whole at every branch.
struct Table {
    Cards cards;
    struct Prefix final : RandomSource {
        double next() override {
            if (at == path.size())
                throw Deeper{};
            return (*cells)[path[at++]].value;
        }
        void reseedFromClock() override {}
        struct Deeper {};
        const std::vector<odds::Cell>* cells = nullptr;
        std::vector<std::size_t> path;
        std::size_t at = 0;
    } dice;
    oddstest::NoQuestions questions;
    odds::NoPursuit pursuit;
    Battle battle{cards, dice, questions, pursuit};
};

struct World {
    double weight;
    BattleState state;
    Cards cards;
};

// Every way one pick can go on one hand: the dice split at both sides' ratings for every
// draw alike, a draw beyond a path's end branching into each cell.
struct Went {
    double probability;
    World after;
    std::string seen;
};

std::string seenOf(const Record& record) {
    std::string seen;
    for (std::string line : tellRecord(record)) {
        // " (slot 7)": where the card lay, which the play does not show.
        if (const auto at = line.find(" (slot "); at != std::string::npos)
            line.erase(at, line.find(')', at) + 1 - at);
        seen += line + "\n";
    }
    return seen;
}

std::vector<Went> outcomes(const World& w, const odds::Move& m,
                           const std::vector<odds::Cell>& cells) {
    std::vector<Went> out;
    std::vector<std::vector<std::size_t>> paths{{}};
    Table t;
    t.dice.cells = &cells;
    while (!paths.empty()) {
        const auto path = paths.back();
        paths.pop_back();
        static_cast<BattleState&>(t.battle) = w.state;
        t.cards = w.cards;
        t.battle.record.clear();
        t.dice.path = path;
        t.dice.at = 0;
        try {
            odds::play(t.battle, m);
        } catch (const Table::Prefix::Deeper&) {
            for (std::size_t c = 0; c < cells.size(); ++c) {
                auto longer = path;
                longer.push_back(c);
                paths.push_back(longer);
            }
            continue;
        }
        double p = 1;
        for (std::size_t c : path)
            p *= cells[c].probability;
        out.push_back({p, {w.weight * p, t.battle, t.cards}, seenOf(t.battle.record)});
    }
    return out;
}

double bestOf(const std::vector<World>& worlds, const std::vector<odds::Cell>& cells);

double chanceOf(const std::vector<World>& worlds, const odds::Move& m,
                const std::vector<odds::Cell>& cells) {
    std::map<std::string, std::vector<World>> seen;
    double all = 0, won = 0;
    for (const World& w : worlds) {
        all += w.weight;
        for (Went& o : outcomes(w, m, cells)) {
            if (o.after.state.decided)
                won += *o.after.state.decided == Ending::defenderCannotMatch ? o.after.weight : 0;
            else
                seen[o.seen].push_back(std::move(o.after));
        }
    }
    for (const auto& [text, group] : seen) {
        double weight = 0;
        for (const World& w : group)
            weight += w.weight;
        won += weight * bestOf(group, cells);
    }
    return won / all;
}

std::vector<odds::Move> movesOf(const World& w) {
    Table t;
    static_cast<BattleState&>(t.battle) = w.state;
    t.cards = w.cards;
    return odds::movesOf(t.battle);
}

double bestOf(const std::vector<World>& worlds, const std::vector<odds::Cell>& cells) {
    double best = 0;
    for (const odds::Move& m : movesOf(worlds.front()))
        best = std::max(best, chanceOf(worlds, m, cells));
    return best;
}

// The defender's hands as the deck deals them: every set of physical cards the attacker's
// hand leaves, counted by what it holds.
std::map<odds::Counts, double> deals(const odds::Counts& attacker, int cards) {
    std::vector<int> left;
    for (std::size_t k = 0; k < attacker.size(); ++k)
        for (int n = attacker[k]; n < copiesOf(cardKinds[k]); ++n)
            left.push_back(static_cast<int>(k));
    std::map<odds::Counts, double> out;
    std::vector<std::size_t> pick(static_cast<std::size_t>(cards));
    const auto deal = [&](auto& self, std::size_t i, std::size_t from) -> void {
        if (i == pick.size()) {
            odds::Counts c{};
            for (std::size_t j : pick)
                ++c[static_cast<std::size_t>(left[j])];
            out[c] += 1;
            return;
        }
        for (std::size_t j = from; j < left.size(); ++j) {
            pick[i] = j;
            self(self, i + 1, j + 1);
        }
    };
    deal(deal, 0, 0);
    return out;
}

struct Case {
    const char* what;
    std::vector<Card> attacker;
    int defenderCards, attackerRating, defenderRating;
    General general;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
};

std::vector<World> startWorlds(const Case& c) {
    std::vector<World> worlds;
    for (const auto& [hand, weight] : deals(oddstest::counts(c.attacker), c.defenderCards)) {
        Table t;
        t.battle.Form_Load();
        odds::setPosition(t.battle, oddstest::counts(c.attacker), hand, c.attackerRating,
                          c.defenderRating, c.general);
        worlds.push_back({weight, t.battle, t.cards});
    }
    return worlds;
}

odds::History startHistory(const Case& c) {
    odds::History h;
    h.attackerDealt = oddstest::counts(c.attacker);
    h.defenderCards = c.defenderCards;
    h.attackerRating = c.attackerRating;
    h.defenderRating = c.defenderRating;
    h.general = c.general;
    return h;
}

double seenAverage(const Case& c);

class NoLook : public testing::TestWithParam<Case> {};

TEST_P(NoLook, EveryWayAsThePlainRecursionHasIt) {
    const Case& c = GetParam();
    const auto cells = odds::battleCells(c.attackerRating, c.defenderRating);
    const std::vector<World> worlds = startWorlds(c);
    odds::NoLookSearch search(c.attackerRating, c.defenderRating);
    const auto choices = search.advise(odds::beliefOf(startHistory(c), search.player()));
    const auto moves = movesOf(worlds.front());
    ASSERT_EQ(choices.size(), moves.size());
    double best = 0;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(choices[i].move, moves[i]);
        EXPECT_NEAR(choices[i].chance, chanceOf(worlds, moves[i], cells), 1e-12) << choices[i].name;
        best = std::max(best, choices[i].chance);
    }
    EXPECT_LE(best, seenAverage(c) + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, NoLook,
    testing::Values(
        Case{"two against two", {Probe, Reserve}, 2, 3, 2, General::none},
        Case{"three against two, the defender's general",
             {FlankLeft, FlankRight, Envelopment},
             2,
             2,
             4,
             General::defender},
        Case{"three against three, the attacker's general",
             {FrontalAssault, Probe, Reserve},
             3,
             4,
             1,
             General::attacker},
        Case{"three against three", {FlankRight, Probe, Envelopment}, 3, 2, 3, General::none},
        Case{"two against four", {Envelopment, FlankLeft}, 4, 5, 3, General::none},
        Case{"four against three",
             {FlankLeft, FrontalAssault, FrontalAssault, Reserve},
             3,
             1,
             5,
             General::defender}));

// With the hand in view every later pick may use it: the average over the hands of that
// best play is never below the no-look chance, and here clearly above it.
double seenAverage(const Case& c) {
    double all = 0, won = 0;
    odds::Search seen(c.attackerRating, c.defenderRating);
    for (const auto& [hand, weight] : deals(oddstest::counts(c.attacker), c.defenderCards)) {
        Table t;
        t.battle.Form_Load();
        odds::setPosition(t.battle, oddstest::counts(c.attacker), hand, c.attackerRating,
                          c.defenderRating, c.general);
        double best = 0;
        for (const odds::Choice& ch : seen.advise(t.battle))
            best = std::max(best, ch.chance);
        all += weight;
        won += weight * best;
    }
    return won / all;
}

double noLookBest(const Case& c) {
    odds::NoLookSearch search(c.attackerRating, c.defenderRating);
    double best = 0;
    for (const odds::Choice& ch : search.advise(odds::beliefOf(startHistory(c), search.player())))
        best = std::max(best, ch.chance);
    return best;
}

TEST(NoLookChance, BelowTheAverageOfBestPlayWithTheHandInView) {
    const Case c{"three against three", {FlankLeft, Probe, Reserve}, 3, 3, 3, General::none};
    const double without = noLookBest(c), with = seenAverage(c);
    EXPECT_LT(without, with - 0.01) << without << " against " << with;
}

// After a pick the hands that could not have shown it are gone, and the others keep their
// chance under the deal: the same as the plain recursion's worlds that told the same.
TEST(NoLookChance, LaterInTheBattleFromWhatTheLogShowed) {
    const Case c{"after one pick", {FlankLeft, FrontalAssault, Reserve}, 3, 3, 4,
                 General::defender};
    const auto cells = odds::battleCells(c.attackerRating, c.defenderRating);
    oddstest::Position real(c.attacker, {FlankLeft, Probe, Reserve}, c.attackerRating,
                            c.defenderRating, c.general);
    real.battle.record.push_back(
        step::Drawn{3, c.attackerRating, 3, c.defenderRating, GeneralSide::defender, {}, {}});
    // Every roll fails: the defender matches and the pick ends there.
    real.dice.values.assign(40, cells.back().value);
    const odds::Move first{FlankLeft};
    odds::play(real.battle, first);
    ASSERT_FALSE(real.battle.decided);
    const Record pick(real.battle.record.begin() + 1, real.battle.record.end());

    std::vector<World> worlds;
    for (const World& w : startWorlds(c))
        for (Went& o : outcomes(w, first, cells))
            if (o.seen == seenOf(pick))
                worlds.push_back(std::move(o.after));
    ASSERT_FALSE(worlds.empty());

    odds::NoLookSearch search(c.attackerRating, c.defenderRating);
    // The record without what the play does not show tells the same.
    const odds::History seen = odds::historyOf(real.battle);
    real.battle.record = odds::publicRecord(real.battle.record);
    const odds::History shown = odds::historyOf(real.battle);
    ASSERT_EQ(shown.picks.size(), seen.picks.size());
    EXPECT_EQ(shown.picks[0].sight, seen.picks[0].sight);
    EXPECT_EQ(shown.attackerDealt, seen.attackerDealt);
    for (const Step& s : real.battle.record) {
        if (const auto* t = std::get_if<step::SlotTested>(&s)) {
            EXPECT_EQ(t->slot, 0);
        }
    }
    ASSERT_EQ(seen.picks.size(), 1U);
    const auto choices = search.advise(odds::beliefOf(shown, search.player()));
    const auto moves = movesOf(worlds.front());
    ASSERT_EQ(choices.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i)
        EXPECT_NEAR(choices[i].chance, chanceOf(worlds, moves[i], cells), 1e-12) << choices[i].name;
}

TEST(NoLookChance, AHistoryNoHandCanShowIsRefused) {
    Case c{"", {FlankLeft, Probe}, 2, 3, 3, General::none};
    odds::History h = startHistory(c);
    // The defender cannot match with a card the deck no longer has: every Flank Left in it
    // would be three more than the attacker's one leaves.
    h.picks.push_back({odds::Move{FlankLeft},
                       {odds::event(odds::Event::matches, 1), odds::event(odds::Event::plays, 1),
                        odds::event(odds::Event::plays, 1)}});
    odds::PickPlayer player(3, 3);
    EXPECT_THROW(odds::beliefOf(h, player), odds::NoSuchBattle);
    h.picks.back() = {odds::Move{Envelopment}, {}};
    EXPECT_THROW(odds::beliefOf(h, player), odds::NoSuchBattle);
}

// The estimate: each way's share of battles won with its Wilson interval, never above what
// the exact search gives (it plays on by a way that does not look, never better than the
// best), and its best mark only where the intervals part.
TEST(NoLookEstimate, SharesWithTheirIntervalsBelowTheExactChance) {
    const Case c{"three against three", {FlankLeft, Probe, Reserve}, 3, 3, 3, General::none};
    odds::NoLookSearch search(c.attackerRating, c.defenderRating);
    const odds::Belief b = odds::beliefOf(startHistory(c), search.player());
    const auto exact = search.advise(b);
    const odds::NoLookAdvice a =
        odds::estimateWithout(b, oddstest::counts(c.attacker), search, 4000, std::nullopt, 7);
    EXPECT_FALSE(a.exact);
    ASSERT_EQ(a.choices.size(), exact.size());
    for (std::size_t i = 0; i < exact.size(); ++i) {
        const odds::Choice& e = a.choices[i];
        EXPECT_EQ(e.battles, 4000) << e.name;
        EXPECT_LE(e.low, e.chance);
        EXPECT_LE(e.chance, e.high);
        EXPECT_LE(e.low, exact[i].chance) << e.name;
    }
    EXPECT_EQ(a.battles, 4000 * static_cast<std::int64_t>(exact.size()));
}

TEST(NoLookEstimate, BestOnlyWhereTheIntervalsPart) {
    const auto way = [](double low, double high) {
        return odds::Choice{{}, "", (low + high) / 2, low, high, 100};
    };
    struct Marks {
        std::vector<odds::Choice> choices;
        std::vector<bool> best;
    };
    for (const Marks& m : {
             Marks{{way(0.5, 0.6), way(0.3, 0.4)}, {true, false}},
             Marks{{way(0.5, 0.6), way(0.55, 0.65)}, {false, false}},
             Marks{{way(0.1, 0.2), way(0.7, 0.8), way(0.69, 0.71)}, {false, false, false}},
             Marks{{way(0.1, 0.2), way(0.7, 0.8), way(0.5, 0.69)}, {false, true, false}},
             Marks{{way(0.2, 0.3)}, {true}},
         })
        EXPECT_EQ(odds::separatedBestOf(m.choices), m.best);
}

TEST(NoLookEstimate, GivenWhereTheExactSearchRunsOutOfTime) {
    odds::History h;
    h.attackerDealt = {1, 2, 2, 3, 2, 2};
    h.defenderCards = 12;
    h.attackerRating = 3;
    h.defenderRating = 3;
    odds::NoLookSearch search(3, 3);
    odds::NoLookLimits limits;
    limits.exact = std::chrono::milliseconds(1);
    limits.battles = 50;
    const odds::NoLookAdvice a = odds::adviseWithout(h, search, limits);
    EXPECT_FALSE(a.exact);
    EXPECT_GT(a.battles, 0);
    for (const odds::Choice& c : a.choices)
        EXPECT_GT(c.battles, 0) << c.name;
}

} // namespace
