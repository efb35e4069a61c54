// The merge against the truth of the generator (SoundingMergeOracle.h): undated
// logs of loggers that run on through days without a stop, or stop and start
// hundreds of times over days.
#include "tests/geodarix/merge/SoundingMergeOracle.h"

namespace {

using sounding_merge_oracle::Scenario;

TEST(SoundingMergeOracle, LoggingThroughDaysGivesTheRecordsTheTrueTimesGive) {
  const Scenario scenarios[] = {
      // 300 runs of 2 to 7 min over 4 days.
      {"days-300-runs", 311280},
      // Both loggers running 50 h or 66 h without a stop, where any other
      // day loses a whole day of depths.
      {"days-through-50", 359998},
      {"days-through-66", 475198},
  };
  sounding_merge_oracle::MergesAgreeWithTheTruth(scenarios);
}

}  // namespace
