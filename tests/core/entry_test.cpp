/*
 * Feeds text to readEntry and checks which whole number comes back, or that none does. Blanks
 * around the number, a sign, leading zeros and a point without digits on one side are read, while
 * exponents, hexadecimal and decimal commas are refused. Rounding comes before the 16-bit limit:
 * -32768.5 gives -32768, but 32767.5 would round to 32768 and is refused.
 */
#include "battle/entry.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReadEntry, ReadsPlainDecimalsRoundingHalvesToEven) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"1", 1},
        {"20", 20},
        {" 7 ", 7},
        {"\t3\t", 3},
        {"+4", 4},
        {"-1", -1},
        {"2.5", 2},
        {"3.5", 4},
        {"20.5", 20},
        {"0.5", 0},
        {"6.5", 6},
        {"2.51", 3},
        {"2.4999", 2},
        {"-2.5", -2},
        {"-3.5", -4},
        {".5", 0},
        {"1.", 1},
        {"007", 7},
        {"32767", 32767},
        {"-32768", -32768},
        {"32767.4", 32767},
        {"-32768.5", -32768},
        {"-0", 0},
        {"-0.4", 0},
        {"1.50000000000000000000001", 2},
    };
    for (const auto& c : cases) {
        const auto v = readEntry(c.text);
        // Stops the test here, since reading *v from an empty result is undefined.
        ASSERT_TRUE(v.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*v, c.value) << '"' << c.text << '"';
    }
}

TEST(ReadEntry, RefusesWhatIsNoNumberOrDoesNotFit) {
    const char* cases[] = {
        "",     " ",    "x",    "3x",    "x3",     "nan",     "inf",
        "-inf", "0x10", "1e2",  "1,5",   "- 3",    "+-3",     ".",
        "-",    "1 2",  "1..2", "32768", "-32769", "32767.5", "99999999999999999999"};
    for (const char* c : cases)
        EXPECT_FALSE(readEntry(c).has_value()) << '"' << c << '"';
    // The explicit length keeps the zero byte as part of the text.
    EXPECT_FALSE(readEntry(std::string("1\0", 2)).has_value());
    EXPECT_FALSE(readEntry(std::string(100000, '9')).has_value());
}
