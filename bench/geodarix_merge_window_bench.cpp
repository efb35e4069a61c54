// The sounding merge as the user meets it, for bench/geodarix_merge_window_bench.sh.
//
//   geodarix_merge_window_bench generate DIR  writes DIR/run.log and DIR/echo.log
//   geodarix_merge_window_bench window DIR    the geodesy program's window,
//       offscreen: the "NMEA GGA" and "NMEA SENSOR" buttons load the two logs
//       through the dialog seam, Process merges them into
//       DIR/run.log+SENSOR.log.csv; the driver waits as the user would, with
//       the event loop running, until the file is shown in the file manager
//   geodarix_merge_window_bench plain DIR     the window-free code alone:
//       read, filter, merge and write DIR/plain.csv
//
// Both merges use sensor kind DPT, interval 200 ms and a fixed clock, so the
// two files are byte-identical. Each mode prints its own figures on one line;
// the script measures wall time and peak memory from outside.
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_process_memory.h"
#include "bench/geodarix_window_driver.h"
#include "bench/merge_bench_logs.h"
#include "geodarix/merge/LogText.h"
#include "geodarix/merge/SoundingMerge.h"
#include "platform/AtomicFileWriter.h"
#include "platform/DateTime.h"

namespace {

constexpr const char* kInterval = "200";
constexpr const char* kKind = "DPT";

int Plain(const std::string& dir) {
  const auto start = std::chrono::steady_clock::now();
  LogText gga, sensor;
  if (ReadLogText(dir + "/run.log", "$GPGGA", gga) != LogRead::kRead ||
      ReadLogText(dir + "/echo.log", kKind, sensor) != LogRead::kRead) {
    return 1;
  }
  const double read = Seconds(start);
  MergeSettings settings;
  settings.sensorKind = kKind;
  settings.interval = kInterval;
  settings.processedOn = DateTimeToStr(FixedClock().Now());
  AtomicFileWriter file(dir + "/plain.csv");
  const MergeOutcome merged =
      MergeSoundingLogsAt(gga, sensor, {}, settings,
                          [&](std::size_t offset, std::string_view piece) { return file.WriteAt(offset, piece); });
  const double made = Seconds(start);
  const bool written = merged.written && merged.records > 0 && file.Commit();
  std::printf("plain %ld records; read %.2f s, merge %.2f s, flush to disk %.2f s\n", merged.records, read,
              made - read, Seconds(start) - made);
  return written ? 0 : 1;
}

int Window(int argc, char** argv, const std::string& dir) {
  auto dialogs = std::make_shared<ScriptedDialogs>();
  GeodarixWindowSession session(argc, argv, dialogs);
  TGeoForm& form = session.Form();
  const std::string out = dir + "/run.log+SENSOR.log.csv";
  std::remove(out.c_str());
  form.SensorFormatString->setCurrentText(kKind);
  form.GPSIntervalEdit->setText(kInterval);

  StallWatch stalls;
  QElapsedTimer clock;
  clock.start();
  dialogs->QueueFile(QString::fromStdString(dir + "/run.log"));
  form.SpeedButton55->click();
  WaitFor([&] { return !form.FileWorkRunning(); });
  dialogs->QueueFile(QString::fromStdString(dir + "/echo.log"));
  form.SpeedButton56->click();
  WaitFor([&] { return !form.FileWorkRunning(); });
  const double loaded = static_cast<double>(clock.elapsed()) / 1000;
  const long loadedKb = StatusKilobytes("VmRSS");

  form.bConvertUTM->click();
  WaitFor([&] { return dialogs->Count(DialogCall::kShowInFileManager) > 0 || dialogs->MessageCount() > 0; });
  const double total = static_cast<double>(clock.elapsed()) / 1000;
  if (dialogs->Count(DialogCall::kShowInFileManager) == 0) {
    std::fprintf(stderr, "the window wrote no file: %s\n", dialogs->Calls().back().text.toUtf8().constData());
    return 1;
  }
  std::printf("window %s, %s; load %.2f s, Process %.2f s, total %.2f s; %.0f MB resident after loading; "
              "longest stall of the window %.2f s\n",
              form.GPSCount->text().toUtf8().constData(), form.SonarCount->text().toUtf8().constData(), loaded,
              total - loaded, total, static_cast<double>(loadedKb) / 1024, stalls.LongestSeconds());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s generate|window|plain DIR\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1], dir = argv[2];
  if (mode == "generate") {
    WriteLogs(dir + "/run.log", dir + "/echo.log");
    return 0;
  }
  if (mode == "plain") return Plain(dir);
  if (mode == "window") return Window(argc, argv, dir);
  std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
  return 2;
}
