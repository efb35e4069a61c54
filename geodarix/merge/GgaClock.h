#pragma once
// The logging PC's clock as the GGA sentences show it. A GGA sentence carries
// the receiver's UTC time of day, which knows nothing of the PC; the line's
// stamp is the PC's. Their difference, the stamp less the sentence's time, is
// the PC clock's offset: it stays the same through pauses and overnight
// stops, and it changes exactly where the clock was set, by as much as it was
// set. A stamp's jitter is noise around it.
//
// The offsets are read into runs: lines whose offset lies within kSameMs, or
// four times the offsets' jitter where that is more, of the median of the
// few lines before it, so that neither a clock that drifts slowly nor a
// stamp's jitter parts a run. A run shorter than kStrayMs beside others is
// strays (a garbled stamp, not a clock). Each jump from one run to the next
// is a step of the clock, known by size and by the two GGA lines it falls
// between.
//
// The offsets are trusted only where the sentences' times read as times of
// day and go on with the stamps: a log whose time fields hold other numbers
// (a seconds count, a receiver's own format) or stand still tells nothing,
// and then no clock is known.
#include <cstddef>
#include <vector>

#include "geodarix/merge/LogText.h"

class GgaClock {
 public:
  // Offsets within this of each other are one clock at least: the
  // sentence's time has centiseconds, a stamp milliseconds.
  static constexpr double kSameMs = 50;

  struct Step {
    std::size_t before = 0, after = 0;  // the last line on the old level, the first on the new
    double by = 0;                      // the new offset less the old, ms (< 0: the clock set back)
  };

  explicit GgaClock(const LogText& gga);

  bool Known() const { return known_; }
  // Offsets within this of each other are one clock, ms: kSameMs, or four
  // times the offsets' jitter where that is more.
  double Same() const { return same_; }
  // Every step, in line order.
  const std::vector<Step>& Steps() const { return steps_; }
  // How far the clock was set from a line on, by line order, to the log's
  // end: the sum of the steps after it, ms. A stamp at the line, moved by
  // it, reads the clock the log ends on.
  double SetAfter(std::size_t line) const;
  // The same from the k-th step on (k = 0: all steps).
  double SetFromStep(std::size_t k) const { return setFrom_[k]; }

 private:
  bool known_ = false;
  double same_ = kSameMs;
  std::vector<Step> steps_;
  std::vector<double> setFrom_;  // sums of the steps from each on; one more than the steps
};
