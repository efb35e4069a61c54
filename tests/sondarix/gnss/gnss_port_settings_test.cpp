// Port names, baud rates and the copy of the settings window's port boxes
// into a receiver component, including a copy that stops half-way.
#include <gtest/gtest.h>

#include "sondarix/gnss/PortSettingsCopy.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"

namespace {

TEST(GnssPortNames, PortNumberFromName) {
  const std::pair<const char*, int> cases[] = {
      {"COM7", 7}, {"com7", 7}, {"7", 7}, {"COM25", 20}, {"COM300", 20}, {"COMX", 1},
      {"COM0", 1}, {"", 1},    {"COM-3", 1}, {"COM20", 20}, {"COM1", 1}};
  for (const auto& [text, port] : cases) {
    EXPECT_EQ(TTavmorSerialGPS::PortNumberFromName(text), port) << text;
  }
  EXPECT_EQ(TTavmorSerialGPS::PortName(12), "COM12");
}

TEST(GnssPortNames, ValidBaudRate) {
  for (int kept : {110, 300, 600, 1200, 2400, 4800, 14400, 19200, 38400, 57600, 115200, 230400}) {
    EXPECT_EQ(TTavmorSerialGPS::ValidBaudRate(kept), kept);
  }
  for (int refused : {9600, 56000, 128000, 256000, 0, -1, 4801}) {
    EXPECT_EQ(TTavmorSerialGPS::ValidBaudRate(refused), 9600) << refused;
  }
}

PortSettingsBoxes FullGroup() {
  PortSettingsBoxes boxes;
  boxes.port = "COM7";
  boxes.baudRate = "115200";
  boxes.dataWidthIndex = 3;  // "8"
  boxes.stopBitsIndex = 2;   // "2"
  boxes.priorityIndex = 4;
  boxes.delay = "25";
  boxes.nmeaLog = "True";
  boxes.logTime = "false";
  boxes.enableDTR = "1";
  boxes.enableRTS = "0";
  return boxes;
}

TEST(GnssPortSettingsCopy, CompleteGroup) {
  TTavmorSerialGPS gps;
  gps.Parity = 2;
  const auto result = CopyPortSettings(FullGroup(), "/vxn/LOG/2026-12-12 VXB_GNSS_V3.log", gps);
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(gps.Port, 7);
  EXPECT_EQ(gps.BaudRate, 115200);
  EXPECT_EQ(gps.DataWidth, 4);
  EXPECT_EQ(gps.StopBits, 3);
  EXPECT_EQ(gps.Parity, 0);  // never passed on, whatever the box shows
  EXPECT_EQ(gps.Priority, 5);
  EXPECT_EQ(gps.Delay, 25);
  EXPECT_TRUE(gps.NMEALog);
  EXPECT_FALSE(gps.LogTime);
  EXPECT_TRUE(gps.EnableDTR);
  EXPECT_FALSE(gps.EnableRTS);
  EXPECT_EQ(gps.LogFileName, "/vxn/LOG/2026-12-12 VXB_GNSS_V3.log");
}

TEST(GnssPortSettingsCopy, StopsAtTheFirstTextThatDoesNotConvert) {
  struct Case {
    const char* name;
    void (*spoil)(PortSettingsBoxes&);
    const char* failedBox;
    int delay;          // 50 when the copy stopped before the delay
    bool logTime;       // the previous value (true) when it stopped before
    std::string logFileName;
  };
  const Case cases[] = {
      {"baud", [](PortSettingsBoxes& b) { b.baudRate = "fast"; }, "BaudRate", 50, true, "old"},
      {"delay", [](PortSettingsBoxes& b) { b.delay = "2.5"; }, "Delay", 50, true, "old"},
      {"log flag", [](PortSettingsBoxes& b) { b.nmeaLog = "yes"; }, "NMEALog", 25, true, "old"},
      {"RTS", [](PortSettingsBoxes& b) { b.enableRTS = ""; }, "EnableRTS", 25, false, "old"},
  };
  for (const auto& c : cases) {
    TTavmorSerialGPS gps;
    gps.LogTime = true;
    gps.LogFileName = "old";
    PortSettingsBoxes boxes = FullGroup();
    c.spoil(boxes);
    const auto result = CopyPortSettings(boxes, "new", gps);
    EXPECT_FALSE(result.complete) << c.name;
    EXPECT_EQ(result.failedBox, c.failedBox) << c.name;
    EXPECT_FALSE(result.reason.empty()) << c.name;
    EXPECT_EQ(gps.Port, 7) << c.name;  // set before any conversion
    EXPECT_EQ(gps.Delay, c.delay) << c.name;
    EXPECT_EQ(gps.LogTime, c.logTime) << c.name;
    EXPECT_EQ(gps.LogFileName, c.logFileName) << c.name;
  }
}

TEST(GnssPortSettingsCopy, EmptyBoxesSetPortOneAndStopAtTheBaudRate) {
  TTavmorSerialGPS gps;
  const auto result = CopyPortSettings(PortSettingsBoxes{}, "log", gps);
  EXPECT_EQ(result.failedBox, "BaudRate");
  EXPECT_EQ(result.reason, "'' is not a valid integer value");
  EXPECT_EQ(gps.Port, 1);
  EXPECT_EQ(gps.BaudRate, 9600);
  EXPECT_EQ(gps.DataWidth, 4);
  EXPECT_EQ(gps.Delay, 50);
  EXPECT_TRUE(gps.LogFileName.empty());
}

TEST(GnssPortSettingsCopy, BooleanTexts) {
  const std::pair<const char*, int> cases[] = {
      {"True", 1}, {"TRUE", 1}, {"tRuE", 1}, {"False", 0}, {"false", 0}, {"0", 0},
      {"1", 1},    {"-1", 1},   {"2", 1},    {"yes", -1},  {"", -1},      {"T", -1}};
  for (const auto& [text, expected] : cases) {
    bool value = false;
    const bool ok = TryTextToBool(text, value);
    EXPECT_EQ(ok ? (value ? 1 : 0) : -1, expected) << text;
  }
}

}  // namespace
