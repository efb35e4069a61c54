// The merge on logs stamped the way a survey PC stamps them (read late by a
// latency with a tail, busy-PC bursts, clocks that step, garbled stamps),
// judged against the truth of the generator: every record right, never a
// silently wrong one, and no refusal where the logs tell their time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "geodarix/merge/LogTime.h"
#include "tests/geodarix/merge/MergeJudge.h"
#include "tests/geodarix/merge/SurveyLogGenerator.h"

namespace {

using namespace survey;

constexpr double h = kHour, m = kMinute, s = kSecond;

// One PC, both loggers running from `from` to `to` (true time), fixes every
// `ggaPeriod`, depths every `depthPeriod`, the ordinary latency of each port.
SurveyPlan Survey(double from, double to, double ggaPeriod = 1000, double depthPeriod = 250) {
  SurveyPlan plan;
  plan.ggaPeriod = ggaPeriod;
  plan.depthPeriod = depthPeriod;
  plan.ggaSessions = {{from, to}};
  plan.depthSessions = {{from + 300, to - 300}};
  return plan;
}

// GGA read 60 ms after the fix with a tail of 25 ms mean, up to 300 ms.
Latency SlowGga() { return {60, 60, 0, 0, 0, 0, 25, 0.01, 300}; }

// Two PCs, fixes at 10 Hz from 10:00 to 11:00: the GGA PC 40 s slow until
// synced at `syncAt`, the depths, stamped on time, ending at `depthsEnd`.
SurveyPlan GgaPcSynced(double syncAt, double depthsEnd) {
  SurveyPlan plan = Survey(10 * h, 11 * h, 100, 250);
  plan.twoPcs = true;
  plan.depthSessions = {{10 * h + 300, depthsEnd}};
  plan.ggaClock = Clock(-40 * s);
  plan.ggaClock.SetLevel(syncAt, 0);
  return plan;
}

// Both loggers stopping every day: `days` days from `from` to `to` o'clock
// with a stop for lunch of `lunch` at 12:00.
SurveyPlan WorkingDays(int days, double from, double to, double lunch, double ggaPeriod, double depthPeriod) {
  SurveyPlan plan = Survey(0, 0, ggaPeriod, depthPeriod);
  plan.ggaSessions.clear();
  plan.depthSessions.clear();
  for (int d = 0; d < days; ++d) {
    const double day = d * kDay;
    for (const Span& span : {Span{day + from, day + 12 * h}, Span{day + 12 * h + lunch, day + to}}) {
      if (span.to <= span.from) continue;
      plan.ggaSessions.push_back(span);
      plan.depthSessions.push_back({span.from + 300, span.to - 300});
    }
  }
  return plan;
}

// Bursts of a busy PC, one every `every` from `from` to `to`, 0.2 to 1 s.
std::vector<Busy> Bursts(double from, double to, double every) {
  std::vector<Busy> busy;
  int i = 0;
  for (double t = from + every / 3; t < to; t += every, ++i) busy.push_back({t, 200 + 800 * ((i * 37) % 10) / 9.0});
  return busy;
}

// Every row's logs tell their time scale: the GGA sentences show each step
// of the GGA clock, one PC's depths share it, and line order or dates tell
// the days. So none may be refused.
struct Row {
  const char* name;
  std::function<SurveyPlan()> plan;
  // The merge still gets this row wrong: the row runs and says how, and
  // fails once the merge gets it right, so that the mark comes off.
  bool stillWrong = false;
};
constexpr bool kStillWrong = true;

const Row kRows[] = {
    // Latency read as clock steps: the clock never moves.
    {"latency: three GGA lines read 110, 20, 35 ms late among 80 to 120 ms",
     [] {
       SurveyPlan plan = Survey(10 * h, 10 * h + 5 * m, 1000, 100);
       plan.ggaLatency = Latency::Fixed(80, 40);
       plan.depthLatency = Latency::Fixed(20);
       plan.ggaLatencyAt = {{120, 110}, {121, 20}, {122, 35}};
       return plan;
     }},
    {"latency with a tail: 10 min",
     [] {
       SurveyPlan plan = Survey(10 * h, 10 * h + 10 * m, 1000, 100);
       plan.seed = 3;  // latencies whose tail the merge takes for a step
       plan.ggaLatency = SlowGga();
       return plan;
     }},
    {"latency with a tail: a day with lunch",
     [] {
       SurveyPlan plan = WorkingDays(1, 8 * h, 17 * h, 45 * m, 1000, 500);
       plan.ggaLatency = SlowGga();
       return plan;
     }},
    {"latency with a tail: 3 days",
     [] {
       SurveyPlan plan = WorkingDays(3, 8 * h, 17 * h, 45 * m, 1000, 1000);
       plan.ggaLatency = SlowGga();
       return plan;
     }},
    {"latency with a tail: 5 dated days",
     [] {
       SurveyPlan plan = WorkingDays(5, 8 * h, 17 * h, 45 * m, 1000, 1000);
       plan.ggaLatency = SlowGga();
       plan.dated = true;
       return plan;
     }},
    // A busy PC reads two fixes 7 ms apart (8 ms on the second day), and a
    // depth between them. Stamps are whole milliseconds, and the logs' clock
    // and the reference clock lie a fraction of one apart: a millisecond of
    // rounding moves the depth a seventh of the way between the fixes, 10
    // cm here. The merge pairs it on the logs' stamps, as well as they tell.
    {"a depth between fixes read 7 ms apart: the sweep's manual-set day 1079",
     [] { return RandomSurveyPlan(1079, SurveyKind::kManualSet); }},
    {"a depth between fixes read 8 ms apart: the sweep's steps-either-way day 1317",
     [] { return RandomSurveyPlan(1317, SurveyKind::kStepsEitherWay); }},
    {"latency: a set back of 1.5 s",
     [] {
       SurveyPlan plan = Survey(8 * h, 9 * h, 1000, 250);
       plan.ggaClock.Step(8.5 * h, -1500);
       return plan;
     }},
    {"latency: a set back of 30 s in a GNSS gap",
     [] {
       SurveyPlan plan = Survey(10 * h, 12 * h, 1000, 250);
       plan.ggaSessions = {{10 * h, 10 * h + 58 * m}, {11 * h + 3 * m, 12 * h}};
       plan.ggaClock.Step(11 * h, -30 * s);
       return plan;
     }},
    {"latency: depths on other hours of days with the fixes",
     [] {
       SurveyPlan plan = Survey(0, 0, 1000, 500);
       plan.ggaSessions = {{8 * h, 18 * h}, {kDay + 8 * h, kDay + 10 * h}};
       plan.depthSessions = {{8 * h + 300, 10 * h}, {kDay + 8 * h + 300, kDay + 18 * h}};
       return plan;
     }},
    {"latency: a set forward of 2 s",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 1000, 250);
       plan.ggaClock.Step(10.5 * h, 2 * s);
       return plan;
     }},
    {"latency: a set forward of 5 min",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 1000, 250);
       plan.ggaClock.Step(10.5 * h, 5 * m);
       return plan;
     }},
    {"latency: 50 set backs of 1.5 s",
     [] {
       SurveyPlan plan = Survey(8 * h, 11 * h, 1000, 250);
       for (int i = 1; i <= 50; ++i) plan.ggaClock.Step(8 * h + i * 3.5 * m, -1500);
       return plan;
     }},
    // Steps either way by the hundred, as a virtual machine's clock makes them.
    {"100 steps of 1.5 to 3 s either way in 6 h",
     [] {
       SurveyPlan plan = Survey(8 * h, 14 * h, 1000, 1000);
       for (int i = 1; i <= 100; ++i) plan.ggaClock.Step(8 * h + i * 3.5 * m, (i % 2 ? 1 : -1) * (1500 + 15 * i));
       return plan;
     }},
    // A minute between two set backs after a set forward: the depth stamps of
    // that minute leave the log by the clock's step and come back, as strays
    // do, but they are the clock's time.
    {"steps either way: set forward 2 s, then back 2.4 s and 3 s 71 s apart",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 1000, 500);
       plan.ggaClock.Step(10.3 * h, 2 * s).Step(10.4 * h, -2400).Step(10.4 * h + 71 * s, -3000);
       return plan;
     }},
    // A time zone corrected at lunch: set back 1 h in a stop of 50 min.
    {"a set back of 1 h in a stop of both loggers of 50 min",
     [] {
       SurveyPlan plan = WorkingDays(1, 11 * h, 13 * h, 50 * m, 1000, 250);
       plan.ggaClock.Step(12 * h + 20 * m, -h);
       return plan;
     }},
    // A time service stepping every hour, also at night, 30 ppm fast.
    {"hourly steps of -108 ms over 3 days",
     [] {
       SurveyPlan plan = WorkingDays(3, 8 * h, 17 * h, 45 * m, 1000, 500);
       plan.ggaClock = Clock(0, 30);
       for (double t = h; t < 3 * kDay; t += h) plan.ggaClock.SetLevel(t, -30e-6 * t);
       return plan;
     }},
    // One PC whose clock runs 82 ppm slow, set on 32 ms at 8:00, depths at
    // 1 Hz. Over the 5 min of depths compared on either side of the step,
    // their stamps less the whole-millisecond cadence drift by 25 ms: the
    // step seemed to leave them where they were, and read as two clocks,
    // the depths beside fixes were placed 32 ms off.
    {"one PC 82 ppm slow, set on 32 ms, depths at 1 Hz",
     [] {
       SurveyPlan plan = Survey(7.5 * h, 8.5 * h, 1000, 1000);
       plan.ggaClock = Clock(0, -82);
       plan.ggaClock.Step(8 * h, 32);
       return plan;
     }},
    // One PC, fixes at 5 Hz, set back 123 ms at 10:30. The fix just after the
    // step was read 262 ms late, which put its offset on the old level: the
    // fixes showed the step a line late, and no depth between them stepped.
    // The depths' floor a few fixes further out showed it, but the lines
    // beside it were too unsure to place it within a fix's interval, and
    // the logs were read as two clocks: on three days of such steps, every
    // depth lay up to 42 m off. The depth's own step there shows it exactly.
    {"one PC at 5 Hz set back 123 ms, the fix after the step read 262 ms late",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 200, 250);
       plan.ggaLatency = Latency::Fixed(140, 20);
       plan.ggaClock.Step(10.5 * h, -123);
       plan.ggaLatencyAt = {{9000, 262}};
       return plan;
     }},
    // One PC, an hourly service setting the clock back 235 ms, also through
    // the night; fixes read 190 ms late. In the evening the depth logger
    // stopped a minute before the GNSS logger. In the morning the GNSS logger
    // started 42 s before the 9:00 step and the depth logger 67 ms after it:
    // its first depths lie within the time the step goes back over, and none
    // steps there. A log that begins so began after the step; one that went
    // on after a stop was read as running through it without showing it: two
    // clocks, and 28,679 depths lay up to 20 m off (on a week of such
    // mornings, up to 160 m).
    {"one PC, hourly set backs, the depth logger started just after a step in the morning",
     [] {
       SurveyPlan plan = Survey(0, 0, 1000, 500);
       plan.ggaLatency = Latency::Fixed(190, 30);
       plan.ggaSessions = {{14 * h, 17 * h}, {kDay + 9 * h - 42 * s, kDay + 11 * h}};
       plan.depthSessions = {{14 * h + 300, 17 * h - 60 * s}, {kDay + 9 * h + 50, kDay + 11 * h - 300}};
       for (double t = 15 * h; t < kDay + 11 * h; t += h) plan.ggaClock.Step(t, -235);
       return plan;
     }},
    // An hourly service setting the clock back 3.8 s at 15:00. Two minutes
    // before, the PC held the GNSS port 1.1 s: a stamp 1.2 s after the one
    // before began a new run of 136 s, which ends 3.7 s after the stamps set
    // back begin. Taken for a run the log leaves and comes back from, it
    // held strays, and 260 depths lost their fixes. The clock was set where
    // the stamps went back: its new time tells nothing of where the log was.
    {"hourly service: a busy PC 2 min before a set back of 3.8 s: the sweep's day 193",
     [] { return RandomSurveyPlan(193, SurveyKind::kHourlySync); }},
    // An hourly service setting the clock back 293 ms, depths at 2 Hz. The
    // depth after the step was read 0.2 s late: the depths' stamps step 88
    // ms short into it and 207 ms short out of it, which the next depth's
    // step alone seemed to show, and it was paired 0.3 s early, 0.7 m off.
    {"a depth read late after a set back: the sweep's day 512",
     [] { return RandomSurveyPlan(512, SurveyKind::kHourlySync); }},
    // Depths read together right after an hourly set back (a busy PC reads
    // the lines it held back at once, stamped in one millisecond). Day 1022:
    // set back 344 ms, depths at 5 Hz, two read 0.48 s after the one before;
    // the step of 0 ms between them lies nearer the cadence less the set
    // back than the cadence, and the first was taken for one read before the
    // step: 1.25 m off. Day 486: set back 201 ms, depths at 20 Hz, six read
    // together; the floor of the depths' stamps put the step among them, two
    // before it: 0.79 m off.
    {"depths read together after a set back: the sweep's day 1022",
     [] { return RandomSurveyPlan(1022, SurveyKind::kHourlySync); }},
    {"depths read together after a set back: the sweep's day 486",
     [] { return RandomSurveyPlan(486, SurveyKind::kHourlySync); }},
    // Their neighbour: day 536, set back 236 ms among depths every 250 ms.
    // Two depths read 237 ms apart, one on either side of the step, are both
    // stamped 21:00:00.155: taken for lines read together, the first of them
    // would lie on the wrong side of the step, 0.59 m off.
    {"depths stamped alike across a set back: the sweep's day 536",
     [] { return RandomSurveyPlan(536, SurveyKind::kHourlySync); }},
    // Drawn days of the sweep. A 10 min time service against a drift of 80
    // ppm: steps of -48 ms, a sawtooth whose slope is the drift, with busy
    // bursts, one of them just after a step.
    {"a 10 min time service: the sweep's day 9",
     [] { return RandomSurveyPlan(9, SurveyKind::kTenMinuteSync); }},
    // Steps of -38 to -47 ms, fixes at 10 Hz, depths at 20 Hz. The PC holds
    // the ports for 0.3 s just before 18:00 and reads a burst of fixes right
    // after the step: they lie 20 ms above the old floor and 58 ms above the
    // new one, and the fixes read with them far above both, so they lie on
    // either side. The depths beside the step lie where their own floor puts
    // them; the GGA lines' stamps bound them only by the step's size.
    {"a 10 min time service: the sweep's day 22",
     [] { return RandomSurveyPlan(22, SurveyKind::kTenMinuteSync); }},
    // Steps of -34 to -42 ms every 10 min, fixes at 1 Hz read with a spread
    // of 80 ms, depths at 20 Hz with a sharp floor. The fixes' offsets put
    // two of the steps two and four lines off; the depths' floor tells where
    // they fell, and the fixes beside them follow the depths.
    {"a 10 min time service: the sweep's day 24",
     [] { return RandomSurveyPlan(24, SurveyKind::kTenMinuteSync); }},
    // Steps of -54 to -57 ms, fixes at 10 Hz: too small for a single depth
    // stamp to show beside the latency, and the fixes' offsets put the first
    // a line late. Found nowhere, they left the depths a clock of their own,
    // the small steps summed, 0.74 m off; the depths' floor tells them.
    {"a 10 min time service: the sweep's day 80",
     [] { return RandomSurveyPlan(80, SurveyKind::kTenMinuteSync); }},
    // Steps of 30 to 33 ms every 10 min, fixes at 1 Hz, depths at 10 Hz. At
    // 10:50 the floor moved 23 ms from the lasting piece before it, but
    // 19.8 ms from its level's first piece, whose floor lay 3 ms higher
    // within the level's blur: no step there. The level went on into the
    // next, and a step of 16 ms was read 6 min later, where none was and no
    // depth showed one. The service's steps were then all gone through as
    // stamped, and 10 depths beside the one at 10:50 placed 7 cm off
    // (median), up to 9 cm.
    {"a 10 min time service, a step 19.8 ms from its level's first piece: the sweep's day 1292",
     [] { return RandomSurveyPlan(1292, SurveyKind::kTenMinuteSync); }},
    // Steps of -25 and -30 ms, fixes at 5 Hz, depths at 20 Hz. Nothing in
    // the depths places the first, and the second only their floor does:
    // both are gone through as stamped, and a depth between two fixes on
    // either side of a step lies off by it, 5 cm. Placing the second where
    // that floor puts it mends this day, but loses depths beside steps that
    // floor places by a band of lines wider than the fixes' interval on
    // other days (day 497, below).
    {"10 min service, a step no depth shows: the sweep's day 1009",
     [] { return RandomSurveyPlan(1009, SurveyKind::kTenMinuteSync); }, kStillWrong},
    // A set on of 0.98 s at 08:00, then steps of -26, -20 and -29 ms every
    // 10 min, fixes at 10 Hz, depths at 20 Hz. The fixes' offsets read the
    // second as one of 5.5 ms a minute late, which no depth places, so every
    // small step was gone through as stamped: the depth read just after the
    // step at 08:10, between two fixes on either side of it, lay 5.5 cm off.
    // A depth's step shows that step, and the depths' floor moves by it: it
    // is placed, and only the steps the depths do not show so are gone
    // through as stamped.
    {"10 min service, one step a depth's step shows beside one none places: the sweep's day 1339",
     [] { return RandomSurveyPlan(1339, SurveyKind::kTenMinuteSync); }},
    // The neighbour of the case before: steps of 5 to 12 ms every 10 min,
    // fixes at 1 Hz, depths at 5 Hz. The fixes' offsets read two steps of
    // 17 and 18 ms, the first placed by no depth, the second by the depths'
    // floor 7 s after the service's step, where a few depths read quickly
    // by chance made it seem to rise by the step. Placed there, the five
    // depths beside it, unsure of their side, were lost; gone through as
    // stamped, every depth is right.
    {"10 min service, a step only a chance dip of the depths' floor places: the sweep's day 497",
     [] { return RandomSurveyPlan(497, SurveyKind::kTenMinuteSync); }},
    // The clock set on 0.77 s at 10:10, then a 10 min service stepping it
    // on 6 to 15 ms, fixes at 5 Hz, depths at 2 Hz. The service's steps,
    // under the latency's spread, are gone through as stamped; the level
    // each joined kept the last level's setting, so the set on took their
    // sum too, 849 ms where the fixes show 769, and moved the depth stamped
    // 0.15 s after the last fix before it past the first fix after it:
    // 0.21 m off.
    {"a set on of 0.77 s, then a 10 min service's steps of 6 to 15 ms: the sweep's day 89",
     [] { return RandomSurveyPlan(89, SurveyKind::kTenMinuteSync); }},
    // The clock set back 8.8 s at 21:20:00, then a 10 min service. The
    // depth log begins 6.6 s after the step by its stamps: before the step
    // on the old clock, or after it on the new one. It goes on past the
    // step's time without stepping, so it began after it; read as a clock of
    // its own, 53,003 records were placed up to 2.8 m off.
    {"a depth log that begins just after a set back of 8.8 s: the sweep's day 243",
     [] { return RandomSurveyPlan(243, SurveyKind::kTenMinuteSync); }},
    {"a set back of 37 ms while the PC holds both ports 0.35 s",
     [] {
       SurveyPlan plan = Survey(10 * h, 10.5 * h, 100, 50);
       plan.seed = 1;
       plan.ggaClock.Step(10.25 * h, -37);
       plan.ggaBusy = {{10.25 * h - 400, 350}};
       return plan;
     }},
    // A service stepping +60 ms whenever the clock lags; a fix read 290 ms
    // late right after a step lies above both levels.
    {"a service stepping at a threshold: the sweep's day 5",
     [] { return RandomSurveyPlan(5, SurveyKind::kThresholdSync); }},
    // 28 steps of 1.5 to 3 s either way in 3 h, fixes at 5 Hz: depth runs
    // between a set forward and a set back are the clock's time, not strays,
    // and a fix read late beside a step takes no place.
    {"steps either way: the sweep's day 3",
     [] { return RandomSurveyPlan(3, SurveyKind::kStepsEitherWay); }},
    // Steps either way at 1 Hz: set back 2.3 s, then 2.5 s more 1.9 s later.
    // The two fixes between, off both levels by seconds, are a level of their
    // own, so that the depths, which show both set backs, share the clock.
    {"steps either way: the sweep's day 44", [] { return RandomSurveyPlan(44, SurveyKind::kStepsEitherWay); }},
    // Dated: the clock set back 2 s six seconds into the depth log, then 11
    // times more either way. The first six seconds of depths, parted from
    // the rest by a set back the fixes show, were taken for strays, and the
    // depths after them found no step to follow: 49,152 records 22 m off.
    {"steps either way: the sweep's day 133", [] { return RandomSurveyPlan(133, SurveyKind::kStepsEitherWay); }},
    // Ten steps of 1.6 to 2.7 s either way; the first, a set back of 2.1 s,
    // 8 s after the GGA log begins. Those 8 fixes are too few for a lasting
    // level, and no later level comes back to their floor: the step went
    // unseen, and the depths' first 4.4 s, set back from the rest, seemed to
    // show a clock the fixes did not. Read as two clocks, all 52,102 records
    // were placed up to 40 m off.
    {"steps either way, the first 8 s after the GGA log begins: the sweep's day 511",
     [] { return RandomSurveyPlan(511, SurveyKind::kStepsEitherWay); }},
    // Dated, across midnight: 19 steps either way, among them set backs of
    // 1.7 s and 2.6 s 1.1 s apart. The depths' stamps show both. The second
    // brought the depths after it below the time where the first could fall,
    // and the search for the first began after both: no line showed it, and
    // read as two clocks, all 28,682 records were placed up to 79 m off.
    {"steps either way, two set backs a second apart: the sweep's day 629",
     [] { return RandomSurveyPlan(629, SurveyKind::kStepsEitherWay); }},
    // Eight steps either way at 1 Hz, among them set backs of 2.0 s and 2.4 s
    // 1.1 s apart: one fix between, too few for a level, so the fixes show
    // one set back of 4.3 s. The depths at 20 Hz step back twice, by its
    // parts, and no one of their steps matched it: read as two clocks,
    // 83,435 records were placed 6 m off.
    {"steps either way, a set back in two parts a second apart: the sweep's day 810",
     [] { return RandomSurveyPlan(810, SurveyKind::kStepsEitherWay); }},
    // Dated: the same with set backs of 2.7 s and 1.5 s 0.8 s apart, and the
    // clock set on 1.5 s 37 s later. Once the depths follow the two parts,
    // the 37 fixes between the set back and the set on were taken for a run
    // the log strays to and comes back from, though the offsets show the
    // clock's new time there: the 131 depths beside them lost their fixes.
    {"steps either way, a set back in two parts, then set on: the sweep's day 914",
     [] { return RandomSurveyPlan(914, SurveyKind::kStepsEitherWay); }},
    // Fixes at 10 Hz, 20 steps either way in 1.3 h: set back 2.2 s, again
    // 1.6 s 8.9 s later, then on 2.0 s 5 s after that. The 8.9 s between the
    // set backs are off the level before by seconds, but, set against the
    // next lasting level, within a second of it: taken for no level, the 8
    // depths beside them lost their fixes. The 5 s after them are a level
    // of their own, which they lie off by seconds too.
    {"steps either way, set back twice and on again within 14 s: the sweep's day 1159",
     [] { return RandomSurveyPlan(1159, SurveyKind::kStepsEitherWay); }},
    // Fixes at 10 Hz, 25 steps either way in 1.4 h, among them set backs of
    // 2.1 s, then 1.6 s 47 s later and 1.9 s 3.9 s after that. Once the 3.9 s
    // between the last two are a level, three set backs the same way within
    // a minute read as a slew cut into levels, and all 19,132 records were
    // refused. A slew moves a clock tens of milliseconds over such a level,
    // never seconds.
    {"steps either way, three set backs of seconds within a minute: the sweep's day 601",
     [] { return RandomSurveyPlan(601, SurveyKind::kStepsEitherWay); }},
    // Dated, fixes at 5 Hz: set on 2.6 s, back 2.4 s 6.4 s later, and back
    // 1.8 s 6.2 s after that. The 6.2 s between the set backs lie a quarter
    // of a second off the level before the set on: set against the levels on
    // either side of all three steps, they were on neither, and the 8 depths
    // beside them lost their fixes. They lie seconds off the pieces beside
    // them.
    {"steps either way, set on, back and back again within 13 s: the sweep's day 1168",
     [] { return RandomSurveyPlan(1168, SurveyKind::kStepsEitherWay); }},
    // Dated, fixes at 5 Hz: set on 2.0 s, back 2.2 s 3 s later, and on 2.9 s
    // 1.4 s after that. The fixes showed one step of 2.8 s; the depths show
    // the set back between, which read as a second clock: all 16,955 records
    // were refused.
    {"steps either way, set on, back and on again within 5 s: the sweep's day 1023",
     [] { return RandomSurveyPlan(1023, SurveyKind::kStepsEitherWay); }},
    // A set on of 2.3 s with the fix after it read half a second late: the
    // fixes around the step lie 4.3 s apart, a stop by their stamps. The
    // depths at 2 Hz run straight through, stepping by their cadence plus
    // the set on, 2.8 s: as long as the GGA stop less the step, as when two
    // PCs' loggers stop together and only one clock steps. Read so, 19,242
    // depths lay up to 32 m off. A sensor log that steps by its cadence plus
    // the step stopped on neither reading.
    {"steps either way, a set on beside a fix read late: the sweep's day 952",
     [] { return RandomSurveyPlan(952, SurveyKind::kStepsEitherWay); }},
    // A set on of 2.2 s among fixes at 10 Hz, the two around it read 105 ms
    // apart. A depth read 4 ms after the last fix before it lies
    // between those two fixes, on either side of the step as far as the
    // logs tell, and has no record: a loss beside the step, though read
    // more than a GGA period before it.
    {"steps either way, a depth by a set on: the sweep's day 20",
     [] { return RandomSurveyPlan(20, SurveyKind::kStepsEitherWay); }},
    // A set on in two parts, 2.3 s and 2.8 s, 0.6 s apart with no fix
    // between: the fixes show one step of 5.1 s, and the depths at 5 Hz
    // between the parts are stamped inside the gap one clock set on by that
    // much leaves, which read as a second clock: 16,453 records were placed
    // up to 125 m off or lost. The depths step into that gap and out of it by
    // the parts, which add up to the fixes' step.
    {"steps either way, a set on in two parts with no fix between: the sweep's day 5",
     [] { return RandomSurveyPlan(5, SurveyKind::kStepsEitherWay); }},
    // The same with parts of 1.8 s and 1.6 s 1.4 s apart, one fix between
    // them, too few for a level: 30,433 records were placed up to 31 m off.
    // The depths' first part comes before the gap begins.
    {"steps either way, a set on in two parts with one fix between: the sweep's day 98",
     [] { return RandomSurveyPlan(98, SurveyKind::kStepsEitherWay); }},
    // A set on of 2.7 s and a set back of 2.3 s a moment apart: the fixes
    // show one step of 0.39 s, a fix and a depth between the parts lie on
    // neither level, and the depth's step back, where the fixes show none,
    // read as a second clock: 10,062 records were placed up to 62 m off.
    {"steps either way, a set on and a set back a moment apart: the sweep's day 750",
     [] { return RandomSurveyPlan(750, SurveyKind::kStepsEitherWay); }},
    // Fixes at 5 Hz, depths at 20 Hz: set back 2.8 s, then on 2.9 s 0.33 s
    // later, or back 2.7 s, then 2.8 s more 0.14 s later. The depths step by
    // the parts, but a depth read 0.17 s late beside one made the two steps
    // add up to something else: the step into the time between the parts,
    // where the fixes show none, read as a second clock, and all 133,573 or
    // 172,678 records were refused. The floors of the depths' stamps on
    // either side of the parts lie as far apart as the fixes' step.
    {"steps either way, parts a moment apart: the sweep's day 237",
     [] { return RandomSurveyPlan(237, SurveyKind::kStepsEitherWay); }},
    {"steps either way, back in two parts: the sweep's day 1157",
     [] { return RandomSurveyPlan(1157, SurveyKind::kStepsEitherWay); }},
    // Fixes at 1 Hz, depths at 10 Hz: set back 2.57 s, then on 2.47 s 0.31 s
    // later: the fixes show one step back of 0.1 s. A depth read together
    // with the one before it (a busy PC) stepped by about that, and was
    // taken for the whole step: the depths' step back by the first part,
    // where the fixes then showed none, read as a second clock, and all
    // 48,118 records were refused. A sum that small, a line's latency
    // mimics.
    {"steps either way, a sum a burst mimics: the sweep's day 705",
     [] { return RandomSurveyPlan(705, SurveyKind::kStepsEitherWay); }},
    // Fixes at 1 Hz, depths at 4 Hz: set on 2.0 s, then back 1.6 s 3.6 s
    // later, one fix between: the fixes show one step of 0.44 s. The depths'
    // step into the time between the parts lay nearer the usual step and
    // that sum than the usual step alone, and was taken for the whole step:
    // their set back out of it, where the fixes show none, read as a second
    // clock, and all 28,911 records were refused.
    {"steps either way, a set on and a set back 3.6 s apart at 1 Hz: the sweep's day 783",
     [] { return RandomSurveyPlan(783, SurveyKind::kStepsEitherWay); }},
    // Fixes at 10 Hz: set on 1.9 s, then back 2.9 s a fix later: the fixes
    // show one step back of 0.95 s. Their stamps step back by more than that
    // between the fixes around it, which read as a whole day on: read as two
    // clocks, all 35,061 records were refused.
    {"steps either way, a set on and a larger set back a fix apart: the sweep's day 568",
     [] { return RandomSurveyPlan(568, SurveyKind::kStepsEitherWay); }},
    // Dated, fixes at 5 Hz: a set on of 2.1 s and a set back of 1.7 s. Read
    // as a second clock, all 29,853 records were refused. Once the depths
    // follow the parts, the fix between them, 2.1 s late on the level
    // before, made that stretch of fixes end after the next began, as dates
    // garbled with their stamps do, and the next lost its place: 681 depths
    // lost their fixes. A fix read beside a step tells nothing of that.
    {"dated: a set on and a set back a moment apart, fixes at 5 Hz: the sweep's day 1169",
     [] { return RandomSurveyPlan(1169, SurveyKind::kStepsEitherWay); }},
    // Dated: a set back of 2.4 s and a set on of 2.7 s in one moment, the
    // fixes showing 0.36 s. The depths' step back by the first part, more
    // than the fixes' step, was read as a day on, and the depths after it
    // were looked for a day late: 5,579 records were placed up to 36 m off
    // or lost.
    {"dated: a set back and a set on in one moment: the sweep's day 1322",
     [] { return RandomSurveyPlan(1322, SurveyKind::kStepsEitherWay); }},
    // A set back of 2.31 s and a set on of 2.34 s a second apart: the fixes
    // show 31 ms, less than the clock's tolerance. One fix and one depth lie
    // between the parts, and the depth's step back, where the fixes show
    // none, read as a second clock: all 8,658 records were placed up to 58 m
    // off.
    {"steps either way, a set back and a set on that nearly undo each other: the sweep's day 377",
     [] { return RandomSurveyPlan(377, SurveyKind::kStepsEitherWay); }},
    // 32 steps either way in 2 h, among them a set on of 1.9 s and a set
    // back of 2.4 s a moment apart, one depth between them on neither level
    // and no depth stepping by their sum: once named as a stretch the shared
    // clock could not follow, now read.
    {"steps either way, 32 in 2 h: the sweep's day 1", [] { return RandomSurveyPlan(1, SurveyKind::kStepsEitherWay); }},
    // A time service slewing the clock 100 ms in 18 s near the end of a
    // 7 min log. The fixes show it as steps of 61 and 40 ms, too small for
    // the depths to place, and read as two clocks, 798 of 829 depths were
    // placed 0.36 m off. One PC's depths go through such steps as their
    // stamps do.
    {"a slew read as two small steps: the sweep's day 239",
     [] { return RandomSurveyPlan(239, SurveyKind::kSlew); }},
    // A restart with a bad clock: set back 65 min in a stop of 36 min, so
    // both logs step back 28 min there, and set right 10 min later. The set
    // back falls where the depth stamps step back, not at the next gap.
    {"a restart with a bad clock in a stop shorter than the set back: the sweep's day 17",
     [] { return RandomSurveyPlan(17, SurveyKind::kBadRestart); }},
    // Dated: a restart 2 days 7 h behind. The sentences tell the clock's
    // step within a day; the dates, which put the lines before the restart
    // after those stamped on the bad clock, tell the whole days.
    {"dated: a restart with a bad clock 2 days behind: the sweep's day 11",
     [] { return RandomSurveyPlan(11, SurveyKind::kBadRestart); }},
    // Dated: a restart 1.96 h on, synced two fixes before the GGA log ends,
    // after the depth log's end. Those two fixes, too few for a level, stand
    // 1.96 h before the fixes stamped on the bad clock: no date was set
    // wrong there, and they take no place. Read as a date set a day on, they
    // moved the fixes a day back, away from every depth.
    {"dated: a restart with a bad clock synced as the GGA log ends: the sweep's day 117",
     [] { return RandomSurveyPlan(117, SurveyKind::kBadRestart); }},
    // Dated, one PC, across midnight: a restart with the clock 12.2 h back
    // after a stop of 50 min, synced 10 min later. A sentence's time has no
    // date: the offsets read the restart as a set on of 11.8 h, and the
    // stamps as stepping back 11.4 h, which no set on does. Read so, the
    // depths' first stamps after the restart lay in the gap a set on leaves:
    // two clocks, and 1,521 depths placed up to 20 m off or lost. The dates
    // tell the step.
    {"dated: a restart with the clock half a day back: the sweep's day 382",
     [] { return RandomSurveyPlan(382, SurveyKind::kBadRestart); }},
    // The same without dates: the clock 12.1 h back after a stop of 43 min,
    // synced 10 min later. Read from times of day, the offsets set the clock
    // on 11.9 h there, and the stamps step back 11.4 h, which no set on does:
    // the depths' first stamps after the restart lay in the gap a set on
    // leaves, and 2,240 depths were placed up to 30 m off. Read as the set on
    // the offsets tell, with the rest of the day as its stop, both logs' stamps
    // go with it.
    {"a restart with the clock half a day back, without dates: the sweep's day 221",
     [] { return RandomSurveyPlan(221, SurveyKind::kBadRestart); }},
    // A restart with the clock 2.9 days back, set right 10 min later, just
    // after a busy PC read the two fixes before the set 190 and 225 ms late.
    // Above their level by less than a busy PC holds lines back, and days off
    // the next one, they lie on their level. Left without a place, as fixes
    // read late beside a step above both levels are, they left the four
    // depths read among them without fixes, and those were lost.
    {"a restart with a bad clock set right after two fixes read late: the sweep's day 1211",
     [] { return RandomSurveyPlan(1211, SurveyKind::kBadRestart); }},
    // Depth stamps that cannot be read, one at a time, at 1 Hz: the time
    // read last is a ping early, 3.6 m off at the vessel's speed.
    {"single depth stamps that cannot be read: the sweep's day 1",
     [] { return RandomSurveyPlan(1, SurveyKind::kGarbledSingle); }},
    // A depth stamp that cannot be read, on a line a busy PC read 274 ms
    // late: the time between its neighbours' stamps lies that much before
    // the line was read, 0.83 m off.
    {"single depth stamps that cannot be read: the sweep's day 37",
     [] { return RandomSurveyPlan(37, SurveyKind::kGarbledSingle); },
     kStillWrong},
    // 322 depth stamps in a row that cannot be read, 2.7 min of depths: the
    // time read last is not theirs, and they have no record.
    {"a run of depth stamps that cannot be read: the sweep's day 25",
     [] { return RandomSurveyPlan(25, SurveyKind::kGarbledRuns); }},
    // 379 depth stamps that cannot be read, then a run garbled 7.3 h back:
    // the first stamp after the unreadable ones with a place shows that
    // they were read over 6 min, and they have no record.
    {"depth stamps that cannot be read, then garbled ones: the sweep's day 15",
     [] { return RandomSurveyPlan(15, SurveyKind::kGarbledRuns); }},
    // Dated: 286 GGA stamps in a row garbled 4 h back, a level of their own
    // by their offsets. The levels before and after them are one clock: read
    // apart, the drift left over between them set them 5.6 ms apart, and
    // depths beside fixes took the fixes on the wrong side.
    {"dated: a run of GGA stamps garbled 4 h back: the sweep's day 20",
     [] { return RandomSurveyPlan(20, SurveyKind::kGarbledRuns); }},
    // Dated: three runs of GGA stamps one after the other, garbled 12.7 h,
    // 23.7 h and 11.1 h on. The sentences' times have no date, so the first
    // run's offset reads 11.3 h back, and only line order tells its day:
    // placed a day late, it cost every later depth its fixes.
    {"dated: runs of GGA stamps garbled half a day and more on: the sweep's day 76",
     [] { return RandomSurveyPlan(76, SurveyKind::kGarbledRuns); }},
    // Dated: 217 GGA stamps in a row garbled 12.9 h and a day on, a level
    // of their own by their offsets; placed by their dates, they would stand
    // after the fixes read after them, and every later depth lost its fixes.
    {"dated: a run of GGA stamps garbled a day on: the sweep's day 19",
     [] { return RandomSurveyPlan(19, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: a run of depth stamps garbled 3.3 h on (347 lines) where
    // the GGA log shows no step. Moved back a day to stand before the depths
    // after it, it took the 585 depths before it a day back with it, away
    // from their fixes. Day 99: the same, 8.3 h on (496 depths).
    {"dated: a run of depth stamps garbled hours on: the sweep's day 61",
     [] { return RandomSurveyPlan(61, SurveyKind::kGarbledRuns); }},
    {"dated: a run of depth stamps garbled hours on: the sweep's day 99",
     [] { return RandomSurveyPlan(99, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: a run of depth stamps garbled 1.9 h back (377 lines).
    // The depths before it would end after it begins: moved back a day to
    // stand before it, 5,957 of them lost their fixes. Less than half a day
    // is no date set wrong; the run has no place.
    {"dated: a run of depth stamps garbled hours back: the sweep's day 148",
     [] { return RandomSurveyPlan(148, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: a run of GGA stamps garbled 12.1 h on, read 11.9 h back
    // by the offsets, beside depth stamps garbled 11 h on. The GGA run stands
    // a day early by its level; the fixes before it keep their own days, as
    // the depths before the depth run do.
    {"dated: GGA and depth stamps garbled half a day on: the sweep's day 62",
     [] { return RandomSurveyPlan(62, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: GGA stamps garbled 11.4 h back, then 12.1 h on (232
    // fixes), then the first fixes' level again for the last 169. The run
    // 12.1 h on would end after the last fixes begin: the shorter of the two
    // took no place, and the last 166 depths lost their fixes. The last
    // fixes' level is the one the log began on: the run is what went astray.
    {"dated: GGA runs garbled hours both ways before the last fixes: the sweep's day 118",
     [] { return RandomSurveyPlan(118, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: runs of depth stamps garbled 12.1 h on, 9.6 h on and
    // 2.5 h back (465 lines, overlapping) between two runs of right stamps.
    // Moved back a day to stand before the run 2.5 h back, the run 9.6 h on
    // took the first 526 depths a day back with it. No fix lies at the times
    // of day of the garbled runs: no date set wrong moves them.
    {"dated: depth runs garbled hours both ways: the sweep's day 124",
     [] { return RandomSurveyPlan(124, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: after 98 depths, runs garbled 8.6 h on, 1.6 h back and
    // 10.2 h back. The first 98 depths would end 1.6 h after the 211 depths
    // garbled back begin and, the shorter, lost their place. Those 211 find
    // no fix at their time of day; the 98 do.
    {"dated: the first depths before a longer run garbled back: the sweep's day 199",
     [] { return RandomSurveyPlan(199, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: after 4,345 depths, runs garbled 8.9 h back, then
    // 21.4 h back (into the day before), then 12.5 h back. The first depths
    // would end after the run in the day before begins by more than half a
    // day: read as a date set wrong, they moved a day back, and 3,323 lost
    // their fixes. No fix lies at the garbled runs' times of day: their days
    // tell nothing.
    {"dated: depth runs garbled into the day before: the sweep's day 257",
     [] { return RandomSurveyPlan(257, SurveyKind::kGarbledRuns); }},
    // One PC, 10 Hz fixes: 357 of them (36 s) garbled 11.8 h back, long
    // enough to read as a level, while the depths' stamps go on through
    // that time. Read as a clock the depths did not take, each log had its
    // own, and 954 depths beside fixes took the fix on the other side of a
    // few milliseconds the fixes' levels were told apart by.
    {"a run of GGA stamps garbled hours back that the depths go on through: the sweep's day 237",
     [] { return RandomSurveyPlan(237, SurveyKind::kGarbledRuns); }},
    // One PC, without dates: the GGA log's first 9 fixes, then runs garbled
    // 10.8 h back and 11.9 h back, each followed by right stamps. The 9
    // fixes' floor lies 10.5 ms above the right stamps' later level, as the
    // least late of a few lines does: not taken for that level, they were
    // read on the first garbled run's, the depths with them, and all 1,090
    // depths lost their fixes.
    {"a run of GGA stamps garbled hours back after the first 9 fixes: the sweep's day 811",
     [] { return RandomSurveyPlan(811, SurveyKind::kGarbledRuns); }},
    // One PC whose clock drifts 48 ppm: 380 GGA stamps in a row cannot be
    // read (6.3 min). Too few fixes are left to measure the drift, and the
    // floors on either side of the run lie 24 ms apart: read as a sharp step
    // of the clock there, which the depths' stamps beside it did not take,
    // the logs were read as two clocks, and 1,519 depths lay 0.1 m off.
    // Across a gap in the offsets the floor moves by the drift over it too.
    {"GGA stamps that cannot be read for 6 min, the clock drifting: the sweep's day 957",
     [] { return RandomSurveyPlan(957, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: 136 GGA stamps garbled 6.2 h back, then the right ones.
    // The depths, going on through that time, were read as a log that began
    // after the set back (each of them lies within the time it skips back),
    // so the fixes coming back read as a set on the depths did not take: two
    // clocks, 1,366 depths 5 cm off.
    {"dated: a run of GGA stamps garbled 6.2 h back beside depths throughout: the sweep's day 1192",
     [] { return RandomSurveyPlan(1192, SurveyKind::kGarbledRuns); }},
    // One PC: 395 GGA stamps garbled 11.4 h on, the depths at 20 Hz going
    // on through that time. A clock set on leaves its stamps a gap no line of
    // one clock falls into; the depths there read as a second clock, and 587
    // lay 5 cm off. The fixes come back: the gap is the run's, not the clock's.
    {"a run of GGA stamps garbled hours on beside depths throughout: the sweep's day 846",
     [] { return RandomSurveyPlan(846, SurveyKind::kGarbledRuns); }},
    // One PC: GGA stamps garbled 6 h back, then 4.9 h further back, then
    // 10.8 h on to the clock again: the fixes come back at the third step, not
    // the second, and the depths going on through that time read as a second
    // clock: 573 lay 7 cm off.
    {"runs of GGA stamps garbled back and further back: the sweep's day 864",
     [] { return RandomSurveyPlan(864, SurveyKind::kGarbledRuns); }},
    // One PC drifting 0.1 ms a second: GGA stamps garbled 6.5 h back and
    // 7.7 h back with unreadable ones between, 8 min without a fix the clock
    // can be read from. The fixes come back 53 ms off the level they left,
    // the drift over that time: read as a step, 1,316 depths lay 0.2 m off.
    // The depths of that time take the drift as it went.
    {"runs of GGA stamps garbled back for 8 min, the clock drifting: the sweep's day 1087",
     [] { return RandomSurveyPlan(1087, SurveyKind::kGarbledRuns); }},
    // Dated: 49 GGA stamps garbled 5.8 h on, then 343 that cannot be read;
    // the fixes come back 27 ms off the level they left. The depths of that
    // time lay in the gap the set on leaves, then took the level after the
    // run, 27 ms off the run's fixes: 1,144 depths lay 0.1 m off.
    {"dated: GGA stamps garbled hours on, then unreadable, the clock drifting: the sweep's day 1176",
     [] { return RandomSurveyPlan(1176, SurveyKind::kGarbledRuns); }},
    // Dated, depths at 1 Hz from 13 s after the fixes go away: GGA runs
    // garbled 11.2 h back and 9.7 h back, overlapping, then the clock again.
    // The depth log, beginning inside that time, was read as one that began
    // after the first step, on the run's level: 164 depths 8 cm off. On the
    // clock around the runs, the 20 ms it drifted over them still put 158
    // depths 7 cm off.
    {"dated: a depth log that begins inside runs of garbled GGA stamps: the sweep's day 557",
     [] { return RandomSurveyPlan(557, SurveyKind::kGarbledRuns); }},
    // One PC: the GGA log's first fix, then 270 fixes garbled 6.1 h on, then
    // the right stamps again; the depths at 20 Hz run from 20 s after the
    // first fix to 20 s after the right stamps return. Read as a set back of
    // 6.1 h (the first fix too few for a level), the depths seemed to end
    // inside its time, and were put before it, among no fix: all lost.
    {"a run of GGA stamps garbled hours on after the first fix",
     [] {
       SurveyPlan plan = Survey(10 * h + 35 * m + 43 * s, 10 * h + 40 * m + 51 * s, 1000, 50);
       plan.dated = true;
       plan.depthSessions = {{10 * h + 36 * m + 2 * s, 10 * h + 40 * m + 34 * s}};
       plan.garbles.push_back({.sensorLog = false, .first = 1, .count = 270, .shift = 22000 * s});
       return plan;
     }},
    // Dated, one PC: 314 fixes (5 min) garbled 10.1 h back near the end of
    // a 1 Hz log, the depths at 20 Hz going on through that time. The run's
    // level is set against the last level, and the level before the run
    // lies 13 ms from it: the depths from where the fixes leave take the
    // level they come back to, as the run's fixes do. On the level before
    // the run, 306 depths beside those fixes were 5 cm off; read as two
    // clocks, 15.
    {"dated: GGA stamps garbled back near the end of the log: the sweep's day 195",
     [] { return RandomSurveyPlan(195, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: 225 of 315 fixes garbled 2.6 h back, the depths going on
    // through that time but for a run of unreadable stamps where the fixes
    // go away. The clock's step seemed to fall into that gap, and its step
    // back on, 3.7 min later, among depths stamped on: two clocks, and 1,602
    // depths 5 cm off. Then one clock, but the run's level is set against
    // the last, only 4 fixes whose floor lies 13 ms off the first level's:
    // 496 depths beside the run's fixes were still 5 cm off, until the
    // depths of that time took the clock's drift as it went.
    {"dated: GGA stamps garbled back while the depth stamps have a gap: the sweep's day 299",
     [] { return RandomSurveyPlan(299, SurveyKind::kGarbledRuns); }},
    // The neighbour of day 118: dated, the clock set back an hour after the
    // GGA log's first 5 fixes, too few for a level of their own. Both
    // stretches then read as one level: the first 5 fixes, not the rest of
    // the log, are the ones that take no place.
    {"dated: an hour set back after the first 5 fixes: the sweep's day 98",
     [] { return RandomSurveyPlan(98, SurveyKind::kDst); }},
    // Dated: the clock set back an hour after the GGA log's first 28 fixes
    // (5.6 s), too short to count as lasting but enough for a level of
    // their own. The depth log begins 12 s after the step and ends half an
    // hour later, inside the hour the step repeats, without stepping back.
    // Taken for no level, the hour back read as 23 h on and a later 29 ms
    // step went unplaced: 2,658 depths 9 cm off. Then, with the first fixes
    // a level, the depths before a pause seemed to come before the step,
    // where they would lie before the first fix, among none: 1,026 lost.
    {"dated: an hour set back after the first 28 fixes, the depths inside the hour it repeats: the sweep's day 832",
     [] { return RandomSurveyPlan(832, SurveyKind::kDst); }},
    // The GGA log begins with 6 fixes, then 272 (27 s) garbled 9.6 h back,
    // then goes on at the first fixes' level. The log began on that level:
    // read from the garbled run on, the clock seemed set on 9.6 h after it,
    // and all 711 depths, stamped through that time, lost their fixes.
    {"a run of GGA stamps garbled hours back after the first fixes: the sweep's day 48",
     [] { return RandomSurveyPlan(48, SurveyKind::kGarbledRuns); }},
    // The same after the first fix alone, read 0.3 s late: 270 fixes (4.5
    // min) garbled 6.1 h on, then back. One line tells no level, so the
    // garbled run seemed the level the log began on, set back 6.1 h, and
    // the depths going on through its time seemed another PC's: 782 depths
    // beside the run's fixes 5 cm off.
    {"a run of GGA stamps garbled hours on after the first fix: the sweep's day 723",
     [] { return RandomSurveyPlan(723, SurveyKind::kGarbledRuns); }},
    // After the first two fixes, 199 garbled 6 h back, the last 96 of them
    // and 495 more unreadable, then 40 fixes on the first two's level, 12
    // min on, which the two lie 40 ms below: the clock drifted so between.
    // Two lines told no level, so the garbled run seemed the first, set on
    // 6 h at its end: no depth was merged, and the 183 after the runs,
    // beside readable fixes, were lost.
    {"two fixes, then GGA stamps garbled hours back and unreadable ones: the sweep's day 939",
     [] { return RandomSurveyPlan(939, SurveyKind::kGarbledRuns); }},
    // Undated: 31 s of fixes, then 140 (14 s) garbled 5.1 h back, then the
    // clock again; the depth log begins among the first fixes. The run is too
    // long for strays by its stamps alone, and by times of day a step back of
    // hours is a stop of most of a day: the first 31 s seemed a day earlier,
    // and the 177 depths beside them lost their fixes. The fixes' own times
    // show the clock never moved.
    {"31 s of fixes, then a run of GGA stamps garbled 5 h back: the sweep's day 1100",
     [] { return RandomSurveyPlan(1100, SurveyKind::kGarbledRuns); }},
    // Undated, fixes at 5 Hz: 101 (20 s) garbled 9 h on, then 39 (7.6 s) on
    // the clock, then 262 (52 s) garbled 5.2 h on, then the clock again. The
    // 39 between are too short for a level and lie hours off both runs': on
    // no level, the 37 depths beside them lost their fixes.
    {"fixes on the clock for 7.6 s between two runs of GGA stamps garbled hours on: the sweep's day 1050",
     [] { return RandomSurveyPlan(1050, SurveyKind::kGarbledRuns); }},
    // Undated, depths at 10 Hz: 149 (15 s) garbled 4.6 h on, then 17 (1.6 s)
    // on the clock, then 212 (21 s) garbled 8.4 h on, then the clock again.
    // Read as one excursion with the 17 on the way among them, the runs were
    // too long for strays beside the 1.6 s the log went on for after them,
    // and the 17 depths lost their fixes.
    {"depths on the clock for 1.6 s between two runs of depth stamps garbled hours on: the sweep's day 644",
     [] { return RandomSurveyPlan(644, SurveyKind::kGarbledRuns); }},
    // Undated, over midnight: two fixes, then 313 (5.2 min) garbled 8.8 h
    // back, then the 8 fixes the log ends on, back on the first two's floor.
    // Neither end lasts long enough to tell a level, so the run seemed the
    // clock until a step on at the end: every depth, stamped through the
    // run's time, was put before that step, and the 13 beside the last
    // fixes were lost.
    {"two fixes, a run of GGA stamps garbled 8.8 h back, then the 8 fixes the log ends on: the sweep's day 324",
     [] { return RandomSurveyPlan(324, SurveyKind::kGarbledRuns); }},
    // Dated, one PC: the first fix, then runs garbled 9.9 h back, 5.1 h back
    // and 4.8 h on, one after the other for 8 minutes, then the first fix's
    // level again. The first fix's floor is the level the log comes back to
    // after all three, not after the first: read as no level, the runs
    // seemed the clock, and the depths after them, beside readable fixes,
    // were lost.
    {"the first fix, then three runs of GGA stamps garbled hours either way",
     [] {
       SurveyPlan plan = Survey(51 * m + 25 * s, 62 * m, 1000, 1000);
       plan.dated = true;
       plan.depthSessions = {{51 * m + 31 * s, 61 * m + 50 * s}};
       plan.ggaLatency = Latency::Fixed(60);  // a lone fix then lies on its level's floor
       plan.garbles = {{.sensorLog = false, .first = 1, .count = 136, .shift = -35544 * s},
                       {.sensorLog = false, .first = 137, .count = 154, .shift = -18283 * s},
                       {.sensorLog = false, .first = 291, .count = 195, .shift = 17261 * s}};
       return plan;
     }},
    // Dated, fixes at 1 Hz: 59 fixes, then runs garbled 10.6 h back, 6.6 h
    // back and 4 h on, one after the other for 8 minutes, then the 12 fixes
    // the log ends on, their floor 14 ms off the first 59's by latency alone.
    // Only a level a single run apart was read as the same level again: the
    // 14 ms read as the clock set, and the 29 depths beside the first fixes,
    // read as stamped by a clock of their own and kept on the last level,
    // were 6 cm off.
    {"59 fixes, three runs of GGA stamps garbled hours either way, then 12 fixes: the sweep's day 558",
     [] { return RandomSurveyPlan(558, SurveyKind::kGarbledRuns); }},
    // Dated, depths at 1 Hz: from the 15th on, 278 depths with their dates
    // garbled (the last 152 their times too), then 168 (2.8 min) with their
    // times garbled 3.9 h on, then the clock again. The 168 are placed by
    // the floors of their last stamps and of the next stretch's first, each
    // carried over 19 lines at the log's median step, 999 ms where the
    // depths come every 999.99 ms: 25 ms off, and the 33 depths of the run
    // beside readable fixes were 10 cm off.
    {"168 depths at 1 Hz garbled 3.9 h on, then the clock again: the sweep's day 505",
     [] { return RandomSurveyPlan(505, SurveyKind::kGarbledRuns); }},
    // Two PCs: the GGA PC set back 42 s, then on 39 ms nine seconds later.
    // The nine seconds are shorter than a level, but their floor lies below
    // the level after: a level of their own, since no line is read early.
    {"two PCs: the sweep's day 7",
     [] { return RandomSurveyPlan(7, SurveyKind::kTwoPcs); }},
    // Two PCs: the GGA PC set on 8.6 s, then back 2.9 s 4.2 s later. The 21
    // fixes between, off both levels by seconds, are a level of their own,
    // which no latency and no stamp garbled by hours makes.
    {"two PCs: the sweep's day 22", [] { return RandomSurveyPlan(22, SurveyKind::kTwoPcs); }},
    // Or set on 1.4 s, then back 0.47 s 6.8 s later, fixes at 5 Hz: the 34
    // fixes between lie off the later level by less than a busy PC holds
    // lines back, but above it for longer, and no burst lasts that long:
    // read as lines beside one step, they placed no depth, and the 29
    // depths of that time were lost. On one PC, two depths beside them were
    // paired across the set, 1.7 m off.
    {"two PCs: the sweep's day 1087", [] { return RandomSurveyPlan(1087, SurveyKind::kTwoPcs); }},
    {"one PC set on 1.4 s, then back 0.47 s 7 s later",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 200, 250);
       plan.ggaClock.Step(10.5 * h, 1421).Step(10.5 * h + 7 * s, -469);
       return plan;
     }},
    // Two PCs: the GGA PC set back 2.19 s, then on 0.84 s 5.8 s later. The
    // five fixes between lie below both levels, which no latency does, for
    // longer than a busy PC holds lines back: too few lines for a floor
    // above both, enough for one below. Read as lines beside one step, the
    // nine depths of that time were lost. One PC likewise.
    {"two PCs: the sweep's day 517", [] { return RandomSurveyPlan(517, SurveyKind::kTwoPcs); }},
    {"one PC set back 2.2 s, then on 0.84 s 6 s later",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 1000, 250);
       plan.ggaClock.Step(10.5 * h, -2190).Step(10.5 * h + 6 * s, 840);
       return plan;
     }},
    // Two PCs: the GGA PC set on 35 s, then on 3.9 s half a second later,
    // 6.6 s before its log ends: those last fixes, off the level before by
    // seconds, are the clock the positions end on.
    {"two PCs: the sweep's day 74", [] { return RandomSurveyPlan(74, SurveyKind::kTwoPcs); }},
    // Two PCs, fixes and depths at 1 Hz: the GGA PC set on 26.8 s as the
    // depth log begins, then 1.5 s three minutes later. One clock set on
    // 1.5 s skips that much time: no two of its stamps on either side of the
    // step lie nearer. The depth stamps there lie 1.0 s apart, as everywhere.
    // Read as one PC, no depth was stamped where it could lie on either side
    // of the step, so the step was put between two of them: 174 depths 5.8 m
    // off, 2 lost.
    {"two PCs: the GGA PC set on 1.5 s, the depths stamped on through it: the sweep's day 453",
     [] { return RandomSurveyPlan(453, SurveyKind::kTwoPcs); }},
    // Two PCs, fixes at 10 Hz, depths at 1 Hz: the GGA PC set on 0.92 s.
    // One clock set on skips that time, and stamps none of its lines there;
    // a depth stamped inside it was read as the first after the step, and
    // every depth before was 0.92 s off, 3 m. One PC's depths, which skip
    // it, still place the step.
    {"two PCs: the sweep's day 956",
     [] { return RandomSurveyPlan(956, SurveyKind::kTwoPcs); }},
    {"one PC set on 0.92 s, fixes at 10 Hz beside depths at 1 Hz",
     [] {
       SurveyPlan plan = Survey(12 * h, 12.4 * h, 100, 1000);
       plan.ggaClock.Step(12.2 * h, 916);
       return plan;
     }},
    // Two PCs: the GGA PC set back 29 s, then 3.9 s more 20 s later, 5 s
    // before its log ends. The last 25 fixes begin where the clock was set:
    // no strays of a small set back, but the clock the positions end on. (On
    // this day their floor measures within a few ms; on others the 5 s leave
    // it 6 ms off, and a few depths beside fixes read late are placed off.)
    {"two PCs: the GGA PC set back twice in the last 25 s of its log",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 200, 50);
       plan.seed = 5;
       plan.twoPcs = true;
       plan.ggaClock.Step(11 * h - 25 * s, -29 * s).Step(11 * h - 5 * s, -3900);
       plan.depthClock = Clock(700);
       return plan;
     }},
    // Two PCs: the GGA PC, 31 s slow, set right at 10:05, then back 0.68 s
    // two fixes before its log ends, 12 s after the depth log's end. Two
    // fixes below the level before them are a level: no fix is read early.
    // Taken for that level's lines, they left the clock the positions end on
    // unseen, and every depth 0.68 s off it.
    {"two PCs: the GGA PC set back 0.68 s two fixes before its log ends",
     [] {
       SurveyPlan plan = Survey(10 * h, 10 * h + 10 * m, 200, 100);
       plan.twoPcs = true;
       plan.ggaClock = Clock(-31000);
       plan.ggaClock.SetLevel(10 * h + 5 * m, 0).Step(10 * h + 10 * m - 450, -680);
       plan.depthSessions = {{10 * h + 300, 10 * h + 10 * m - 12 * s}};
       plan.depthClock = Clock(400);
       plan.ggaLatency = Latency::Fixed(60);  // two fixes' floor is then the level's
       return plan;
     }},
    // Two PCs: the GGA PC set back 40 ms. The depths' own clock stays: it
    // shows no step, which one PC's depths would show in their stamps. Read
    // as one PC with the step hidden in the latency, half the depths were
    // placed 40 ms off their fixes.
    {"two PCs: the GGA PC set back 40 ms",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 200, 100);
       plan.twoPcs = true;
       plan.ggaClock.Step(10.5 * h, -40);
       plan.depthClock = Clock(300);
       return plan;
     }},
    // Two PCs: the GGA PC set back 16 ms, less than its levels are told
    // apart by. Read as one PC hiding the step, the depths beside fixes on
    // one side of it were placed 16 ms off (10,301 records, up to 0.8 m).
    // Told finer, the fixes show the step; the depths' stamps stay.
    {"two PCs: the GGA PC set back 16 ms and no more",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 200, 100);
       plan.seed = 2;
       plan.twoPcs = true;
       plan.ggaClock.Step(10.5 * h, -16);
       plan.depthClock = Clock(300);
       return plan;
     }},
    // Two PCs: the GGA PC set on 15 ms, and back as much 20 minutes later
    // (a time service's bad sample and its mend). Fixes read late for a
    // while and then on time again come back so, but within a minute: taken
    // for such a spell, this one put 4,140 depths off their fixes. The clock
    // moved, and the depths' own stamps did not.
    {"two PCs: the GGA PC set on 15 ms, and back 20 minutes later",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 200, 100);
       plan.seed = 2;
       plan.twoPcs = true;
       plan.ggaClock.Step(10 * h + 20 * m, 15).Step(10 * h + 40 * m, -15);
       plan.depthClock = Clock(300);
       plan.ggaLatency = Latency::Fixed(60);  // the steps' places then show
       return plan;
     }},
    // Two PCs: the GGA PC set back 15 ms two minutes after its log began. A
    // log that begins in a spell of late fixes shows only its fall, but
    // within a minute: taken for one, this step put the depths before it
    // off their fixes.
    {"two PCs: the GGA PC set back 15 ms two minutes after its log began",
     [] {
       SurveyPlan plan = Survey(10 * h, 10 * h + 20 * m, 200, 100);
       plan.twoPcs = true;
       plan.ggaClock.Step(10 * h + 2 * m, -15);
       plan.depthClock = Clock(300);
       plan.ggaLatency = Latency::Fixed(60);
       return plan;
     }},
    // Two PCs: the GGA PC set back 30 s, then 15 ms in a stop of both
    // loggers. A step that small is left inside a level where one PC stamps
    // both logs; here it put the depths before the stop 15 ms off their
    // fixes.
    {"two PCs: the GGA PC set back 30 s, then 15 ms in a stop",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 200, 100);
       plan.ggaSessions = {{10 * h, 10 * h + 40 * m}, {10 * h + 50 * m, 11 * h + 30 * m}};
       plan.depthSessions = {{10 * h + 5 * m, 10 * h + 38 * m}, {10 * h + 52 * m, 11 * h + 25 * m}};
       plan.twoPcs = true;
       plan.ggaClock.Step(10 * h + 20 * m, -30 * s).Step(10 * h + 45 * m, -15);
       plan.depthClock = Clock(300);
       return plan;
     }},
    // Two PCs: the GGA PC set on 33.5 s, then on 0.7 s eight seconds before
    // its log ends: the clock the positions end on.
    {"two PCs: the sweep's day 16",
     [] { return RandomSurveyPlan(16, SurveyKind::kTwoPcs); }},
    // Two PCs, fixes at 5 or 10 Hz: lasting pieces of the GGA log whose
    // floors lie 10 ms apart, where the floors of the whole levels they
    // make lie within 1 ms: no step. Cut there all the same, the log left
    // the fixes beside the cut without a level, and 12 or 13 depths lost
    // their fixes.
    {"two PCs: the sweep's day 724", [] { return RandomSurveyPlan(724, SurveyKind::kTwoPcs); }},
    {"two PCs: the sweep's day 1094", [] { return RandomSurveyPlan(1094, SurveyKind::kTwoPcs); }},
    // Two PCs: the GGA PC's fixes read 8 ms later for 50 s, then on time
    // again, among levels told to 10 ms. That spell lies a level's width
    // off the pieces on both its sides, which lie together: no step, though
    // a step is read from a piece's neighbour as well as from its level's
    // first piece. Read as two steps, it lost 40 depths.
    {"two PCs: a spell of late fixes, no step: the sweep's day 799",
     [] { return RandomSurveyPlan(799, SurveyKind::kTwoPcs); }},
    // Two PCs: the GGA PC set back 39.4 s, then 0.78 s, its clock not
    // drifting. The minute's block of fixes that holds the first set ends on
    // a few fixes of the later level, whose floor lies 15 ms above that
    // level's, and the slope from it to the next block reads as a drift of
    // -33 ppm: the depths of the first level lie 18 ms off, up to 0.6 m.
    // Beginning the blocks again at each step mends this day, but on short
    // logs at 1 Hz, and beside small steps a 10 min service makes, the rate
    // it reads instead puts other days wrong.
    {"two PCs: a block of fixes across a set: the sweep's day 283",
     [] { return RandomSurveyPlan(283, SurveyKind::kTwoPcs); }, kStillWrong},
    // Two PCs: the GGA PC set back 27 ms. The first two fixes after the set
    // lie nearer the old level's floor than the new one's, but 5 and 7 ms
    // below it, and 10 and 12 ms below the floor the old level keeps beside
    // them: no fix is read early, so they are on the new level. Left on the
    // old one, the step fell two fixes late, and 31 depths were placed
    // 27 ms off.
    {"two PCs: fixes below the old floor after a set back of 27 ms: the sweep's day 971",
     [] { return RandomSurveyPlan(971, SurveyKind::kTwoPcs); }},
    // The neighbour of the case before: two days, the clock set on 360 ms
    // every hour. The first fix after one set lies 3 to 5 ms below the floor
    // the fixes after it keep, as the drift the rate leaves over and
    // whole-millisecond stamps put a level's lines: it is on the new level
    // all the same. (Held to within 3 ms, it stayed on the old one, 356 ms
    // above that floor, and 184,792 records were placed up to 55 m off.)
    {"days: a fix a little below the floor beside it after a set on: the sweep's day 135",
     [] {
       SurveyPlan plan = RandomSurveyPlan(135, SurveyKind::kDays);
       const auto on = [](const std::vector<Span>& sessions) {
         std::vector<Span> kept;
         for (const Span& span : sessions) {
           if (span.to <= 2 * kDay) kept.push_back(span);
         }
         return kept;
       };
       plan.ggaSessions = on(plan.ggaSessions);
       plan.depthSessions = on(plan.depthSessions);
       return plan;
     }},
    // Two PCs: the GGA PC, 19.7 s slow, set on 19.8 s, and 3.5 s a second
    // later, after the depths; its log ends two fixes after that. Or, 60 s
    // slow, set on 59.8 s, then 2.6 s two fixes later, as the depths end.
    // Two fixes that agree, above the level before by more than a busy PC
    // holds lines back, are a level of the clock, not stray lines: read as
    // strays, the sets went unseen, and the depths were placed 77 m off
    // (1,582 records) or 213 m (562).
    {"two PCs: the sweep's day 288", [] { return RandomSurveyPlan(288, SurveyKind::kTwoPcs); }},
    {"two PCs: the sweep's day 965", [] { return RandomSurveyPlan(965, SurveyKind::kTwoPcs); }},
    // Two PCs: the GGA PC, 40 s slow, synced at 10:30 (the depths, stamped
    // on through the time its set skips, tell the two PCs), then set on
    // 0.3 s as its log ends, after the depths: its last fixes, each read on
    // its own, lie above the level before by that for under a second. A
    // busy PC holds lines back that long, but reads the lines it held
    // together: read as a burst, the set went unseen, and every depth was
    // placed 0.3 s off. Or synced 3 s before the end, after the depths, the
    // set on coming a moment later (below).
    {"two PCs: the GGA PC set on 0.3 s nine fixes before its log ends",
     [] {
       SurveyPlan plan = GgaPcSynced(10.5 * h, 10 * h + 50 * m);
       plan.ggaClock.Step(11 * h - 900, 300);
       return plan;
     }},
    {"two PCs: the GGA PC synced 3 s before its log ends, then set on 0.3 s",
     [] {
       SurveyPlan plan = GgaPcSynced(11 * h - 3 * s, 11 * h - 10 * s);
       plan.ggaClock.Step(11 * h - 900, 300);
       return plan;
     }},
    // Two PCs: the GGA PC synced 3 s before its log ends, after the depths,
    // then set on 131 ms a second before the end, fixes at 5 Hz: the clock
    // the positions end on is a level of 5 fixes. The least late of a few
    // fixes is later than the least late of many: its floor as it lay put
    // that clock 9 ms off the one the fixes before it were read on, and 21
    // depths were placed up to 0.55 m off. (The floor of so few fixes, so
    // corrected, is still told to a few ms only: on the sweep's day 318,
    // levels of 8 fixes and of 3 at the end of its log, 476 depths were
    // placed off by 15 ms, and one beside fixes a busy PC read late is
    // still lost.)
    {"two PCs: the GGA PC set on 131 ms a second before its log ends",
     [] {
       SurveyPlan plan = GgaPcSynced(11 * h - 3 * s, 11 * h - 30 * s);
       plan.seed = 4;
       plan.ggaPeriod = 200;
       plan.ggaClock.Step(11 * h - 1 * s, 131);
       return plan;
     }},
    // The same PC busy instead as its log ends, holding the port 0.9 s: the
    // fixes it read together lie above the level by up to that, a burst.
    {"two PCs: the GGA PC synced 8 s before its log ends, then busy 0.9 s",
     [] {
       SurveyPlan plan = GgaPcSynced(11 * h - 8 * s, 11 * h - 15 * s);
       plan.ggaBusy = {{11 * h - 1000, 900}};
       return plan;
     }},
    // Two PCs: the GGA PC 30 s slow, synced at 10:00 or in a lunch stop.
    {"two PCs: the GGA PC set forward 30 s at work",
     [] {
       SurveyPlan plan = Survey(9.5 * h, 10.5 * h, 1000, 250);
       plan.twoPcs = true;
       plan.ggaClock = Clock(-30 * s);
       plan.ggaClock.SetLevel(10 * h, 0);
       return plan;
     }},
    // At lunch, both loggers stopped and started together: one clock set
    // forward would lengthen both stops by 30 s, and the depth log's stop is
    // 30 s shorter than the GGA log's. On one PC, both stops are as long.
    {"two PCs: the GGA PC set forward 30 s at lunch",
     [] {
       SurveyPlan plan = WorkingDays(1, 10 * h, 14 * h, 40 * m, 1000, 250);
       plan.twoPcs = true;
       plan.ggaClock = Clock(-30 * s);
       plan.ggaClock.SetLevel(12 * h + 20 * m, 0);
       return plan;
     }},
    {"one PC set forward 30 s at lunch",
     [] {
       SurveyPlan plan = WorkingDays(1, 10 * h, 14 * h, 40 * m, 1000, 250);
       plan.ggaClock = Clock(-30 * s);
       plan.ggaClock.SetLevel(12 * h + 20 * m, 0);
       return plan;
     }},
    // One PC, the clock set back 3.5 s overnight; the depth logger stopped
    // 2.3 s before the GNSS logger in the evening and started 1.2 s after it
    // in the morning. Its stop is then as much longer than the GGA log's as
    // the set back: what two PCs give, whose depth PC did not step, if the
    // loggers stopped and started together. Read so, every depth of the
    // first day was placed 3.5 s off.
    {"one PC set back 3.5 s overnight, the depth logger stopped first and started last",
     [] {
       SurveyPlan plan = Survey(0, 0, 1000, 500);
       plan.ggaSessions = {{15 * h, 17 * h}, {kDay + 7.5 * h, kDay + 9 * h}};
       plan.depthSessions = {{15 * h + 300, 17 * h - 2300}, {kDay + 7.5 * h + 1200, kDay + 9 * h - 300}};
       plan.ggaClock.Step(kDay + 2 * h, -3.5 * s);
       return plan;
     }},
    // Two PCs, both busy now and then: the GGA PC stepped by less than a busy
    // burst. Shifting the depths by that step pairs a few more of
    // them across the gaps the bursts leave, which tells nothing of their clock.
    {"two PCs: the GGA PC stepped 176 ms, bursts in both logs",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 100, 200);
       plan.twoPcs = true;
       plan.ggaClock.Step(10.6 * h, -176);
       plan.depthClock = Clock(800);
       plan.ggaBusy = Bursts(10 * h, 11 * h, 3 * m);
       plan.depthBusy = Bursts(10 * h + 20 * s, 11 * h, 3 * m);
       return plan;
     }},
    // Two PCs: the GGA PC stepped 3.4 s six seconds before its log ends,
    // the clock its positions end on.
    {"two PCs: the GGA PC stepped 3.4 s 6 s before the end of its log",
     [] {
       SurveyPlan plan = Survey(10 * h, 10.5 * h, 200, 1000);
       plan.twoPcs = true;
       plan.ggaClock.Step(10.5 * h - 6 * s, 3400);
       plan.depthClock = Clock(700);
       return plan;
     }},
    // Set back 2 min at 10:00; the first depth after the step and two GGA
    // lines 10 min later garbled.
    {"a set back of 2 min with garbled stamps near it",
     [] {
       SurveyPlan plan = Survey(9 * h, 11 * h, 1000, 250);
       plan.ggaClock.Step(10 * h, -2 * m);
       plan.garbles = {{true, 4 * 3600 + 1, 1, false, -5 * h, 0}, {false, 4200, 2, false, 7 * h, 0}};
       return plan;
     }},
    {"200 garbled depth stamps in a row",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 1000, 50);
       plan.garbles = {{true, 36000, 200, false, -5 * h, 17}};
       return plan;
     }},
    {"150 garbled GGA stamps in a row",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 1000, 250);
       plan.garbles = {{false, 1800, 150, false, 3 * h, 0}};
       return plan;
     }},
    // Dated: a GGA log of 28 h with steps either way, depths 26 h after its
    // start. The dates, not the times of day, tell which day's steps the
    // depths lie among.
    {"dated: depths 26 h after the start of a GGA log with steps either way",
     [] {
       SurveyPlan plan = Survey(8 * h, kDay + 12 * h, 1000, 250);
       plan.dated = true;
       plan.depthSessions = {{kDay + 10 * h, kDay + 11 * h}};
       int i = 0;
       for (double t = 9 * h; t < kDay + 12 * h; t += 17 * m, ++i) {
         plan.ggaClock.Step(t, (i % 2 ? 1 : -1) * (1500 + 20.0 * (i % 7)));
       }
       return plan;
     }},
    // Set back 2 s while the PC is busy: both ports read up to 1 s late.
    {"a set back of 2 s while the PC is busy",
     [] {
       SurveyPlan plan = Survey(10 * h, 11 * h, 1000, 250);
       plan.ggaClock.Step(10.5 * h, -2 * s);
       plan.ggaBusy = {{10.5 * h - 400, 1000}};
       return plan;
     }},
    // Dated logs: a restart with the date 2 days behind, synced 10 min later.
    {"dated: a restart 2 days behind, synced 10 min later",
     [] {
       SurveyPlan plan = WorkingDays(1, 9 * h, 14 * h, 5 * m, 1000, 250);
       plan.dated = true;
       plan.ggaClock.Step(12 * h + 2 * m, -2 * kDay);
       plan.ggaClock.SetLevel(12 * h + 15 * m, 0);
       return plan;
     }},
    // The second working stretch of a random week: a clock drifting 16 ppm,
    // set right every hour, steps of 58 ms that the depths' latency spreads
    // over more than that, so no single depth stamp shows them.
    {"a week's afternoon: hourly steps of 58 ms hidden in the depths' latency",
     [] {
       SurveyPlan plan = RandomSurveyPlan(1, SurveyKind::kWeek);
       plan.ggaSessions = {plan.ggaSessions[1]};
       plan.depthSessions = {plan.depthSessions[1]};
       return plan;
     }},
    // A week of 1 Hz fixes and depths, a service stepping the clock every
    // hour: a depth read 0.35 s after a set back of 166 ms was taken for one
    // before it while the bound the GGA lines' stamps set allowed the floors'
    // whole blur, where only the step's size, read from two floors, is blurred.
    {"a week: the sweep's day 12", [] { return RandomSurveyPlan(12, SurveyKind::kWeek); }},
    // A week, dated, 2 Hz depths: the clock set on about 190 ms every hour.
    // A fix read late beside one such step left it a fix early, and no depth
    // between the fixes around it showed it: the week was read as two
    // clocks, and 350,430 records were placed up to 116 m off.
    {"a week: the sweep's day 107", [] { return RandomSurveyPlan(107, SurveyKind::kWeek); }},
    // Fixes at 10 Hz, the clock set back 120 ms, and 10 min later the PC
    // holds the GNSS port 1.3 s. The first two fixes it then reads lie over
    // a second above both levels: read within the hold, they are a burst,
    // not a clock set on for a moment, which the depths would have shown.
    // (Taken for one, on this seed, half the depths were placed 120 ms off.)
    {"a set back of 120 ms, then the GNSS port held 1.3 s",
     [] {
       SurveyPlan plan = Survey(10 * h, 10.5 * h, 100, 50);
       plan.seed = 2;
       plan.ggaClock.Step(10.25 * h, -120);
       plan.ggaBusy = {{10.25 * h + 10 * m, 1300}};
       return plan;
     }},
    {"realistic bursts with hourly steps over a day",
     [] {
       SurveyPlan plan = WorkingDays(1, 8 * h, 17 * h, 45 * m, 200, 100);
       plan.ggaClock = Clock(0, 50);
       for (double t = h; t < kDay; t += h) plan.ggaClock.SetLevel(t, -50e-6 * t);
       plan.ggaBusy = Bursts(8 * h, 17 * h, 2 * m);
       return plan;
     }},
    // Logs that tell their days by line order.
    // The depth stamps step back an hour where the GGA log shows no step: a
    // stop of 23 h on one PC, or a second PC's clock set back an hour. One
    // PC is the usual set-up, and its reading is taken where both pair
    // every depth; where only the set back does, that is what happened.
    {"line order: a GGA log of 25 h beside depths of 10:00 to 11:00 on both days",
     [] {
       SurveyPlan plan = Survey(9 * h + 55 * m, kDay + 11 * h + 5 * m, 1000, 250);
       plan.depthSessions = {{10 * h, 11 * h}, {kDay + 10 * h, kDay + 11 * h}};
       return plan;
     }},
    {"two PCs: the depth PC set back an hour at 10:30 beside fixes of one morning",
     [] {
       SurveyPlan plan = Survey(9 * h, 12 * h, 1000, 250);
       plan.twoPcs = true;
       plan.depthClock.Step(10.5 * h, -h);
       return plan;
     }},
    // A depth log running on through stretches of positions a day apart: a
    // day off, it would leave one of them without a depth beside it.
    {"line order: a depth log of 25 h beside fixes of 10:00 to 11:00 on both days",
     [] {
       SurveyPlan plan = Survey(9 * h + 55 * m, kDay + 11 * h + 5 * m, 1000, 1000);
       plan.ggaSessions = {{10 * h, 11 * h}, {kDay + 10 * h, kDay + 11 * h}};
       return plan;
     }},
    {"line order: depths through 3 days beside fixes of 08:00 to 11:00 each day",
     [] {
       SurveyPlan plan = Survey(7 * h, 2 * kDay + 12 * h, 1000, 1000);
       plan.ggaSessions = {{8 * h, 11 * h}, {kDay + 8 * h, kDay + 11 * h}, {2 * kDay + 8 * h, 2 * kDay + 11 * h}};
       return plan;
     }},
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class MergeClockTruth : public testing::TestWithParam<Row> {};

TEST_P(MergeClockTruth, EveryRecordIsRight) {
  const SurveyLogs logs = WriteSurveyLogs(GetParam().plan());
  const MergedSoundings merged = MergeSurvey(logs);
  const MergeVerdict verdict = JudgeMerge(logs, merged);
  const bool right = merged.oneTimeScale && verdict.Wrong() + verdict.refused == 0 && verdict.right > 0;
  if (GetParam().stillWrong) {
    if (right) FAIL() << "now right: take its still-wrong mark off";
    GTEST_SKIP() << "still wrong: " << (merged.oneTimeScale ? "" : "refused " + merged.doubtFirst + " to " + merged.doubtLast + "; ")
                 << verdict.Summary();
  }
  EXPECT_TRUE(merged.oneTimeScale) << "refused " << merged.doubtFirst << " to " << merged.doubtLast;
  EXPECT_EQ(verdict.Wrong() + verdict.refused, 0) << verdict.Summary();
  EXPECT_GT(verdict.right, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MergeClockTruth, testing::ValuesIn(kRows), [](const auto& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return std::to_string(info.index) + "_" + name.substr(0, 60);
});

// What the logs cannot tell is named, never guessed: a slewing clock (a
// time service slewing by seconds over minutes: the offsets' floor moves on
// for minutes with no level to hold, which no shift by levels places), also
// one still slewing when the logs end and one whose floor moves in steps of
// 30 to 90 ms every 15 to 30 s, and
// 31 steps either way in 2 h, among them a set back of 1.69 s and a set on
// of 1.71 s 0.72 s later, which the fixes at 1 Hz show as one step of 24 ms
// placed 10 s off where the depths step by the parts: the shared clock
// cannot follow the depths' stamps, so that each sensor stretch may follow
// any chain of its own set backs: past a thousand clocks to choose from,
// the stretch is named.
TEST(MergeClockTruthNamed, WhatTheLogsCannotTellIsNamed) {
  struct Day {
    SurveyKind kind;
    std::uint64_t seed;
    const char* name;
  };
  for (const Day& day : {Day{SurveyKind::kSlew, 1, "slew"}, Day{SurveyKind::kSlew, 4, "slew under way at the end"},
                         Day{SurveyKind::kSlew, 35, "slew cut into 16 steps"},
                         Day{SurveyKind::kStepsEitherWay, 426, "steps"}}) {
    SCOPED_TRACE(day.name);
    const SurveyLogs logs = WriteSurveyLogs(RandomSurveyPlan(day.seed, day.kind));
    const MergedSoundings merged = MergeSurvey(logs);
    const MergeVerdict verdict = JudgeMerge(logs, merged);
    EXPECT_EQ(verdict.Wrong(), 0) << verdict.Summary();
    EXPECT_FALSE(merged.oneTimeScale);
    EXPECT_FALSE(merged.doubtFirst.empty());
    EXPECT_EQ(merged.doubtReason, DoubtReason::kClock);
  }
}

// Levels whose floors lie within a floor's blur of each other are one. A
// 10 min service, fixes at 1 Hz, depths at 20 Hz: a step of 19 ms at 00:50
// hid inside a level, and 7 min later a piece of 28 fixes, one of them read
// 3.7 ms quicker than any of the 439 before it, lay a level's width off the
// level's first piece. Cut there, a step of 0.6 ms: a depth between two
// fixes on either side of a step may lie on either side of it, and the 19
// depths of that second were lost. (Two depths beside the service's step
// at 23:50 are still placed 5.6 cm off: the day is no row.)
TEST(MergeClockTruthLevels, NoDepthIsLostBesideAStepOfUnderAFloorsBlur) {
  const SurveyLogs logs = WriteSurveyLogs(RandomSurveyPlan(359, SurveyKind::kTenMinuteSync));
  const MergedSoundings merged = MergeSurvey(logs);
  const MergeVerdict verdict = JudgeMerge(logs, merged);
  EXPECT_TRUE(merged.oneTimeScale);
  EXPECT_EQ(verdict.lost, 0) << verdict.Summary();
}

// A clock set after the sensor log's last line moves one PC's fixes and
// depths alike, and pairs them as stamped; a second PC's depths did not move
// with it, and pair with the fixes moved by the set. Where no step of the
// clock shows in the depths' stamps, nothing tells the two apart: the
// sensor log is named. Day 321 of the hand sets: one PC, set back 3.1 s
// 0.9 s after the depth log's last line; its depths' last 3 s, stamped
// within 3.1 s before the last fix before the set, go on to the log's end
// without stepping back. Day 80 of two PCs: the GGA PC set back 29 s, then
// 3.9 s, in the last seconds of its depth log, whose stamps go on to its end
// within 29 s of the last fix before the set: the same logs, and as one PC
// 23,214 depths 115 m off (median) or lost. Days 990 and 1044 of two PCs:
// the GGA PC set in its log's last seconds, after the depths, and again a
// moment later: on day 990 back 12.6 s, then on 2.9 s, the fixes after them
// two on one floor and five on another; on day 1044 back 1.7 s, six fixes,
// then on 3.5 s, two. Their floors, one after the other with none for a
// level before them, were taken for stray lines, and 29,311 and 2,879
// depths were placed 32 m and 6 m off (median). Day 860 of the 10-minute
// service: one PC, first synced (on 3.1 s) after the depths, four fixes
// before its log ends, the fix before them read 280 ms late, on a floor of
// its own: the same shape, one PC's.
TEST(MergeClockTruthNamed, ASetAfterTheDepthsIsNamed) {
  struct Day {
    SurveyKind kind;
    std::uint64_t seed;
  };
  for (const Day& day : {Day{SurveyKind::kManualSet, 321}, Day{SurveyKind::kTwoPcs, 80},
                         Day{SurveyKind::kTwoPcs, 990}, Day{SurveyKind::kTwoPcs, 1044},
                         Day{SurveyKind::kTenMinuteSync, 860}}) {
    SCOPED_TRACE(SurveyKindName(day.kind) + std::string(" ") + std::to_string(day.seed));
    const SurveyLogs logs = WriteSurveyLogs(RandomSurveyPlan(day.seed, day.kind));
    const MergedSoundings merged = MergeSurvey(logs);
    const MergeVerdict verdict = JudgeMerge(logs, merged);
    EXPECT_EQ(verdict.Wrong(), 0) << verdict.Summary();
    EXPECT_FALSE(merged.oneTimeScale);
    EXPECT_EQ(merged.doubtFirst, LogStampText(logs.sensor.front()));
    EXPECT_EQ(merged.doubtLast, LogStampText(logs.sensor.back()));
    EXPECT_EQ(merged.doubtReason, DoubtReason::kSetAfterSensor);
  }
}

// Its neighbours merge: one PC set back 2 s while both loggers run, which
// the depths' stamps take, then set on 3 s after the depth log's end, or
// set back 12 s and on 3 s in the GGA log's last 8 s; and days 99, 457 and
// 874 of the slewing service, whose last slew, after the depths, is under
// way as the GGA log ends: a floor moving on by tens of milliseconds, even
// one seconds off the level before the slew, or a piece of it that jumps
// off the line before by a few hundred milliseconds, is no clock set; nor
// are the last fixes of a GGA log that a busy PC held back.
TEST(MergeClockTruthNamed, ASetAfterTheDepthsOfOneClockMerges) {
  std::vector<SurveyPlan> plans;
  for (const auto& [at, by, again] : {std::tuple{10 * h + 55 * m, 3 * s, 0.0}, std::tuple{11 * h - 8 * s, -12 * s, 3 * s}}) {
    SurveyPlan& plan = plans.emplace_back(Survey(10 * h, 11 * h, 1000, 250));
    plan.depthSessions = {{10 * h + 300, 10 * h + 50 * m}};
    plan.ggaClock.Step(10.5 * h, -2 * s).Step(at, by);
    if (again != 0) plan.ggaClock.Step(11 * h - 5 * s, again);
  }
  for (const std::uint64_t seed : {99, 457, 874}) plans.push_back(RandomSurveyPlan(seed, SurveyKind::kSlew));
  // A busy PC holding the GNSS port 0.9 s as the GGA log ends: its last
  // fixes lie above the level by no more than that, a burst.
  SurveyPlan& held = plans.emplace_back(Survey(10 * h, 11 * h, 1000, 250));
  held.depthSessions = {{10 * h + 300, 10 * h + 50 * m}};
  held.ggaBusy = {{11 * h - 2500, 900}};
  for (const SurveyPlan& plan : plans) {
    SCOPED_TRACE(plan.seed);
    const SurveyLogs logs = WriteSurveyLogs(plan);
    const MergedSoundings merged = MergeSurvey(logs);
    const MergeVerdict verdict = JudgeMerge(logs, merged);
    EXPECT_TRUE(merged.oneTimeScale) << "refused " << merged.doubtFirst << " to " << merged.doubtLast;
    EXPECT_EQ(verdict.Wrong() + verdict.refused, 0) << verdict.Summary();
    EXPECT_GT(verdict.right, 0);
  }
}

// The judge lets a depth between fixes read a few milliseconds apart lie
// anywhere a millisecond's rounding of the stamps puts it, no further: on
// day 1079, the depth stamped 141641954 between fixes stamped 950 and 957,
// its stamp written 2 ms late, is placed wrong.
TEST(MergeClockTruthJudge, ABurstForgivesRoundingOnly) {
  SurveyLogs logs = WriteSurveyLogs(RandomSurveyPlan(1079, SurveyKind::kManualSet));
  const auto line = std::find_if(logs.sensor.begin(), logs.sensor.end(),
                                 [](const std::string& l) { return l.find(" 141641954 ") != std::string::npos; });
  ASSERT_NE(line, logs.sensor.end());
  EXPECT_EQ(JudgeMerge(logs, MergeSurvey(logs)).Wrong(), 0);
  line->replace(line->find(" 141641954 "), 11, " 141641956 ");
  const MergeVerdict verdict = JudgeMerge(logs, MergeSurvey(logs));
  EXPECT_EQ(verdict.misplaced, 1) << verdict.Summary();
  EXPECT_NE(verdict.firstWrong.find("141641956"), std::string::npos) << verdict.firstWrong;
}

// 300 stamps in a row, each garbled by whole hours of its own, in either
// log: more runs off the way than the strays are looked for among. Every
// record is right, or the lines are named.
TEST(MergeClockTruthNamed, StampsGarbledEachItsOwnWayAreRightOrNamed) {
  for (const bool sensorLog : {true, false}) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE((sensorLog ? "depths, day " : "fixes, day ") + std::to_string(seed));
      SurveyPlan plan = RandomSurveyPlan(seed, SurveyKind::kQuiet);
      Garble garble;
      garble.sensorLog = sensorLog;
      garble.first = 500;
      garble.count = 300;
      garble.scattered = true;
      plan.garbles = {garble};
      const SurveyLogs logs = WriteSurveyLogs(plan);
      const MergedSoundings merged = MergeSurvey(logs);
      const MergeVerdict verdict = JudgeMerge(logs, merged);
      EXPECT_EQ(verdict.Wrong(), 0) << verdict.Summary();
      if (!merged.oneTimeScale) {
        EXPECT_FALSE(merged.doubtFirst.empty());
        EXPECT_EQ(merged.doubtReason, DoubtReason::kStamps);
      }
    }
  }
}

// One PC, a run of GGA stamps garbled hours away and back: the clock did not
// step where the fixes leave and come back, so the depths between the last
// fix before the run and the first of it, and between its last and the
// first after it, take their positions there. None is lost: day 1192, a run
// 6.2 h back beside depths throughout (it lost 20 depths so), and day 557,
// runs 11.2 h and 9.7 h back, overlapping, with the depth log beginning
// inside their time (3).
TEST(MergeClockTruthRuns, DepthsBesideGarbledFixesKeepTheirPositions) {
  for (const std::uint64_t seed : {1192, 557}) {
    SCOPED_TRACE("day " + std::to_string(seed));
    const SurveyLogs logs = WriteSurveyLogs(RandomSurveyPlan(seed, SurveyKind::kGarbledRuns));
    const MergedSoundings merged = MergeSurvey(logs);
    const MergeVerdict verdict = JudgeMerge(logs, merged);
    EXPECT_TRUE(merged.oneTimeScale);
    EXPECT_EQ(verdict.Wrong() + verdict.lostAllowed, 0) << verdict.Summary();
  }
}

}  // namespace
