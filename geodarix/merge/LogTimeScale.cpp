#include "geodarix/merge/LogTimeScale.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "geodarix/merge/BestAtLeast.h"
#include "geodarix/merge/GgaClock.h"
#include "geodarix/merge/LogStretches.h"
#include "geodarix/merge/RisingSearch.h"
#include "geodarix/merge/SharedClock.h"
#include "geodarix/merge/TimeRuns.h"
#include "platform/OrderedPieces.h"
#include "platform/UsableCores.h"

const std::optional<LinePlace>& LogPlaces::At(std::size_t line, std::size_t& hint) const {
  static const std::optional<LinePlace> none;
  const std::size_t segment =
      FirstAfter(segments_, line, hint, [](std::size_t l, const Segment& s) { return l < s.end; });
  return segment < segments_.size() ? segments_[segment].place : none;
}

long double LogPlaces::Time(const LogStamp& stamp, const LinePlace& place) const {
  long double day = place.days;
  if (byDate_ && stamp.day) day += *stamp.day;
  long double time = day * kDayMs + stamp.ms;
  if (place.shift != 0) time += place.shift;
  return time;
}

namespace {

constexpr double kDay = static_cast<double>(kDayMs);
constexpr std::size_t kCountLines = 65536;
// On one clock, a sensor log stepping back by up to this where the GGA log
// does not has a clock of its own; a longer step back is a stop.
constexpr double kOwnClockMs = 3600000;
// The most clocks one sensor stretch may follow. Each set back of a sensor
// log on its own clock doubles what its earlier stretches may follow; past
// this many the choice would take longer than anyone waits, and the stretch
// is named instead of guessed.
constexpr std::size_t kMostClocks = 1024;

unsigned Threads() { return std::clamp(UsableCores(), 1u, 8u); }

// A stretch's place: whole days and a shift, ms, added to its running time.
struct Offset {
  long days = 0;
  double shift = 0;
  bool placed = true;  // false: the stretch takes no place (GgaOffsets)
};

double Placed(double running, const Offset& offset) {
  return running + static_cast<double>(offset.days) * kDay + offset.shift;
}

// How well sensor stretches are placed. First the lines of the stretches
// placed: every stretch that can stand beside the GGA log in line order
// does. Then the depths that find GGA
// positions, less, for a stretch on another clock than the GGA log's last,
// those within the clocks' difference of the stretch's ends or of an end of
// the GGA log's positions (a stop, or the gap a busy PC leaves): as many as a
// clock that far off can win or lose there, and so no sign of the right clock. Then the depths that
// find positions; then the fewer stretches placed by their own log's clock
// set back rather than beside a GGA stretch's clock; then the later GGA
// clocks, the ones a clock set back set right.
struct Score {
  long placed = 0;
  long telling = 0;
  long cover = 0;
  long ownClock = 0;
  long later = 0;
  Score operator+(const Score& o) const {
    return {placed + o.placed, telling + o.telling, cover + o.cover, ownClock + o.ownClock, later + o.later};
  }
  Score operator-(const Score& o) const {
    return {placed - o.placed, telling - o.telling, cover - o.cover, ownClock - o.ownClock, later - o.later};
  }
};

bool Better(const Score& a, const Score& b) {
  if (a.placed != b.placed) return a.placed > b.placed;
  if (a.telling != b.telling) return a.telling > b.telling;
  if (a.cover != b.cover) return a.cover > b.cover;
  if (a.ownClock != b.ownClock) return a.ownClock < b.ownClock;
  return a.later > b.later;
}

// A clock a sensor stretch may follow: a GGA stretch's shift, or that shift
// with the sensor log's own clock set back.
struct Clock {
  double shift = 0;
  bool own = false;
  long later = 0;  // the GGA stretch whose clock it follows
  long days = 0;   // with dates, whole days the dates were set wrong by
};

// On one clock for both logs, a sensor stretch's shift, and the whole days
// its dates were set wrong by.
struct SharedShift {
  double shift = 0;
  long days = 0;
};

struct Candidate {
  Offset offset;
  double apart = 0;  // ms from the GGA log's last clock
  Score score;       // cover and telling once counted
};

// The GGA stretches placed one after the other as the log's clock reads them:
// the last stays where its stamps put it. Where the PC clock is known on
// both sides of a step (`pc`: how far it was set from each stretch on to the
// log's end), the earlier stretch is moved by the clock's step and stands
// before the later one by less than a day; with dates, by its dates, unless
// `other[i]`: the date was set on there while the time went on.
// Where it is not known, a step back after stretch i is a clock set back
// when `other[i]`, else a stop into the next day. A stretch `aside` (all
// its lines read beside a step, on either level) takes no place, and the
// stretch before it stands before the next one that does. `datesSet`: the
// clock that stamped the GGA log stamped the sensor log as well, and its
// dates are set with it (see DatesSetBack), where a stretch would end half a
// day or more after the next begins. Else, where a dated stretch on its
// level would end after the next begins, one of the two holds garbled
// stamps, dates and all, that read as a level of their own (or a few lines
// of a clock set right just before the log ends): the one with fewer lines
// on its level takes no place, since no GGA line can be placed out of line
// order. A stretch's lines read beside a step at its end do not count
// there (`settled`: each stretch's finish without them).
std::vector<Offset> GgaOffsets(const LogStretches& gga, const std::vector<std::optional<double>>& pc,
                               const std::vector<bool>& other, const std::vector<bool>& aside,
                               const std::vector<double>& settled, bool datesSet) {
  const auto& stretches = gga.Stretches();
  std::vector<Offset> offsets(stretches.size());
  std::vector<long> setBack(stretches.size(), 0);  // whole days of those for the dates set wrong
  std::vector<long> moved(stretches.size(), 0);    // of them, each stretch's own move
  std::size_t placed = stretches.size() - 1;       // the next stretch that takes a place
  // Garbled stamps read as a level once; the clock's own level comes back
  // around them, so its lines count together: those of stretch i's level,
  // but for stretch `other`'s.
  const auto linesOnLevel = [&](std::size_t i, std::size_t other) {
    std::size_t lines = 0;
    for (std::size_t j = 0; j < stretches.size(); ++j) {
      if (j == other) continue;
      if (j == i || (pc[i] && pc[j] && std::fabs(*pc[j] - *pc[i]) <= LogStretches::kJitterMs)) {
        lines += stretches[j].lastLine - stretches[j].firstLine + 1;
      }
    }
    return lines;
  };
  for (std::size_t i = stretches.size(); i-- > 1;) {
    const LogStretches::Stretch& s = stretches[i - 1];
    const Offset& next = offsets[i];
    if (!aside[i] && offsets[i].placed) placed = i;
    if (pc[i - 1] && pc[placed]) {
      Offset mine{offsets[placed].days, offsets[placed].shift + *pc[i - 1] - *pc[placed]};
      setBack[i - 1] = setBack[placed];
      double apart = stretches[placed].start + offsets[placed].shift - settled[i - 1] - mine.shift;
      // Lines read late beside the step may lie on the new level, each then
      // moved by the step too far: they overlap the next stretch by up to it.
      const double overlap = LogStretches::kJitterMs + std::fabs(*pc[i - 1] - *pc[placed]);
      // A stretch stamped before the clock's dates went wrong keeps its own
      // days, as the sensor log's stretches do (DatesSetBack).
      if (moved[placed] < 0 && apart + static_cast<double>(moved[placed]) * kDay + overlap >= 0) {
        mine.days -= moved[placed];
        setBack[i - 1] -= moved[placed];
        apart += static_cast<double>(moved[placed]) * kDay;
      }
      const long days = std::lround(std::floor((apart + overlap) / kDay));
      // The sentences' times have no date: levels more than half a day apart
      // are told only up to whole days, which line order tells.
      if (!gga.ByDate() || other[i - 1] || std::fabs(*pc[i - 1] - *pc[placed]) > kDay / 2) {
        mine.days += days;
      } else if (datesSet && days < 0 && apart < -kDay / 2) {
        mine.days += days;
        setBack[i - 1] += days;
        moved[i - 1] = days;
      } else if (days < 0) {
        if (linesOnLevel(i - 1, placed) < linesOnLevel(placed, i - 1)) {
          mine.placed = false;
        } else {
          offsets[placed].placed = false;
        }
      }
      offsets[i - 1] = mine;
      continue;
    }
    const long days = std::lround((s.toNext - s.step) / kDay);
    if (s.step >= 0) {
      offsets[i - 1] = {next.days + days, next.shift};
    } else if (other[i - 1]) {
      // Right before the lines after the step, a usual step earlier.
      offsets[i - 1] = {next.days + days, next.shift + s.step - gga.Cadence()};
    } else {
      offsets[i - 1] = {next.days + days - 1, next.shift};
    }
  }
  // With dates, the first stretch stands by its dates, as far as they were
  // not set wrong; the sensor log's dates set wrong are put right the same
  // way from its end.
  if (gga.ByDate() && !offsets.empty()) {
    const long first = offsets[0].days - setBack[0];
    for (Offset& offset : offsets) offset.days -= first;
  }
  return offsets;
}

// Whether a GGA stretch may end where the next begins a day or more later,
// its time of day going on: dated logs whose date was set on.
bool DateSetOn(const LogStretches& gga, std::size_t i, const std::vector<std::optional<double>>& pc) {
  const auto& stretches = gga.Stretches();
  const double apart = stretches[i + 1].start - stretches[i].finish - (*pc[i] - *pc[i + 1]);
  const double inDay = apart - std::floor((apart + LogStretches::kJitterMs) / kDay) * kDay;
  return apart >= kDay - LogStretches::kJitterMs && inDay <= gga.Cadence() + LogStretches::kJitterMs;
}

// Where a depth finds two GGA lines around it: lines one after the other in
// one stretch, at most `limit` apart.
TimeRuns CoveredTimes(const LogStretches& gga, const std::vector<Offset>& offsets, double limit) {
  TimeRuns runs;
  double before = 0;       // the time of the line before
  int beforeStretch = -1;  // its stretch; -1: it has no place
  std::size_t line = 0;
  for (const LogStretches::Segment& segment : gga.Segments()) {
    for (; line < segment.end; ++line) {
      const bool same = segment.stretch >= 0 && beforeStretch == segment.stretch;
      double time = before;
      const bool placed = segment.stretch >= 0 && offsets[static_cast<std::size_t>(segment.stretch)].placed;
      if (placed && gga.HasStamp(line)) {
        time = Placed(gga.RunningTime(line, segment.days), offsets[static_cast<std::size_t>(segment.stretch)]);
      } else if (!same || !placed) {
        beforeStretch = -1;
        continue;
      }
      if (same && time - before > 0 && time - before <= limit) runs.Add(before, time);
      before = time;
      beforeStretch = segment.stretch;
    }
  }
  runs.Close();
  return runs;
}

// Calls `use` with the times [from, to) folded into one day: one run, two
// across midnight, or the whole day.
template <class Use>
void InOneDay(double from, double to, Use use) {
  if (to - from >= kDay) {
    use(0, kDay);
    return;
  }
  const double start = from - std::floor(from / kDay) * kDay;
  const double end = start + (to - from);
  if (end <= kDay) {
    use(start, end);
  } else {
    use(start, kDay);
    use(0, end - kDay);
  }
}

// The times of day, on the clock the GGA log ends on, where a depth finds
// two fixes around it: whatever its date says.
TimeRuns FixTimesOfDay(const LogStretches& gga, const GgaClock& clock, double limit) {
  std::vector<Offset> offsets;
  for (const LogStretches::Stretch& stretch : gga.Stretches()) {
    offsets.push_back(Offset{0, clock.SetAfter(stretch.firstLine)});
  }
  const TimeRuns covered = CoveredTimes(gga, offsets, limit);
  TimeRuns times;
  for (const auto& [from, to] : covered.Runs()) {
    InOneDay(from, to, [&](double a, double b) { times.Add(a, b); });
  }
  times.Close();
  return times;
}

// The sensor stretches' places: candidates, the choice, and what each
// candidate would give with the best places of the other stretches.
struct Solution {
  std::vector<std::vector<Candidate>> candidates;
  std::vector<std::optional<std::size_t>> chosen;
  std::vector<std::vector<Score>> through;
  Score total;
  // The sensor stretch that may follow more than kMostClocks clocks: then
  // nothing else is set.
  std::optional<std::size_t> unbounded;
};

// How far the sensor log's own clock was set back after stretch i, ms, where
// it logs on without a pause: the floor of the stretch's last stamps, each
// carried on to its end at the log's cadence, against the floor of the next
// stretch's first stamps carried back to its start, less one cadence. Where
// two single stamps would carry their own latencies into the shift, the floors
// carry the quickest reads' alone. A stray among them, off by more than a
// clock's jitter, tells nothing of the floor.
double OwnClockSetBack(const LogStretches& sensor, std::size_t i) {
  const LogStretches::Stretch& mine = sensor.Stretches()[i];
  const LogStretches::Stretch& next = sensor.Stretches()[i + 1];
  double cadence = sensor.Cadence();
  // Line `line`'s stamp less line `from`'s, less the cadence's worth of the
  // lines between: how much later than `from` it was read.
  const auto later = [&](std::size_t line, std::size_t from) {
    const double lines = static_cast<double>(line) - static_cast<double>(from);
    const double read = WrappedTimeOfDay(sensor.TimeOfDay(line) - sensor.TimeOfDay(from)) - lines * cadence;
    return std::fabs(read) <= LogStretches::kJitterMs ? read : 0;
  };
  const auto endFloor = [&](const LogStretches::Stretch& s) {
    double floor = 0;
    std::size_t counted = 1;
    for (std::size_t line = s.lastLine; line-- > s.firstLine && counted < kStepFloorLines;) {
      if (!sensor.HasStamp(line)) continue;
      floor = std::min(floor, later(line, s.lastLine));
      ++counted;
    }
    return floor;
  };
  const auto startFloor = [&](const LogStretches::Stretch& s) {
    double floor = 0;
    std::size_t counted = 1;
    for (std::size_t line = s.firstLine + 1; line <= s.lastLine && counted < kStepFloorLines; ++line) {
      if (!sensor.HasStamp(line)) continue;
      floor = std::min(floor, later(line, s.firstLine));
      ++counted;
    }
    return floor;
  };
  // The log's cadence is the median of whole-millisecond steps, up to a
  // millisecond off, and a floor carried over twenty lines at it lands up to
  // twenty off. The longer stretch tells it finer: its floors at either end,
  // as many lines apart as it holds. A pause within it shows as more than
  // that millisecond a line, and tells nothing; a lost line moves it by a
  // cadence over all the stretch's lines.
  const LogStretches::Stretch& longer = mine.lastLine - mine.firstLine >= next.lastLine - next.firstLine ? mine : next;
  const double lines = static_cast<double>(longer.lastLine - longer.firstLine);
  if (lines >= 4 * kStepFloorLines) {
    const double finer = (longer.Duration() + endFloor(longer) - startFloor(longer)) / lines;
    if (std::fabs(finer - cadence) <= 1) cadence = finer;
  }
  return mine.step + startFloor(next) - endFloor(mine) - cadence;
}

class SensorPlacing {
 public:
  // `oneClock`: each sensor stretch's shift on the clock that stamped both
  // logs; nothing where each log has its own.
  SensorPlacing(const LogStretches& gga, const LogStretches& sensor, double limit,
                std::optional<std::vector<std::optional<SharedShift>>> oneClock)
      : gga_(gga), sensor_(sensor), limit_(limit), oneClock_(std::move(oneClock)) {
    // The lines of each sensor stretch, as segments.
    const auto& segments = sensor.Segments();
    segmentsOf_.resize(sensor.Stretches().size());
    for (std::size_t s = 0; s < segments.size(); ++s) {
      if (segments[s].stretch >= 0) segmentsOf_[static_cast<std::size_t>(segments[s].stretch)].push_back(s);
    }
  }

