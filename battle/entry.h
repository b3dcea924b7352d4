#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

/// Reads a number typed at one of the draw's prompts: a plain decimal number with blanks
/// around it and an optional sign, rounded to a whole number with halves going to the even
/// neighbour. Gives nothing when the text is no such number or the whole number does not fit
/// a 16-bit signed integer.
std::optional<std::int16_t> readEntry(std::string_view text);
