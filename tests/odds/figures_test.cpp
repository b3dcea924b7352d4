// How a chance reads, in the panel and on the command line alike: never 100 % or 0 % unless it
// is certain, tied ways one figure, and a best way never reading as one that is not.
#include "odds/figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two tables pin how chances turn into text: one feeds single chances with a number of decimals to
// percentFigure, the other feeds whole lists of ways to wayFigures. Chances go in as fractions and
// come out as percentages without a sign. The first table fixes the rounding near both ends, and
// the second adds what depends on the other ways in the list: ties share a figure, and the best
// gets more decimals when a lower way would read the same.
struct Reads {
    double chance;
    int decimals;
    const char* figure;
};

TEST(PercentFigure, IsNeverAnEndUnlessCertain) {
    // At one decimal 0.9995 is 99.95 %, which would round to 100.0, so it reads "more than 99.9";
    // 0.9994 still rounds to 99.9. At the low end 0.0004 would round to 0.0 and reads "less than
    // 0.1", while 0.0006 rounds up to 0.1.
    const Reads cases[] = {
        {1.0, 1, "100"},
        {0.0, 1, "0"},
        {0.999977, 1, "more than 99.9"},
        {0.9995, 1, "more than 99.9"},
        {0.9994, 1, "99.9"},
        {0.5, 1, "50.0"},
        {0.57256, 1, "57.3"},
        {0.0004, 1, "less than 0.1"},
        {0.0006, 1, "0.1"},
        {1e-9, 1, "less than 0.1"},
        {1 - 1e-15, 1, "more than 99.9"},
        {0.999977, 6, "99.997700"},
        {1e-9, 6, "less than 0.000001"},
        {0.13580247, 6, "13.580247"},
        {0.999977, 2, "more than 99.99"},
        {0.00004, 2, "less than 0.01"},
        {0.0001, 2, "0.01"},
    };
    for (const Reads& c : cases) {
        SCOPED_TRACE(std::to_string(c.chance) + " at " + std::to_string(c.decimals));
        EXPECT_EQ(odds::percentFigure(c.chance, c.decimals), c.figure);
    }
}

// The three lists run in step: figures[i] and best[i] belong to chances[i].
struct Ways {
    const char* what;
    std::vector<double> chances;
    std::vector<std::string> figures;
    std::vector<bool> best;
    const char* bestFigure;
};

TEST(WayFigures, TiedWaysReadAlikeAndTheBestReadsApart) {
    // A gap of about 1e-14 counts as a tie, one of 3e-12 does not, and the latter needs ten
    // decimals to show. Extra decimals go only to ways that clash with the best: 0.57256 and
    // 0.57254 are both 57.3 at one decimal and become 57.26 and 57.25, while 0.57 stays 57.0.
    const Ways cases[] = {
        {"plain figures",
         {0.25, 0.5, 0.125},
         {"25.0", "50.0", "12.5"},
         {false, true, false},
         "50.0"},
        {"a real tie", {0.5, 0.25, 0.5}, {"50.0", "25.0", "50.0"}, {true, false, true}, "50.0"},
        {"a tie in the rounding of sums, across a figure's edge",
         {0.57249999999999, 0.5725000000000005, 0.1},
         {"57.3", "57.3", "10.0"},
         {true, true, false},
         "57.3"},
        {"a lower tie reads as one figure too",
         {0.9, 0.0004999999999999, 0.0005000000000001},
         {"90.0", "0.1", "0.1"},
         {true, false, false},
         "90.0"},
        {"the best and the next both near certain",
         {0.999977, 0.9999, 0.5},
         {"more than 99.99", "99.99", "50.0"},
         {true, false, false},
         "more than 99.99"},
        {"the best and the next one figure at one decimal",
         {0.57256, 0.57254, 0.57},
         {"57.26", "57.25", "57.0"},
         {true, false, false},
         "57.26"},
        {"a win for sure beside one nearly so",
         {1.0, 0.999999999},
         {"100", "more than 99.9"},
         {true, false},
         "100"},
        {"the best barely above the next",
         {0.5 + 3e-12, 0.5, 0.5 - 1e-9},
         {"50.0000000003", "50.0000000000", "49.9999999000"},
         {true, false, false},
         "50.0000000003"},
        {"nothing wins", {0.0, 0.0}, {"0", "0"}, {true, true}, "0"},
        {"one chance small, not nil", {1e-9}, {"less than 0.1"}, {true}, "less than 0.1"},
    };
    for (const Ways& c : cases) {
        SCOPED_TRACE(c.what);
        const odds::WayFigures w = odds::wayFigures(c.chances, 1);
        EXPECT_EQ(w.figures, c.figures);
        EXPECT_EQ(w.best, c.best);
        EXPECT_EQ(w.bestFigure, c.bestFigure);
        // No way that is not best reads as a best one does.
        for (std::size_t i = 0; i < w.figures.size(); ++i) {
            if (!w.best[i]) {
                EXPECT_NE(w.figures[i], w.bestFigure) << i;
            }
        }
    }
    // No ways at all is valid input and gives an empty list.
    EXPECT_TRUE(odds::wayFigures({}, 1).figures.empty());
}

} // namespace