  // The best places beside the GGA stretches at `offsets`; `count`: count the
  // depths that find positions even where nothing is to be chosen.
  Solution Solve(const std::vector<Offset>& offsets, bool count) const {
    Solution solution;
    const auto& stretches = sensor_.Stretches();
    const std::size_t m = stretches.size();
    const TimeRuns covered = CoveredTimes(gga_, offsets, limit_);
    solution.candidates = Candidates(offsets, covered, solution.unbounded);
    if (solution.unbounded) return solution;
    bool choice = count;
    for (std::size_t i = 0; i < m && !choice; ++i) {
      choice = solution.candidates[i].size() > 1 ||
               (i + 1 < m && !solution.candidates[i].empty() && !solution.candidates[i + 1].empty() &&
                !Fits(i, solution.candidates[i][0], i + 1, solution.candidates[i + 1][0]));
    }
    if (!choice) {
      // Each stretch has its one place, or none.
      for (const std::vector<Candidate>& mine : solution.candidates) {
        solution.chosen.push_back(mine.empty() ? std::nullopt : std::optional<std::size_t>(0));
      }
      return solution;
    }
    Count(covered, solution.candidates);
    Choose(solution);
    return solution;
  }

 private:
  // The clocks each sensor stretch may follow, from its last stretch back:
  // every GGA clock, those its next stretch may follow (on through a pause),
  // and where its own clock was set back before the next stretch, those with
  // this stretch right before the next. Stretches share their list of clocks
  // until such a set back: `lists`, and each stretch's in `listOf`. The
  // stretch whose list grows past kMostClocks, if any, is returned.
  std::optional<std::size_t> Clocks(const std::vector<Offset>& offsets, std::vector<std::vector<Clock>>& lists,
                                    std::vector<std::size_t>& listOf) const {
    if (oneClock_) {
      // The clock in force where each stretch lies, which the GGA log shows;
      // none for lines that may lie on either side of a step.
      listOf.resize(oneClock_->size());
      for (std::size_t i = 0; i < oneClock_->size(); ++i) {
        listOf[i] = i;
        std::vector<Clock>& mine = lists.emplace_back();
        if (const std::optional<SharedShift>& shared = (*oneClock_)[i]) {
          mine.push_back(Clock{shared->shift, false, static_cast<long>(i), shared->days});
        }
      }
      return std::nullopt;
    }
    std::vector<Clock>& ggaClocks = lists.emplace_back();
    for (std::size_t j = 0; j < offsets.size(); ++j) {
      if (!offsets[j].placed) continue;
      const auto same = std::find_if(ggaClocks.begin(), ggaClocks.end(),
                                     [&](const Clock& c) { return c.shift == offsets[j].shift; });
      if (same == ggaClocks.end()) {
        ggaClocks.push_back(Clock{offsets[j].shift, false, static_cast<long>(j)});
      } else {
        same->later = static_cast<long>(j);
      }
    }
    const auto& stretches = sensor_.Stretches();
    listOf.assign(stretches.size(), 0);
    for (std::size_t i = stretches.size(); i-- > 1;) {
      const LogStretches::Stretch& s = stretches[i - 1];
      listOf[i - 1] = listOf[i];
      if (s.step >= 0 || s.Duration() <= LogStretches::kStrayMs || stretches[i].Duration() <= LogStretches::kStrayMs) {
        continue;
      }
      std::vector<Clock> mine = lists[listOf[i]];
      const double setBack = OwnClockSetBack(sensor_, i - 1);
      for (const Clock& clock : lists[listOf[i]]) {
        const Clock shifted{clock.shift + setBack, true, clock.later};
        if (std::none_of(mine.begin(), mine.end(), [&](const Clock& c) { return c.shift == shifted.shift; })) {
          mine.push_back(shifted);
        }
      }
      if (mine.size() > kMostClocks) return i - 1;
      listOf[i - 1] = lists.size();
      lists.push_back(std::move(mine));
    }
    return std::nullopt;
  }

