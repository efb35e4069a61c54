// Do no harm: where no clock stepped and no stamp is garbled, the merge's
// records are those of the plain pairing on the stamps as written, whatever
// the latency, its tail and busy-PC bursts, with one PC or two, dated or not,
// across midnight and over days with stops.
#include <gtest/gtest.h>

#include <utility>

#include "tests/geodarix/merge/MergeJudge.h"
#include "tests/geodarix/merge/SurveyLogGenerator.h"

namespace {

using namespace survey;

// The plan moved so that its first session runs across midnight.
SurveyPlan AcrossMidnight(SurveyPlan plan) {
  const double by = kDay - (plan.ggaSessions[0].from + plan.ggaSessions[0].to) / 2;
  for (auto* sessions : {&plan.ggaSessions, &plan.depthSessions}) {
    for (Span& s : *sessions) s = {s.from + by, s.to + by};
  }
  for (auto* busy : {&plan.ggaBusy, &plan.depthBusy}) {
    for (Busy& b : *busy) b.from += by;
  }
  return plan;
}

// The merge of the plan's logs gives the plain pairing's records, to the
// millimetre (the records' 8 decimals of minutes hold 0.02 mm).
void ExpectThePlainPairings(const SurveyPlan& plan) {
  const SurveyLogs logs = WriteSurveyLogs(plan);
  const MergedSoundings merged = MergeSurvey(logs);
  const MergeVerdict verdict = JudgeMerge(logs, merged, Reference::kStampsAsWritten, 0.001);
  EXPECT_GT(verdict.right, 0);
  EXPECT_EQ(verdict.Wrong() + verdict.refused + verdict.lostAllowed, 0) << verdict.Summary();
}

TEST(MergeDoNoHarm, WithoutStepOrGarbledStampTheRecordsAreThePlainPairings) {
  struct Case {
    SurveyKind kind;
    int seeds;
  };
  // Days are long: fewer of them.
  const Case cases[] = {{SurveyKind::kQuiet, 12}, {SurveyKind::kBursts, 16}, {SurveyKind::kTwoPcs, 12},
                        {SurveyKind::kDays, 3}};
  for (const Case& c : cases) {
    for (int seed = 1; seed <= c.seeds; ++seed) {
      SurveyPlan plan = RandomSurveyPlan(static_cast<std::uint64_t>(seed), c.kind, /*clean=*/true);
      if (c.kind == SurveyKind::kDays) {
        plan.ggaPeriod = 1000;
        plan.depthPeriod = 500;
      } else if (seed % 3 == 0) {
        plan = AcrossMidnight(plan);
      }
      SCOPED_TRACE(std::string(SurveyKindName(c.kind)) + " seed " + std::to_string(seed) +
                   (plan.dated ? " dated" : " undated"));
      ExpectThePlainPairings(plan);
    }
  }
}

// One PC, its clock never set, one to two hours of fixes at 5 or 10 Hz
// (days a wider sweep of clean days found). The rate read as the median of
// the block floors' slopes lay 2.5 to 3 ppm off, since whole-millisecond
// floors give those slopes only a few values; the offsets, left tilted by
// 10 to 20 ms, were read as steps of 4 to 13 ms, and depths beside them
// were lost or paired with the next fix.
TEST(MergeDoNoHarm, AClockThatDriftsForHoursShowsNoStepOfItsOwn) {
  for (const std::uint64_t seed : {993, 3758, 4459, 4674}) {
    SCOPED_TRACE("bursts seed " + std::to_string(seed));
    ExpectThePlainPairings(RandomSurveyPlan(seed, SurveyKind::kBursts, /*clean=*/true));
  }
}

// One PC over several days with stops, its clock never set (days a wider
// sweep of clean days found). The rate read as the median of the block
// floors' slopes snapped off the true one, which tilted the offsets within
// a session and across each stop: the search read steps inside sessions,
// and the depths beside them were lost. Read as the mean of the slopes'
// middle half, it still lay half a ppm off on fixes at 1 Hz, and the step
// that left across a night's stop took the first fix of the next morning
// with it, so that the depths after that fix were lost (day 201).
TEST(MergeDoNoHarm, DaysWithStopsShowNoStepOfTheirOwn) {
  for (const std::uint64_t seed : {157, 163, 201, 326}) {
    SCOPED_TRACE("days seed " + std::to_string(seed));
    ExpectThePlainPairings(RandomSurveyPlan(seed, SurveyKind::kDays, /*clean=*/true));
  }
}

// Fixes at 1 Hz, no clock set (days a wider sweep of clean days found).
// For 25 to 38 s the fixes were read 12 to 16 ms later than usual: in the
// log, or at its start. The levels told finer, looking for a step the
// depths of a PC of their own would not take, read that spell as steps,
// and since the depths' stamps did not take them, gave each log a clock of
// its own: on one PC, or on two PCs whose clocks never stepped.
TEST(MergeDoNoHarm, ASpellOfLateFixesIsNoClockOfTheirOwn) {
  for (const auto& [kind, seed] : {std::pair{SurveyKind::kQuiet, 2837}, std::pair{SurveyKind::kQuiet, 4815},
                                   std::pair{SurveyKind::kTwoPcs, 2959}}) {
    SCOPED_TRACE(std::string(SurveyKindName(kind)) + " seed " + std::to_string(seed));
    ExpectThePlainPairings(RandomSurveyPlan(static_cast<std::uint64_t>(seed), kind, /*clean=*/true));
  }
}

// One PC over several days, its clock never set, depths at 1 Hz (days a
// wider sweep of clean days found). The fixes' offsets read steps of 15 ms
// that no depth placed; of those, the ones where one depth's stamp lay
// 15 ms nearer the last by chance were placed there, and the depth beside
// it was lost. A small step is placed where a depth's step shows it only
// where the floor of the depths' stamps moves by it as well.
TEST(MergeDoNoHarm, ADepthReadQuicklyByChanceShowsNoStep) {
  for (const std::uint64_t seed : {302, 464}) {
    SCOPED_TRACE("days seed " + std::to_string(seed));
    ExpectThePlainPairings(RandomSurveyPlan(seed, SurveyKind::kDays, /*clean=*/true));
  }
}

}  // namespace
