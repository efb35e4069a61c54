// End to end: the device simulator drives Sondarix's two receivers with Log
// Time on, once for each depth telegram kind; the raw GGA and echosounder logs
// they write are filtered and merged, and every record's position lies within
// 1 m of the simulator's truth at the record's time.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "geodarix/merge/LogFilter.h"
#include "geodarix/merge/LogTime.h"
#include "geodarix/merge/SoundingMerge.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "tests/sondarix/gnss/GnssTestSupport.h"

using namespace gnsstest;

namespace {

struct SimulatedRun {
  std::string echoFormat;  // the simulator's echosounder format
  std::string kind;        // the sensor search text of the merge
  double lat0, lon0;
};

struct TruthFix {
  double seconds, lat, lon;  // UTC seconds of the day
};

double UtcSeconds(const std::string& hhmmss) {
  return std::stod(hhmmss.substr(0, 2)) * 3600 + std::stod(hhmmss.substr(2, 2)) * 60 + std::stod(hhmmss.substr(4));
}

std::vector<TruthFix> ReadTruth(const std::string& path) {
  std::vector<TruthFix> fixes;
  std::istringstream in(ReadFile(path));
  std::string row;
  std::getline(in, row);
  while (std::getline(in, row)) {
    const auto cells = SplitFields(row, ',');
    fixes.push_back({UtcSeconds(cells[0]), std::stod(cells[1]), std::stod(cells[2])});
  }
  return fixes;
}

// The true position at a UTC time, linear between the simulator's fixes.
std::pair<double, double> TruthAt(const std::vector<TruthFix>& truth, double seconds) {
  std::size_t i = 1;
  while (i + 1 < truth.size() && truth[i].seconds < seconds) ++i;
  const TruthFix& a = truth[i - 1];
  const TruthFix& b = truth[i];
  const double f = (seconds - a.seconds) / (b.seconds - a.seconds);
  return {a.lat + f * (b.lat - a.lat), a.lon + f * (b.lon - a.lon)};
}

// The stamp of a raw log line (dated, since Log Time is on) in milliseconds.
long double DatedMs(const std::string& line) {
  const LogStamp stamp = *ReadLogStamp(line);
  return *stamp.day * 86400000 + stamp.ms;
}

double Degrees(const std::string& degrees, const std::string& minutes) {
  const double magnitude = std::fabs(std::stod(degrees)) + std::stod(minutes) / 60;
  return degrees.front() == '-' ? -magnitude : magnitude;
}

std::string Between(const std::string& text, const std::string& from, const std::string& to) {
  const std::size_t start = text.find(from) + from.size();
  return text.substr(start, text.find(to, start) - start);
}

// One simulator with its two receivers, logging with time stamps.
struct Session {
  Session(const SimulatedRun& run, const ScratchDir& scratch, int index) : run(run) {
    const std::string name = run.kind + std::to_string(index);
    script = scratch.File(name + ".vxsim");
    truth = scratch.File(name + "_truth.csv");
    std::ofstream(script, std::ios::binary)
        << RunTool({"generate", "survey", "--duration", "12", "--echo-format", QString::fromStdString(run.echoFormat),
                    "--lat0", QString::number(run.lat0), "--lon0", QString::number(run.lon0), "--truth",
                    QString::fromStdString(truth)});
    sim = std::make_unique<Simulator>(QStringList{"--speed", "1", "--wait-stdin-end"}, script);
    gnss.Port = 10 + 2 * index;
    echo.Port = 11 + 2 * index;
    for (TTavmorSerialGPS* receiver : {&gnss, &echo}) receiver->NMEALog = receiver->LogTime = true;
    gnss.LogFileName = scratch.File(name + "_gnss.log");
    echo.LogFileName = scratch.File(name + "_echo.log");
  }
  std::string Ports() const {
    return "COM" + std::to_string(gnss.Port) + "=" + sim->Port("gnss") + "\r\nCOM" + std::to_string(echo.Port) +
           "=" + sim->Port("echo") + "\r\n";
  }

