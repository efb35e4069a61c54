#include "geodarix/merge/SharedClock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "geodarix/merge/LogTime.h"

namespace {

constexpr double kDay = static_cast<double>(kDayMs);
// How many GGA lines either way the sensor's floor is looked for a step in
// beyond the GGA lines that bound it.
constexpr double kWiderGgaLines = 5;
// Sensor lines on either side of a small step whose stamps tell whether
// they moved with it.
constexpr std::size_t kStayLines = 300;
// The sensor lines going on through runs of garbled fixes take the clock's
// drift over that time in pieces over which it moves this far at most, ms.
constexpr double kDriftPieceMs = 4;

// A log's stamps as a running time: as their dates stand, or, from times of
// day alone, each step back at most `back`, else on (across midnight, or an
// overnight stop). Only dates tell a clock set back by more than half a day
// from one set on by less.
struct RunningLog {
  const LogStretches& log;
  bool dated = false;
  // The step from line `from`'s stamp to line `to`'s.
  double Step(std::size_t from, std::size_t to, double back) const {
    if (dated) return log.RunningTime(to, 0) - log.RunningTime(from, 0);
    const double step = log.TimeOfDay(to) - log.TimeOfDay(from);
    return step - std::floor((step + back) / kDay) * kDay;
  }
};

// Whether the GGA lines up to `before` (at `ggaRunning` times) hold one
// stamped at or after `at` with no pause between, or all lie before it.
bool FixesBeside(const std::vector<std::size_t>& ggaLines, const std::vector<double>& ggaRunning,
                 std::size_t before, double at) {
  std::size_t j = static_cast<std::size_t>(std::lower_bound(ggaLines.begin(), ggaLines.end(), before) - ggaLines.begin());
  if (j >= ggaLines.size()) j = ggaLines.size() - 1;
  std::optional<double> next;  // the earliest fix at or after `at` on the run of stamps up to `before`
  for (++j; j-- > 0 && ggaRunning[j] >= at;) next = ggaRunning[j];
  return !next || *next - at <= LogStretches::kPauseMs;
}

std::vector<std::size_t> LinesInStretches(const LogStretches& log) {
  std::vector<std::size_t> lines;
  std::size_t line = 0;
  for (const LogStretches::Segment& segment : log.Segments()) {
    for (; line < segment.end; ++line) {
      if (segment.stretch >= 0 && log.HasStamp(line)) lines.push_back(line);
    }
  }
  return lines;
}

// The floors of the sensor's stamps less its cadence on either side of a
// step, and the latency's mean spread above the floor before it, ms.
struct StampFloors {
  double before = 0, after = 0, spread = 1;
};

// The sensor's stamps less the cadence over up to `count` lines before
// walked line `first` (from `cursor` in `lines`, at `running` times), nearest
// first, and over up to `count` lines from walked line `last` on, walked on
// beyond the walk up to a gap or the running time `until`.
struct StampExcess {
  std::vector<double> before, after;
};
StampExcess ExcessAround(const RunningLog& sensor, const std::vector<std::size_t>& lines, std::size_t cursor,
                         std::size_t first, std::size_t last, const std::vector<double>& running, double by,
                         std::size_t count, double until = std::numeric_limits<double>::infinity()) {
  const double usual = sensor.log.Cadence();
  StampExcess excess;
  for (std::size_t w = std::min(first, running.size()); w-- > 0 && excess.before.size() < count;) {
    excess.before.push_back(running[w] - static_cast<double>(w) * usual);
  }
  std::size_t w = std::min(last, running.size() - 1);
  double at = running[w];
  const double back = LogStretches::kJitterMs + std::fabs(by);
  for (; excess.after.size() < count && cursor + w < lines.size(); ++w) {
    if (w >= running.size()) {
      const double step = sensor.Step(lines[cursor + w - 1], lines[cursor + w], back);
      if (step > usual + LogStretches::kJitterMs) break;  // a gap: the stamps are read up to it
      at += step;
    } else {
      at = running[w];
    }
    if (at > until) break;  // the next step
    if (w >= last) excess.after.push_back(at - static_cast<double>(w) * usual);
  }
  return excess;
}

// Whether the sensor's stamps move by about `by` across walked lines
// [first, last) (from `cursor` in `lines`, at `running` times): the floor
// of the stamps less the cadence over the lines before them and over those
// after lies nearer `by` apart than together, within `tolerance` of it.
// The two floors when they do.
std::optional<StampFloors> FloorMoves(const RunningLog& sensor, const std::vector<std::size_t>& lines,
                                      std::size_t cursor, std::size_t first, std::size_t last,
                                      const std::vector<double>& running, double by, double tolerance) {
  if (first < kStepFloorLines / 4) return std::nullopt;
  StampExcess excess = ExcessAround(sensor, lines, cursor, first, last, running, by, kStepFloorLines);
  if (excess.after.size() < kStepFloorLines / 4) return std::nullopt;
  const double before = *std::min_element(excess.before.begin(), excess.before.end());
  const double after = *std::min_element(excess.after.begin(), excess.after.end());
  const double moved = after - before;
  if (std::fabs(moved - by) >= std::fabs(moved) || std::fabs(moved - by) >= tolerance) return std::nullopt;
  // For an exponential latency the median excess over the floor is ln 2
  // times its mean.
  for (double& e : excess.before) e -= before;
  const auto middle = excess.before.begin() + static_cast<std::ptrdiff_t>(excess.before.size() / 2);
  std::nth_element(excess.before.begin(), middle, excess.before.end());
  return StampFloors{before, after, std::max(1.0, *middle / std::log(2.0))};
}

// Whether the sensor's stamps less the cadence prove that they did not move
// by `by` across walked lines [first, last) (from `cursor` in `lines`, at
// `running` times): their medians over up to kStayLines lines on either side,
// up to the running time `until` after them, lie nearer together than half
// of `by`, by three times the error of the medians' difference, once the
// clock's `drift` (ms per ms) is taken out. (Floors are sharp only for
// latencies over a sharp floor; depth telegrams also wait on the sounder's
// pings.)
bool StampsStay(const RunningLog& sensor, const std::vector<std::size_t>& lines, std::size_t cursor,
                std::size_t first, std::size_t last, const std::vector<double>& running, double by, double until,
                double drift) {
  StampExcess excess = ExcessAround(sensor, lines, cursor, first, last, running, by, kStayLines, until);
  std::vector<double>& before = excess.before;
  std::vector<double>& after = excess.after;
  if (before.size() < kStepFloorLines || after.size() < kStepFloorLines) return false;
  // A PC's clock runs fast or slow by up to hundreds of ppm, and the cadence
  // is a median of whole milliseconds: over the lines compared the excess
  // drifts by as much as a small step. One PC's sensor stamps drift as its
  // fixes' do, which is taken out.
  const double perLine = drift * sensor.log.Cadence();
  for (std::size_t i = 0; i < before.size(); ++i) before[i] += perLine * static_cast<double>(i + 1);
  for (std::size_t j = 0; j < after.size(); ++j) after[j] -= perLine * static_cast<double>(j);
  const double floor = *std::min_element(before.begin(), before.end());
  const auto median = [](std::vector<double>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
  };
  const double fromBefore = median(before), fromAfter = median(after);
  // For an exponential latency the median lies ln 2 times its mean over the
  // floor, and is known to the mean over the root of the lines' count.
  const double spread = std::max(1.0, (fromBefore - floor) / std::log(2.0));
  const double error = spread * std::sqrt(1.0 / static_cast<double>(before.size()) + 1.0 / static_cast<double>(after.size()));
  return std::fabs(fromAfter - fromBefore) + 3 * error < std::fabs(by) / 2;
}

// `step` (`by` on the running times) among the GGA lines (`ggaLines`, at
// `ggaRunning` times) moved to where the sensor lines beside it put it: a
// GGA line stamped after `firstAfter` less the step lies after it, one
// stamped before `lastBefore` plus the step before it (the GGA log's running
// times, on the sensor lines' levels).
// Where the two would cross, the offsets' reading stays.
GgaClock::Step GgaSidesBySensor(const GgaClock::Step& step, double by, const std::vector<std::size_t>& ggaLines,
                                const std::vector<double>& ggaRunning, double lastBefore, double firstAfter) {
  const auto index = [&](std::size_t line) {
    return static_cast<std::size_t>(std::lower_bound(ggaLines.begin(), ggaLines.end(), line) - ggaLines.begin());
  };
  const std::size_t jb = index(step.before), ja = index(step.after);
  if (ja >= ggaLines.size() || ggaLines[jb] != step.before || ggaLines[ja] != step.after) return step;
  const auto after = [&](std::size_t j) { return ggaRunning[j] > firstAfter - by; };
  const auto before = [&](std::size_t j) { return ggaRunning[j] < lastBefore + by; };
  std::optional<std::size_t> firstAfterJ, lastBeforeJ;
  for (std::size_t j = jb + 1; j-- > 0 && after(j);) firstAfterJ = j;
  for (std::size_t j = jb + 1; j < ja; ++j) {
    if (!firstAfterJ && after(j)) firstAfterJ = j;
    if (before(j)) lastBeforeJ = j;
  }
  for (std::size_t j = ja; j < ggaLines.size() && before(j); ++j) lastBeforeJ = j;
  if (firstAfterJ && lastBeforeJ && *lastBeforeJ >= *firstAfterJ) return step;
  std::size_t b = jb, a = ja;
  if (firstAfterJ && *firstAfterJ > 0 && *firstAfterJ < a) {
    a = *firstAfterJ;
    b = std::min(b, a - 1);
  }
  if (lastBeforeJ && *lastBeforeJ > b && *lastBeforeJ + 1 < ggaLines.size()) {
    b = *lastBeforeJ;
    a = std::max(a, b + 1);
  }
  return GgaClock::Step{ggaLines[b], ggaLines[a], step.by, step.sharp};
}

// Whether a clock step of `by` ms that falls in a stop of both logs, the GGA
// log's `ggaStop` and the sensor log's `sensorStop` long as their stamps
// read them, left the sensor log's clock alone: one clock lengthens both
// stops by the step alike, where a sensor stop as long as the GGA one less
// the step was timed by a clock of its own (a second PC), the loggers
// stopped and started together. A step within the loggers' own stop and
// start times of each other tells nothing. Nor does a set back: a sensor
// stop longer than the GGA one by it is what one PC gives whenever the
// sensor's logger stops before the GNSS logger and starts after it. Nor
// does a sensor log that steps by its cadence plus the step: on one clock it
// ran straight through it, and stopped on neither reading.
bool StoppedWithoutTheStep(double ggaStop, double sensorStop, double by, double ggaCadence, double sensorCadence) {
  if (by < 0) return false;
  const bool bothStopped = ggaStop - by > ggaCadence + LogStretches::kJitterMs &&
                           sensorStop > sensorCadence + LogStretches::kJitterMs &&
                           sensorStop - by > sensorCadence + LogStretches::kJitterMs;
  const double together = std::max(LogStretches::kJitterMs, std::fabs(by) / 10);
  const double apart = sensorStop - ggaStop;
  return bothStopped && std::fabs(by) > 2 * together && std::fabs(apart + by) <= together;
}

}  // namespace

