#pragma once
// Decimal text to binary floating point, correctly rounded to the target type
// and independent of the process locale.
#include <string_view>

// `text` must be exactly a decimal number: optional sign, digits with at most
// one "." (at least one digit), optional exponent "e"/"E" with optional sign
// and at least one digit. False for any other text and for a result that
// overflows to infinity (no inf, nan, hex or blanks). Underflow gives 0 or a
// subnormal, as the C library does.
bool ParseDecimal(std::string_view text, long double& value);
bool ParseDecimal(std::string_view text, double& value);
bool ParseDecimal(std::string_view text, float& value);

// True when `text` has the shape above.
bool IsDecimalSyntax(std::string_view text);
