#pragma once
// Reals in the fixed-point form of the C library's "%.<decimals>f": every
// integer digit, exactly `decimals` decimals, correctly rounded from the
// double's exact value, never an exponent; independent of the process locale.
// Drawing files (layout, DXF) write their numbers this way.
#include <string>

std::string FixedPointText(double value, int decimals);

// Appends the same text to `out`, for writers that build large texts.
void AppendFixedPointText(std::string& out, double value, int decimals);
