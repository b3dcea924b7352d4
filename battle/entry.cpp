#include "entry.h"

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::optional<std::int16_t> readEntry(std::string_view text) {
    std::size_t i = 0, end = text.size();
    while (i < end && isBlank(text[i]))
        ++i;
    while (end > i && isBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // The whole part, kept exactly; anything above the 16-bit range is refused early so
    // that a long run of digits cannot overflow.
    long whole = 0;
    bool anyDigit = false;
    for (; i < end && isDigit(text[i]); ++i) {
        anyDigit = true;
        whole = whole * 10 + (text[i] - '0');
        if (whole > 40000)
            return std::nullopt;
    }

    // The fraction decides only the rounding: its first digit, and whether any later one
    // is non-zero.
    int firstFraction = 0;
    bool restNonZero = false;
    if (i < end && text[i] == '.') {
        ++i;
        for (bool first = true; i < end && isDigit(text[i]); ++i, first = false) {
            anyDigit = true;
            if (first)
                firstFraction = text[i] - '0';
            else if (text[i] != '0')
                restNonZero = true;
        }
    }
    if (!anyDigit || i != end)
        return std::nullopt;

    const bool up = firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 == 1));
    const long value = (negative ? -1 : 1) * (whole + (up ? 1 : 0));
    if (value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}
