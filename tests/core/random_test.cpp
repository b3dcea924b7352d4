// The numbers as messages show them, and the program's random source.
#include "app/numbertext.h"
#include "app/random.h"
#include "pursuit/pursuit.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

TEST(NumberText, BlankBeforeZeroOrPositiveMinusBeforeNegative) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{3, " 3"},         {12, " 12"},        {0, " 0"},    {-1, "-1"},   {1, " 1"},
                 {32767, " 32767"}, {-32768, "-32768"}, {-0.0, " 0"}, {100, " 100"}};
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(UnitFromBits, CoversZeroUpToJustBelowOne) {
    EXPECT_EQ(unitFromBits(0), 0.0);
    const double top = unitFromBits(~std::uint64_t{0});
    EXPECT_LT(top, 1.0);
    EXPECT_EQ(top, 1.0 - 0x1.0p-53);
    EXPECT_EQ(unitFromBits(std::uint64_t{1} << 11), 0x1.0p-53); // the low 11 bits drop out
    EXPECT_EQ(unitFromBits(std::uint64_t{1} << 63), 0.5);
    // The largest value still lands on the last deck position and the top face.
    EXPECT_EQ(static_cast<int>(top * 48) + 1, 48);
    EXPECT_EQ(static_cast<int>(top * 6 + 1), 6);
}

TEST(Twister64, GivesTheStandardTwistersValues) {
    // Across several renewals of its state, from seeds with few and with many bits set.
    for (const std::uint64_t seed : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5489},
                                     std::uint64_t{20261224}, ~std::uint64_t{0}}) {
        std::mt19937_64 standard(seed);
        Twister64 ours(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours(), standard()) << "seed " << seed << ", value " << i;
        standard.seed(seed + 1);
        ours.seed(seed + 1);
        ASSERT_EQ(ours(), standard()) << "seeded again from " << seed + 1;
    }
}

TEST(ClockRandom, GivesValuesFromZeroToBelowOne) {
    ClockRandom random;
    double low = 1, high = 0, sum = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const double r = random.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        low = std::min(low, r);
        high = std::max(high, r);
        sum += r;
    }
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST(ClockRandom, ReseedingTwiceInARowNeverRepeatsTheSequence) {
    ClockRandom random;
    // The pursuit's two rolls reseed within microseconds of each other.
    int same = 0;
    for (int i = 0; i < 1000; ++i) {
        random.reseedFromClock();
        std::vector<double> first{random.next(), random.next(), random.next()};
        random.reseedFromClock();
        std::vector<double> second{random.next(), random.next(), random.next()};
        same += first == second;
    }
    EXPECT_EQ(same, 0);

    // So two dice of one press agree about as often as two fair dice do.
    Pursuit p(random);
    int equal = 0;
    const int presses = 6000;
    for (int i = 0; i < presses; ++i) {
        p.rollDie();
        const double first = p.dieRoll;
        ASSERT_GE(first, 1);
        ASSERT_LE(first, 6);
        p.rollDie();
        equal += p.dieRoll == first;
    }
    EXPECT_NEAR(static_cast<double>(equal) / presses, 1.0 / 6, 0.03);
}
