#pragma once
// The logging PC's clock as the GGA sentences show it. A GGA sentence carries
// the receiver's UTC time of the fix, which knows nothing of the PC; the
// line's stamp is the PC clock when the logger read the line. Their
// difference, the offset, is the clock's offset from UTC plus the line's
// latency: the fix is written, sent over the wire and read some tens of
// milliseconds later, a line now and then much later, and a busy PC reads
// the lines of up to a second together. The latency is never negative, so
// the lowest offsets of a stretch of lines show the clock: the offsets'
// floor. A clock step is a lasting change of that floor; a burst of late
// lines, a line read early or a garbled stamp is a short departure that
// comes back to the same floor, and no step.
//
// How the levels are found:
// 1. Drift. A PC clock drifts (up to 100 ppm, 0.36 s an hour) between its
//    steps, the same rate throughout; a service that syncs it every few
//    minutes makes a sawtooth. The floors of neighbouring blocks of lines
//    first show where it stepped (a move far beyond the others'); the rate
//    is the median slope between block floors with no step between them
//    (where no block shows a step, the least-squares slope of the floors,
//    each run of blocks between stops at a height of its own, which
//    whole-millisecond floors do not snap to a few values), and the
//    offsets are taken less that drift, on the sentences' running UTC time.
// 2. A penalised change-point search over those offsets: a piece of lines
//    costs the sum of its offsets above its floor (its least offset), in
//    units of the latency's mean spread (the likelihood of an exponential
//    latency over the floor), and each change costs a penalty that grows
//    with the log's length. Every line starts as a piece of its own, and the
//    two neighbouring pieces whose merge adds the least cost merge, again
//    and again, while that adds less than the penalty: about n log n for n
//    lines. (A split from the top down cannot cut a raised stretch out of
//    one level; a pruned exact search does not prune inside a long level.)
// 3. Levels. Lasting pieces one after the other whose floors lie within
//    kLevelMs of the first's are one level (what drift the rate leaves over
//    moves the floor a little from piece to piece), but for one that lies that
//    far from the piece before it where the piece after it stays as far off
//    that one (a spell of late reads comes back); a short piece joins the level
//    of either side whose floor it lies within Same() of, the nearer one,
//    unless it lies off the earlier and below the later by more than kLevelMs:
//    no line is read early, so it is a level of its own; so is one off both by
//    seconds, more than a busy PC holds lines back and less than a stamp
//    garbled by hours, or above both (or below both) by more than Same() for
//    longer than a busy PC holds lines back, on ten lines or more (three below
//    both) (the later may be such a piece too: a clock set again within
//    seconds), or off the pieces of two lines or more on either side by seconds
//    (set on, back and on again, where one piece lies near a level), and one
//    off the last level so after it, but for fixes above them that the PC read
//    together (a busy PC's burst). Pieces lasting less than kStrayMs between
//    two pieces of one level are a departure that comes back, part of that
//    level and no step. Short pieces that end the log have nothing to come back
//    to: below the last level (no latency reads a line early), or above it by
//    more than a busy PC holds lines, for longer than it holds them, or on
//    lines each read on its own (a busy PC reads the lines it held together),
//    they are the clock's last level (on several floors one after the other,
//    each off the level before, and its first line off the line before it, by
//    seconds, more than a busy PC holds lines back and no more than a clock is
//    set by default, or by less, at once and for under a second, on lines each
//    read on its own, each a level: the clock set twice). Short pieces that
//    begin the log, off the first lasting piece by more than a busy PC holds
//    lines back, on a floor a later level comes back to, are the level the log
//    began on; so are such pieces of ten lines or more on one floor, off it by
//    any amount, that the log never comes back to (an hour set back a few
//    seconds after the log began), and a line or two hours off it on the floor
//    the log comes back to, after one run of garbled stamps or several, within
//    what the clock drifts meanwhile. A short piece between two levels, hours
//    off both, on the floor of a level the log was on before them and comes
//    back to after them, is that level: the clock showing between two runs of
//    garbled stamps.
// 4. Each level's floor is a low quantile (the hundredth) of its own lines'
//    offsets, which a few lines read early or garbled below it do not move
//    (of a level of fewer than kLevelLines lines, their least offset, less
//    what the least of so few lines lies above the floor on the longest
//    level), and each level is set against the log's last level directly:
//    no step's error adds to another. A level that comes back after a
//    departure far beyond any latency (stamps garbled by hours) is that
//    level again, its floor read from the lines of every visit; so is one
//    back within kLevelMs after several runs one after the other, each
//    garbled by hours its own way. A step lies between the last line read
//    on time at the old floor and the first at the new; lines read late
//    beside it, above both floors, could lie on either level; one within a
//    busy PC's hold above one floor and seconds off the other lies on the
//    first.
//
// The offsets are trusted only where the sentences' times read as times of
// day and go on with the stamps: a log whose time fields hold other numbers
// (a seconds count, a receiver's own format) or stand still tells nothing,
// and then no clock is known.
#include <cstddef>
#include <vector>