  // The places each sensor stretch may take: a clock on each day on which
  // the stretch meets times where the GGA log holds positions (with dates,
  // on its own day only).
  std::vector<std::vector<Candidate>> Candidates(const std::vector<Offset>& offsets, const TimeRuns& covered,
                                                 std::optional<std::size_t>& unbounded) const {
    const auto& stretches = sensor_.Stretches();
    std::vector<std::vector<Candidate>> candidates(stretches.size());
    if (offsets.empty() || covered.Empty()) return candidates;
    // The days on which the GGA log holds positions.
    std::vector<long> days;
    for (const auto& [from, to] : covered.Runs()) {
      for (long day = std::lround(std::floor(from / kDay)); day <= std::lround(std::floor(to / kDay)); ++day) {
        if (days.empty() || days.back() < day) days.push_back(day);
      }
    }
    std::vector<std::vector<Clock>> lists;
    std::vector<std::size_t> listOf;
    unbounded = Clocks(offsets, lists, listOf);
    if (unbounded) return candidates;
    std::vector<long> moves;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
      for (const Clock& clock : lists[listOf[i]]) {
        const double start = stretches[i].start + clock.shift, finish = stretches[i].finish + clock.shift;
        // The whole days that move the stretch onto a day with positions.
        moves.clear();
        if (sensor_.ByDate()) {
          moves.push_back(clock.days);
        } else {
          for (const long day : days) {
            const long first = std::lround(std::ceil((static_cast<double>(day) * kDay - finish) / kDay));
            const long last = std::lround(std::floor((static_cast<double>(day + 1) * kDay - start) / kDay));
            for (long move = first; move <= last; ++move) {
              if (moves.empty() || moves.back() < move) moves.push_back(move);
            }
          }
        }
        for (const long move : moves) {
          const double shift = static_cast<double>(move) * kDay;
          if (!covered.Meets(start + shift, finish + shift)) continue;
          // On one clock, the stretch's clock is known: no depth near its
          // ends tells less than another.
          const double apart = oneClock_ ? 0 : std::fabs(clock.shift - offsets.back().shift);
          const auto placed = static_cast<long>(stretches[i].lastLine - stretches[i].firstLine + 1);
          candidates[i].push_back(
              Candidate{Offset{move, clock.shift}, apart, Score{placed, 0, 0, clock.own ? 1 : 0, clock.later}});
        }
      }
    }
    return candidates;
  }

  // Whether stretch i at `a` ends before stretch j at `b` begins (within a
  // clock's jitter): line order holds.
  bool Fits(std::size_t i, const Candidate& a, std::size_t j, const Candidate& b) const {
    return Placed(sensor_.Stretches()[i].finish, a.offset) <=
           Placed(sensor_.Stretches()[j].start, b.offset) + LogStretches::kJitterMs;
  }

