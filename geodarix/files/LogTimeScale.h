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
// How the scale is decided: each log is split into stretches whose stamps go
// on from one another, its strays set apart (LogStretches). The GGA log's
// stretches go on one after the other as its own clock reads them: after a
// stop by the time its stamps show (next morning after an evening), after a
// clock set back right before the lines that follow (the clock ran fast until
// it was set right). Where only times of day can be read and a stretch before
// a step back of up to three hours may also have been the day before, both
// are tried and the one under which more depths find positions is kept.
// Each stretch of the sensor log then goes where the GGA log holds positions
// for it: with the clock of a GGA stretch, on some day, or right before its
// next stretch where its own clock was set back; the stretches together keep
// their line order (a clock set back in both logs puts the depths after the
// step beside the fixes after it), and as many depths as can find positions
// do. Where that leaves a choice of clock, the later clock of the GGA log,
// the one a clock set back set right, is taken.
//
// What cannot be told is said: where the GGA log holds positions for a
// stretch of the sensor log on another day as well, nearly as many, the
// stretch cannot be placed, and the merge names it instead of guessing.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "geodarix/files/LogText.h"
#include "geodarix/files/LogTime.h"

// A line's place: its stamp as read, moved by whole days and, where a clock
// was set back, by a shift.
struct LinePlace {
  long days = 0;
  double shift = 0;  // ms
  int stretch = 0;   // the stretch of its log the line belongs to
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

// Sensor lines whose day cannot be told: they find GGA positions at their
// times of day on two days.
struct TimeScaleDoubt {
  std::size_t firstLine = 0, lastLine = 0;
};

class LogTimeScale {
 public:
  // `limit`: the longest time between two GGA lines that a depth between
  // them takes its position from, ms.
  LogTimeScale(const LogText& gga, const LogText& sensor, long double limit);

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