std::optional<SensorSteps> SensorLinesAfterSteps(const LogStretches& gga, const GgaClock& clock,
                                                 const LogStretches& sensor, bool* otherClock,
                                                 std::vector<std::size_t>* unplaced) {
  bool stampsStay = false;  // the sensor's stamps stayed where the GGA log shows a small step
  const std::vector<GgaClock::Step>& steps = clock.Steps();
  const std::vector<std::size_t> sensorLines = LinesInStretches(sensor);
  if (sensorLines.empty()) {
    SensorSteps none;
    none.after.assign(steps.size(), sensor.Lines());
    none.unsure = none.after;
    none.gga = steps;
    return none;
  }
  const std::vector<std::size_t> ggaLines = LinesInStretches(gga);
  if (ggaLines.empty()) return std::nullopt;
  // The GGA log's running time at its lines and on either side of each step,
  // and each step's size on that running time: a step the offsets read from
  // times of day is known only up to whole days, where the dates tell them
  // (the fixes themselves lie at most a day apart).
  struct GgaWalk {
    std::vector<double> beforeAt, afterAt, running, by;
    // How far back the stamps may step at each step and still be read as
    // stepping back, ms.
    std::vector<double> back;
    std::vector<bool> agrees;  // each step leaves its fixes 0 to a day apart
  };
  // `onward`: the steps at which only a set back is read as one; at the
  // others, any step back up to the step's size is (its sign, read from times
  // of day, may be a day off).
  const auto walkGga = [&](const RunningLog& log, const std::vector<bool>& onward) {
    GgaWalk walk;
    walk.beforeAt.assign(steps.size(), 0);
    walk.afterAt.assign(steps.size(), 0);
    walk.running.assign(ggaLines.size(), 0);
    // A step with fixes between its two lines may be two steps a moment
    // apart, the second back by up to a set back by default, whatever their
    // sum: the fixes between step back so.
    std::vector<double> ggaBack;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      walk.back.push_back(LogStretches::kJitterMs +
                          (onward[k] ? std::max(0.0, -steps[k].by) : std::fabs(steps[k].by)));
      const bool parts = !onward[k] && steps[k].after - steps[k].before > 1;
      ggaBack.push_back(parts ? std::max(walk.back[k], LogStretches::kJitterMs + LogStretches::kSetBackMs)
                              : walk.back[k]);
    }
    double running = 0;
    std::size_t k = 0;
    for (std::size_t j = 0; j < ggaLines.size(); ++j) {
      if (j > 0) {
        // The clock steps somewhere between the step's two lines.
        const bool stepping =
            k < steps.size() && ggaLines[j - 1] >= steps[k].before && ggaLines[j] <= steps[k].after;
        running += log.Step(ggaLines[j - 1], ggaLines[j], stepping ? ggaBack[k] : LogStretches::kJitterMs);
      }
      while (k < steps.size() && ggaLines[j] >= steps[k].after) {
        walk.afterAt[k] = running;
        ++k;
      }
      if (k < steps.size() && ggaLines[j] <= steps[k].before) walk.beforeAt[k] = running;
      walk.running[j] = running;
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const double between = walk.afterAt[k] - walk.beforeAt[k] - steps[k].by;
      const double days = std::floor((between + LogStretches::kJitterMs) / kDay);
      walk.agrees.push_back(days == 0);
      walk.by.push_back(log.dated ? steps[k].by + days * kDay : steps[k].by);
    }
    return walk;
  };
  const auto agrees = [](const GgaWalk& walk) {
    return std::all_of(walk.agrees.begin(), walk.agrees.end(), [](bool a) { return a; });
  };
  const RunningLog ggaByDay{gga, false}, sensorByDay{sensor, false};
  GgaWalk byDay = walkGga(ggaByDay, std::vector<bool>(steps.size(), false));
  const bool byDate = gga.ByDate() && sensor.ByDate();
  const bool dayAgrees = agrees(byDay);
  if (!dayAgrees && !byDate) {
    // Without dates, where the stamps step back further than the clock was
    // set back at a step read as a set on of nearly half a day, that step's
    // set on is read as one, with the rest of the day as its stop.
    std::vector<bool> onward;
    for (const bool a : byDay.agrees) onward.push_back(!a);
    GgaWalk read = walkGga(ggaByDay, onward);
    if (agrees(read)) byDay = std::move(read);
  }
  const double ggaEnd = byDay.running.back();  // the running time of the GGA log's last line
  // Where the sensor log's running time stands against the GGA log's, from
  // their first lines' times of day: within half a day of each other, unless
  // that puts the sensor log's beginning more than an hour outside the GGA
  // log's time and whole days put it within (fixes from the evening, depths
  // from the next morning).
  double begin = WrappedTimeOfDay(gga.TimeOfDay(ggaLines[0]) - sensor.TimeOfDay(sensorLines[0]));
  constexpr double kHour = 3600000;
  while (-begin > ggaEnd + kHour && -(begin + kDay) >= 0) begin += kDay;
  while (-begin < -kHour && -(begin - kDay) <= ggaEnd) begin -= kDay;
  // With dates on both logs, the dates tell the whole days between them as
  // well (depths from the day after the fixes began); where the stamps do not
  // follow one clock on that reading (a date set wrong), the times of day
  // alone are read as above.
  // Where `unplaced` asks: the small steps the sensor's stamps do not show
  // both by a line's step and by their floor, and whether no line places
  // one of them at all.
  std::vector<std::size_t> unshown;
  bool anyUnplaced = false;
  const auto placed = [&](double begin, const RunningLog& sensorLog, const GgaWalk& walk) -> std::optional<SensorSteps> {
    unshown.clear();
    anyUnplaced = false;
    const std::vector<double>& beforeAt = walk.beforeAt;
    const std::vector<double>& afterAt = walk.afterAt;
    const std::vector<double>& ggaRunning = walk.running;
    SensorSteps found;
    std::vector<std::size_t>& after = found.after;
    const double usual = sensorLog.log.Cadence();
    std::size_t cursor = 0;  // the first sensor line not known to come before the step
    double cursorRunning = 0;
    std::vector<double> running;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const double by = walk.by[k], tolerance = clock.Same();
      // The stamps of the GGA lines beside the step are exact on their
      // levels; only the step's size, read from two floors, is blurred.
      const double stepBlur = GgaClock::kLevelMs / 2;
      const double back = walk.back[k];
      std::optional<std::size_t> split;
      std::size_t first = 0, last = 0, unsure = 0;
      std::size_t firstSeen = 0, lastSeen = 0;  // `first` and `last` between the GGA lines around the step
      bool pastEnd = false;
      bool intoGap = false;  // the split is only where the sensor log has a gap
      // Where no line between the GGA lines around it shows the step, the
      // floor of the sensor's stamps is looked for it again a few GGA lines
      // further either way: a step too small to stand out of the latency's
      // spread hides in the GGA lines' latency too, and a fix read later
      // than the step is large leaves it a line early, so the offsets may
      // put it a line or two off.
      const bool small = std::fabs(by) < 2 * tolerance;
      std::optional<std::size_t> between;  // the first line after a set back's first part
      std::optional<std::size_t> shown;    // the line whose step from the last shows the clock's best
      // Whether the fixes' dates, where both logs carry them, step across
      // steps [from, to] as the offsets read them from times of day, within
      // half a day. A run garbled more than half a day back reads as one set
      // on by less by its times of day, and the clock's levels are read so;
      // where its dates tell otherwise, the reading of each log on its own
      // clock is left to place it.
      const auto datesAgree = [&](std::size_t from, std::size_t to) {
        for (std::size_t m = from; byDate && m <= to; ++m) {
          const double dated = gga.RunningTime(steps[m].after, 0) - gga.RunningTime(steps[m].before, 0);
          if (std::fabs(dated - steps[m].by) > kDay / 2) return false;
        }
        return true;
      };
      // The fixes step away by more than a clock is set back by default, and
      // back by as much at a later step, each step between as large: runs of
      // garbled stamps, one beside or inside another (below). The step they
      // come back at. As much is within the clock's tolerance and what it may
      // drift over that time, which no fix tells.
      const auto backBy = [&](double away, std::size_t m) {
        return std::fabs(away) < tolerance + GgaClock::kMostDrift * (afterAt[m] - beforeAt[k]);
      };
      const std::optional<std::size_t> backAt = [&]() -> std::optional<std::size_t> {
        double away = 0;
        for (std::size_t m = k; m < steps.size() && std::fabs(walk.by[m]) > LogStretches::kSetBackMs; ++m) {
          away += walk.by[m];
          if (m > k && backBy(away, m)) {
            if (m > k + 1 && !datesAgree(k, m)) return std::nullopt;
            return m;
          }
        }
        return std::nullopt;
      }();
      const bool awayAndBack = backAt.has_value();
      // Lines stamped in the same millisecond were read together (a busy
      // PC reads the lines it held back at once), and no clock step lies
      // between them: the later would be stamped the step away. Unless the
      // clock was set back by about the usual step: then two lines read one
      // after the other on either side of it are stamped alike too.
      const bool together = std::fabs(usual + by) >= tolerance;
      const auto oneMillisecond = [](double step) { return std::fabs(step) < 1; };
      // Whether a line's step lies nearer the usual step plus the clock's
      // than the usual step, by more than the clock's tolerance.
      const auto shows = [&](double step) {
        if (together && oneMillisecond(step)) return false;
        return std::fabs(step - by - usual) - std::fabs(step - usual) < -tolerance;
      };
      for (int pass = 0; pass < 2 && !split; ++pass) {
        const double wider = pass == 0 ? 0 : kWiderGgaLines * gga.Cadence();
        // Lines up to `latest` may come before the step, lines from `earliest` on after it.
        const double earliest = begin + beforeAt[k] + by - wider, latest = begin + afterAt[k] - by + wider;
        // The sensor lines from the cursor to the first that can only come after the step.
        running.assign(1, cursorRunning);
        std::size_t q = cursor;
        while (running.back() <= latest + stepBlur && q + 1 < sensorLines.size()) {
          running.push_back(running.back() + sensorLog.Step(sensorLines[q], sensorLines[q + 1], back));
          ++q;
        }
        pastEnd = running.back() <= latest + stepBlur;  // the log ends before the step is over
        const auto part = [&](std::size_t p) { return running[p] - running[p - 1] - usual; };
        // Where the clock stepped in two parts a moment apart, with a fix
        // between them at most (too few for a level), the fixes show one
        // step, their sum, and the lines between the parts lie on neither
        // level: from `into`, the first after the first part, to the first
        // after the second, which is the split. They step into that time by
        // one part and out of it by the other, within the time between the
        // fixes around the step. Where more fixes lie between the parts,
        // their level tells those lines, which are not dropped. A part no
        // larger than a line's latency may jitter is none: a line read late
        // steps by the step and its lateness, the next back by that.
        const auto isPart = [&](std::size_t p) { return std::fabs(part(p)) > LogStretches::kJitterMs; };
        // Whether the lines' steps at `into` and `out` add up to the step. A
        // line read late beside a part spoils the sum of the two steps, but
        // not the floors of the stamps on either side.
        const auto addUp = [&](std::size_t into, std::size_t out) {
          return std::fabs(part(into) + part(out) - by) < tolerance ||
                 FloorMoves(sensorLog, sensorLines, cursor, into, out, running, by, tolerance).has_value();
        };
        const auto inParts = [&](std::size_t into) {
          const double within = afterAt[k] - beforeAt[k] - by + tolerance;
          // A part may set the clock back: over a moment, a step back is one.
          const auto stepTo = [&](std::size_t line) {
            return sensorLog.Step(sensorLines[line - 1], sensorLines[line], LogStretches::kSetBackMs);
          };
          if (into == 0 || steps[k].after - steps[k].before > 2 ||
              std::fabs(stepTo(cursor + into) - usual) <= LogStretches::kJitterMs) {
            return false;
          }
          // The walk from `into` on, kept to restore where the parts do not hold.
          const std::vector<double> walked(running.begin() + static_cast<std::ptrdiff_t>(into), running.end());
          const std::size_t walkedTo = q;
          running.resize(into);
          for (q = cursor + into - 1; q + 1 < sensorLines.size(); ++q) {
            running.push_back(running.back() + stepTo(q + 1));
            const std::size_t p = running.size() - 1;
            if ((p > into && isPart(p)) || running.back() - running[into] > within) {
              ++q;
              break;
            }
          }
          const std::size_t out = running.size() - 1;
          if (out == into || !isPart(out) || !addUp(into, out) ||
              running[out - 1] - running[into] > within) {
            running.resize(into);
            running.insert(running.end(), walked.begin(), walked.end());
            q = walkedTo;
            return false;
          }
          split = lastSeen = out;
          between = unsure = firstSeen = into;
          return true;
        };
        if (pass == 0 && !pastEnd && latest + tolerance < earliest - tolerance && running.back() < earliest - tolerance &&
            q + 1 < sensorLines.size() &&
            running.back() + sensorLog.Step(sensorLines[q], sensorLines[q + 1], back) < earliest - tolerance) {
          // A clock set on leaves its stamps a gap that no line of one clock can
          // fall into: two lines there were stamped by another clock. Unless
          // the lines there lie between two parts of the step (the first part
          // may leave lines on its level before the gap begins).
          std::size_t into = running.size() - 1;
          while (into > 0 && !isPart(into)) --into;
          if (inParts(into)) continue;
          // Nor where the fixes come back: lines going on through a run of
          // garbled fixes fall into the gap its first step leaves (below).
          // Unless the fixes' dates tell otherwise (above).
          if (awayAndBack && datesAgree(k, *backAt)) break;
          return std::nullopt;
        }
        // Splits p: walked lines [0, p) come before the step. Lines that can only
        // come before it are all before p: those before the first that may come
        // after it (the clock's next set back may bring later stamps below
        // that time again).
        first = 0;
        while (first < running.size() && running[first] < earliest - stepBlur) ++first;
        // A line stamped where neither clock could have stamped it (a clock set
        // on by more than the time between the GGA lines) counts as after it.
        last = pastEnd ? running.size() : running.size() - 1;
        first = std::min(first, last);
        if (pass == 0 && first == last) {
          if (!pastEnd && inParts(first)) continue;
          // A line stamped between the fixes leaving and coming back, on the
          // clock around a run of garbled fixes, goes on through its time
          // (below), where that time is shorter than the step: the fixes'
          // level would lie further away.
          if (awayAndBack && afterAt[*backAt] - beforeAt[k] < std::fabs(by) && first < running.size() &&
              running[first] > begin + beforeAt[k] && running[first] < begin + afterAt[*backAt]) {
            break;
          }
          // One clock set on skips the time it is set on by: its stamps on
          // either side of the step lie at least that far apart, whatever the
          // lines' latency, and none lies inside the time it skipped. Two
          // lines nearer together, or one well inside that time, were stamped
          // by another clock.
          if (by > 0 && !small && first > 0 && first < running.size() &&
              (running[first] - running[first - 1] < by - tolerance ||
               (running[first] > latest + stepBlur + tolerance && running[first] < earliest - stepBlur - tolerance))) {
            return std::nullopt;
          }
          split = first;
        } else if (pass == 0) {
          // Where the sensor's stamps show the step, or have a gap for it. One
          // clock's stamps step back only where it was set back, so a set back
          // that fell into a stop shorter than itself is where they step back
          // while the time goes on, before any gap.
          // Of the lines' steps that show it, the one nearest the usual step
          // plus the clock's: the clock's next step may show there too.
          double nearest = std::numeric_limits<double>::infinity();
          std::optional<std::size_t> gap, stepsBack;
          for (std::size_t p = std::max<std::size_t>(first, 1); p <= last && p < running.size(); ++p) {
            const double step = running[p] - running[p - 1];
            const double off = std::fabs(step - by - usual);
            if (shows(step) && off < nearest) {
              nearest = off;
              split = shown = p;
            }
            if (!gap && step > usual + LogStretches::kJitterMs) gap = p;
            if (!stepsBack && by < 0 && step < -LogStretches::kJitterMs && step - by > usual) stepsBack = p;
          }
          // A set back in two parts a moment apart, with a fix or none
          // between, reads as one step among the fixes; the lines step back
          // twice, by its parts, and those between have neither clock.
          if (by < 0 && !small && !(nearest < tolerance)) {
            std::optional<std::size_t> previous;
            for (std::size_t p = std::max<std::size_t>(first, 1); p <= last && p < running.size(); ++p) {
              const double step = running[p] - running[p - 1];
              if (step >= -tolerance) continue;
              if (previous && addUp(*previous, p)) {
                split = p;
                between = *previous;
                break;
              }
              previous = p;
            }
          }
          // So does a step in two parts either way a moment apart (set on
          // and back, or back and on), where no line steps by their sum: the
          // lines step into the time between the parts by one and out of it
          // by the other, and lie on neither level there. A line's step by
          // one part may lie nearer their sum than the usual step: only a
          // step by the sum itself rules the parts out, where the sum is
          // more than a line's latency may jitter by.
          if (!between && (small || !(nearest < tolerance))) {
            std::size_t into = std::max<std::size_t>(first, 1);
            while (into <= last && into < running.size() && !isPart(into)) ++into;
            if (into <= last && into < running.size() && inParts(into)) continue;
          }
          if (!split) {
            split = stepsBack ? stepsBack : gap;
            intoGap = !stepsBack && gap;
          }
        }
        unsure = between ? *between : split ? *split : first;
        // A line read late right after the step steps by part of it and
        // the next line by the rest; so does a line before the step whose
        // neighbours were both read late. Both steps lean the step's way by
        // more than the tolerance and add up to it, and the stamps tell that
        // line's side no better than the lines' latency: it takes no place.
        if (pass == 0 && split && shown == split && !between) {
          const auto leans = [&](std::size_t p) { return (by > 0 ? part(p) : -part(p)) > tolerance; };
          const auto eitherSide = [&](std::size_t p) {
            return p >= std::max<std::size_t>(first, 1) && p + 1 < running.size() && leans(p) && leans(p + 1) &&
                   std::fabs(part(p) + part(p + 1) - by) < tolerance;
          };
          if (*split > 0 && eitherSide(*split - 1)) {
            unsure = *split - 1;
          } else if (*split + 1 <= last && eitherSide(*split)) {
            unsure = *split;
            split = *split + 1;
          }
        }
        if (pass == 0) {
          firstSeen = first;
          lastSeen = last;
        }
        if (!split && !pastEnd) {
          if (const std::optional<StampFloors> floors =
                  FloorMoves(sensorLog, sensorLines, cursor, first, last, running, by, tolerance)) {
            // The floor tells a line's side only one way: below the old floor
            // after a set back, below the new one before a set forward. The
            // others lie where their latency would rather have them, except the
            // few beside the step: each line more on the other side is exp(-|by|
            // / spread) as likely, and a side a thousand times less likely is
            // taken for none.
            const auto excess = [&](std::size_t w) { return running[w] - static_cast<double>(w) * usual; };
            const auto beside =
                static_cast<std::size_t>(std::ceil(floors->spread * std::log(1000.0) / std::fabs(by)));
            // Where the line's step at the floor's change shows the step
            // itself, that is its place, and no line beside it is unsure (a fix
            // read late beside the step left it a line off among the fixes).
            const auto showsAt = [&](std::size_t w) { return w > 0 && shows(running[w] - running[w - 1]); };
            if (by < 0) {
              std::size_t w = first;
              while (w < last && excess(w) >= floors->before - stepBlur) ++w;
              split = w;
              unsure = showsAt(w) ? w : w - std::min(w - first, beside);
            } else {
              std::size_t w = last;
              while (w > first && excess(w - 1) >= floors->after - stepBlur) --w;
              unsure = w;
              split = showsAt(w) ? w : std::min(w + beside, last);
            }
            // Looked for further out, the floor must tell the step's place
            // within a GGA line's interval: else the step is not placed.
            if (pass > 0 && running[std::min(*split, running.size() - 1)] - running[unsure] > gga.Cadence()) {
              split.reset();
            }
          }
        }
      }
      // A step that small shows in a line's step by chance as well. Stamps
      // that stay, read from a few GGA lines further out than where they
      // show the step, were not stamped by that clock.
      const auto margin = static_cast<std::size_t>(std::ceil(kWiderGgaLines * gga.Cadence() / usual));
      if (small && steps[k].sharp && !pastEnd && firstSeen >= margin &&
          StampsStay(sensorLog, sensorLines, cursor, firstSeen - margin, lastSeen + margin, running, by,
                     k + 1 < steps.size() ? begin + beforeAt[k + 1] : std::numeric_limits<double>::infinity(),
                     clock.Drift())) {
        // Past a small step no line placed, the stamps' floor around the
        // next is read from a cursor before that step: no proof of a clock
        // of their own.
        if (!anyUnplaced) stampsStay = true;
        return std::nullopt;
      }
      // A log that begins inside the step's time and goes past it without
      // showing it began after it: its line past the time a line before the
      // step could have is after it, and no line before that steps. So does
      // one that goes on there after a stop (its logger started again just
      // after a time service set the clock). Not where the fixes come back
      // at the next step: a log going on through their time stays on the
      // level around them (below).
      const bool begins = cursor == 0 || sensorLog.Step(sensorLines[cursor - 1], sensorLines[cursor],
                                                        LogStretches::kJitterMs) > LogStretches::kPauseMs;
      if (!split && begins && firstSeen == 0 && !small && !pastEnd && !awayAndBack) split = 0;
      // So did one that begins and ends inside a set back's time without
      // stepping back, where before the step its lines would all lie before
      // the GGA log's first fix, among none, and after it among fixes (a
      // clock set back an hour a moment after the GNSS logger started).
      if ((!split || intoGap) && by < 0 && begins && firstSeen == 0 && !small && pastEnd && !awayAndBack &&
          running[split.value_or(running.size()) - 1] - begin < ggaRunning.front() - LogStretches::kPauseMs) {
        split = unsure = 0;
        intoGap = false;
      }
      // Likewise, a log that ends inside a set back's time without stepping
      // back ended before it: one clock's stamps step back where it is set
      // back. Only where fixes before the step were stamped beside its end:
      // a log that ends in hours without fixes before the step lay among
      // none of them.
      if (!split && pastEnd && !small && FixesBeside(ggaLines, ggaRunning, steps[k].before, running.back() - begin)) {
        split = unsure = running.size();
      }
      // Fixes stamped away by more than a clock is set back by default and
      // back by as much later (runs of garbled stamps long enough to read as
      // levels), while the sensor's stamps go on through that time, at most
      // pausing: the sensor lines stay on the clock around the runs, which
      // the runs' own levels are set against, as their fixes are.
      if ((!split || intoGap) && awayAndBack) {
        const double leaves = begin + beforeAt[k], returns = begin + afterAt[*backAt];
        std::size_t w = cursor;
        double at = cursorRunning;
        std::optional<std::size_t> from;  // the first sensor line after the fixes leave
        double fromAt = 0;
        bool goesOn = true;
        const auto leaving = [&] {
          if (from || at <= leaves) return;
          from = w;
          fromAt = at;
        };
        while (goesOn && at < returns && w + 1 < sensorLines.size()) {
          leaving();
          const double step = sensorLog.Step(sensorLines[w], sensorLines[w + 1], LogStretches::kJitterMs);
          goesOn = step <= LogStretches::kPauseMs;
          at += step;
          ++w;
        }
        leaving();
        if (goesOn) {
          const std::size_t line = from ? sensorLines[*from] : sensorLog.log.Lines();
          // Over that time the clock moved by the levels' difference, which no
          // fix tells (its drift): those lines take it as it went, in pieces
          // over which it moves kDriftPieceMs at most; from the first line
          // after that time on, the level the fixes come back to.
          const double away = clock.SetFromStep(k) - clock.SetFromStep(*backAt + 1);
          if (from && away != 0 && backBy(away, *backAt)) {
            const double pieces = std::ceil(std::fabs(away) / kDriftPieceMs);
            std::optional<double> piece;
            double t = fromAt;
            for (std::size_t v = *from; v < sensorLines.size(); ++v) {
              if (v > *from) t += sensorLog.Step(sensorLines[v - 1], sensorLines[v], LogStretches::kJitterMs);
              if (t >= returns) {
                found.drift.push_back(SensorSteps::DriftPiece{sensorLines[v], 0});
                break;
              }
              const double p = std::min(pieces - 1, std::floor(pieces * (t - leaves) / (returns - leaves)));
              if (piece == p) continue;
              piece = p;
              found.drift.push_back(SensorSteps::DriftPiece{sensorLines[v], (1 - (p + 0.5) / pieces) * away});
            }
          }
          for (std::size_t step = k; step <= *backAt; ++step) {
            found.gga.push_back(steps[step]);
            found.unsure.push_back(line);
            after.push_back(line);
            found.runSteps.push_back(step);
          }
          k = *backAt;
          cursor = w;
          cursorRunning = at;
          continue;
        }
      }
      if (!split && small && unplaced) {
        unshown.push_back(k);
        anyUnplaced = true;
        continue;
      }
      if (!split) return std::nullopt;
      if (*split > 0 && *split < running.size() &&
          StoppedWithoutTheStep(afterAt[k] - beforeAt[k], running[*split] - running[*split - 1], by, gga.Cadence(),
                                usual)) {
        return std::nullopt;
      }
      if (*split >= running.size()) {
        after.push_back(sensorLog.log.Lines());
        found.unsure.push_back(unsure >= running.size() ? sensorLog.log.Lines() : sensorLines[cursor + unsure]);
        cursor = sensorLines.size() - 1;
        cursorRunning = running.back();
        // Every later step falls after the log's end as well.
        after.resize(steps.size(), sensorLog.log.Lines());
        found.unsure.resize(steps.size(), sensorLog.log.Lines());
        found.gga.insert(found.gga.end(), steps.begin() + static_cast<std::ptrdiff_t>(k), steps.end());
        break;
      }
      // Lines read together lie on one side of the step, the side the first
      // of them after it tells.
      while (together && *split > 0 && oneMillisecond(running[*split] - running[*split - 1])) --*split;
      unsure = std::min(unsure, *split);
      if (small && unplaced &&
          (unsure < *split || !FloorMoves(sensorLog, sensorLines, cursor, *split, *split, running, by, tolerance))) {
        unshown.push_back(k);
      }
      found.gga.push_back(unsure == 0 ? steps[k]
                                      : GgaSidesBySensor(steps[k], by, ggaLines, ggaRunning, running[unsure - 1] - begin,
                                                         running[*split] - begin));
      found.unsure.push_back(sensorLines[cursor + unsure]);
      cursor += *split;
      cursorRunning = running[*split];
      after.push_back(sensorLines[cursor]);
    }
    return found;
  };
  // A reading that places every step wins over one that leaves small steps
  // unplaced; of those, the first tells which.
  std::optional<std::vector<std::size_t>> partly;
  const auto whole = [&](std::optional<SensorSteps> found) {
    if (found && anyUnplaced) {
      if (!partly) partly = unshown;
      found.reset();
    }
    return found;
  };
  std::optional<SensorSteps> found;
  if (byDate) {
    const double dated = gga.RunningTime(ggaLines[0], 0) - sensor.RunningTime(sensorLines[0], 0);
    // Where the fixes' times of day step back further than the clock was set
    // back (or set it on by half a day), the dates tell that step.
    if (!dayAgrees) {
      const RunningLog ggaByDate{gga, true}, sensorByDate{sensor, true};
      found = whole(placed(dated, sensorByDate, walkGga(ggaByDate, std::vector<bool>(steps.size(), false))));
    }
    if (!found && std::fabs(dated - begin) > kHour) found = whole(placed(dated, sensorByDay, byDay));
  }
  if (!found) {
    found = whole(placed(begin, sensorByDay, byDay));
    if (otherClock) *otherClock = !found && stampsStay;
  }
  if (!found && partly) *unplaced = *partly;
  return found;
}
