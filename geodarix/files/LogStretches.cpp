#include "geodarix/files/LogStretches.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "geodarix/files/LogTime.h"
#include "platform/OrderedPieces.h"
#include "platform/UsableCores.h"

namespace {

constexpr double kDay = static_cast<double>(kDayMs);
// Runs that may be strays are looked for this many runs ahead.
constexpr std::size_t kRunsAhead = 64;
constexpr std::size_t kPieceLines = 65536;

}  // namespace

LogStretches::LogStretches(const LogText& lines, bool byDate) : byDate_(byDate) {
  ReadStamps(lines);
  const std::vector<Run> runs = SplitIntoRuns();
  MakeStretches(runs, FindStrays(runs));
}

void LogStretches::ReadStamps(const LogText& lines) {
  times_.assign(lines.size(), std::numeric_limits<double>::quiet_NaN());
  dated_.assign(lines.size(), 0);
  ForEachPiece((lines.size() + kPieceLines - 1) / kPieceLines, std::clamp(UsableCores(), 1u, 8u), [&](std::size_t p) {
    for (std::size_t i = p * kPieceLines; i < std::min(lines.size(), (p + 1) * kPieceLines); ++i) {
      const std::optional<LogStamp> stamp = ReadLogStamp(lines[i]);
      if (!stamp) continue;
      dated_[i] = byDate_ && stamp->day ? 1 : 0;
      times_[i] = static_cast<double>(dated_[i] != 0 ? *stamp->day * kDayMs + stamp->ms : stamp->ms);
    }
  });
  if (byDate_) {
    // A stamp without a date goes on from the date before it, past midnight too.
    std::optional<double> last;
    for (double& time : times_) {
      if (std::isnan(time)) continue;
      if (last && time < kDay) {
        time += std::floor(*last / kDay) * kDay;
        if (time < *last - kJitterMs) time += kDay;
      }
      last = time;
    }
  }
  // The usual step: the median of the steps on between stamps, from a sample
  // of the log.
  std::vector<double> steps;
  const std::size_t stride = std::max<std::size_t>(1, times_.size() / 100000);
  std::optional<std::size_t> previous;
  for (std::size_t i = 0; i < times_.size(); ++i) {
    if (std::isnan(times_[i])) continue;
    if (previous && i % stride == 0) {
      const double step = Onward(*previous, i);
      if (step > 0 && step <= 60000) steps.push_back(step);
    }
    previous = i;
  }
  if (!steps.empty()) {
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    cadence_ = steps[steps.size() / 2];
  }
}

double LogStretches::Onward(std::size_t p, std::size_t q) const {
  const double step = times_[q] - times_[p];
  if (byDate_) return step;
  return step < 0 ? step + kDay : step;
}

bool LogStretches::GoesOn(std::size_t p, std::size_t q, double most) const {
  const double step = Onward(p, q);
  if (byDate_) return step >= -kJitterMs && step <= most;
  return step <= most || step >= kDay - kJitterMs;
}

double LogStretches::SetBack(std::size_t p, std::size_t q) const {
  const double step = Onward(p, q);
  if (byDate_) return step < -kJitterMs ? -step : 0;
  return step >= kDay - kClockStepMs && step < kDay - kJitterMs ? kDay - step : 0;
}

double LogStretches::SignedStep(std::size_t p, std::size_t q) const {
  const double step = Onward(p, q);
  return !byDate_ && step >= kDay - kJitterMs ? step - kDay : step;
}

bool LogStretches::OffTheWay(std::size_t p, std::size_t q, const Run& x) const {
  if (byDate_) return !(times_[x.first] >= times_[p] - kJitterMs && times_[x.last] <= times_[q] + kJitterMs);
  const double way = std::max(0.0, SignedStep(p, q));
  const double from = Onward(p, x.first), to = Onward(p, x.last);
  return !(from <= way + kJitterMs && to <= way + kJitterMs && from <= to + kJitterMs);
}

