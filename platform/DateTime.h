#pragma once
// Date and time values as the class library keeps them: days since
// 1899-12-30 with the time of day as the fraction.
#include <string>

using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// The programs' fixed formats: date "yyyy-mm-dd", time "hhnnsszzz";
// DateTimeToStr of a value exactly at midnight gives the date alone.
std::string DateToStr(TDateTime value);
std::string TimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value);

// Subset of the class library's FormatDateTime picture letters, in either
// case: yyyy yy mm (always the month) dd hh nn (minutes) ss zzz; text in
// double or single quotes and every other character are copied as they are.
// EncodeDate/EncodeTime throw ConversionError for an invalid date or time; the
// readers and texts throw it for a value outside the years 1 to 9999 (or NaN).
std::string FormatDateTime(const std::string& format, TDateTime value);
