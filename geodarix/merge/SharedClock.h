#pragma once
// Where the steps of one PC's clock fall in the sensor log, when that PC
// stamps both logs: a time-sync tool or NTP sets the clock, and the step is
// in both logs at the same moment. The GGA log tells each step by its size
// and the two GGA lines it falls between (GgaClock); the sensor log's lines
// go before or after it by their line order.
//
// How a step is found among the sensor lines. Each log's stamps are read as
// a running time that goes on across midnight and overnight stops, and steps
// back only at a clock set back. The two running times agree where the logs
// begin: as their dates tell where both logs carry them, else (or where the
// dates do not give one clock) by their times of day. A step's size, read
// from times of day, is known only up to whole days: where the fixes' stamps
// step back further than it sets the clock back (a clock set back by more
// than half a day reads as one set on by less), both logs are read by their
// dates where they carry them; without dates, that step is read as the set
// on the offsets tell, the rest of the day its stop. Sensor lines stamped
// before the earlier GGA line's time plus the step can only come before the
// step; those stamped after the later GGA line's time less the step can
// only come after it. Between the two, the
// step is where the sensor's own stamps show it: the step from one line to
// the next that lies nearer to the usual step plus the clock's than to the
// usual step (of several, the nearest: the clock's next step may show there
// too). Lines stamped in the same millisecond were read together, and lie
// on one side of the step (unless it set the clock back by about the usual
// step, when two lines read one after the other across it are stamped
// alike too). A line whose steps from the last and to the next both lean the
// clock's step's way and add up to it lies on either side (read late after
// the step, or before it with both its neighbours read late), and takes no
// place. A step in two parts a moment apart (set back twice, or set on and
// back either way), which the fixes show as one, is where the sensor's
// stamps step by parts that add up to it (or whose floors on either side
// lie as far apart, where a line read late spoils the sum); the lines
// between have neither clock. Where the sensor log has a gap there instead, or no line at all,
// the step falls into it; a set back in a stop shorter than itself falls
// where the sensor's stamps step back, since one clock's stamps step back
// nowhere else.
//
// A sensor log that runs straight through that moment at its usual step,
// without showing the step, was not stamped by that clock: then there is no
// shared clock, and each log is read on its own. So is one with lines
// stamped inside the gap a clock set on leaves, or two lines on either side
// of it stamped nearer together than the clock was set on: one clock jumps
// over that time. So is one whose stop, where a set on fell into a stop of
// both logs, is as long as the GGA log's less the step: one clock lengthens
// both stops alike.
// But where the fixes step away by more than a clock is set back by default
// and later back by as much, give or take what the clock may drift
// meanwhile, with steps as large between (runs of their stamps garbled,
// long enough to read as levels), a sensor log going on through that time,
// even inside the gap the first step leaves, stays on the clock around it,
// drifting from the level before to the level after. And a sensor log that
// begins inside a step's time (or goes on there after a stop) and goes past
// it without stepping began after it; one that ends inside a set back's time
// without stepping back, among fixes stamped before the step, ended before
// it.
#include <cstddef>
#include <optional>
#include <vector>

#include "geodarix/merge/GgaClock.h"
#include "geodarix/merge/LogStretches.h"

// A step smaller than the spread of the sensor's latency shows in no single
// step from line to line, but in the floor of its stamps less their usual
// cadence, which the lines on either side of the step hold. That floor puts
// a line on one side only where it lies below the other side's floor; the
// rest lie where their latency is likelier, but for the few right beside
// the step, whose side the latency does not yet tell: those are unsure, and
// take no place. The GGA lines' latency may put a step a line or two off
// (one that small, or a larger one where a fix was read later than the
// step is large): where nothing between the GGA lines around it shows it,
// it is looked for in the floor a few GGA lines further either way, and
// taken where the floor places it within a GGA interval.
// Lines on either side of a clock step whose stamps, less the log's usual
// cadence, show its floor.
inline constexpr std::size_t kStepFloorLines = 20;

struct SensorSteps {
  // For each step of the clock, in order, the first sensor line after it
  // (`sensor.Lines()` when it falls after the log's end)...
  std::vector<std::size_t> after;
  // ...and the first line that may lie on either side of it: lines
  // [unsure, after) are neither known before nor after it.
  std::vector<std::size_t> unsure;
  // Each step among the GGA lines as the sensor lines beside it tell it,
  // where they tell it more surely than the offsets: on the old level, a GGA
  // line would have been read after the first sensor line after the step,
  // so it lies after it; on the new level, it would have been read before
  // the last sensor line before it, so it lies before it.
  std::vector<GgaClock::Step> gga;
  // Where the clock drifted further than the fixes tell (lines going on
  // through runs of garbled fixes): from each piece's first line on, in line
  // order, ms to add to the shift of the level the line lies on.
  struct DriftPiece {
    std::size_t first = 0;
    double more = 0;
  };
  std::vector<DriftPiece> drift;
  // The steps among the fixes that are runs of garbled stamps leaving and
  // coming back (the clock did not step there), in order.
  std::vector<std::size_t> runSteps;
};

// Where the steps of `clock` fall among the sensor lines; nothing when the
// sensor log does not share the clock. `otherClock`, where given, tells
// whether the sensor's floor stayed where the GGA log shows a step too small
// to stand out of the latency's spread: a clock of its own, not one that
// merely hides such a step. `unplaced`, where given, is for the steps under
// twice the clock's Same(): where no sensor line places one of them, and
// every other step is placed, it gets those steps and the small ones not
// shown both by a line's step and by the stamps' floor moving there (and
// nothing is returned). One PC's logs may go on through them as their
// stamps do, and the small steps the stamps show so are still placed.
std::optional<SensorSteps> SensorLinesAfterSteps(const LogStretches& gga, const GgaClock& clock,
                                                 const LogStretches& sensor, bool* otherClock = nullptr,
                                                 std::vector<std::size_t>* unplaced = nullptr);
