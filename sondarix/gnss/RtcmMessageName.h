#pragma once
// Descriptive names of RTCM 3 message numbers, as the report lists them.
#include <string>

// "Unknown" for a number outside the table.
std::string RTCMMessageName(int number);
