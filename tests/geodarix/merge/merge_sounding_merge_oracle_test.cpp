// The merge against the truth of the generator (SoundingMergeOracle.h): stray
// stamps, alone and in runs, in dated tracks and undated logs, at midnight,
// at the cuts of the parallel merge and after stops.
#include "tests/geodarix/merge/SoundingMergeOracle.h"

namespace {

using sounding_merge_oracle::Scenario;

TEST(SoundingMergeOracle, StraysGiveTheRecordsTheTrueTimesGive) {
  // Undated logs of 21,600 fixes a second and 21,598 depths between them
  // give 21,598 records when clean; a stray depth costs its own record, a
  // stray fix the records of the depths on either side of it.
  const Scenario scenarios[] = {
      // Tracks in dated logs across the equator, the prime meridian, the 180°
      // meridian, a minute, an hour and midnight, with gaps over the limit,
      // garbled GGA lines and depth lines without a readable stamp.
      {"dated", std::nullopt},
      {"stray", 21597},         // one depth stamped 01:00 among 13:00 lines
      {"two-depths", 21596},    // 10:00 to 16:00, 4 h in: two depths stamped 01:00:00.5 and 01:00:01.5
      {"three-depths", 21595},  // three such
      {"depths-01-21", 21596},  // a depth stamped 01:00, then one 21:00
      {"two-ggas", 21595},      // two fixes stamped 01:00:00 and 01:00:01
      {"first-lines", 21589},   // 21,590 depths; the first fix stamped 21:00, the first depth 23:30
      {"midnight", 21596},      // the second fix and depth past midnight stamped 22:00
      {"pause", 21598},         // both logs pause from midnight to 03:00
      // From 17:00 an hour of fixes a second and depths every 250 ms, then a
      // stop until 07:00 the next morning and another hour: each hour gives
      // 14,394 records, from the depth at :00:00.5 to that at :59:58.75.
      {"overnight", 28788},
      {"overnight-depths", 28794},  // the fixes run on through the night: the evening's last 6 depths find pairs
      {"overnight-ggas", 28790},    // the depths run on: those from 07:00:00.0 find pairs
      {"cuts", 22961},  // strays alone and in runs at and beside the cuts of the parallel merge, across midnight
      // The overnight logs with the first fix after the stop stamped 08:00,
      // the first three so, the first stamped 10 min late, or the first depth
      // stamped 08:00: the stray fixes cost the depths around them.
      {"gga-stray-after-stop", 28786},
      {"gga-strays-after-stop", 28778},
      {"gga-10-min-late-after-stop", 28786},
      {"depth-stray-after-stop", 28787},
      // 10:00 to 14:00, fixes at 2 Hz and depths at 4 Hz; five depths at 13:00
      // stamped 3 min or 90 s behind, or five at 11:00 stamped 3 min behind.
      {"depths-behind-3-min", 57593},
      {"depths-behind-90-s", 57593},
      {"depths-behind-3-min-at-11", 57593},
      // Runs of 5 and 20 fixes and of 5 and 20 depths stamped 13 h behind.
      {"strays-13-h-behind", 71919},
      // Dated logs from 11:00 to 13:00: a depth or a fix stamped 3 h ahead, a
      // depth 5 min ahead, both loggers stopped for exactly a day.
      {"dated-depth-3-h-ahead", 28793},
      {"dated-fix-3-h-ahead", 28786},
      {"dated-depth-5-min-ahead", 28793},
      {"dated-a-day-stop", 28788},
  };
  sounding_merge_oracle::MergesAgreeWithTheTruth(scenarios);
}

}  // namespace
