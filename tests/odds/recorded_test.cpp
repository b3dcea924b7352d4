// The chances of every way, for the hardest positions known and for fresh and mid-battle deals
// of every size, held to the figures recorded from the search (bench/record_chances.cpp writes
// them): a change to the rules' code or to the search must leave each chance where it was.
#include "odds/exact.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
struct Recorded {
    int line = 0;
    odds::Counts attacker{}, defender{}, played{};
    int attackerRating = 0, defenderRating = 0;
    odds::General general = odds::General::none;
    std::vector<double> chances;
    int dealt() const {
        int n = 0;
        for (std::size_t k = 0; k < 6; ++k)
            n += defender[k] + played[k];
        return n;
    }
};

odds::Counts countsFrom(const std::string& text) {
    odds::Counts c{};
    std::istringstream in(text);
    std::string n;
    for (std::size_t k = 0; k < c.size() && std::getline(in, n, '.'); ++k)
        c[k] = std::stoi(n);
    return c;
}

const std::vector<Recorded>& recorded() {
    static const std::vector<Recorded> all = [] {
        std::vector<Recorded> out;
        std::ifstream file(TARVELLO_RECORDED_CHANCES);
        std::string text;
        for (int line = 1; std::getline(file, text); ++line) {
            std::istringstream in(text);
            std::string a, d, p, general;
            Recorded r;
            r.line = line;
            in >> a >> d >> p >> r.attackerRating >> r.defenderRating >> general;
            r.attacker = countsFrom(a);
            r.defender = countsFrom(d);
            r.played = countsFrom(p);
            r.general = general == "attacker"   ? odds::General::attacker
                        : general == "defender" ? odds::General::defender
                                                : odds::General::none;
            for (double c; in >> c;)
                r.chances.push_back(c);
            out.push_back(r);
        }
        return out;
    }();
    return all;
}

// By the defender's hand as dealt: the sizes run as separate tests.
class RecordedChances : public testing::TestWithParam<int> {};

TEST_P(RecordedChances, EveryWayKeepsItsChance) {
    int checked = 0;
    for (const Recorded& r : recorded()) {
        if (r.dealt() != GetParam())
            continue;
        standin::Unwatched<> at;
        Battle& battle = at.battle;
        battle.Form_Load();
        odds::setPosition(battle, r.attacker, r.defender, r.attackerRating, r.defenderRating,
                          r.general, r.played);
        odds::Search search(r.attackerRating, r.defenderRating);
        const std::vector<odds::Choice> choices = search.advise(battle);
        ASSERT_EQ(choices.size(), r.chances.size()) << "line " << r.line;
        for (std::size_t i = 0; i < choices.size(); ++i)
            EXPECT_NEAR(choices[i].chance, r.chances[i], 1e-12)
                << "line " << r.line << ", " << choices[i].name;
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no recorded position of this size";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RecordedChances, testing::Range(1, Hand::size + 1));
} // namespace
