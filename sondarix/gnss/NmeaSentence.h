#pragma once
// Text-level pieces of NMEA 0183 decoding: fields, checksums, angles.
#include <string>
#include <string_view>
#include <vector>

// The sentence split at every delimiter; empty fields stay, so n delimiters
// give n + 1 fields. Field 0 is the address field ("$GPGGA").
std::vector<std::string> SplitFields(std::string_view text, char delimiter);

enum class NmeaChecksum {
  Absent,   // no '*' after the sentence start: accepted as it is
  Valid,    // "*hh" matches the XOR of the characters between '$' and '*'
  Invalid,  // "*hh" present and wrong, or the characters after '*' are not two hex digits
};

// Looks at the sentence from the line's first '$' to the first '*' after it.
// A line without '$' carries no NMEA checksum (Absent).
NmeaChecksum CheckNmeaChecksum(std::string_view line);

// The two upper-case hex digits of the XOR of `body` (the text between '$' and '*').
std::string NmeaChecksumText(std::string_view body);

// ddmm.mmmm / dddmm.mmmm to signed decimal degrees. The minutes always have
// two integer digits, so the degrees are the digits before them, whatever the
// hemisphere field says (an empty hemisphere must not change the reading).
// Empty text, no '.', or a '.' at position 1 or 2 gives 0; "S" and "W" negate.
long double NMEAToDegrees(std::string_view value, std::string_view hemisphere);

// A decimal number field; 0 when the text is not one.
long double NmeaNumber(std::string_view field);
// A decimal integer field; 0 when the text is not one.
int NmeaInteger(std::string_view field);
