#include "geodarix/files/LogTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/NumberParsing.h"

namespace {

constexpr long double kDayMs = 86400000.0L;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The field starting at `pos` (after blanks), and `pos` moved behind it.
std::string_view NextField(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && !IsBlank(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

bool Digits(std::string_view text, int& value) {
  if (text.empty()) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::optional<long double> MsOfDay(long double hours, long double minutes, long double seconds) {
  if (hours >= 24 || minutes >= 60 || seconds >= 60) return std::nullopt;
  return ((hours * 60 + minutes) * 60 + seconds) * 1000;
}

// hh:nn:ss with optional decimals of the seconds.
std::optional<long double> ColonTime(std::string_view text) {
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  int hours = 0, minutes = 0;
  long double seconds = 0;
  if (!Digits(text.substr(0, 2), hours) || !Digits(text.substr(3, 2), minutes)) return std::nullopt;
  const std::string_view rest = text.substr(6);
  if (rest.size() < 2 || rest[0] < '0' || rest[0] > '9' || rest[1] < '0' || rest[1] > '9') return std::nullopt;
  if (rest.size() > 2 && rest[2] != '.') return std::nullopt;
  if (!ParseDecimal(rest, seconds)) return std::nullopt;
  return MsOfDay(hours, minutes, seconds);
}

// The whole number hhnnsszzz and the fraction of a millisecond after it.
std::optional<long double> StampTime(std::int64_t stamp, long double fraction) {
  const long double seconds =
      static_cast<long double>(stamp / 1000 % 100) + (static_cast<long double>(stamp % 1000) + fraction) / 1000;
  return MsOfDay(static_cast<long double>(stamp / 10000000), static_cast<long double>(stamp / 100000 % 100),
                 seconds);
}

// The number hhnnsszzz (decimals are fractions of a millisecond).
std::optional<long double> NumberTime(std::string_view text) {
  // Nearly every stamp is at most nine digits: read as an integer, it is the
  // same value the decimal reading gives, without that reading's cost.
  if (int whole = 0; text.size() <= 9 && Digits(text, whole)) return StampTime(whole, 0);
  long double value = 0;
  if (text.empty() || text[0] == '-' || text[0] == '+' || !ParseDecimal(text, value) || value < 0 ||
      value >= 1e9L) {
    return std::nullopt;
  }
  const long double whole = std::floor(value);
  return StampTime(static_cast<std::int64_t>(whole), value - whole);
}

// Days of a yyyy-mm-dd date (a proleptic Gregorian day count), or nothing.
std::optional<long double> DateDays(std::string_view text) {
  int year = 0, month = 0, day = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4), year) ||
      !Digits(text.substr(5, 2), month) || !Digits(text.substr(8, 2), day) || month < 1 || month > 12 ||
      day < 1 || day > 31) {
    return std::nullopt;
  }
  // Days from civil (Howard Hinnant's algorithm).
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<long double>(era * 146097 + doe);
}

}  // namespace

std::optional<LogStamp> ReadLogStamp(std::string_view line) {
  std::size_t pos = 0;
  const std::string_view first = NextField(line, pos);
  if (first.empty() || first.size() > 10) return std::nullopt;
  const std::string_view time = NextField(line, pos);
  std::optional<long double> ms = ColonTime(time);
  if (!ms) ms = NumberTime(time);
  if (!ms) return std::nullopt;
  return LogStamp{DateDays(first), *ms};
}

namespace {

std::optional<LogStamp> FirstLogStamp(const LogText& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::optional<LogStamp> stamp = ReadLogStamp(lines[i])) return stamp;
  }
  return std::nullopt;
}

}  // namespace

bool LogIsDated(const LogText& lines) {
  const std::optional<LogStamp> first = FirstLogStamp(lines);
  return first && first->day;
}

namespace {

// The whole days to add to a time of day `ms` that follows the log's time of
// day `logMs`: a log is written in order, so its time goes on to the next
// moment with that time of day (13 h on after a stop overnight, not 11 h
// back), unless the stamp lies at most kClockSetBackMs before the log's time,
// a clock set back a little: then it stays just before, over midnight too.
int DaysOnward(long double logMs, long double ms) {
  const long double behind = ms <= logMs ? logMs - ms : logMs + kDayMs - ms;
  if (behind <= kClockSetBackMs) return ms <= logMs ? 0 : -1;
  return ms < logMs ? 1 : 0;
}

// How far two times of day lie apart, the short way round midnight.
long double DayDistance(long double a, long double b) {
  const long double apart = std::fabs(a - b);
  return std::min(apart, kDayMs - apart);
}

}  // namespace

