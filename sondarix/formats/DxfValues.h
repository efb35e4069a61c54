#pragma once
// The value conversions of the DXF reader: line trimming, group codes and
// integers as the C library's atol reads them, reals as its strtod reads them
// (decimal only: "nan", "inf" and hex are no numbers), and the AutoCAD colour
// index to a colour integer.
#include <cstdint>
#include <string_view>

#include "platform/widgets/Colors.h"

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

// Indexes 1..9 from the standard table, 10..255 computed; -1 (no colour)
// for every other index.
TColor AciToColor(int32_t index);
