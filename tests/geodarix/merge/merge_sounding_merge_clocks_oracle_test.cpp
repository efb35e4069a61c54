// The merge against the truth of the generator (SoundingMergeOracle.h):
// clocks set at boot, set back by hand or by a time-sync tool, in one log or
// in both, once or hundreds of times a day, dated or not.
#include "tests/geodarix/merge/SoundingMergeOracle.h"

namespace {

using sounding_merge_oracle::Scenario;

TEST(SoundingMergeOracle, ClocksSetGiveTheRecordsTheTrueTimesGive) {
  const Scenario scenarios[] = {
      // A laptop that boots 3 min fast and is synced 30 s after the GNSS
      // logger starts; the sounder logger starts at 07:10: after the stop
      // overnight, and on a single morning.
      {"boot-sync-after-stop", 26388},
      {"boot-sync-morning", 11994},
      // Logs that show their own time scale: a clock set back 2 min at 10:00
      // in one log, the other started at 10:30.
      {"gga-set-back-2-min-depths-later", 14400},
      {"depths-set-back-2-min-gga-later", 7202},
      // A clock set back 5 min in one log only, the other logging across the
      // step on the right clock: without dates, and dated. Where the GNSS
      // logger's clock stepped, its sentences measure the step, and the
      // depths beside it pair the fixes on either side.
      {"gga-set-back-5-min-depths-across", 14400},
      {"dated-gga-set-back-5-min-depths-across", 14400},
      {"depths-set-back-5-min-fixes-across", 14396},
      // A clock set back 30 s in both logs, where no record pairs fixes from
      // either side of the step.
      {"set-back-30-s-both", 71996},
      // Dated logs from 11:00 to 13:00: a clock set back 1 h or 2 min in both
      // logs at 12:00; the GNSS PC's date set a day on at 12:00, its time going on.
      {"dated-set-back-1-h", 28790},
      {"dated-set-back-2-min", 28790},
      {"dated-gga-date-a-day-on", 28794},
      // One PC stamps both logs and a time-sync tool sets its clock back:
      // 08:00 to 09:00, set back at 08:30 by 1.5 s (fixes 1 Hz, depths 4
      // Hz), 1.2 s (1 Hz, 20 Hz), 1.15 s (5 Hz, 10 Hz), 1.5 s (10 Hz, 1 Hz),
      // 0.8 s (1 Hz, 4 Hz), 0.1 s (5 Hz, 4 Hz) or 3 h (1 Hz, 20 Hz).
      {"sync-1.5-s-1-4", 14392},
      {"sync-1.2-s-1-20", 71960},
      {"sync-1.15-s-5-10", 35988},
      {"sync-1.5-s-10-1", 3599},
      {"sync-0.8-s-1-4", 14392},
      {"sync-0.1-s-5-4", 14395},
      {"sync-3-h-1-20", 71960},
      // A day from 06:00 with the clock set back 2 s every hour, 10 s 17
      // times, 3 s 20 times, or 0.5 s every 2 min (299 times).
      {"sync-2-every-60-for-12", 172752},
      {"sync-10-every-40-for-12", 172728},
      {"sync-3-every-34-for-12", 172716},
      {"sync-0.5-every-2-for-10", 142800},
      // Set back 30 s at 11:00 while the GGA lines are missing from 10:58 to
      // 11:03, or while the GNSS logger is off from 10:55 to 11:10.
      {"sync-30-s-in-gga-outage", 26872},
      {"sync-30-s-gga-off", 25192},
      // Fixes of an evening and the next morning, depths a second of that
      // morning only; the clock 0.8 s fast each time the PC starts, set
      // right at half past.
      {"sync-evening-fixes-morning-depths", 3598},
  };
  sounding_merge_oracle::MergesAgreeWithTheTruth(scenarios);
}

}  // namespace
