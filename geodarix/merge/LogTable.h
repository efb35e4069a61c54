#pragma once
// Every line of a log read once: its stamp and, for a GGA log, its
// sentence's UTC time and its fix, in one table that the clock, the
// stretches, the time scale and the pairing all read. The lines are read on
// several threads; the table does not change once made.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "geodarix/merge/LogText.h"
#include "geodarix/merge/LogTime.h"

// What the field after a GGA sentence's identifier holds.
enum class SentenceTime : std::uint8_t { kNone, kRead, kNotATime };

// A GGA sentence read whole with the GGA template: its signed position in
// decimal degrees (south and west negative) and its fix quality.
struct GgaSentenceFix {
  long double latitude = 0, longitude = 0;
  long fix = 0;
};

class LogTable {
 public:
  enum class Kind { kSensor, kGga };

  // `lines` must outlive the table, which reads them and keeps a reference.
  LogTable(const LogText& lines, Kind kind);

  const LogText& Lines() const { return lines_; }
  std::size_t size() const { return ms_.size(); }

  bool HasStamp(std::size_t i) const { return !std::isnan(ms_[i]); }
  // Line i's stamp; nothing when the line holds no readable time.
  std::optional<LogStamp> Stamp(std::size_t i) const {
    if (!HasStamp(i)) return std::nullopt;
    LogStamp stamp;
    if (day_[i] != kNoDay) stamp.day = day_[i];
    stamp.ms = ms_[i];
    return stamp;
  }
  // Whether the first readable stamp carries a date.
  bool Dated() const { return dated_; }

  // GGA lines: what the sentence's time field holds, and the time, ms of the
  // day, when it reads.
  SentenceTime UtcRead(std::size_t i) const { return utcRead_[i]; }
  double Utc(std::size_t i) const { return utc_[i]; }
  // GGA lines: the fix, when the sentence reads whole with the GGA template.
  const std::optional<GgaSentenceFix>& Fix(std::size_t i) const { return fixes_[i]; }

 private:
  static constexpr std::int32_t kNoDay = INT32_MIN;

  const LogText& lines_;
  // Milliseconds of the day, to a hundred-millionth of one; NaN: no
  // readable stamp.
  std::vector<double> ms_;
  std::vector<std::int32_t> day_;  // kNoDay: a first field that is no date
  bool dated_ = false;
  std::vector<SentenceTime> utcRead_;
  std::vector<double> utc_;
  std::vector<std::optional<GgaSentenceFix>> fixes_;
};
