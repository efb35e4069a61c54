#pragma once
// The field-level reading of NMEA 0183 text that both programs share: the
// receiver's decoder and the log merge read positions the same way.
#include <string>
#include <string_view>
#include <vector>

// The sentence split at every delimiter; empty fields stay, so n delimiters
// give n + 1 fields. Field 0 is the address field ("$GPGGA").
std::vector<std::string> SplitFields(std::string_view text, char delimiter);

// A decimal number field; 0 when the text is not one.
long double NmeaNumber(std::string_view field);

// ddmm.mmmm / dddmm.mmmm to signed decimal degrees. The minutes always have
// two integer digits, so the degrees are the digits before them, whatever the
// hemisphere field says (an empty hemisphere must not change the reading).
// Empty text, no '.', or a '.' at position 1 or 2 gives 0; "S" and "W" negate.
long double NMEAToDegrees(std::string_view value, std::string_view hemisphere);
