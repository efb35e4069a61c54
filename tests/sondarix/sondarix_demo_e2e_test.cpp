// The demo as its prompt tells a new user to run it: the settings file the
// demo writes (tools/demo_settings.py), "Realtime" pressed in the offsets
// window, and a short survey replayed by the device simulator through two
// pseudo-terminals. The vessel and the track appear, every record has a real
// grid position, and no error dialog is shown.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "DemoSimulator.h"
#include "SondarixTestEnv.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TOffsets.h"

using sondarix_test::Sandbox;
using sondarix_test::ShapesOnLayer;

namespace {

std::vector<std::vector<std::string>> CsvRecords(const std::string& path) {
  std::vector<std::vector<std::string>> records;
  const std::string text = Sandbox::Read(path);
  size_t start = text.find("\r\n");  // after the header
  while (start != std::string::npos && start + 2 < text.size()) {
    const size_t end = text.find("\r\n", start + 2);
    const std::string line = text.substr(start + 2, end - start - 2);
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      fields.push_back(line.substr(from, comma - from));
    fields.push_back(line.substr(from));
    records.push_back(fields);
    start = end;
  }
  return records;
}

}  // namespace

TEST(Demo, TheSettingsItWritesGiveAWorkingSurvey) {
  Sandbox box;
  sondarix_test::DemoSimulator simulator(box.IniPath(), sondarix_test::kShortDemoSurvey);
  ASSERT_TRUE(simulator.Ready()) << simulator.error;

  ProgramWindows windows;
  FNav->show();
  ASSERT_TRUE(Offsets->isVisible());
  Offsets->BitBtn1->click();  // "Realtime", as the demo's prompt says
  ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);
  EXPECT_FALSE(Offsets->isVisible());

  simulator.Go();
  QElapsedTimer clock;
  clock.start();
  while (simulator.Running() && clock.elapsed() < 60000) QTest::qWait(20);
  ASSERT_FALSE(simulator.Running()) << "the replay did not end";
  EXPECT_EQ(simulator.ExitCode(), 0) << "the simulator closed a device with bytes the program had not read";
  EXPECT_GT(ShapesOnLayer("~~Tavmor Vessel"), 0);
  EXPECT_GT(ShapesOnLayer("track_fix") + ShapesOnLayer("track_float") + ShapesOnLayer("track_nofix"), 0);
  FNav->Realtime->click();

  EXPECT_TRUE(box.Dialogs().shown.empty()) << box.Dialogs().shown.front().toStdString();
  const auto records = CsvRecords(CoordinatesCsvPath);
  EXPECT_GE(records.size(), 40u);  // five telegrams a second for most of 20 s
  for (const auto& record : records) {
    ASSERT_EQ(record.size(), 18u);
    EXPECT_NE(record[3], "0.00") << record[0];
    EXPECT_NE(record[4], "0.00") << record[0];
    EXPECT_EQ(record[12], "1500.00") << record[0];
  }
}