  // The depths of each stretch that find positions at each of its places;
  // pieces of the stretches are counted on several threads.
  void Count(const TimeRuns& covered, std::vector<std::vector<Candidate>>& candidates) const {
    struct Piece {
      std::size_t stretch, segment, from, to;
    };
    std::vector<Piece> pieces;
    const auto& segments = sensor_.Segments();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].empty()) continue;
      for (const std::size_t s : segmentsOf_[i]) {
        const std::size_t begin = s == 0 ? 0 : segments[s - 1].end;
        for (std::size_t from = begin; from < segments[s].end; from += kCountLines) {
          pieces.push_back(Piece{i, s, from, std::min(segments[s].end, from + kCountLines)});
        }
      }
    }
    // Per piece and candidate: the depths that find positions, and those of
    // them near the stretch's ends or the positions' ends.
    std::vector<std::vector<std::pair<long, long>>> counts(pieces.size());
    ForEachPiece(pieces.size(), Threads(), [&](std::size_t p) {
      const Piece& piece = pieces[p];
      const std::vector<Candidate>& mine = candidates[piece.stretch];
      const LogStretches::Stretch& stretch = sensor_.Stretches()[piece.stretch];
      std::vector<std::pair<long, long>>& found = counts[p];
      found.assign(mine.size(), {0, 0});
      std::vector<std::size_t> hints(mine.size(), 0);
      const long days = segments[piece.segment].days;
      for (std::size_t line = piece.from; line < piece.to; ++line) {
        if (!sensor_.HasStamp(line)) continue;
        const double running = sensor_.RunningTime(line, days);
        for (std::size_t c = 0; c < mine.size(); ++c) {
          const double at = Placed(running, mine[c].offset);
          if (!covered.Holds(at, hints[c])) continue;
          ++found[c].first;
          const auto& [runFrom, runTo] = covered.Runs()[hints[c]];
          if (running < stretch.start + mine[c].apart || running > stretch.finish - mine[c].apart ||
              at - mine[c].apart < runFrom || at + mine[c].apart >= runTo) {
            ++found[c].second;
          }
        }
      }
    });
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      for (std::size_t c = 0; c < counts[p].size(); ++c) {
        Score& score = candidates[pieces[p].stretch][c].score;
        score.cover += counts[p][c].first;
        score.telling += counts[p][c].first - counts[p][c].second;
      }
    }
  }

  // The best places in line order: each stretch ends before the next placed
  // one begins; a stretch may stay without a place.
  void Choose(Solution& solution) const {
    const auto& candidates = solution.candidates;
    const std::size_t m = candidates.size();
    using Link = std::optional<std::pair<std::size_t, std::size_t>>;
    std::vector<std::vector<Score>> after(m), before(m);
    std::vector<std::vector<Link>> next(m);
    // Where each place of each stretch begins and ends on the time scale, as
    // Fits compares them: every stretch, however far along the log, is
    // weighed as the next or the last placed one, so that no bound on the
    // search can leave a better placement unseen.
    std::vector<std::vector<double>> starts(m), finishes(m);
    std::vector<double> startKeys, finishKeys;
    for (std::size_t i = 0; i < m; ++i) {
      for (const Candidate& c : candidates[i]) {
        starts[i].push_back(Placed(sensor_.Stretches()[i].start, c.offset) + LogStretches::kJitterMs);
        finishes[i].push_back(-Placed(sensor_.Stretches()[i].finish, c.offset));
        startKeys.push_back(starts[i].back());
        finishKeys.push_back(finishes[i].back());
      }
    }
    // Of places that score alike, the one of the nearer stretch, then of the
    // earlier place in its list.
    struct Entry {
      Score score;
      std::size_t stretch = 0, place = 0;
    };
    const auto nearerFirst = [](const Entry& x, const Entry& y) {
      if (Better(x.score, y.score) || Better(y.score, x.score)) return Better(x.score, y.score);
      return std::pair{x.stretch, x.place} < std::pair{y.stretch, y.place};
    };
    const auto latestFirst = [](const Entry& x, const Entry& y) {
      if (Better(x.score, y.score) || Better(y.score, x.score)) return Better(x.score, y.score);
      return std::pair{x.stretch, x.place} > std::pair{y.stretch, y.place};
    };
    // The best placement from each place on: its stretch, then the best that
    // can follow among the later stretches, which begin once it has ended.
    BestAtLeast<Entry, decltype(nearerFirst)> following(std::move(startKeys), nearerFirst);
    for (std::size_t i = m; i-- > 0;) {
      after[i].resize(candidates[i].size());
      next[i].resize(candidates[i].size());
      for (std::size_t a = 0; a < candidates[i].size(); ++a) {
        Score best;
        const std::optional<Entry> found = following.AtLeast(-finishes[i][a]);
        if (found && Better(found->score, best)) {
          best = found->score;
          next[i][a] = std::pair{found->stretch, found->place};
        }
        after[i][a] = candidates[i][a].score + best;
      }
      for (std::size_t a = 0; a < candidates[i].size(); ++a) following.Add(starts[i][a], Entry{after[i][a], i, a});
    }
    // The best placement up to each place, the same way from the log's start.
    BestAtLeast<Entry, decltype(latestFirst)> preceding(std::move(finishKeys), latestFirst);
    for (std::size_t j = 0; j < m; ++j) {
      before[j].resize(candidates[j].size());
      for (std::size_t b = 0; b < candidates[j].size(); ++b) {
        Score best;
        const std::optional<Entry> found = preceding.AtLeast(-starts[j][b]);
        if (found && Better(found->score, best)) best = found->score;
        before[j][b] = candidates[j][b].score + best;
      }
      for (std::size_t b = 0; b < candidates[j].size(); ++b) preceding.Add(finishes[j][b], Entry{before[j][b], j, b});
    }
    Link first;
    for (std::size_t i = 0; i < m; ++i) {
      for (std::size_t a = 0; a < candidates[i].size(); ++a) {
        if (Better(after[i][a], solution.total)) {
          solution.total = after[i][a];
          first = std::pair{i, a};
        }
      }
    }
    solution.chosen.assign(m, std::nullopt);
    for (Link at = first; at; at = next[at->first][at->second]) solution.chosen[at->first] = at->second;
    solution.through.resize(m);
    for (std::size_t i = 0; i < m; ++i) {
      for (std::size_t a = 0; a < candidates[i].size(); ++a) {
        solution.through[i].push_back(before[i][a] + after[i][a] - candidates[i][a].score);
      }
    }
  }

  const LogStretches& gga_;
  const LogStretches& sensor_;
  double limit_;
  std::optional<std::vector<std::optional<SharedShift>>> oneClock_;
  std::vector<std::vector<std::size_t>> segmentsOf_;
};

// Whether every GGA stretch with a place meets a sensor stretch placed as
// `solution` chose, with stretch `moved` at its place `at` instead: whether
// each stretch of positions has depths beside it.
bool EveryGgaStretchMeetsDepths(const Solution& solution, const LogStretches& gga, const std::vector<Offset>& offsets,
                                const LogStretches& sensor, std::size_t moved, std::size_t at) {
  std::vector<std::pair<double, double>> spans;  // the sensor stretches' placed times
  for (std::size_t i = 0; i < solution.chosen.size(); ++i) {
    const std::optional<std::size_t> place = i == moved ? std::optional(at) : solution.chosen[i];
    if (!place) continue;
    const Offset& offset = solution.candidates[i][*place].offset;
    spans.emplace_back(Placed(sensor.Stretches()[i].start, offset), Placed(sensor.Stretches()[i].finish, offset));
  }
  std::sort(spans.begin(), spans.end());
  // The latest finish among the spans up to each.
  std::vector<double> reach;
  for (const auto& [from, to] : spans) reach.push_back(reach.empty() ? to : std::max(reach.back(), to));
  for (std::size_t j = 0; j < gga.Stretches().size(); ++j) {
    if (!offsets[j].placed) continue;
    const double from = Placed(gga.Stretches()[j].start, offsets[j]);
    const double to = Placed(gga.Stretches()[j].finish, offsets[j]);
    // The spans that begin by its end; the latest of them reaches past its start.
    const auto begun =
        std::upper_bound(spans.begin(), spans.end(), std::pair{to, std::numeric_limits<double>::infinity()});
    if (begun == spans.begin() || reach[static_cast<std::size_t>(begun - spans.begin()) - 1] < from) return false;
  }
  return true;
}

