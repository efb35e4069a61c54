// The merge against a model written apart from it: pynmea2 (Debian's
// python3-nmea2) writes the GGA fixtures and reads them back with signed
// latitude and longitude, numpy.interp interpolates over milliseconds, and
// the search and gap rules decide which depths get a record. Record by record,
// positions agree to 1e-9 degrees and the other fields as text, on one to
// eight cores: dated logs, and undated logs whose stray stamps (at and beside
// the cuts of the parallel merge) and midnight the model knows from when it
// wrote each line.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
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

TEST(SoundingMergeOracle, RecordsAgreeWithThePynmea2AndNumpyModel) {
  REQUIRE_ORACLE("python3");
  const std::string python = PythonWith("pynmea2, numpy");
  const int probe = std::system((python + " -c 'import pynmea2, numpy' 2>/dev/null").c_str());
  if (probe != 0) {
    if (oracle::InCi()) FAIL() << "python3-nmea2 or python3-numpy is not installed";
    GTEST_SKIP() << "python3-nmea2 or python3-numpy is not installed";
  }
  for (const std::string scenario : {"dated", "stray", "cuts"}) {
    SCOPED_TRACE(scenario);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::vector<std::string> expected = oracle::Run(
        python + " " VX_SOURCE_DIR "/tests/geodarix/files/sounding_merge_model.py " + folder + " " + scenario, "");
    ASSERT_GT(expected.size(), 100u) << "the model wrote too few records";
    // One depth of 21,598 is stamped 01:00 among 13:00 lines: only its own record goes.
    if (scenario == "stray") EXPECT_EQ(expected.size(), 21597u);

    std::vector<std::string> gga, sensor;
    ASSERT_TRUE(ReadLogFile(folder + "/gga.log", gga));
    ASSERT_TRUE(ReadLogFile(folder + "/sensor.log", sensor));
    MergeSettings settings;
    settings.sensorKind = "DPT";
    settings.tide = "0.35";
    settings.draft = "0.6";
    settings.soundVelocity = "1487.5";
    std::string text;
    OnCores(1, [&] { text = MergeSoundingLogs(gga, sensor, {}, settings).text; });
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
}

}  // namespace
