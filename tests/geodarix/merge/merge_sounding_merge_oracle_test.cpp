// The merge against the truth of a generator written apart from it
// (sounding_merge_model.py): logs written from a known timeline, a vessel
// moving with true time and two loggers whose clocks can step and whose
// stamps can be garbled, dated or with times of day only; pynmea2 (Debian's
// python3-nmea2) writes the GGA sentences and reads them back, numpy
// interpolates. The expected records come from the true times alone: which
// depths have two GGA lines around them in true time with no stop or clock
// step between them, which lines are strays. Record by record, the depth line
// and the GGA line it names agree, positions to 1e-9 degrees and the other
// fields as text, on one to eight cores; logs whose days cannot be told are
// refused, naming the stretch.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "geodarix/merge/LogFilter.h"
#include "geodarix/merge/SoundingMerge.h"
#include "tests/geodesy/OracleTool.h"
#include "tests/support/OnCores.h"
#include "tests/support/PythonOnPath.h"

namespace {

// "-0 30.50000000" and the like as signed decimal degrees.
double Degrees(const std::string& degrees, const std::string& minutes) {
  const double magnitude = std::fabs(std::stod(degrees)) + std::stod(minutes) / 60;
  return degrees.front() == '-' ? -magnitude : magnitude;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from) + from.size();
  return text.substr(start, text.find(to, start) - start);
}

struct Scenario {
  const char* name;
  // The records the truth gives, where the case says; 0 with `refused`.
  std::optional<std::size_t> records;
  bool refused = false;
};

// The generator's output for one scenario, its logs written into `folder`.
std::vector<std::string> ModelOutput(const std::string& python, const std::string& folder, const Scenario& scenario) {
  return oracle::Run(
      python + " " VX_SOURCE_DIR "/tests/geodarix/merge/sounding_merge_model.py " + folder + " " + scenario.name, "");
}

// The merge of one scenario's logs on one to eight cores against the truth;
// a failed check ends only this scenario.
void AgreesWithTheTruth(const std::string& folder, const std::vector<std::string>& model, const Scenario& scenario) {
  SCOPED_TRACE(scenario.name);
  ASSERT_FALSE(model.empty());
  ASSERT_EQ(model[0].rfind("interval ", 0), 0u) << model[0];
  const bool refused = model.size() == 2 && model[1].rfind("refused ", 0) == 0;
  EXPECT_EQ(refused, scenario.refused);
  const std::vector<std::string> expected(model.begin() + (refused ? 2 : 1), model.end());
  if (!refused) {
    ASSERT_GT(expected.size(), 100u) << "the generator gave too few records";
  }
  if (scenario.records) {
    EXPECT_EQ(expected.size(), *scenario.records);
  }

  std::vector<std::string> gga, sensor;
  ASSERT_TRUE(ReadLogFile(folder + "/gga.log", gga));
  ASSERT_TRUE(ReadLogFile(folder + "/sensor.log", sensor));
  MergeSettings settings;
  settings.sensorKind = "DPT";
  settings.interval = model[0].substr(9);
  settings.tide = "0.35";
  settings.draft = "0.6";
  settings.soundVelocity = "1487.5";
  MergedSoundings merged;
  OnCores(1, [&] { merged = MergeSoundingLogs(gga, sensor, {}, settings); });
  for (int cores = 2; cores <= 8; ++cores) {
    OnCores(cores, [&] { EXPECT_EQ(MergeSoundingLogs(gga, sensor, {}, settings).text, merged.text) << cores << " cores"; });
  }
  if (refused) {
    EXPECT_FALSE(merged.oneTimeScale);
    EXPECT_EQ(merged.doubtFirst + "|" + merged.doubtLast, model[1].substr(8));
    EXPECT_EQ(merged.text, "");
    return;
  }
  EXPECT_TRUE(merged.oneTimeScale) << merged.doubtFirst << " to " << merged.doubtLast;
  std::vector<std::string> records = LogLines(merged.text);
  ASSERT_GE(records.size(), 6u);
  records.erase(records.begin(), records.begin() + 6);
  ASSERT_EQ(records.size(), expected.size());

  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i]);
    std::istringstream ours(records[i]), truth(expected[i]);
    std::string latDeg, latMin, lonDeg, lonMin, elevation, depth, velocity, fixWord, fix;
    ours >> latDeg >> latMin >> lonDeg >> lonMin >> elevation >> depth >> velocity >> fixWord >> fix;
    fix = fix.substr(0, fix.find(','));
    std::size_t depthLine = 0, ggaLine = 0;
    double lat = 0, lon = 0;
    std::string tElevation, tDepth, tVelocity, tFix;
    truth >> depthLine >> ggaLine >> lat >> lon >> tElevation >> tDepth >> tVelocity >> tFix;
    ASSERT_LT(depthLine, sensor.size());
    ASSERT_LT(ggaLine, gga.size());
    ASSERT_EQ(Between(records[i], "Raw_SBES_Begin->,", ",<-Raw_SBES_End"), sensor[depthLine]);
    ASSERT_EQ(Between(records[i], "Raw_GPS_Begin->,", ",<-Raw_GPS_End"), gga[ggaLine]);
    ASSERT_NEAR(Degrees(latDeg, latMin), lat, 1e-9);
    ASSERT_NEAR(Degrees(lonDeg, lonMin), lon, 1e-9);
    ASSERT_EQ(elevation, tElevation);
    ASSERT_EQ(depth, tDepth);
    ASSERT_EQ(velocity, tVelocity);
    ASSERT_EQ(fix, tFix);
  }
}

