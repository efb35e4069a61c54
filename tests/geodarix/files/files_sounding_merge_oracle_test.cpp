// The merge against a model written apart from it: pynmea2 (Debian's
// python3-nmea2) writes the GGA fixtures and reads them back with signed
// latitude and longitude, numpy.interp interpolates over milliseconds, the
// search and gap rules decide which depths get a record, and undated logs go
// on one scale by the day rule read line by line. Record by record, positions
// agree to 1e-9 degrees and the other fields as text, on one to eight cores:
// dated logs, and undated logs with stray stamps alone and in runs (on their
// first lines, right after midnight, at and beside the cuts of the parallel
// merge), a pause of hours, midnight crossings and a stop overnight in one
// log or both.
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

#include "geodarix/files/LogFilter.h"
#include "geodarix/files/SoundingMerge.h"
#include "tests/geodesy/OracleTool.h"
#include "tests/support/OnCores.h"
#include "tests/support/PythonOnPath.h"

namespace {

// "-0 30.50000000" and the like as signed decimal degrees.
double Degrees(const std::string& degrees, const std::string& minutes) {
  const double magnitude = std::fabs(std::stod(degrees)) + std::stod(minutes) / 60;
  return degrees.front() == '-' ? -magnitude : magnitude;
}

struct Scenario {
  const char* name;
  std::optional<std::size_t> records;  // the records a sound merge makes, where the case says
};

// The model's records of one scenario, its logs written into `folder`.
std::vector<std::string> ModelRecords(const std::string& python, const std::string& folder, const Scenario& scenario) {
  return oracle::Run(
      python + " " VX_SOURCE_DIR "/tests/geodarix/files/sounding_merge_model.py " + folder + " " + scenario.name, "");
}

// The merge of one scenario's logs on one to eight cores against the model's
// records; a failed check ends only this scenario.
void AgreesWithTheModel(const std::string& folder, const std::vector<std::string>& expected,
                        const Scenario& scenario) {
  SCOPED_TRACE(scenario.name);
  ASSERT_GT(expected.size(), 100u) << "the model wrote too few records";
  if (scenario.records) {
    EXPECT_EQ(expected.size(), *scenario.records);
  }

  std::vector<std::string> gga, sensor;
  ASSERT_TRUE(ReadLogFile(folder + "/gga.log", gga));
  ASSERT_TRUE(ReadLogFile(folder + "/sensor.log", sensor));
  MergeSettings settings;
  settings.sensorKind = "DPT";
  settings.tide = "0.35";
  settings.draft = "0.6";
  settings.soundVelocity = "1487.5";
  std::string text;
  OnCores(1, [&] {
    const MergedSoundings merged = MergeSoundingLogs(gga, sensor, {}, settings);
    EXPECT_TRUE(merged.oneTimeScale) << merged.doubtFirst << " to " << merged.doubtLast;
    text = merged.text;
  });
  for (int cores = 2; cores <= 8; ++cores) {
    OnCores(cores, [&] { EXPECT_EQ(MergeSoundingLogs(gga, sensor, {}, settings).text, text) << cores << " cores"; });
  }
  std::vector<std::string> records = LogLines(text);
  records.erase(records.begin(), records.begin() + 6);
  ASSERT_EQ(records.size(), expected.size());

  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i]);
    std::istringstream ours(records[i]), model(expected[i]);
    std::string latDeg, latMin, lonDeg, lonMin, elevation, depth, velocity, fixWord, fix;
    ours >> latDeg >> latMin >> lonDeg >> lonMin >> elevation >> depth >> velocity >> fixWord >> fix;
    fix = fix.substr(0, fix.find(','));
    double lat = 0, lon = 0;
    std::string mElevation, mDepth, mVelocity, mFix;
    model >> lat >> lon >> mElevation >> mDepth >> mVelocity >> mFix;
    ASSERT_NEAR(Degrees(latDeg, latMin), lat, 1e-9);
    ASSERT_NEAR(Degrees(lonDeg, lonMin), lon, 1e-9);
    ASSERT_EQ(elevation, mElevation);
    ASSERT_EQ(depth, mDepth);
    ASSERT_EQ(velocity, mVelocity);
    ASSERT_EQ(fix, mFix);
  }
}

TEST(SoundingMergeOracle, RecordsAgreeWithThePynmea2AndNumpyModel) {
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
      {"cuts", std::nullopt},   // strays alone and in runs at and beside the cuts, across midnight
  };
  // The model runs of all scenarios at once, each in a folder of its own.
  std::vector<std::unique_ptr<QTemporaryDir>> dirs;
  std::vector<std::future<std::vector<std::string>>> records;
  for (const Scenario& scenario : scenarios) {
    dirs.push_back(std::make_unique<QTemporaryDir>());
    ASSERT_TRUE(dirs.back()->isValid());
    records.push_back(std::async(std::launch::async, ModelRecords, python, dirs.back()->path().toStdString(),
                                 std::cref(scenario)));
  }
  for (std::size_t i = 0; i < std::size(scenarios); ++i) {
    AgreesWithTheModel(dirs[i]->path().toStdString(), records[i].get(), scenarios[i]);
  }
}

}  // namespace