  SimulatedRun run;
  std::string script, truth;
  std::unique_ptr<Simulator> sim;
  TTavmorSerialGPS gnss, echo;
};

TEST(LogMergeE2E, SondarixRawLogsMergeToTheSimulatorsTrack) {
  ScratchDir scratch;
  const SimulatedRun runs[] = {{"Tavmor SMT", "SMT", 41.0, 29.0},
                      {"NMEA DPT", "DPT", -12.5, -38.4},
                      {"NMEA DBT", "DBT", 0.0001, -0.0001}};
  std::vector<std::unique_ptr<Session>> sessions;
  std::string ports;
  for (int i = 0; i < 3; ++i) {
    sessions.push_back(std::make_unique<Session>(runs[i], scratch, i));
    ASSERT_FALSE(sessions.back()->sim->Port("gnss").empty());
    ports += sessions.back()->Ports();
  }
  scratch.MapPorts(ports);
  for (auto& s : sessions) {
    s->gnss.Open();
    s->echo.Open();
    ASSERT_TRUE(s->gnss.Connected()) << s->gnss.OpenError();
    ASSERT_TRUE(s->echo.Connected()) << s->echo.OpenError();
  }
  // What each receiver will have logged is known before the simulators
  // start: the tool runs block this thread, and the receivers read only
  // while its event loop runs. Lines held back meanwhile would be read at
  // once and stamped alike, and their stamps would tell no time.
  std::map<const TTavmorSerialGPS*, std::string> expected;
  for (auto& s : sessions) {
    const QString script = QString::fromStdString(s->script);
    expected[&s->gnss] = RunTool({"expect-log", script, "--channel", "gnss"});
    expected[&s->echo] = RunTool({"expect-log", script, "--channel", "echo"});
  }
  for (auto& s : sessions) s->sim->Start();
  // Wait until every raw log holds as many lines as the simulator sent.
  auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& [receiver, sent] : expected) {
      if (lines(ReadFile(receiver->LogFileName)) < lines(sent)) return false;
    }
    return true;
  }, 60000));
  for (auto& s : sessions) {
    s->gnss.Close();
    s->echo.Close();
    EXPECT_EQ(s->sim->Close(), 0) << "the simulator closed a device with bytes the receiver had not read";
  }

  for (auto& s : sessions) {
    SCOPED_TRACE(s->run.kind);
    std::vector<std::string> gga, sensor;
    ASSERT_TRUE(ReadLogFile(s->gnss.LogFileName, gga));
    ASSERT_TRUE(ReadLogFile(s->echo.LogFileName, sensor));
    MergeSettings settings;
    settings.sensorKind = s->run.kind;
    settings.interval = "200";  // 5 fixes a second
    const MergedSoundings merged =
        MergeSoundingLogs(LinesHolding(gga, "GGA,"), LinesHolding(sensor, s->run.kind), {}, settings);
    const std::vector<TruthFix> truth = ReadTruth(s->truth);
    std::vector<std::string> records = LogLines(merged.text);
    records.erase(records.begin(), records.begin() + 6);
    // Fixes of quality 0 carry no position, so some depths find none.
    EXPECT_GT(records.size(), sensor.size() / 2);
    for (const std::string& record : records) {
      std::istringstream fields(record);
      std::string latDeg, latMin, lonDeg, lonMin;
      fields >> latDeg >> latMin >> lonDeg >> lonMin;
      const std::string depthLine = Between(record, "Raw_SBES_Begin->,", ",<-Raw_SBES_End");
      const std::string ggaLine = Between(record, "Raw_GPS_Begin->,", ",<-Raw_GPS_End");
      // The record's time on the simulator's clock: the earlier GGA's UTC plus
      // the time the depth arrived after it.
      const double utc = UtcSeconds(SplitFields(AfterLogStamp(ggaLine), ',')[1]) +
                         static_cast<double>(DatedMs(depthLine) - DatedMs(ggaLine)) / 1000;
      const auto [lat, lon] = TruthAt(truth, utc);
      const double north = (Degrees(latDeg, latMin) - lat) * 111320;
      const double east = (Degrees(lonDeg, lonMin) - lon) * 111320 * std::cos(lat * M_PI / 180);
      EXPECT_LT(std::hypot(north, east), 1.0) << record;
    }
  }
}

}  // namespace
