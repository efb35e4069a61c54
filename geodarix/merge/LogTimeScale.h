#pragma once
// The time scale of a merge: every line of the GGA log and of the sensor log
// gets its place on one running scale of milliseconds, or the reason it has
// none, before any depth is paired with positions.
//
// What the stamps can tell. Each log is written in order, so its lines follow
// one another in true time, but its stamps are its logger's clock: a clock may
// be set back (synced, or set an hour back), a stamp may be garbled (a
// stray), and a stamp without a date tells only the time within some day. A
// stop of a whole day then looks like no stop, a stop of 23 hours like a
// clock set back an hour, and a log running through two mornings holds the
// same times of day twice. A date is a strong hint, but no proof against a
// stray or a clock set back.
//
// How the scale is decided, step by step:
// 1. The PC's clock (GgaClock). Where the GGA sentences' UTC times read, the
//    stamp less the sentence's time is the PC clock's offset plus the line's
//    latency, which is never negative: tens of milliseconds with a tail, up
//    to a second where a busy PC reads lines together. So the offsets'
//    floor shows the clock, and a clock step is a lasting change of that
//    floor, found by a penalised change-point search over the offsets less
//    the clock's drift; a burst of late lines or a garbled stamp comes back
//    to its level and is no step. Where no step is found (latency and bursts
//    only) every stretch keeps its stamps, and the records are the plain
//    pairing on them. Each level is set against the log's last directly,
//    from its own lines' floor, and a stretch of the GGA log begins at each
//    step; GGA lines read late beside a step, on either level as far as
//    their offsets tell, take no place. Where the floor moves on between two levels for longer than a
//    departure (a time service slewing the clock), no level places those
//    lines, and the merge names the depths of that time instead.
// 2. Each log in stretches (LogStretches): lines whose stamps go on from one
//    another, strays set apart. Sensor runs that the stamps enter by about
//    one of the GGA clock's steps are that clock's time, and no strays.
// 3. The GGA stretches, one after the other: the last stays where its stamps
//    put it. Where the offsets are known, an earlier stretch moves by the
//    clock's step and stands before the next by less than a day (a step back
//    with the offset unchanged is a stop into the next day); dated, by its
//    dates, unless reading a date set on while the time went on lets clearly
//    more depths find positions, or, on one clock for both logs (step 4),
//    the dates put it after the next: the clock was set days wrong, dates
//    and all, and it stands right before the next, in both logs alike. Where the offsets are not known, a step back
//    of up to a minute is a clock set back, a longer one a stop into the
//    next day; up to three hours the other reading is tried as well.
// 4. One clock for both logs (SharedClock), the usual set-up: each GGA clock
//    step falls among the sensor lines by their line order, where the sensor
//    log shows it or has a gap for it; the sensor log is cut there, and each
//    sensor stretch takes the clock in force. A step smaller than the
//    depths' latency spread shows only in the floor of their stamps less
//    their cadence; the few depths that may lie on either side of it take
//    no place. A sensor log that runs through a step without showing it
//    (but for fixes stepped away by hours and back by as much, garbled
//    runs, which it stays beside, taking the clock's drift over them as it
//    went; a log that begins inside the step's time began after it), has
//    lines inside the gap a clock set on leaves (but for such runs), stops
//    as long as the GGA log less a step that fell into both logs' stop, or
//    sets its own clock back by up to an hour where the GGA log shows
//    nothing, was stamped by a clock of its own. So was one whose stamps
//    stay across a step smaller than a level, which the fixes' levels told
//    finer show. Then each sensor stretch may follow any GGA stretch's
//    clock, or its own set back, and the one under which its depths find
//    the most positions wins.
// 5. The days of the sensor stretches (and, with its own clock, the clock):
//    every stretch that can stand beside the GGA log in line order does, on
//    the day where its depths find positions, the most depths in all.
//
// What cannot be told is said: where a stretch of the sensor log, placed a
// day or more away with the later stretches moved along by line order,
// pairs about as many depths (at least half of its own, less than half a
// day of depths lost) while the other stretches keep about all of theirs,
// the stretch cannot be placed, and the merge names it instead of guessing;
// unless that place needs the sensor log's own clock set back more often (one
// PC usually stamps both logs, so the chosen reading is the likelier), or
// leaves a stretch of the GGA log without a depth beside it where the chosen
// places leave none (a depth log running on through fixes of several days).
// So is a sensor stretch on a clock of its own whose set backs, chained, give
// it more than a thousand clocks to follow.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "geodarix/merge/LogTable.h"
#include "geodarix/merge/LogTime.h"

// A line's place: its stamp as read, moved by whole days and, where a clock
// was set back, by a shift.
struct LinePlace {
  long days = 0;
  double shift = 0;  // ms
  // The stretch of its log the line belongs to; in the GGA log, the first of
  // the stretches that follow one another across clock steps the sentences
  // measure, between which a depth may take its position.
  int stretch = 0;
};

// Where the lines of one log go on the time scale.
class LogPlaces {
 public:
  struct Segment {
    std::size_t end = 0;  // lines from the end of the segment before up to here
    std::optional<LinePlace> place;
  };

  LogPlaces() = default;
  LogPlaces(std::vector<Segment> segments, bool byDate) : segments_(std::move(segments)), byDate_(byDate) {}

  // Line i's place: nothing for a stray, a line of a stretch without a place,
  // or a line before the log's first stamp. `hint` (0 at first) keeps where
  // the last line was found, for lines asked in rising order.
  const std::optional<LinePlace>& At(std::size_t line, std::size_t& hint) const;
  // The time on the scale of a stamp read from a line with this place.
  long double Time(const LogStamp& stamp, const LinePlace& place) const;

 private:
  std::vector<Segment> segments_;
  bool byDate_ = false;
};

// Why sensor lines cannot be placed: they find GGA positions at their times
// of day on two days (kDay); they were stamped while the clock was slewed
// or set so often that no one setting of it places them (kClock); a log
// holds more stamps in a row, each garbled its own way, than can be told
// from its own time there (kStamps); the GGA log's clock was set after the
// sensor log's last line, and no step of it shows in the sensor's stamps,
// so one PC's clock (the depths pair with the fixes as stamped) cannot be
// told from two (they pair with the fixes moved by the set) (kSetAfterSensor).
enum class DoubtReason { kDay, kClock, kStamps, kSetAfterSensor };

// Sensor lines that cannot be placed, and why.
struct TimeScaleDoubt {
  std::size_t firstLine = 0, lastLine = 0;
  DoubtReason reason = DoubtReason::kDay;
};

class LogTimeScale {
 public:
  // `limit`: the longest time between two GGA lines that a depth between
  // them takes its position from, ms.
  LogTimeScale(const LogTable& gga, const LogTable& sensor, long double limit);

  // Whether stamps count from their dates: both logs carry them.
  bool ByDate() const { return byDate_; }
  const LogPlaces& Gga() const { return gga_; }
  const LogPlaces& Sensor() const { return sensor_; }
  // Set when the logs cannot be put on one time scale; the places are then empty.
  const std::optional<TimeScaleDoubt>& Doubt() const { return doubt_; }

 private:
  bool byDate_;
  LogPlaces gga_, sensor_;
  std::optional<TimeScaleDoubt> doubt_;
};
