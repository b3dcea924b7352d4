#pragma once
#include <string>

/// A number as the messages show it: a blank before zero or a positive number, a minus
/// sign before a negative one, no fractional part for whole numbers (3 -> " 3", -1 -> "-1").
std::string numberText(double value);