std::vector<LogStretches::Run> LogStretches::SplitIntoRuns() const {
  std::vector<Run> runs;
  const double most = cadence_ + kJitterMs;
  long days = 0;  // days crossed since the run's first stamp
  for (std::size_t i = 0; i < times_.size(); ++i) {
    if (std::isnan(times_[i])) continue;
    if (runs.empty() || !GoesOn(runs.back().last, i, most)) {
      runs.push_back(Run{i, i, 0});
      days = 0;
      continue;
    }
    Run& run = runs.back();
    days += std::lround((times_[run.last] + SignedStep(run.last, i) - times_[i]) / kDay);
    run.last = i;
    run.duration = std::max(0.0, times_[i] + static_cast<double>(days) * kDay - times_[run.first]);
  }
  return runs;
}

std::vector<bool> LogStretches::FindStrays(const std::vector<Run>& runs) const {
  const std::size_t count = runs.size();
  std::vector<bool> strays(count, false);
  if (count == 0) return strays;
  const auto closeAfter = [&](std::size_t p, std::size_t q) { return GoesOn(runs[p].last, runs[q].first, kPauseMs); };
  // How long the log goes on from each run without a longer pause.
  std::vector<double> onwardFrom(count);
  for (std::size_t r = count; r-- > 0;) {
    onwardFrom[r] = runs[r].duration;
    if (r + 1 < count && closeAfter(r, r + 1)) {
      onwardFrom[r] += std::max(0.0, SignedStep(runs[r].last, runs[r + 1].first)) + onwardFrom[r + 1];
    }
  }
  const auto setBackBy = [&](std::size_t p, std::size_t q) { return SetBack(runs[p].last, runs[q].first); };
  const auto shortlyParted = [&](std::size_t p, std::size_t q) {
    const double back = setBackBy(p, q);
    return back > 0 && back <= kSetBackMs;
  };

  std::size_t path = 0;          // the run the log has reached
  double pathDuration = runs[0].duration;
  // Whether runs [from, to) are strays the log leaves for run `back`, which
  // goes on from where it was: off the way from there to `back` and short.
  const auto straysBefore = [&](std::size_t from, std::size_t to, std::size_t back, double duration) {
    const bool soon = closeAfter(path, back);
    if (!soon && setBackBy(path, back) > 0) return false;
    for (std::size_t x = from; x < to; ++x) {
      if (!OffTheWay(runs[path].last, runs[back].first, runs[x])) return false;
    }
    return duration <= kStrayMs || (soon && duration <= std::min(pathDuration, onwardFrom[back]) / 4);
  };
  for (std::size_t i = 1; i < count;) {
    if (closeAfter(path, i)) {
      // A run a short way ahead that the log leaves at once to come back.
      if (i + 1 < count && !closeAfter(i, i + 1) && closeAfter(path, i + 1) &&
          straysBefore(i, i + 1, i + 1, runs[i].duration)) {
        strays[i++] = true;
        continue;
      }
      pathDuration += std::max(0.0, SignedStep(runs[path].last, runs[i].first)) + runs[i].duration;
      path = i++;
      continue;
    }
    // The log jumps away: strays when it soon comes back to, or goes on
    // from, where it was, their stamps off the way between.
    std::optional<std::size_t> back;
    double strayDuration = 0;
    for (std::size_t j = i; j < count && j < i + kRunsAhead; ++j) {
      strayDuration += runs[j].duration;
      if (strayDuration > std::max(kStrayMs, pathDuration / 4)) break;
      const std::size_t next = j + 1;
      if (next >= count) break;
      if (!closeAfter(path, next) && closeAfter(j, next)) continue;  // the log goes on from these runs
      if (straysBefore(i, next, next, strayDuration)) {
        back = next;
        break;
      }
    }
    if (back) {
      for (std::size_t x = i; x < *back; ++x) strays[x] = true;
      i = *back;
      continue;
    }
    path = i;
    pathDuration = runs[i].duration;
    ++i;
  }
  // A first or last stretch of a few seconds that a small set back parts
  // from the rest: the runs of the first and last stretch, and where those
  // stretches meet the rest.
  std::vector<std::size_t> kept;
  for (std::size_t r = 0; r < count; ++r) {
    if (!strays[r]) kept.push_back(r);
  }
  if (kept.empty()) return strays;
  std::size_t firstEnd = 0;  // kept[0, firstEnd) is the first stretch
  while (firstEnd + 1 < kept.size() && closeAfter(kept[firstEnd], kept[firstEnd + 1])) ++firstEnd;
  ++firstEnd;
  std::size_t lastBegin = kept.size();  // kept[lastBegin, end) is the last stretch
  while (lastBegin > 1 && closeAfter(kept[lastBegin - 2], kept[lastBegin - 1])) --lastBegin;
  --lastBegin;
  const auto duration = [&](std::size_t from, std::size_t to) {
    double total = 0;
    for (std::size_t k = from; k < to; ++k) {
      total += runs[kept[k]].duration;
      if (k + 1 < to) total += std::max(0.0, SignedStep(runs[kept[k]].last, runs[kept[k + 1]].first));
    }
    return total;
  };
  if (firstEnd < kept.size() && duration(0, firstEnd) <= kStrayMs && shortlyParted(kept[firstEnd - 1], kept[firstEnd])) {
    for (std::size_t k = 0; k < firstEnd; ++k) strays[kept[k]] = true;
  } else if (lastBegin > 0 && lastBegin < kept.size() && duration(lastBegin, kept.size()) <= kStrayMs &&
             shortlyParted(kept[lastBegin - 1], kept[lastBegin])) {
    for (std::size_t k = lastBegin; k < kept.size(); ++k) strays[kept[k]] = true;
  }
  return strays;
}

