#pragma once
// Cards and the general's place print by name in a test's messages, and short names for the
// values the rules' tests use most.
#include "battle/record.h"

#include <ostream>
#include <string>

inline std::ostream& operator<<(std::ostream& os, Card c) {
    return os << '"' << nameOf(c) << '"';
}

inline std::ostream& operator<<(std::ostream& os, GeneralSide g) {
    return os << (g == GeneralSide::attacker   ? "attacker"
                  : g == GeneralSide::defender ? "defender"
                                               : "none");
}

/// An empty slot, and what the reset leaves in one.
inline constexpr Card empty = Card::none;
inline constexpr Card reset = Card::cleared;

/// Where the general stands.
namespace side {
inline constexpr GeneralSide a = GeneralSide::attacker, d = GeneralSide::defender,
                             x = GeneralSide::none;
} // namespace side

/// A card's name in a text built by a test, as the rules write it into captions.
inline std::string operator+(const std::string& text, Card c) {
    return text + nameOf(c);
}
inline std::string operator+(const char* text, Card c) {
    return text + nameOf(c);
}
inline std::string operator+(Card c, const std::string& text) {
    return nameOf(c) + text;
}
inline std::string operator+(Card c, const char* text) {
    return nameOf(c) + text;
}
inline std::string operator+(const std::string& text, GeneralSide g) {
    return text + (g == GeneralSide::attacker ? "a" : g == GeneralSide::defender ? "d" : "x");
}
