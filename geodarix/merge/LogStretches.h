#pragma once
// One log's stamps as its own clock tells them, before the other log is asked:
// the log split into stretches whose stamps go on from one another, and the
// lines whose stamps are strays set apart.
//
// A stamp goes on from the one before it when it lies at most the log's usual
// step and a second after it, or at most a second before it (a clock's
// jitter); such lines make a run. Runs that follow one another within ten
// minutes make a stretch, which crosses midnight by running on into the next
// day. A stretch ends where the log steps back by more than a second (a clock
// set back, or, where only times of day can be read, a stop of most of a
// day) or pauses longer.
//
// Strays are runs proved garbled (fixes whose sentence times show the clock
// never left the level their stamps leave by hours), and runs the log leaves
// by going back to, or on from, where it was before them, their stamps off
// the way between: runs much shorter than the
// lines around them when the log comes back within ten minutes, however many
// lines they hold (five depths stamped 3 min behind, twenty fixes 13 h
// behind, one line 5 min ahead; the log may touch the way between them, as
// depths on the clock between two runs garbled hours on, and those lines are
// no strays), but for a run the log goes on into and
// leaves where the clock was set (its new time tells nothing of where the
// log was); runs of at most ten seconds when the log
// goes on from a stop (the first line after an overnight stop stamped an hour
// late); and a first or last stretch of at most ten seconds that a clock set
// back by at most a minute parts from the rest of the log, unless the other
// log shows the clock set there, or set by as much. A short first
// stretch that a larger set back parts from the rest (a clock that ran fast
// until it was synced) is real and keeps its place before the rest.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "geodarix/merge/LogTable.h"
#include "geodarix/merge/LogTime.h"

class LogStretches {
 public:
  // A clock's jitter: a stamp at most this far behind the one before goes on.
  static constexpr double kJitterMs = 1000;
  // The longest pause within a stretch.
  static constexpr double kPauseMs = 600000;
  // Strays a log does not come back from at once last at most this long.
  static constexpr double kStrayMs = 10000;
  // A set back up to this far is taken for a clock set back rather than for a
  // stop of most of a day, when nothing else tells.
  static constexpr double kSetBackMs = 60000;
  // Where only times of day can be read, a step back up to this far may be a
  // clock set back; a longer one is a stop.
  static constexpr double kClockStepMs = 3 * 3600000.0;

  struct Stretch {
    std::size_t firstLine = 0, lastLine = 0;  // its first and last line with a stamp
    // The running times of its first and last stamp, ms: from the date when
    // stamps count from their dates, else from the first stamp's day.
    double start = 0, finish = 0;
    // The step to the next stretch as this log's clock reads it, ms: on
    // (>= 0), or back (< 0, a clock set back).
    double step = 0;
    // The next stretch's start less this one's finish, each on its own
    // running time: the step and some whole days.
    double toNext = 0;
    double Duration() const { return finish - start; }
  };
  // Lines first to last, in order.
  struct LineRange {
    std::size_t first = 0, last = 0;
  };
  // Lines [end of the segment before, end) in one stretch on one day of its
  // running time, or strays (no stretch).
  struct Segment {
    std::size_t end = 0;
    int stretch = -1;  // -1: strays, or lines before the first readable stamp
    // Whole days to add to these lines' stamps as read (from the date when
    // stamps count from their dates and the stamp carries one, else the time
    // of day) for their running time.
    long days = 0;
  };

  // `byDate`: stamps count from their dates (both logs of a merge carry
  // them); otherwise only the times of day are read. A stretch also begins
  // at each line of `cuts` (rising): where the clock was set, as the other
  // log shows, although this log's own stamps go on. `clockSteps`: the sizes
  // of the steps of a clock the other log shows (ms), where it is not yet
  // known which lines of this log they fall between: a run that this log's
  // stamps leave the run before by about one of them may be that clock's
  // new time, and is no stray. `garbled` (rising): lines whose stamps are
  // proved garbled (GgaClock::Garbled), so a run within them is a stray,
  // however long.
  LogStretches(const LogTable& lines, bool byDate, std::vector<std::size_t> cuts = {},
               std::vector<double> clockSteps = {}, std::vector<LineRange> garbled = {});

