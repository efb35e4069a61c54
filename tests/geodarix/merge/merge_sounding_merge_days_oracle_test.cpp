// The merge against the truth of the generator (SoundingMergeOracle.h): undated
// logs of several days, where times of day alone do not tell which day a
// depth belongs to: stops overnight and through a day, days whose hours move,
// and logs whose days cannot be told, which are refused.
#include "tests/geodarix/merge/SoundingMergeOracle.h"

namespace {

using sounding_merge_oracle::Scenario;

TEST(SoundingMergeOracle, DaysGiveTheRecordsTheTrueTimesGive) {
  const Scenario scenarios[] = {
      // Depths 07:00 to 08:00 beside fixes of an evening and the next
      // morning; depths 20:00 to 02:00 beside fixes from 06:00 to 10:00 the
      // next day.
      {"evening-fixes-morning-depths", 14394},
      {"night-depths", 86400},
      // Fixes 08:00 to 18:00 and 08:00 to 10:00 the next day, depths 08:00
      // to 10:00 and 08:00 to 18:00 the next day: two stops, no clock set back.
      {"depths-stop-beside-gga-through-the-day", 57594},
      // The days cannot be told: fixes from 09:00 to 12:00 the next day and
      // depths 08:00 to 12:00 on the second; fixes for three days and depths
      // on the first and third morning; fixes for 27 h and a sounder paused
      // from 11:00 to 12:00 the next day.
      {"fixes-through-the-night", 0, true},
      {"sounder-day-off", 0, true},
      {"sounder-pause-over-a-day", 0, true},
      // Days with daily stops, undated: 3 days 08:00 to 09:00 at 5 Hz and 10
      // Hz, or 08:00 to 11:00 at 1 Hz and 4 Hz; a week 08:00 to 10:00, with a
      // stop each night; a week whose hours move on an hour a day; 2 days
      // with the clock set back 2 s each hour.
      {"days-3-8-9-5-10", 107994},
      {"days-3-8-11-1-4", 129588},
      {"days-7-8-10-1-2", 100786},
      {"days-7-moving", 302372},
      {"days-2-sync-hourly", 115168},
  };
  sounding_merge_oracle::MergesAgreeWithTheTruth(scenarios);
}

}  // namespace
