#pragma once
// Text-level pieces of NMEA 0183 decoding: checksums and integer fields; the
// fields, numbers and angles come from the shared platform module.
#include <string>
#include <string_view>

#include "platform/NmeaFields.h"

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

// A decimal integer field; 0 when the text is not one.
int NmeaInteger(std::string_view field);