TEST(SoundingMergeOracle, RecordsAreThoseTheTrueTimesGive) {
  REQUIRE_ORACLE("python3");
  const std::string python = PythonWith("pynmea2, numpy");
  const int probe = std::system((python + " -c 'import pynmea2, numpy' 2>/dev/null").c_str());
  if (probe != 0) {
    if (oracle::InCi()) FAIL() << "python3-nmea2 or python3-numpy is not installed";
    GTEST_SKIP() << "python3-nmea2 or python3-numpy is not installed";
  }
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
      // A laptop that boots 3 min fast and is synced 30 s after the GNSS
      // logger starts; the sounder logger starts at 07:10: after the stop
      // overnight, and on a single morning.
      {"boot-sync-after-stop", 26388},
      {"boot-sync-morning", 11994},
      // 10:00 to 14:00, fixes at 2 Hz and depths at 4 Hz; five depths at 13:00
      // stamped 3 min or 90 s behind, or five at 11:00 stamped 3 min behind.
      {"depths-behind-3-min", 57593},
      {"depths-behind-90-s", 57593},
      {"depths-behind-3-min-at-11", 57593},
      // Runs of 5 and 20 fixes and of 5 and 20 depths stamped 13 h behind.
      {"strays-13-h-behind", 71919},
      // Logs that show their own time scale: a clock set back 2 min at 10:00
      // in one log, the other started at 10:30; depths 07:00 to 08:00 beside
      // fixes of an evening and the next morning; depths 20:00 to 02:00 beside
      // fixes from 06:00 to 10:00 the next day; a clock set back 30 s in both
      // logs, where no record pairs fixes from either side of the step.
      {"gga-set-back-2-min-depths-later", 14400},
      {"depths-set-back-2-min-gga-later", 7202},
      // A clock set back 5 min in one log only, the other logging across the
      // step on the right clock: without dates, and dated.
      {"gga-set-back-5-min-depths-across", 14396},
      {"dated-gga-set-back-5-min-depths-across", 14396},
      {"depths-set-back-5-min-fixes-across", 14396},
      {"evening-fixes-morning-depths", 14394},
      {"night-depths", 86400},
      {"set-back-30-s-both", 71996},
      // The days cannot be told: fixes from 09:00 to 12:00 the next day and
      // depths 08:00 to 12:00 on the second; fixes for three days and depths
      // on the first and third morning; fixes for 27 h and a sounder paused
      // from 11:00 to 12:00 the next day.
      {"fixes-through-the-night", 0, true},
      {"sounder-day-off", 0, true},
      {"sounder-pause-over-a-day", 0, true},
      // Dated logs: a clock set back 1 h or 2 min in both logs, a depth or a
      // fix stamped 3 h ahead, a depth 5 min ahead, both loggers stopped for
      // exactly a day.
      {"dated-set-back-1-h", 28790},
      {"dated-set-back-2-min", 28790},
      {"dated-depth-3-h-ahead", 28793},
      {"dated-fix-3-h-ahead", 28786},
      {"dated-depth-5-min-ahead", 28793},
      {"dated-a-day-stop", 28788},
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
      // Fixes 08:00 to 18:00 and 08:00 to 10:00 the next day, depths 08:00
      // to 10:00 and 08:00 to 18:00 the next day: two stops, no clock set back.
      {"depths-stop-beside-gga-through-the-day", 57594},
      // Dated: the GNSS PC's date set a day on at 12:00, its time going on.
      {"dated-gga-date-a-day-on", 28790},
      // Days with daily stops, undated: 3 days 08:00 to 11:00 (5 Hz and 10
      // Hz, 1 Hz and 4 Hz), a week 08:00 to 17:00, a week whose hours move
      // on an hour a day, 300 runs of 2 to 7 min over 4 days, 2 days with the
      // clock set back 2 s each hour; and both loggers running 50 h or 66 h
      // without a stop, where any other day loses a whole day of depths.
      {"days-3-8-11-5-10", 323994},
      {"days-3-8-11-1-4", 129588},
      {"days-7-8-17-1-2", 453586},
      {"days-7-moving", 302372},
      {"days-300-runs", 311280},
      {"days-2-sync-hourly", 115168},
      {"days-through-50", 359998},
      {"days-through-66", 475198},
  };
  // The generator runs of all scenarios at once, each in a folder of its own.
  std::vector<std::unique_ptr<QTemporaryDir>> dirs;
  std::vector<std::future<std::vector<std::string>>> outputs;
  for (const Scenario& scenario : scenarios) {
    dirs.push_back(std::make_unique<QTemporaryDir>());
    ASSERT_TRUE(dirs.back()->isValid());
    outputs.push_back(std::async(std::launch::async, ModelOutput, python, dirs.back()->path().toStdString(),
                                 std::cref(scenario)));
  }
  for (std::size_t i = 0; i < std::size(scenarios); ++i) {
    AgreesWithTheTruth(dirs[i]->path().toStdString(), outputs[i].get(), scenarios[i]);
  }
}

}  // namespace
