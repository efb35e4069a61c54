#pragma once
// Logs written the way a survey PC writes them, from a known truth, for the
// tests and benchmarks of the sounding merge.
//
// A vessel moves with true time (about 3 to 4 m/s on a circle of 4 km with a
// weave, so a time error of t ms puts a position about 3.5 t mm off). The GNSS
// receiver makes a fix every GGA period; the sounder pings every depth period.
// A line's stamp is the PC clock when the logger read the line:
//   read time = event time + latency (never negative),
//   stamp     = read time + the clock's offset at the read time,
// written as milliseconds (hhnnsszzz or hh:nn:ss.zzz) after a date
// (yyyy-mm-dd) or a port name. The GGA sentence carries the fix's true UTC
// time of day in centiseconds; a depth telegram is an NMEA DPT sentence.
//
// Latency (Latency below): the receiver or sounder sends the line some time
// after the event, the characters take their time on the wire, the USB
// adapter's latency timer and the port's polling add up to 16 and 10 ms, and
// the operating system's scheduling adds an exponential spread with a rare
// tail up to `tailMax`. A busy PC reads every line of its ports that arrives
// during a busy stretch (up to a second) together at its end. Lines of one
// port are read in the order they came.
//
// Clock (Clock below): an offset made of a level that steps (a time service,
// a hand set, DST, a restart with a bad clock) or slews, plus a drift in ppm.
// One PC stamps both logs, or two PCs each stamp one.
//
// Everything is drawn from the plan's seed: the same plan writes the same logs.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace survey {

inline constexpr double kSecond = 1000, kMinute = 60000, kHour = 3600000, kDay = 86400000;

// True time from 2024-05-06 00:00, in ms.
struct Span {
  double from = 0, to = 0;
};

struct Latency {
  double sendMin = 20, sendMax = 100;  // a log's send delay after the event, drawn once per log
  double sendJitter = 5;               // uniform, per line
  double wire = 83;                    // the characters at 9600 baud
  double usbTimer = 16, polling = 10;  // uniform, per line
  double schedulingMean = 6;           // exponential, per line
  double tailChance = 0.01;            // a line held up by the system, uniform up to tailMax
  double tailMax = 300;

  static Latency Gga() { return {}; }
  static Latency Depth() { return {5, 30, 3, 21, 16, 10, 6, 0.01, 300}; }
  // Exactly `ms`, with a uniform spread of `spread` on top.
  static Latency Fixed(double ms, double spread = 0) { return {ms, ms, spread, 0, 0, 0, 0, 0, 0}; }
};

struct ClockStep {
  double at = 0, by = 0;  // true time, ms; the level's move
};

// The offset of a PC clock at a true time t: level(t) + driftPpm * 1e-6 * t,
// the level set by the knots (each from its time on: a level and a slew rate).
class Clock {
 public:
  explicit Clock(double level = 0, double driftPpm = 0);

  double Offset(double t) const;
  double Level(double t) const;
  double DriftPpm() const { return driftPpm_; }
  // The level moves by `by` at `at` (a step; a set back when negative).
  Clock& Step(double at, double by);
  // The level set to `to` at `at`.
  Clock& SetLevel(double at, double to);
  // The level moves by `by` gradually over `duration` from `at`.
  Clock& Slew(double at, double by, double duration);

  // The steps (not the slews), in time order.
  std::vector<ClockStep> Steps() const;

 private:
  struct Knot {
    double at, level, rate, by;  // by: the move of a step
    bool step;
  };
  void Add(Knot knot);
  std::vector<Knot> knots_;
  double driftPpm_;
};

struct Busy {
  double from = 0, length = 0;  // true read times; lines due then are read at from + length
};

// Stamps garbled on purpose: `count` lines of one log from line `first`,
// either unreadable (a first field too long to be a date) or moved by `shift`
// ms (a stray time), each line of the run also by `spread` x line number.
struct Garble {
  bool sensorLog = true;
  std::size_t first = 0, count = 1;
  bool unreadable = false;
  double shift = 0, spread = 0;
  bool scattered = false;  // each line garbled by whole hours of its own, besides
};

struct SurveyPlan {
  std::uint64_t seed = 1;
  bool dated = false;
  bool colonStamps = false;  // hh:nn:ss.zzz instead of hhnnsszzz
  bool twoPcs = false;       // else one PC stamps both logs with `ggaClock`
  double ggaPeriod = 1000, depthPeriod = 100;
  std::vector<Span> ggaSessions, depthSessions;
  Clock ggaClock, depthClock;  // depthClock only with two PCs
  Latency ggaLatency = Latency::Gga(), depthLatency = Latency::Depth();
  std::vector<Busy> ggaBusy, depthBusy;  // with one PC, ggaBusy holds up both ports
  std::map<std::size_t, double> ggaLatencyAt;  // a GGA line's latency as given, by line number
  std::vector<Garble> garbles;
};

// What the generator knows of one line.
struct LineTruth {
  double event = 0;    // the fix or the ping
  double read = 0;     // when the logger read the line
  long long stamp = 0;  // the stamp written, ms (the garbled one where garbled)
  long long ideal = 0;  // the stamp of the reference clock, which never steps
  bool garbled = false;
};

struct SurveyLogs {
  std::vector<std::string> gga, sensor;
  std::vector<LineTruth> ggaTruth, sensorTruth;
  std::string interval;  // the merge's interval setting: the GGA period
  double ggaPeriod = 1000;
  // The clock steps that touch the pairing, from both clocks (true time, size).
  std::vector<ClockStep> steps;
  bool twoPcs = false;  // each log stamped by a clock of its own
  std::size_t Bytes() const;
};

SurveyLogs WriteSurveyLogs(const SurveyPlan& plan);

// The vessel's raw GGA latitude (ddmm.mmmm) and longitude (dddmm.mmmm) at a
// true time, and its speed (m/s).
void VesselAt(double t, long double& lat, long double& lon);
double VesselSpeed(double t);

// The kinds of random survey the sweep and the tests draw from.
enum class SurveyKind {
  kQuiet,           // latency and its tail, no burst, no step
  kBursts,          // busy-PC bursts in both logs
  kHourlySync,      // one PC, drift, a time service stepping every hour (also at night)
  kTenMinuteSync,   // every 10 min
  kThresholdSync,   // when the offset passes a threshold
  kSlew,            // a time service that slews
  kStepsEitherWay,  // many steps of 1.5 to 3 s either way
  kManualSet,       // a hand set by seconds to minutes, synced later
  kDst,             // an hour moved, at work or in a stop
  kBadRestart,      // a restart with the clock hours or days off, synced 10 min later
  kTwoPcs,          // two PCs, the GGA PC stepping
  kGarbledSingle,   // single garbled stamps in either log
  kGarbledRuns,     // runs of hundreds of garbled stamps
  kDays,            // several days with lunch and overnight stops
  kWeek,            // a week of working days
  kCount
};
const char* SurveyKindName(SurveyKind kind);

// A random survey of that kind: minutes to hours (days for kDays, a week for
// kWeek), dated or not, GGA 1/5/10 Hz, depths 1 to 20 Hz. `clean` leaves out
// every clock step, slew and garbled stamp (drift stays).
SurveyPlan RandomSurveyPlan(std::uint64_t seed, SurveyKind kind, bool clean = false);

}  // namespace survey
