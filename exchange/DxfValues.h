#pragma once
// The value conversions of DXF readers: line trimming, group codes and
// integers as the C library's atol reads them, reals as its strtod reads them
// (decimal only: "nan", "inf" and hex are no numbers).
#include <cstdint>
#include <string_view>

// Blanks, tabs and carriage returns removed from both ends; nothing else
// counts as white space.
std::string_view TrimDxfLine(std::string_view line);

// Leading white space, an optional sign, then decimal digits up to the first
// other byte; 0 without digits. Saturates at the 32-bit limits.
int32_t DxfInteger(std::string_view text);

// The longest prefix that is a decimal number ("." as the point, optional
// exponent) after leading white space; 0 when none starts the text or the
// number overflows.
double DxfReal(std::string_view text);
// The same, and `nonFinite` becomes true (it is never cleared) when the text
// stands for a value no double holds: a decimal number beyond the double
// range, or "inf", "infinity" or "nan" in any case after an optional sign, as
// other writers spell such values.
double DxfReal(std::string_view text, bool& nonFinite);
