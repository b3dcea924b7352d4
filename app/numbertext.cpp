/*
 * Prints whole numbers as integers and others to 15 significant digits.
 */
#include "numbertext.h"

#include <cmath>
#include <cstdio>

std::string numberText(double value) {
    char digits[32];
    // Below 1e15 the cast cannot overflow; 1e15 itself prints as 1e+15.
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    else
        std::snprintf(digits, sizeof digits, "%.15g", value);
    return value < 0 ? std::string(digits) : " " + std::string(digits);
}