void LogStretches::MakeStretches(const std::vector<Run>& runs, const std::vector<bool>& strays) {
  // The stretch and running days of every line with a stamp.
  std::vector<int> stretchOf(times_.size(), -1);
  std::vector<long> daysOf(times_.size(), 0);
  std::optional<std::size_t> last;  // the last line in a stretch
  long days = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (strays[r]) continue;
    const bool onward = last && GoesOn(*last, runs[r].first, kPauseMs);
    if (!onward) {
      if (last) {
        Stretch& before = stretches_.back();
        before.lastLine = *last;
        before.finish = times_[*last] + static_cast<double>(days) * kDay;
      }
      stretches_.push_back(Stretch{runs[r].first, runs[r].first, times_[runs[r].first], 0, 0, 0});
      days = 0;
    }
    for (std::size_t i = runs[r].first; i <= runs[r].last; ++i) {
      if (std::isnan(times_[i])) continue;
      if (last && (onward || i != runs[r].first)) {
        if (!byDate_) days += std::lround((times_[*last] + SignedStep(*last, i) - times_[i]) / kDay);
      }
      stretchOf[i] = static_cast<int>(stretches_.size() - 1);
      daysOf[i] = byDate_ ? (dated_[i] != 0 ? 0 : std::lround(std::floor(times_[i] / kDay))) : days;
      last = i;
    }
  }
  if (last) {
    stretches_.back().lastLine = *last;
    stretches_.back().finish = times_[*last] + static_cast<double>(days) * kDay;
  }
  for (std::size_t s = 0; s + 1 < stretches_.size(); ++s) {
    Stretch& stretch = stretches_[s];
    const std::size_t next = stretches_[s + 1].firstLine;
    stretch.toNext = stretches_[s + 1].start - stretch.finish;
    const double back = SetBack(stretch.lastLine, next);
    stretch.step = back > 0 ? -back : Onward(stretch.lastLine, next);
  }
  // Segments: a line without a stamp goes with the line before it.
  int stretch = -1;
  long day = 0;
  for (std::size_t i = 0; i < times_.size(); ++i) {
    if (!std::isnan(times_[i])) {
      stretch = stretchOf[i];
      day = stretch < 0 ? 0 : daysOf[i];
    }
    if (segments_.empty() || segments_.back().stretch != stretch || segments_.back().days != day) {
      segments_.push_back(Segment{i + 1, stretch, day});
    } else {
      segments_.back().end = i + 1;
    }
  }
}