#include "geodarix/merge/LogTable.h"
#include "geodarix/merge/LogStretches.h"

class GgaClock {
 public:
  // Floors within this of each other are one level at least: the sentence's
  // time has centiseconds, a stamp milliseconds, and a level's floor moves
  // a little with what drift is left over.
  static constexpr double kSameMs = 50;
  // Two lasting neighbours whose floors lie this far apart are two levels:
  // the floor of a lasting piece is sharp, and the drift is taken out.
  static constexpr double kLevelMs = 20;
  // A departure from a level that comes back to it within this is no step.
  static constexpr double kStrayMs = 10000;
  // The fastest drift a PC clock is taken to have, ms per ms: beyond it the
  // floors of neighbouring blocks are not read as drift.
  static constexpr double kMostDrift = 300e-6;

  struct Step {
    std::size_t before = 0, after = 0;  // the last line on the old level, the first on the new
    double by = 0;                      // the new level less the old, ms (< 0: the clock set back)
    // The floors of the lines on either side of it, a little away, move by
    // about `by` too, with no gap in the offsets between them over which the
    // clock could drift about as far: the step happened there, at once, and
    // is not the sum of smaller ones that the levels drift through.
    bool sharp = false;
  };

  // `levelMs`: lasting neighbours whose floors lie this far apart are two
  // levels (kLevelMs, or less where the floors must be told finer).
  explicit GgaClock(const LogTable& gga, double levelMs = kLevelMs);

  bool Known() const { return known_; }
  // Levels within this of each other are one clock, ms: kSameMs, or three
  // times the latency's spread where that is more.
  double Same() const { return same_; }
  // How fast the clock runs against the sentences' times between its
  // steps, ms per ms (0 where the offsets do not tell).
  double Drift() const { return drift_; }
  // Every step, in line order.
  const std::vector<Step>& Steps() const { return steps_; }
  // Where the floor moves on from one level to the next over more than
  // kStrayMs (a time service slewing the clock), in departures or in lines
  // beside a step that lie on neither level, or by three steps or more the
  // same way less than a minute apart, each under a second: no one level
  // holds there, and a shift by levels would put those lines off.
  struct Slew {
    std::size_t first = 0, last = 0;  // GGA lines
  };
  const std::vector<Slew>& Slews() const { return slews_; }
  // Departures that come back to the level they left, off it by more than a
  // clock is set by default: runs of stamps garbled by hours, whose fixes
  // prove the clock did not move. GGA lines, rising.
  const std::vector<LogStretches::LineRange>& Garbled() const { return garbled_; }
  // How far the clock was set from a line on, by line order, to the log's
  // end: the last level less the level in force at the line, ms. A stamp at
  // the line, moved by it, reads the clock the log ends on.
  double SetAfter(std::size_t line) const;
  // The same for the level after the k-th step (k = 0: the first level).
  double SetFromStep(std::size_t k) const { return setFrom_[k]; }
  // Takes the steps smaller than `size` (ms) for none: the levels on either
  // side become one, and each step kept keeps its size, the last level its
  // setting. Whether any step went.
  bool DropStepsBelow(double size);
  // Takes steps `dropped` (indices into Steps()) for none, as above.
  bool DropSteps(const std::vector<std::size_t>& dropped);
  // Puts each step between the lines `steps` name, where the depths of the
  // same clock tell it more surely than the offsets; their sizes stay.
  // Whether any step moved.
  bool PlaceSteps(const std::vector<Step>& steps);

 private:
  // Keeps `steps`, some of Steps() in order; whether any went.
  bool Keep(std::vector<Step> steps);

  bool known_ = false;
  double same_ = kSameMs;
  double drift_ = 0;
  std::vector<Step> steps_;
  std::vector<Slew> slews_;
  std::vector<LogStretches::LineRange> garbled_;
  std::vector<double> setFrom_;  // the last level less each level; one more than the steps
};
