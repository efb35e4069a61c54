#include "geodarix/merge/GgaClock.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "geodarix/merge/LogStretches.h"
#include "geodarix/merge/LogTime.h"
#include "platform/OrderedPieces.h"
#include "platform/UsableCores.h"

namespace {

constexpr std::size_t kPieceLines = 65536;

enum class SentenceTime { kNone, kRead, kNotATime };

// The sentence's UTC time of day, ms: the field after its identifier.
SentenceTime ReadSentenceTime(std::string_view sentence, double& ms) {
  const std::size_t comma = sentence.find(',');
  if (comma == std::string_view::npos) return SentenceTime::kNone;
  const std::size_t end = std::min(sentence.find(',', comma + 1), sentence.size());
  const std::string_view field = sentence.substr(comma + 1, end - comma - 1);
  if (field.size() < 6) return SentenceTime::kNone;
  int digits[6];
  for (std::size_t i = 0; i < 6; ++i) {
    if (field[i] < '0' || field[i] > '9') return SentenceTime::kNone;
    digits[i] = field[i] - '0';
  }
  double fraction = 0, scale = 0.1;
  if (field.size() > 6) {
    if (field[6] != '.') return SentenceTime::kNone;
    for (std::size_t i = 7; i < field.size(); ++i, scale /= 10) {
      if (field[i] < '0' || field[i] > '9') return SentenceTime::kNone;
      fraction += (field[i] - '0') * scale;
    }
  }
  const int hours = digits[0] * 10 + digits[1], minutes = digits[2] * 10 + digits[3],
            seconds = digits[4] * 10 + digits[5];
  if (hours >= 24 || minutes >= 60 || seconds >= 60) return SentenceTime::kNotATime;
  ms = ((hours * 60.0 + minutes) * 60.0 + seconds + fraction) * 1000.0;
  return SentenceTime::kRead;
}


}  // namespace

GgaClock::GgaClock(const LogText& gga) {
  std::vector<double> offsets(gga.size(), std::numeric_limits<double>::quiet_NaN());
  std::vector<double> stamps(gga.size(), 0);
  std::atomic<std::size_t> read{0}, notTimes{0};
  ForEachPiece((gga.size() + kPieceLines - 1) / kPieceLines, std::clamp(UsableCores(), 1u, 8u), [&](std::size_t p) {
    std::size_t mineRead = 0, mineNot = 0;
    for (std::size_t i = p * kPieceLines; i < std::min(gga.size(), (p + 1) * kPieceLines); ++i) {
      const std::optional<LogStamp> stamp = ReadLogStamp(gga[i]);
      if (!stamp) continue;
      double utc = 0;
      switch (ReadSentenceTime(AfterLogStamp(gga[i]), utc)) {
        case SentenceTime::kRead:
          ++mineRead;
          stamps[i] = static_cast<double>(stamp->ms);
          offsets[i] = WrappedTimeOfDay(stamps[i] - utc);
          break;
        case SentenceTime::kNotATime:
          ++mineNot;
          break;
        case SentenceTime::kNone:
          break;
      }
    }
    read += mineRead;
    notTimes += mineNot;
  });
  // A field that holds numbers but no time of day, more than now and then:
  // the sentences' times are something else.
  if (read == 0 || notTimes * 1000 > read + notTimes) return;

  // The offsets' jitter: the median change from one line to the next. Steps
  // of the clock within a few times that are read as jitter too.
  std::vector<double> changes;
  {
    std::optional<double> before;
    const std::size_t stride = std::max<std::size_t>(1, gga.size() / 100000);
    for (std::size_t i = 0; i < gga.size(); ++i) {
      if (std::isnan(offsets[i])) continue;
      if (before && i % stride == 0) changes.push_back(std::fabs(WrappedTimeOfDay(offsets[i] - *before)));
      before = offsets[i];
    }
  }
  if (!changes.empty()) {
    std::nth_element(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(changes.size() / 2), changes.end());
    same_ = std::max(same_, 4 * changes[changes.size() / 2]);
  }
  // Offsets that move by a second or more from line to line as a rule are
  // no clock: the sentences' times do not go on with the stamps.
  if (same_ > LogStretches::kJitterMs) return;
  const double same = same_;

  // Runs of lines whose offsets go on from one another: each within `same`
  // of the median of the last few before it, so that neither a clock that
  // drifts slowly nor a stamp's jitter parts a run.
  struct Run {
    std::size_t first = 0, last = 0;
    double duration = 0;  // ms of stamps from its first line to its last
    double level = 0;     // the median of its last few offsets
  };
  constexpr std::size_t kLevelLines = 5;
  std::vector<Run> runs;
  std::vector<double> recent;
  const auto median = [&] {
    std::array<double, kLevelLines> sorted{};
    const auto end = std::copy(recent.begin(), recent.end(), sorted.begin());
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(recent.size() / 2);
    std::nth_element(sorted.begin(), middle, end);
    return *middle;
  };
  for (std::size_t i = 0; i < gga.size(); ++i) {
    if (std::isnan(offsets[i])) continue;
    if (runs.empty() || std::fabs(WrappedTimeOfDay(offsets[i] - runs.back().level)) > same) {
      runs.push_back(Run{i, i, 0, offsets[i]});
      recent.assign(1, offsets[i]);
      continue;
    }
    Run& run = runs.back();
    run.duration += std::max(0.0, WrappedTimeOfDay(stamps[i] - stamps[run.last]));
    run.last = i;
    if (recent.size() == kLevelLines) recent.erase(recent.begin());
    recent.push_back(offsets[i]);
    run.level = median();
  }
  // Short runs beside others are strays; a lone run counts however short.
  std::vector<Run> kept;
  for (const Run& run : runs) {
    if (run.duration < LogStretches::kStrayMs && runs.size() > 1) continue;
    if (!kept.empty() && std::fabs(WrappedTimeOfDay(offsets[run.first] - kept.back().level)) <= same) {
      kept.back().last = run.last;
      kept.back().level = run.level;
      continue;
    }
    kept.push_back(run);
  }
  if (kept.empty()) return;
  known_ = true;
  for (std::size_t r = 1; r < kept.size(); ++r) {
    steps_.push_back(Step{kept[r - 1].last, kept[r].first, WrappedTimeOfDay(offsets[kept[r].first] - kept[r - 1].level)});
  }
  setFrom_.assign(steps_.size() + 1, 0);
  for (std::size_t k = steps_.size(); k-- > 0;) setFrom_[k] = setFrom_[k + 1] + steps_[k].by;
}

double GgaClock::SetAfter(std::size_t line) const {
  const auto after = std::upper_bound(steps_.begin(), steps_.end(), line,
                                      [](std::size_t l, const Step& s) { return l < s.after; });
  return setFrom_[static_cast<std::size_t>(after - steps_.begin())];
}