// The first sensor stretch whose day cannot be told: at a place a day or
// more away from its own it finds about as many positions, at least half as
// many and fewer lost than half a day of depths (`cadence` apart), while the
// other stretches keep about all of theirs (all but one in a hundred). A
// placement that loses a whole day of depths, or moves later stretches off
// theirs, is told apart by the logs. So is one that needs the sensor log's
// own clock set back more often: one PC usually stamps both logs, and where
// the GGA log shows no step, a step back of the depth stamps is a stop. So is
// one that leaves a stretch of the GGA log without a depth beside it, where
// the chosen places leave none: a log of depths running on through several
// stretches of positions has them all beside it, not one of them a day away.
std::optional<std::size_t> DoubtfulStretch(const Solution& solution, const LogStretches& gga,
                                           const std::vector<Offset>& offsets, const LogStretches& sensor) {
  std::optional<bool> everyMeets;  // at the chosen places, once asked
  for (std::size_t i = 0; i < solution.chosen.size(); ++i) {
    if (!solution.chosen[i]) continue;
    const Candidate& mine = solution.candidates[i][*solution.chosen[i]];
    const long cover = mine.score.cover;
    if (cover <= 0) continue;
    for (std::size_t a = 0; a < solution.candidates[i].size(); ++a) {
      const Candidate& other = solution.candidates[i][a];
      const double apart = Placed(0, other.offset) - Placed(0, mine.offset);
      if (std::fabs(apart) < kDay / 2 || solution.through[i][a].ownClock > solution.total.ownClock) continue;
      const long others = solution.through[i][a].cover - other.score.cover;
      const bool aboutAsMany = 2 * other.score.cover >= cover &&
                               static_cast<double>(cover - other.score.cover) * sensor.Cadence() < kDay / 2;
      if (!aboutAsMany || 100 * others < 99 * (solution.total.cover - cover)) continue;
      if (!everyMeets) everyMeets = EveryGgaStretchMeetsDepths(solution, gga, offsets, sensor, i, *solution.chosen[i]);
      if (!*everyMeets || EveryGgaStretchMeetsDepths(solution, gga, offsets, sensor, i, a)) return i;
    }
  }
  return std::nullopt;
}

// The sizes of the clock's steps, which may show in the sensor log as well
// where one PC stamps both.
std::vector<double> StepSizes(const GgaClock& clock) {
  std::vector<double> sizes;
  for (const GgaClock::Step& step : clock.Steps()) sizes.push_back(step.by);
  return sizes;
}

// Each GGA stretch's finish without the lines it ends with that were read
// beside a step of the clock (after the step's last line before it): those
// may lie on either level, or between the two where the clock stepped in
// two parts a moment apart, and do not tell where the stretch stands
// against the next.
std::vector<double> SettledFinishes(const LogStretches& gga, const GgaClock& clock) {
  std::vector<double> settled;
  const std::vector<GgaClock::Step>& steps = clock.Steps();
  std::size_t k = 0;
  for (const LogStretches::Stretch& stretch : gga.Stretches()) {
    while (k < steps.size() && steps[k].after <= stretch.lastLine) ++k;
    double finish = stretch.finish;
    if (k < steps.size() && steps[k].before >= stretch.firstLine && steps[k].before < stretch.lastLine) {
      // Lines read beside a set back may lie before the step's last line:
      // then the stretch's finish stands.
      const double beside = gga.RunningTime(stretch.lastLine, 0) - gga.RunningTime(steps[k].before, 0);
      finish -= std::max(0.0, beside - std::round(beside / kDay) * kDay);
    }
    settled.push_back(finish);
  }
  return settled;
}

// Whether each GGA stretch is read wholly beside a step of the clock, on
// either level: then it takes no place.
std::vector<bool> AsideStretches(const LogStretches& gga, const GgaClock& clock) {
  std::vector<bool> aside;
  const std::vector<GgaClock::Step>& steps = clock.Steps();
  std::size_t k = 0;
  for (const LogStretches::Stretch& stretch : gga.Stretches()) {
    while (k < steps.size() && steps[k].after <= stretch.firstLine) ++k;
    aside.push_back(k < steps.size() && steps[k].before < stretch.firstLine && stretch.lastLine < steps[k].after);
  }
  return aside;
}

// On one clock with dates, the whole days each sensor stretch's dates were
// set wrong by, counted from the log's end: none, unless a stretch on its
// shift would end after the next begins. No stop is shorter than nothing,
// so the clock was set days wrong there (a restart with a bad clock, or
// only its date wrong), dates and all, and the stretch stands right before
// the next. The GGA log's stretches are put right the same way.
// A stretch before one moved back so keeps the days it would have had
// without that move where it stands before the moved one by them: it was
// stamped before the clock went wrong. Where it stands only before the
// stretch after the moved one, it was not the clock that went wrong but
// the moved stretch's stamps (a run garbled by hours, which the GGA log on
// the same clock does not show): that stretch takes no place. So does the
// shorter of two where one would end after the next begins by less than
// half a day: dates set wrong are whole days off. A stretch whose depths
// find no fix at their time of day (`fixes`) on any day takes no place
// from the first: it gives no record wherever it stands, and its stamps,
// garbled by hours as often as not, would move the stretches before it.
void DatesSetBack(const LogStretches& sensor, const TimeRuns& fixes, std::vector<std::optional<SharedShift>>& shifts) {
  const auto& stretches = sensor.Stretches();
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    if (!shifts[i]) continue;
    bool meets = false;
    InOneDay(stretches[i].start + shifts[i]->shift, stretches[i].finish + shifts[i]->shift,
             [&](double from, double to) { meets = meets || fixes.Meets(from, to); });
    if (!meets) shifts[i].reset();
  }
  // The clocks' jitter and the difference of two stretches' shifts.
  const auto slack = [&](std::size_t i, std::size_t j) {
    return LogStretches::kJitterMs + std::fabs(shifts[i]->shift - shifts[j]->shift);
  };
  // How far stretch j begins after stretch i ends, i on `days`, within the
  // slack.
  const auto apart = [&](std::size_t i, long days, std::size_t j) {
    return Placed(stretches[j].start, Offset{shifts[j]->days, shifts[j]->shift}) -
           Placed(stretches[i].finish, Offset{days, shifts[i]->shift}) + slack(i, j);
  };
  std::vector<long> moved(stretches.size(), 0);                    // whole days each stretch was moved back
  std::vector<std::optional<std::size_t>> next(stretches.size());  // the next stretch with a shift
  std::optional<std::size_t> following;
  for (std::size_t i = stretches.size(); i-- > 0;) {
    if (!shifts[i]) continue;
    next[i] = following;
    bool kept = false;
    while (next[i]) {
      const std::size_t n = *next[i];
      if (moved[n] < 0) {
        const long unmoved = shifts[n]->days - moved[n];
        if (apart(i, unmoved, n) >= 0) {
          shifts[i]->days = unmoved;
          kept = true;
          break;
        }
        if (apart(i, unmoved, *next[n]) >= 0) {
          shifts[n].reset();
          next[i] = next[n];
          continue;
        }
      }
      // Ending after the next begins by less than half a day, a stretch was
      // not stamped with a date set wrong, which takes whole days: one of
      // the two holds stamps gone astray, and the shorter takes no place.
      const double over = apart(i, shifts[n]->days, n);
      if (over >= 0 || over - slack(i, n) < -kDay / 2) break;
      if (stretches[i].lastLine - stretches[i].firstLine < stretches[n].lastLine - stretches[n].firstLine) {
        shifts[i].reset();
        break;
      }
      shifts[n].reset();
      next[i] = next[n];
    }
    if (!shifts[i]) continue;
    following = i;
    if (!next[i] || kept) continue;
    const long days = shifts[*next[i]]->days;
    moved[i] = std::min(0L, std::lround(std::floor(apart(i, days, *next[i]) / kDay)));
    shifts[i]->days = days + moved[i];
  }
}

