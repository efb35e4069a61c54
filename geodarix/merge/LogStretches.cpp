#include "geodarix/merge/LogStretches.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "geodarix/merge/LogTime.h"
#include "platform/OrderedPieces.h"
#include "platform/UsableCores.h"

namespace {

constexpr double kDay = static_cast<double>(kDayMs);
// Runs that may be strays are looked for this many runs ahead; past that,
// the log is not read on (UndecidedLines).
constexpr std::size_t kRunsAhead = 64;
constexpr std::size_t kPieceLines = 65536;

}  // namespace

LogStretches::LogStretches(const LogTable& lines, bool byDate, std::vector<std::size_t> cuts,
                           std::vector<double> clockSteps, std::vector<LineRange> garbled)
    : byDate_(byDate), cuts_(std::move(cuts)), clockSteps_(std::move(clockSteps)), garbled_(std::move(garbled)) {
  std::sort(clockSteps_.begin(), clockSteps_.end());
  ReadStamps(lines);
  const std::vector<Run> runs = SplitIntoRuns();
  MakeStretches(runs, FindStrays(runs));
}

void LogStretches::ReadStamps(const LogTable& lines) {
  times_.assign(lines.size(), std::numeric_limits<double>::quiet_NaN());
  dated_.assign(lines.size(), 0);
  std::atomic<bool> withoutDate{false};
  lastStamped_.assign((lines.size() + kPieceLines - 1) / kPieceLines, std::nullopt);
  ForEachPiece(lastStamped_.size(), std::clamp(UsableCores(), 1u, 8u), [&](std::size_t p) {
    for (std::size_t i = p * kPieceLines; i < std::min(lines.size(), (p + 1) * kPieceLines); ++i) {
      const std::optional<LogStamp> stamp = lines.Stamp(i);
      if (!stamp) continue;
      lastStamped_[p] = i;
      dated_[i] = byDate_ && stamp->day ? 1 : 0;
      if (byDate_ && !stamp->day) withoutDate = true;
      times_[i] = static_cast<double>(dated_[i] != 0 ? *stamp->day * kDayMs + stamp->ms : stamp->ms);
    }
  });
  if (withoutDate) {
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
  for (std::size_t i = 1; i < times_.size(); i += stride) {
    if (std::isnan(times_[i]) || std::isnan(times_[i - 1])) continue;
    const double step = Onward(i - 1, i);
    if (step > 0 && step <= 60000) steps.push_back(step);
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

double LogStretches::ClockStep(std::size_t p, std::size_t q) const {
  const double back = SetBack(p, q);
  return back > 0 ? -back : Onward(p, q);
}

double LogStretches::Way(std::size_t p, std::size_t q) const {
  return byDate_ ? times_[q] - times_[p] : std::max(0.0, SignedStep(p, q));
}

double LogStretches::WayReach(std::size_t p, const Run& x) const {
  constexpr double kNowhere = std::numeric_limits<double>::infinity();
  if (byDate_) {
    return times_[x.first] < times_[p] - kJitterMs ? kNowhere : std::max(times_[x.first], times_[x.last]) - times_[p];
  }
  const double from = Onward(p, x.first), to = Onward(p, x.last);
  return from > to + kJitterMs ? kNowhere : std::max(from, to);
}

long LogStretches::DaysOnward(std::size_t p, std::size_t q) const {
  if (byDate_) return 0;
  const double step = SignedStep(p, q);
  if (step > 0 && times_[q] < times_[p]) return 1;  // on past midnight
  if (step < 0 && times_[q] > times_[p]) return -1;  // a little back, before midnight
  return 0;
}

long LogStretches::DatedDays(std::size_t i) const {
  return dated_[i] != 0 ? 0 : static_cast<long>(std::floor(times_[i] / kDay));
}

std::vector<LogStretches::Run> LogStretches::SplitIntoRuns() {
  // Each piece of lines is read on its own: where a run begins, and where
  // the days change within a run, from the last stamp before the piece on.
  struct Found {
    std::vector<std::size_t> starts;
    std::vector<DayChange> changes;
  };
  const std::size_t pieces = (times_.size() + kPieceLines - 1) / kPieceLines;
  std::vector<Found> found(pieces);
  const double most = cadence_ + kJitterMs;
  // The last line with a stamp before each piece, handed on from piece to
  // piece: lines without stamps are passed once.
  std::vector<std::optional<std::size_t>> stampedBefore(pieces);
  for (std::size_t p = 1; p < pieces; ++p) {
    stampedBefore[p] = lastStamped_[p - 1] ? lastStamped_[p - 1] : stampedBefore[p - 1];
  }
  ForEachPiece(pieces, std::clamp(UsableCores(), 1u, 8u), [&](std::size_t p) {
    const std::size_t from = p * kPieceLines, to = std::min(times_.size(), from + kPieceLines);
    Found& mine = found[p];
    std::optional<std::size_t> before = stampedBefore[p];
    for (std::size_t i = from; i < to; ++i) {
      if (std::isnan(times_[i])) continue;
      if (!before || !GoesOn(*before, i, most) || IsCut(i)) {
        mine.starts.push_back(i);
      } else if (byDate_ ? DatedDays(i) != DatedDays(*before) : DaysOnward(*before, i) != 0) {
        mine.changes.push_back(DayChange{i, byDate_ ? DatedDays(i) : DaysOnward(*before, i)});
      }
      before = i;
    }
  });
  std::vector<std::size_t> starts;
  for (Found& piece : found) {
    starts.insert(starts.end(), piece.starts.begin(), piece.starts.end());
    changes_.insert(changes_.end(), piece.changes.begin(), piece.changes.end());
  }
  std::vector<Run> runs;
  std::size_t change = 0;
  for (std::size_t r = 0; r < starts.size(); ++r) {
    Run run{starts[r], starts[r], 0};
    for (std::size_t i = r + 1 < starts.size() ? starts[r + 1] : times_.size(); i-- > starts[r];) {
      if (!std::isnan(times_[i])) {
        run.last = i;
        break;
      }
    }
    long days = 0;
    for (; change < changes_.size() && changes_[change].line <= run.last; ++change) {
      days = byDate_ ? 0 : days + changes_[change].days;
    }
    run.duration = std::max(0.0, times_[run.last] + static_cast<double>(days) * kDay - times_[run.first]);
    runs.push_back(run);
  }
  return runs;
}

std::vector<bool> LogStretches::FindStrays(const std::vector<Run>& runs) {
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
  // Whether runs that reach `reach` along the way on from where the log was
  // (the least WayReach of them) and last `duration` are strays the log
  // leaves for run `back`, which goes on from where it was: off the way from
  // there to `back`, and short.
  const auto straysBefore = [&](double reach, double duration, std::size_t back) {
    const bool soon = closeAfter(path, back);
    if (!soon && setBackBy(path, back) > 0) return false;
    if (reach <= Way(runs[path].last, runs[back].first) + kJitterMs) return false;
    return duration <= kStrayMs || (soon && duration <= std::min(pathDuration, onwardFrom[back]) / 4);
  };
  // A run that begins where the clock was set, as the other log proves, or
  // that the stamps leave the run before for by about one of the clock's
  // steps, is the clock's new time, however short, and no stray. The step
  // is told within a clock's jitter: a depth's latency spreads it.
  const auto cut = [&](std::size_t r) {
    if (IsCut(runs[r].first)) return true;
    if (r == 0 || clockSteps_.empty()) return false;
    const double by = ClockStep(runs[r - 1].last, runs[r].first) - cadence_;
    const auto near = std::lower_bound(clockSteps_.begin(), clockSteps_.end(), by - kJitterMs);
    return near != clockSteps_.end() && *near <= by + kJitterMs;
  };
  const auto garbled = [&](const Run& run) {
    const auto within = std::upper_bound(garbled_.begin(), garbled_.end(), run.first,
                                         [](std::size_t line, const LineRange& g) { return line < g.first; });
    return within != garbled_.begin() && run.last <= std::prev(within)->last;
  };
  for (std::size_t i = 1; i < count;) {
    if (garbled(runs[i])) {
      strays[i++] = true;
      continue;
    }
    if (cut(i)) {
      path = i;
      pathDuration = runs[i].duration;
      ++i;
      continue;
    }
    if (closeAfter(path, i)) {
      // A run a short way ahead that the log leaves at once to come back.
      // Where the clock was set as the log left the run, the stamps after
      // it are on the new time and tell nothing of where the log was: the
      // run went on from it.
      if (i + 1 < count && !closeAfter(i, i + 1) && closeAfter(path, i + 1) && !cut(i + 1) &&
          straysBefore(WayReach(runs[path].last, runs[i]), runs[i].duration, i + 1)) {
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
    double strayDuration = 0, reach = std::numeric_limits<double>::infinity();
    bool told = false;  // the runs ahead told whether they are strays
    for (std::size_t j = i; j < count && !told; ++j) {
      if (j > i && cut(j)) break;  // the clock's new time is no stray either
      if (j == i + kRunsAhead) {
        // As many runs as that, each off the way, tell neither: taking the
        // first for the log's new time would be a guess.
        if (!undecided_) undecided_ = Undecided{runs[path].last, runs[i].first, runs[j - 1].last};
        break;
      }
      strayDuration += runs[j].duration;
      reach = std::min(reach, WayReach(runs[path].last, runs[j]));
      const std::size_t next = j + 1;
      told = strayDuration > std::max(kStrayMs, pathDuration / 4) || next >= count;
      if (told || (!closeAfter(path, next) && closeAfter(j, next))) continue;  // the log goes on from these runs
      if (straysBefore(reach, strayDuration, next)) {
        back = next;
        told = true;
      } else if (const auto onWay = ComesBackBetween(runs, path, i, next);
                 onWay && straysBefore(onWay->offReach, onWay->offDuration, next)) {
        // The log came back to the way for a moment between the strays:
        // those before it are strays, and the rest is read on from there.
        back = onWay->first;
        told = true;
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
  // Where the clock was set, as the other log proves or shows by the step's
  // size, both are the clock's.
  if (firstEnd < kept.size() && duration(0, firstEnd) <= kStrayMs && shortlyParted(kept[firstEnd - 1], kept[firstEnd]) &&
      !cut(kept[firstEnd])) {
    for (std::size_t k = 0; k < firstEnd; ++k) strays[kept[k]] = true;
  } else if (lastBegin > 0 && lastBegin < kept.size() && duration(lastBegin, kept.size()) <= kStrayMs &&
             shortlyParted(kept[lastBegin - 1], kept[lastBegin]) && !cut(kept[lastBegin])) {
    for (std::size_t k = lastBegin; k < kept.size(); ++k) strays[kept[k]] = true;
  }
  return strays;
}

std::optional<LogStretches::WayBetween> LogStretches::ComesBackBetween(const std::vector<Run>& runs, std::size_t path,
                                                                      std::size_t from, std::size_t back) const {
  const double way = Way(runs[path].last, runs[back].first) + kJitterMs;
  WayBetween between;
  std::optional<std::size_t> firstOnWay;
  std::size_t last = path;  // the last run on the way so far
  for (std::size_t x = from; x < back; ++x) {
    const double reach = WayReach(runs[path].last, runs[x]);
    if (reach > way) {
      between.offReach = std::min(between.offReach, reach);
      between.offDuration += runs[x].duration;
      continue;
    }
    if (!GoesOn(runs[last].last, runs[x].first, kPauseMs)) return std::nullopt;
    if (!firstOnWay) firstOnWay = x;
    last = x;
  }
  if (!firstOnWay || *firstOnWay == from || !GoesOn(runs[last].last, runs[back].first, kPauseMs)) return std::nullopt;
  between.first = *firstOnWay;
  return between;
}

void LogStretches::MakeStretches(const std::vector<Run>& runs, const std::vector<bool>& strays) {
  // Where each segment begins, in order.
  std::vector<Segment> begins;
  const auto begin = [&](std::size_t line, int stretch, long days) {
    if (!begins.empty() && begins.back().stretch == stretch && begins.back().days == days) return;
    begins.push_back(Segment{line, stretch, days});
  };
  std::optional<std::size_t> last;  // the last line in a stretch
  long days = 0;                    // its running days
  std::size_t change = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    if (strays[r]) {
      begin(run.first, -1, 0);
      while (change < changes_.size() && changes_[change].line <= run.last) ++change;
      continue;
    }
    const bool onward = last && GoesOn(*last, run.first, kPauseMs) && !IsCut(run.first);
    if (onward) {
      days = byDate_ ? DatedDays(run.first) : days + DaysOnward(*last, run.first);
    } else {
      if (last) {
        stretches_.back().lastLine = *last;
        stretches_.back().finish = times_[*last] + static_cast<double>(byDate_ ? 0 : days) * kDay;
      }
      stretches_.push_back(Stretch{run.first, run.first, times_[run.first], 0, 0, 0});
      days = byDate_ ? DatedDays(run.first) : 0;
    }
    const int stretch = static_cast<int>(stretches_.size() - 1);
    begin(run.first, stretch, days);
    for (; change < changes_.size() && changes_[change].line <= run.last; ++change) {
      days = byDate_ ? changes_[change].days : days + changes_[change].days;
      begin(changes_[change].line, stretch, days);
    }
    last = run.last;
  }
  if (last) {
    stretches_.back().lastLine = *last;
    stretches_.back().finish = times_[*last] + static_cast<double>(byDate_ ? 0 : days) * kDay;
  }
  for (std::size_t s = 0; s + 1 < stretches_.size(); ++s) {
    Stretch& stretch = stretches_[s];
    const std::size_t next = stretches_[s + 1].firstLine;
    stretch.toNext = stretches_[s + 1].start - stretch.finish;
    const double back = SetBack(stretch.lastLine, next);
    stretch.step = back > 0 ? -back : Onward(stretch.lastLine, next);
  }
  // A segment ends where the next begins; the lines before the first stamp
  // have no stretch.
  if (begins.empty() || begins.front().end > 0) begins.insert(begins.begin(), Segment{0, -1, 0});
  for (std::size_t k = 0; k < begins.size(); ++k) {
    segments_.push_back(Segment{k + 1 < begins.size() ? begins[k + 1].end : times_.size(), begins[k].stretch,
                                begins[k].days});
  }
  changes_.clear();
  changes_.shrink_to_fit();
}
