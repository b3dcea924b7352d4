// Fuzzes readEntry: every input gives nothing or a whole number in the 16-bit range, and
// short inputs give what a plain reference reading gives: a grammar check by regular
// expression, then the C library's decimal reading and the floating-point unit's rounding
// (to nearest, halves to even).
#include "battle/entry.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>

namespace {
[[noreturn]] void mismatch(const std::string& text, const char* what, long got, long want) {
    std::fprintf(stderr, "readEntry(\"%s\"): %s (got %ld, want %ld)\n", text.c_str(), what, got,
                 want);
    std::abort();
}

// The reference: nothing when the grammar refuses; a value only where a double holds the
// typed number closely enough that rounding cannot go the wrong way (at most 15 digits).
std::optional<long> reference(const std::string& text, bool& decided) {
    static const std::regex number(R"([ \t]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)[ \t]*)");
    decided = true;
    if (!std::regex_match(text, number))
        return std::nullopt;
    std::size_t digits = 0;
    for (char c : text)
        digits += c >= '0' && c <= '9';
    if (digits > 15) {
        decided = false;
        return std::nullopt;
    }
    const double value = std::nearbyint(std::strtod(text.c_str(), nullptr));
    if (value < INT16_MIN || value > INT16_MAX)
        return std::nullopt;
    return static_cast<long>(value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto got = readEntry(text);
    if (got && (*got < INT16_MIN || *got > INT16_MAX))
        mismatch(text, "out of the 16-bit range", *got, 0);

    // The reference reads C strings and uses a regular expression: keep it to short inputs
    // without a NUL, where it is cheap and exact.
    if (size > 40 || text.find('\0') != std::string::npos)
        return 0;
    std::fesetround(FE_TONEAREST);
    bool decided = false;
    const auto want = reference(text, decided);
    if (!decided)
        return 0;
    if (got.has_value() != want.has_value())
        mismatch(text,
                 got ? "read where the reference refuses" : "refused where the reference reads",
                 got.value_or(0), want.value_or(0));
    if (got && *got != *want)
        mismatch(text, "different value", *got, *want);
    return 0;
}