// Whether the sensor's stamps step from the line before `line` to it by the
// clock's step `by` on top of their usual cadence, within `tolerance`: the
// sensor log's own clock took that step.
bool StampsTakeStep(const LogStretches& sensor, std::size_t line, double by, double tolerance) {
  if (line == 0 || !sensor.HasStamp(line)) return false;
  std::size_t before = line - 1;
  while (before > 0 && !sensor.HasStamp(before)) --before;
  if (!sensor.HasStamp(before)) return false;
  const double step = WrappedTimeOfDay(sensor.TimeOfDay(line) - sensor.TimeOfDay(before));
  const double usual = sensor.Cadence() * static_cast<double>(line - before);
  return std::fabs(step - by - usual) < std::fabs(step - usual) - tolerance;
}

// Where one clock stamped both logs, each sensor stretch's shift on it: the
// sensor log is cut where the GGA log's clock steps fall among its lines
// (`sensor` is read again with the cuts), and each stretch takes the clock in
// force there, moved to the clock the GGA log ends on, which keeps its
// stamps; the lines that may lie on either side of a step have no clock.
// Lines going on through runs of garbled fixes take the clock's drift over
// them; `runSteps` gets the steps that are such runs'. Nothing, and `sensor`
// as it was, where the sensor log runs through a step without showing it,
// or sets its clock back by up to an hour where the GGA log shows no step:
// two clocks. `setAfterSensor` gets the sum of the clock's steps after the
// sensor log's last line where no step shows in the sensor's stamps.
std::optional<std::vector<std::optional<SharedShift>>> OneClock(const LogStretches& gga, const GgaClock& clock,
                                                           const LogTable& lines, std::optional<LogStretches>& sensor,
                                                           double limit, std::vector<std::size_t>& runSteps,
                                                           double& setAfterSensor,
                                                           std::vector<GgaClock::Step>* ggaSides = nullptr,
                                                           bool* otherClock = nullptr,
                                                           std::vector<std::size_t>* unplaced = nullptr) {
  const std::optional<SensorSteps> found = SensorLinesAfterSteps(gga, clock, *sensor, otherClock, unplaced);
  runSteps.clear();
  setAfterSensor = 0;
  if (!found) return std::nullopt;
  runSteps = found->runSteps;
  if (ggaSides) *ggaSides = found->gga;
  const std::vector<std::size_t>& after = found->after;
  // The clock's steps after the sensor log's last line, unless the sensor's
  // stamps took one of its steps too: that proves one PC.
  bool took = false;
  for (std::size_t k = 0; k < after.size(); ++k) {
    if (std::find(runSteps.begin(), runSteps.end(), k) != runSteps.end()) continue;
    const double by = clock.Steps()[k].by;
    if (after[k] >= lines.size()) {
      setAfterSensor += by;
    } else if (found->unsure[k] == after[k]) {
      took = took || StampsTakeStep(*sensor, after[k], by, clock.Same());
    }
  }
  if (took) setAfterSensor = 0;
  std::vector<std::size_t> cuts;
  for (std::size_t k = 0; k < after.size(); ++k) {
    for (const std::size_t line : {found->unsure[k], after[k]}) {
      if (line > 0 && line < lines.size() && (cuts.empty() || cuts.back() < line)) cuts.push_back(line);
    }
  }
  std::vector<std::size_t> pieces;
  for (const SensorSteps::DriftPiece& piece : found->drift) {
    if (piece.first > 0 && piece.first < lines.size()) pieces.push_back(piece.first);
  }
  if (!pieces.empty()) {
    std::vector<std::size_t> both;
    std::merge(cuts.begin(), cuts.end(), pieces.begin(), pieces.end(), std::back_inserter(both));
    both.erase(std::unique(both.begin(), both.end()), both.end());
    cuts = std::move(both);
  }
  const bool cut = !cuts.empty();
  if (cut) sensor.emplace(lines, sensor->ByDate(), std::move(cuts), StepSizes(clock));
  const auto& stretches = sensor->Stretches();
  for (std::size_t i = 0; i + 1 < stretches.size(); ++i) {
    if (stretches[i].step < 0 && -stretches[i].step <= kOwnClockMs && !sensor->IsCut(stretches[i + 1].firstLine)) {
      if (cut) sensor.emplace(lines, sensor->ByDate(), std::vector<std::size_t>{}, StepSizes(clock));
      return std::nullopt;
    }
  }
  std::vector<std::optional<SharedShift>> shifts(stretches.size());
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const auto level = static_cast<std::size_t>(std::upper_bound(after.begin(), after.end(), stretches[i].firstLine) -
                                                after.begin());
    const bool unsure = level < after.size() && stretches[i].firstLine >= found->unsure[level];
    if (unsure) continue;
    const auto piece = std::upper_bound(
        found->drift.begin(), found->drift.end(), stretches[i].firstLine,
        [](std::size_t line, const SensorSteps::DriftPiece& p) { return line < p.first; });
    const double drifted = piece == found->drift.begin() ? 0 : std::prev(piece)->more;
    shifts[i] = SharedShift{clock.SetFromStep(level) + drifted, 0};
  }
  if (sensor->ByDate()) DatesSetBack(*sensor, FixTimesOfDay(gga, clock, limit), shifts);
  return shifts;
}

// The whole sensor log: its first and last stamped lines.
TimeScaleDoubt WholeSensorLog(const LogStretches& sensor) {
  std::optional<std::size_t> first, last;
  for (std::size_t i = 0; i < sensor.Lines(); ++i) {
    if (!sensor.HasStamp(i)) continue;
    if (!first) first = i;
    last = i;
  }
  return TimeScaleDoubt{first.value_or(0), last.value_or(0)};
}

// The sensor lines stamped within `length` ms from the time of day `from`;
// the whole log when none is.
TimeScaleDoubt SensorLinesStamped(double from, double length, const LogStretches& sensor) {
  std::optional<std::size_t> first, last;
  for (std::size_t i = 0; i < sensor.Lines(); ++i) {
    if (!sensor.HasStamp(i) || WrappedTimeOfDay(sensor.TimeOfDay(i) - from) > length) continue;
    if (!first) first = i;
    last = i;
  }
  if (first) return TimeScaleDoubt{*first, *last};
  return WholeSensorLog(sensor);
}

// The sensor lines stamped while the GGA lines `slew` were, by their times
// of day.
TimeScaleDoubt SlewedSensorLines(const LogStretches& gga, const GgaClock::Slew& slew, const LogStretches& sensor) {
  const double from = gga.TimeOfDay(slew.first);
  return SensorLinesStamped(from, WrappedTimeOfDay(gga.TimeOfDay(slew.last) - from), sensor);
}

// Whether the GGA lines `from` to `to` span less than a minute of their
// sentences' time, which a survey of several days may wrap.
bool WithinAMinute(const LogTable& gga, std::size_t from, std::size_t to) {
  constexpr double kMinuteMs = 60000;
  double span = 0;
  std::optional<std::size_t> before;
  for (std::size_t i = from; i <= to && span < kMinuteMs; ++i) {
    if (gga.UtcRead(i) != SentenceTime::kRead) continue;
    if (before) span += std::fabs(WrappedTimeOfDay(gga.Utc(i) - gga.Utc(*before)));
    before = i;
  }
  return span < kMinuteMs;
}

