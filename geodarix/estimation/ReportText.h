#pragma once
// Number and line forms shared by the calculation reports.
#include <string>

class StringGridModel;

// Fixed notation with exactly `decimals` decimals (the report's coordinate form).
std::string FixedText(long double value, int decimals);

// The current decimals of the output precision, read when a report section
// starts; a precision text that is not an integer throws ConversionError.
int DistanceDecimals();
int SecondsDecimals();

// One grid row as the input sections print it: every cell followed by a TAB.
std::string GridRowLine(const StringGridModel& grid, int row);

// The cell as a number; throws ConversionError when it does not hold one.
long double CellNumber(const StringGridModel& grid, int col, int row);