namespace {

// Whether most of `voters` lie nearer `reference` than `ms`, times of day all.
// A voter farther from both than they lie apart tells nothing (a stray among
// the next stamps) and is not counted.
bool MostNearer(long double reference, long double ms, std::span<const LogStamp> voters) {
  const long double apart = DayDistance(reference, ms);
  std::size_t nearer = 0, counted = 0;
  for (const LogStamp& voter : voters) {
    const long double toReference = DayDistance(voter.ms, reference), toStamp = DayDistance(voter.ms, ms);
    if (std::min(toReference, toStamp) > apart) continue;
    ++counted;
    if (toReference < toStamp) ++nearer;
  }
  return 2 * nearer > counted;
}

}  // namespace

long double LogClock::Time(const LogStamp& stamp, std::span<const LogStamp> ahead) {
  if (byDate_ && stamp.day) {
    day_ = *stamp.day;
  } else {
    // The log's time, or what stands in for it before the log has one, and
    // the stamps that judge against it.
    const std::optional<long double> reference =
        logMs_ ? logMs_ : ahead.empty() ? std::nullopt : std::optional(ahead.back().ms);
    const std::span<const LogStamp> voters = logMs_ ? ahead : ahead.first(ahead.size() / 2);
    if (reference && MostNearer(*reference, stamp.ms, voters)) {
      // Out of line: on its own, not after the log's time.
      lastDay_ = day_ - (stamp.ms > *reference ? 1 : 0);
      lastMs_ = stamp.ms;
      return lastDay_ * kDayMs + stamp.ms;
    }
    if (logMs_) day_ += DaysOnward(*logMs_, stamp.ms);
  }
  logMs_ = lastMs_ = stamp.ms;
  lastDay_ = day_;
  return day_ * kDayMs + stamp.ms;
}

std::optional<long double> LogClock::LastTime() const {
  if (!lastMs_) return std::nullopt;
  return lastDay_ * kDayMs + *lastMs_;
}

std::optional<long double> LogClock::DaysAheadOf(const LogClock& other) const {
  if (!logMs_ || logMs_ != other.logMs_ || lastMs_ != other.lastMs_ || lastDay_ - day_ != other.lastDay_ - other.day_) {
    return std::nullopt;
  }
  return day_ - other.day_;
}

void LogClock::MoveDays(long double days) {
  day_ += days;
  lastDay_ += days;
}

LogStamps::LogStamps(const LogText& lines)
    : LogStamps(lines.size(), [&lines](std::size_t i) { return ReadLogStamp(lines[i]); }) {}

LogStamps::LogStamps(std::size_t lines, std::function<std::optional<LogStamp>(std::size_t)> read)
    : lines_(lines), read_(std::move(read)) {}

std::optional<LogStamp> LogStamps::At(std::size_t i) {
  if (i >= scanned_) return read_(i);
  while (first_ < end_ && lineOf_[first_] < i) ++first_;
  if (first_ < end_ && lineOf_[first_] == i) return stamps_[first_];
  return std::nullopt;
}

std::span<const LogStamp> LogStamps::After(std::size_t i) {
  while (first_ < end_ && lineOf_[first_] <= i) ++first_;
  if (scanned_ <= i) {
    first_ = end_ = 0;
    scanned_ = i + 1;
  }
  while (end_ - first_ < kStampsAhead && scanned_ < lines_) {
    std::optional<LogStamp> stamp = read_(scanned_);
    if (stamp) {
      if (end_ == stamps_.size()) {
        // Full at the back: the entries still ahead move to the front.
        std::move(stamps_.begin() + first_, stamps_.end(), stamps_.begin());
        std::move(lineOf_.begin() + first_, lineOf_.end(), lineOf_.begin());
        end_ -= first_;
        first_ = 0;
      }
      stamps_[end_] = *stamp;
      lineOf_[end_++] = scanned_;
    }
    ++scanned_;
  }
  return std::span<const LogStamp>(stamps_.data() + first_, end_ - first_);
}

namespace {

// The first stamp of a log that its next stamps find in line.
std::optional<LogStamp> FirstStampInLine(const LogText& lines) {
  LogClock clock(false);
  LogStamps stamps(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::optional<LogStamp> stamp = stamps.At(i);
    if (!stamp) continue;
    clock.Time(*stamp, stamps.After(i));
    if (clock.Started()) return stamp;
  }
  return std::nullopt;
}

}  // namespace

long double FirstDayNear(const LogText& lines, const LogText& other) {
  const std::optional<LogStamp> mine = FirstStampInLine(lines), theirs = FirstStampInLine(other);
  if (!mine || !theirs) return 0;
  const long double ahead = mine->ms - theirs->ms;
  if (ahead < -kDayMs / 2) return 1;
  if (ahead > kDayMs / 2) return -1;
  return 0;
}

std::string_view AfterLogStamp(std::string_view line) {
  std::size_t pos = 0;
  NextField(line, pos);
  NextField(line, pos);
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  return line.substr(pos);
}
