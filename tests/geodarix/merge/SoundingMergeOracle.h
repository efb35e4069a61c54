#pragma once
// The merge against the truth of a generator written apart from it
// (sounding_merge_model.py): logs written from a known timeline, a vessel
// moving with true time and two loggers whose clocks can step and whose
// stamps can be garbled, dated or with times of day only; numpy works out the
// stamps, pairs and positions, and pynmea2 (Debian's python3-nmea2) writes
// and reads back a sample of the GGA sentences, which must agree. The
// expected records come from the true times alone: which depths have two GGA
// lines around them in true time with no stop or clock step between them,
// which lines are strays. Record by record, the depth line and the GGA line it
// names agree, positions to 1e-9 degrees and the other fields as text, on one
// to eight cores (as many as the process may use); logs whose days cannot be
// told are refused, naming the stretch. Each test program holds the
// scenarios of one kind.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodarix/merge/LogFilter.h"
#include "geodarix/merge/SoundingMerge.h"
#include "platform/UsableCores.h"
#include "tests/geodesy/OracleTool.h"
#include "tests/support/OnCores.h"
#include "tests/support/PythonOnPath.h"

namespace sounding_merge_oracle {

struct Scenario {
  const char* name;
  // The records the truth gives, where the case says; 0 with `refused`.
  std::optional<std::size_t> records;
  bool refused = false;
};

// The first `N` words of a line, split at blanks; fewer leave the rest empty.
template <std::size_t N>
std::array<std::string_view, N> Words(std::string_view line) {
  std::array<std::string_view, N> words{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    words[i] = line.substr(0, end);
    line.remove_prefix(end);
  }
  return words;
}

// A number's text as a value; NaN when it is no number.
inline double Number(std::string_view text) {
  double value = std::nan("");
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A line index's text as a number; past every line when it is none.
inline std::size_t Index(std::string_view text) {
  std::size_t value = std::numeric_limits<std::size_t>::max();
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// "-0 30.50000000" and the like as signed decimal degrees.
inline double Degrees(std::string_view degrees, std::string_view minutes) {
  const double magnitude = std::fabs(Number(degrees)) + Number(minutes) / 60;
  return !degrees.empty() && degrees.front() == '-' ? -magnitude : magnitude;
}

inline std::string_view Between(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t start = text.find(from) + from.size();
  return text.substr(start, text.find(to, start) - start);
}

// The generator's output for one scenario, its logs written into `folder`.
inline std::vector<std::string> ModelOutput(const std::string& python, const std::string& folder,
                                            const Scenario& scenario) {
  return oracle::Run(
      python + " " VX_SOURCE_DIR "/tests/geodarix/merge/sounding_merge_model.py " + folder + " " + scenario.name, "");
}

// The merge of one scenario's logs on one to eight cores against the truth;
// a failed check ends only this scenario.
inline void AgreesWithTheTruth(const std::string& folder, const std::vector<std::string>& model,
                               const Scenario& scenario) {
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
  // The merge takes its threads from the cores the process may use: past
  // those, a run on more cores would repeat the run on all of them.
  const int most = static_cast<int>(std::min(UsableCores(), 8u));
  for (int cores = 2; cores <= most; ++cores) {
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

  // Each failure names the record; nothing is built for one that agrees.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string_view record = records[i];
    const auto ours = Words<9>(record);
    const auto truth = Words<8>(expected[i]);
    const std::string_view fix = ours[8].substr(0, ours[8].find(','));
    const std::size_t depthLine = Index(truth[0]), ggaLine = Index(truth[1]);
    ASSERT_LT(depthLine, sensor.size()) << record;
    ASSERT_LT(ggaLine, gga.size()) << record;
    ASSERT_EQ(Between(record, "Raw_SBES_Begin->,", ",<-Raw_SBES_End"), sensor[depthLine]) << record;
    ASSERT_EQ(Between(record, "Raw_GPS_Begin->,", ",<-Raw_GPS_End"), gga[ggaLine]) << record;
    ASSERT_NEAR(Degrees(ours[0], ours[1]), Number(truth[2]), 1e-9) << record;
    ASSERT_NEAR(Degrees(ours[2], ours[3]), Number(truth[3]), 1e-9) << record;
    ASSERT_EQ(ours[4], truth[4]) << record;
    ASSERT_EQ(ours[5], truth[5]) << record;
    ASSERT_EQ(ours[6], truth[6]) << record;
    ASSERT_EQ(fix, truth[7]) << record;
  }
}

// Every scenario's logs merged and checked against the truth. The generator
// runs of all scenarios start at once, each in a folder of its own.
template <std::size_t N>
void MergesAgreeWithTheTruth(const Scenario (&scenarios)[N]) {
  REQUIRE_ORACLE("python3");
  const std::string python = PythonWith("pynmea2, numpy");
  const int probe = std::system((python + " -c 'import pynmea2, numpy' 2>/dev/null").c_str());
  if (probe != 0) {
    if (oracle::InCi()) FAIL() << "python3-nmea2 or python3-numpy is not installed";
    GTEST_SKIP() << "python3-nmea2 or python3-numpy is not installed";
  }
  std::vector<std::unique_ptr<QTemporaryDir>> dirs;
  std::vector<std::future<std::vector<std::string>>> outputs;
  for (const Scenario& scenario : scenarios) {
    dirs.push_back(std::make_unique<QTemporaryDir>());
    ASSERT_TRUE(dirs.back()->isValid());
    outputs.push_back(std::async(std::launch::async, ModelOutput, python, dirs.back()->path().toStdString(),
                                 std::cref(scenario)));
  }
  for (std::size_t i = 0; i < N; ++i) {
    AgreesWithTheTruth(dirs[i]->path().toStdString(), outputs[i].get(), scenarios[i]);
  }
}

}  // namespace sounding_merge_oracle
