#pragma once
// The time stamp of a log line: a first field of at most 10 characters (a
// date such as 2024-05-06, or anything else), blanks, then the time either as
// the number hhnnsszzz or as hh:nn:ss.zzz (what the acquisition program's raw
// logs write). Times become milliseconds, so that a minute or an hour boundary
// is no jump; a yyyy-mm-dd first field adds its day, so midnight rolls over.
#include <optional>
#include <string_view>

// Milliseconds of the day, plus the days of the date when the first field is
// one; nothing when the line holds no readable time.
std::optional<long double> ReadLogTime(std::string_view line);

// The rest of the line after the first two blank-separated fields (empty when
// there are fewer).
std::string_view AfterLogStamp(std::string_view line);