  const std::vector<Stretch>& Stretches() const { return stretches_; }
  // Every line in order; a line without a readable stamp is in the segment of
  // the line before it.
  const std::vector<Segment>& Segments() const { return segments_; }
  bool HasStamp(std::size_t i) const { return !std::isnan(times_[i]); }
  // Line i's stamp as a time of day, ms; the line has a stamp.
  double TimeOfDay(std::size_t i) const {
    return times_[i] - std::floor(times_[i] / static_cast<double>(kDayMs)) * static_cast<double>(kDayMs);
  }
  // Whether a stretch begins at line i because the clock was set there.
  bool IsCut(std::size_t i) const { return std::binary_search(cuts_.begin(), cuts_.end(), i); }
  // The running time of line i, which has a stamp, in a segment of `days`.
  double RunningTime(std::size_t i, long days) const {
    return byDate_ ? times_[i] : times_[i] + static_cast<double>(days) * static_cast<double>(kDayMs);
  }
  // The log's usual step between two stamps, ms.
  double Cadence() const { return cadence_; }
  // Lines where the log jumps away through more short runs than are looked
  // at to tell strays from the log's new time: the first such lines, which
  // the log's stretches do not tell, and the line with a stamp before them.
  struct Undecided {
    std::size_t before = 0, firstLine = 0, lastLine = 0;
  };
  const std::optional<Undecided>& UndecidedLines() const { return undecided_; }
  bool ByDate() const { return byDate_; }
  std::size_t Lines() const { return times_.size(); }

 private:
  struct Run {
    std::size_t first = 0, last = 0;  // lines with stamps
    double duration = 0;
  };
  // The step from line p's stamp to line q's, ms, on a log's own clock: as it
  // stands when both count from dates, else the way on from p to q within a
  // day (0 to a day).
  double Onward(std::size_t p, std::size_t q) const;
  // Whether the step from p to q goes on within `most` ms (or back at most the jitter).
  bool GoesOn(std::size_t p, std::size_t q, double most) const;
  // How far q lies behind p where that is a clock set back (more than the
  // jitter, up to kClockStepMs where only times of day are read); 0 otherwise.
  double SetBack(std::size_t p, std::size_t q) const;
  // The signed step from p to q when it goes on: small steps back are negative.
  double SignedStep(std::size_t p, std::size_t q) const;
  // The step from p to q as a clock step reads it: back (< 0) at a clock set
  // back, else on.
  double ClockStep(std::size_t p, std::size_t q) const;
  // How far the way on from line p to line q goes, ms.
  double Way(std::size_t p, std::size_t q) const;
  // How far along a way on from line p run x reaches, ms: infinite when it
  // lies on none (behind p). The run lies off the way to q when it reaches
  // further than Way(p, q) and the jitter.
  double WayReach(std::size_t p, const Run& x) const;

  // Whole days the running time gains from line p to line q, which goes on
  // from it: 1 past midnight, -1 a little back before it.
  long DaysOnward(std::size_t p, std::size_t q) const;
  // Line i's days to add where stamps count from dates: none for a stamp
  // with its own date, the date gone on from for one without.
  long DatedDays(std::size_t i) const;

  void ReadStamps(const LogTable& lines);
  std::vector<Run> SplitIntoRuns();
  // Runs from `from` up to `back` that the log leaves the way on from run
  // `path` to `back` for, where it comes back to that way between them:
  // where they reach and how long they last, and the first run back on the
  // way. None where no run between lies on the way, where the first run
  // (`from`) lies on it (the log has not left it), or where the runs on it
  // do not go on from `path`, from one another and into `back`.
  struct WayBetween {
    std::size_t first = 0;
    double offReach = std::numeric_limits<double>::infinity(), offDuration = 0;
  };
  std::optional<WayBetween> ComesBackBetween(const std::vector<Run>& runs, std::size_t path, std::size_t from,
                                             std::size_t back) const;
  std::vector<bool> FindStrays(const std::vector<Run>& runs);
  void MakeStretches(const std::vector<Run>& runs, const std::vector<bool>& strays);

  bool byDate_;
  std::vector<std::size_t> cuts_;
  std::vector<double> clockSteps_;  // rising
  std::vector<LineRange> garbled_;
  // The last line with a stamp in each piece of lines read at once, if any.
  std::vector<std::optional<std::size_t>> lastStamped_;
  // Each line's stamp, ms: from the date when stamps count from their dates
  // (a stamp without one goes on from the date before), else of its day; NaN
  // when the line has no readable stamp.
  std::vector<double> times_;
  std::vector<char> dated_;  // the stamp carried its own date (stamps counting from dates)
  double cadence_ = 1000;
  // Where the days of a run change, while it is split into stretches: by
  // a whole day, or, when stamps count from dates, to these days.
  struct DayChange {
    std::size_t line = 0;
    long days = 0;
  };
  std::vector<DayChange> changes_;
  std::vector<Stretch> stretches_;
  std::optional<Undecided> undecided_;
  std::vector<Segment> segments_;
};