// Whether every step comes in a pair that rises and, within a minute,
// falls back to within a quarter of a level of where it rose from: fixes
// read later than usual for a while and then on time again. No line is read
// early, so such a spell is latency; a clock set on by a few milliseconds
// does not come back so near so soon. A log that begins in such a spell
// shows only its fall, and one that ends in it only its rise.
bool SpellsOfLateReads(const LogTable& gga, const std::vector<GgaClock::Step>& steps) {
  std::size_t k = 0, end = steps.size();
  if (k < end && steps[k].by < 0 && WithinAMinute(gga, 0, steps[k].after)) ++k;
  if (k < end && steps[end - 1].by > 0 && WithinAMinute(gga, steps[end - 1].after, gga.size() - 1)) --end;
  if ((end - k) % 2 != 0) return false;
  for (; k < end; k += 2) {
    const double rise = steps[k].by, fall = steps[k + 1].by;
    if (rise <= 0 || fall >= 0 || std::fabs(rise + fall) >= GgaClock::kLevelMs / 4 ||
        !WithinAMinute(gga, steps[k].after, steps[k + 1].after)) {
      return false;
    }
  }
  return true;
}

}  // namespace

LogTimeScale::LogTimeScale(const LogTable& gga, const LogTable& sensor, long double limit)
    : byDate_(gga.Dated() && sensor.Dated()) {
  // The PC clock's offset from the GGA sentences' times: a stretch of the GGA
  // log begins wherever it steps.
  // Levels told apart by the floors of lasting pieces may yet lie within a
  // floor's blur of each other, a few milliseconds, by the floors of all
  // their lines. Going on through such a step as the stamps do moves a
  // depth beside a fix by that at most, a centimetre or two at a vessel's
  // speed; cut there, the fixes beside it would lose their level, and the
  // depths between them their fixes.
  const auto clockOf = [&gga](double levelMs) {
    GgaClock levels(gga, levelMs);
    levels.DropStepsBelow(GgaClock::kLevelMs / 4);
    return levels;
  };
  GgaClock clock = clockOf(GgaClock::kLevelMs);
  const auto limitMs = static_cast<double>(limit);
  std::optional<LogStretches> cutGga, sensorStretches;
  const auto readLogs = [&] {
    std::vector<std::size_t> ggaCuts;
    for (const GgaClock::Step& step : clock.Steps()) ggaCuts.push_back(step.after);
    cutGga.emplace(gga, byDate_, std::move(ggaCuts), std::vector<double>{}, clock.Garbled());
    sensorStretches.emplace(sensor, byDate_, std::vector<std::size_t>{}, StepSizes(clock));
  };
  readLogs();
  if (!clock.Slews().empty()) {
    // No shift by levels places a slewing clock's lines: the sensor lines of
    // that time are named instead of guessed.
    doubt_ = SlewedSensorLines(*cutGga, clock.Slews().front(), *sensorStretches);
    doubt_->reason = DoubtReason::kClock;
    return;
  }
  std::vector<GgaClock::Step> sides;  // the steps among the GGA lines as the depths tell them
  bool otherClock = false;            // the depths' stamps stay across a small step of the fixes
  std::vector<std::size_t> runSteps;  // on one clock, the steps that are runs of garbled fixes
  double setAfterSensor = 0;          // on one clock, its sets after the sensor log's last line
  std::vector<std::size_t> unplaced;  // small steps of the clock that no depth's step shows
  std::optional<std::vector<std::optional<SharedShift>>> oneClock =
      clock.Known() ? OneClock(*cutGga, clock, sensor, sensorStretches, limitMs, runSteps, setAfterSensor, &sides,
                               &otherClock, &unplaced)
                    : std::nullopt;
  if (!oneClock && clock.Known() && !otherClock) {
    // One PC whose steps smaller than the latency's spread the sensor log
    // does not place (a fix or two read late leave the step a line or two
    // off in the GGA log, and no depth shows a step that small): both logs
    // go on through those steps as their stamps do, and the larger steps
    // are placed. So with steps under twice the spread, which the depths'
    // floor may not show either (two steps of a time service read as one).
    // First only those the depths do not place, or place by their floor
    // alone, or by one depth's step alone: a few lines read quickly by
    // chance move either. The small steps that a depth's step and their
    // floor both show are placed, so that a depth between two fixes across
    // one is paired on its own level. Where none of that holds, each log
    // has its clock.
    const GgaClock all = clock;
    const double same = clock.Same();
    if (clock.DropSteps(unplaced)) {
      readLogs();
      oneClock = OneClock(*cutGga, clock, sensor, sensorStretches, limitMs, runSteps, setAfterSensor, &sides);
      if (!oneClock) {
        clock = all;
        readLogs();
      }
    }
    for (const double below : {same, 2 * same}) {
      if (!oneClock && clock.DropStepsBelow(below)) {
        readLogs();
        oneClock = OneClock(*cutGga, clock, sensor, sensorStretches, limitMs, runSteps, setAfterSensor, &sides);
      }
    }
    if (!oneClock) {
      clock = all;
      readLogs();
    }
  }
  // A step smaller than the usual level hides inside one, or shows as a
  // smaller one elsewhere. On one PC the depths take it too, and it does no
  // harm; depths on a clock of their own do not, and beside a fix lie off by
  // it. Where the levels told finer show a step whose depths' stamps prove
  // they stayed, each log has its clock; spells of late reads, which the
  // depths' stamps do not take, prove nothing.
  const auto hidden = [](const GgaClock::Step& step) { return std::fabs(step.by) < GgaClock::kLevelMs; };
  if (oneClock && clock.Known() && std::all_of(clock.Steps().begin(), clock.Steps().end(), hidden)) {
    const GgaClock finer(gga, GgaClock::kLevelMs / 2);
    if (!finer.Steps().empty() && !SpellsOfLateReads(gga, finer.Steps())) {
      std::vector<std::size_t> cuts;
      for (const GgaClock::Step& step : finer.Steps()) cuts.push_back(step.after);
      bool stay = false;
      if (!SensorLinesAfterSteps(LogStretches(gga, byDate_, std::move(cuts)), finer, *sensorStretches, &stay) &&
          stay) {
        oneClock.reset();
      }
    }
  }
  // Depths stamped by a clock of their own do not move with a step of the
  // GGA PC's clock: one left inside a level moves every depth beside a fix
  // by its size. Their fixes' levels are told apart down to half the usual
  // size, which the floors of lasting pieces still hold.
  if (!oneClock && clock.Known()) {
    clock = clockOf(GgaClock::kLevelMs / 2);
    readLogs();
  }
  // On one clock, the depths beside a step tell where it falls among the
  // fixes more surely than the offsets, whose latency spreads over a step of
  // tens of milliseconds.
  if (oneClock) {
    const GgaClock measured = clock;
    if (clock.PlaceSteps(sides)) {
      readLogs();
      oneClock = OneClock(*cutGga, clock, sensor, sensorStretches, limitMs, runSteps, setAfterSensor);
      if (!oneClock) {
        clock = measured;
        readLogs();
        oneClock = OneClock(*cutGga, clock, sensor, sensorStretches, limitMs, runSteps, setAfterSensor);
      }
    }
  }
  // One PC's clock set after the sensor log's last line leaves the depths
  // paired with the fixes as stamped; a second PC's clock, which did not
  // move with it, pairs them with the fixes moved by the set. Only a step
  // the sensor's own stamps took as well tells one PC. (A sensor log with
  // no stamp at all pairs with no fix either way.)
  if (oneClock && std::fabs(setAfterSensor) >= 1 && !sensorStretches->Stretches().empty()) {
    doubt_ = WholeSensorLog(*sensorStretches);
    doubt_->reason = DoubtReason::kSetAfterSensor;
    return;
  }
  const LogStretches& ggaStretches = *cutGga;
  // Where a log jumps away through more short runs than are looked at, its
  // stretches are not told: the sensor lines of that time are named. Those
  // of the GGA log's are read from the last good stamp on, at its cadence.
  if (const auto& undecided = sensorStretches->UndecidedLines()) {
    doubt_ = TimeScaleDoubt{undecided->firstLine, undecided->lastLine, DoubtReason::kStamps};
    return;
  }
  if (const auto& undecided = ggaStretches.UndecidedLines()) {
    doubt_ = SensorLinesStamped(ggaStretches.TimeOfDay(undecided->before),
                                static_cast<double>(undecided->lastLine - undecided->before) * ggaStretches.Cadence(),
                                *sensorStretches);
    doubt_->reason = DoubtReason::kStamps;
    return;
  }
  const auto& stretches = ggaStretches.Stretches();
  std::vector<std::optional<double>> pc(stretches.size());
  if (clock.Known()) {
    for (std::size_t i = 0; i < stretches.size(); ++i) pc[i] = clock.SetAfter(stretches[i].firstLine);
  }
  // How each step of the GGA log is read. Where the clock's offsets tell,
  // they decide; with dates, a date set on while the time went on is also
  // tried. Where they do not tell, a step back is a clock set back when
  // dated; with times of day only, by default when it is at most a minute,
  // and the other reading is tried where both stretches are more than a few
  // stray lines.
  std::vector<bool> other(stretches.size(), true), tryOther(stretches.size(), false);
  for (std::size_t i = 0; i + 1 < stretches.size(); ++i) {
    if (pc[i] && pc[i + 1]) {
      other[i] = false;
      tryOther[i] = byDate_ && DateSetOn(ggaStretches, i, pc);
      continue;
    }
    if (byDate_ || stretches[i].step >= 0) continue;
    other[i] = -stretches[i].step <= LogStretches::kSetBackMs;
    tryOther[i] = stretches[i].Duration() > LogStretches::kStrayMs &&
                  stretches[i + 1].Duration() > LogStretches::kStrayMs;
  }
  const bool anyOther = std::find(tryOther.begin(), tryOther.end(), true) != tryOther.end();
  const SensorPlacing placing(ggaStretches, *sensorStretches, limitMs, oneClock);
  const std::vector<bool> aside = AsideStretches(ggaStretches, clock);
  const std::vector<double> settled = SettledFinishes(ggaStretches, clock);
  std::vector<Offset> offsets = GgaOffsets(ggaStretches, pc, other, aside, settled, oneClock.has_value());
  Solution solution = placing.Solve(offsets, anyOther);
  for (std::size_t i = 0; i < tryOther.size(); ++i) {
    if (!tryOther[i]) continue;
    std::vector<bool> tried = other;
    tried[i] = !tried[i];
    std::vector<Offset> triedOffsets = GgaOffsets(ggaStretches, pc, tried, aside, settled, oneClock.has_value());
    Solution triedSolution = placing.Solve(triedOffsets, true);
    if (!solution.unbounded && !triedSolution.unbounded && triedSolution.total.telling > solution.total.telling) {
      other = std::move(tried);
      offsets = std::move(triedOffsets);
      solution = std::move(triedSolution);
    }
  }
  if (solution.unbounded) {
    const LogStretches::Stretch& stretch = sensorStretches->Stretches()[*solution.unbounded];
    doubt_ = TimeScaleDoubt{stretch.firstLine, stretch.lastLine, DoubtReason::kClock};
    return;
  }
  if (!byDate_) {
    if (const std::optional<std::size_t> doubtful =
            DoubtfulStretch(solution, ggaStretches, offsets, *sensorStretches)) {
      const LogStretches::Stretch& stretch = sensorStretches->Stretches()[*doubtful];
      doubt_ = TimeScaleDoubt{stretch.firstLine, stretch.lastLine};
      return;
    }
  }
  // Without dates the days count from the GGA log's first line with a place.
  long firstDay = 0;
  for (const LogStretches::Segment& segment : ggaStretches.Segments()) {
    if (segment.stretch < 0) continue;
    if (!byDate_) firstDay = segment.days + offsets[static_cast<std::size_t>(segment.stretch)].days;
    break;
  }
  // GGA stretches one after the other whose clock the sentences measure on
  // both sides are one run of positions: across a date set on, or where the
  // sensor log has a clock of its own across a clock step, both stand on
  // one clock, so the fixes around a depth there are as far apart as their
  // sentences' times. On one clock for both logs, a depth beside a step of
  // it may lie on either side; not beside a run of garbled fixes, where the
  // clock did not step.
  std::vector<std::size_t> runLines;  // the first GGA line after each such run's step
  for (const std::size_t k : runSteps) runLines.push_back(clock.Steps()[k].after);
  std::sort(runLines.begin(), runLines.end());
  std::vector<int> run(stretches.size(), 0);
  for (std::size_t i = 1; i < stretches.size(); ++i) {
    const bool acrossStep = pc[i - 1] && pc[i] && offsets[i - 1].placed && offsets[i].placed &&
                            (!oneClock || *pc[i - 1] == *pc[i] ||
                             std::binary_search(runLines.begin(), runLines.end(), stretches[i].firstLine));
    run[i] = acrossStep ? run[i - 1] : static_cast<int>(i);
  }
  std::vector<LogPlaces::Segment> ggaSegments, sensorSegments;
  // GGA lines read late beside a step lie on either level: they take no place.
  const std::vector<GgaClock::Step>& steps = clock.Steps();
  auto step = steps.begin();
  std::size_t from = 0;
  for (const LogStretches::Segment& segment : ggaStretches.Segments()) {
    std::optional<LinePlace> place;
    if (segment.stretch >= 0 && offsets[static_cast<std::size_t>(segment.stretch)].placed) {
      const Offset& offset = offsets[static_cast<std::size_t>(segment.stretch)];
      place = LinePlace{segment.days + offset.days - firstDay, offset.shift,
                        run[static_cast<std::size_t>(segment.stretch)]};
    }
    while (from < segment.end) {
      while (step != steps.end() && (step->after <= from || step->after <= step->before + 1)) ++step;
      if (step == steps.end() || segment.end <= step->before + 1) {
        ggaSegments.push_back(LogPlaces::Segment{segment.end, place});
        break;
      }
      if (from < step->before + 1) ggaSegments.push_back(LogPlaces::Segment{step->before + 1, place});
      const std::size_t end = std::min(segment.end, step->after);
      ggaSegments.push_back(LogPlaces::Segment{end, std::nullopt});
      from = std::max(from, end);
    }
    from = segment.end;
  }
  for (const LogStretches::Segment& segment : sensorStretches->Segments()) {
    LogPlaces::Segment& placed = sensorSegments.emplace_back(LogPlaces::Segment{segment.end, std::nullopt});
    if (segment.stretch < 0) continue;
    const auto s = static_cast<std::size_t>(segment.stretch);
    if (!solution.chosen[s]) continue;
    const Offset& offset = solution.candidates[s][*solution.chosen[s]].offset;
    placed.place = LinePlace{segment.days + offset.days - firstDay, offset.shift, segment.stretch};
  }
  gga_ = LogPlaces(std::move(ggaSegments), byDate_);
  sensor_ = LogPlaces(std::move(sensorSegments), byDate_);
}
