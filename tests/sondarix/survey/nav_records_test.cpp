// Depth correction and the session's sounding records.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sys/stat.h>

#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/survey/DepthCorrection.h"
#include "sondarix/survey/SoundingRecords.h"

namespace {

std::string Read(const std::string& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

SoundingRecord DptRecord() {
  SoundingRecord r;
  r.dateTime = "2024-05-06 101530123";
  r.latitude = 41.000123456789;
  r.longitude = 29.25;
  r.easting = 414521.125;
  r.northing = 4538761.9951;
  r.rawHi = 12.3;
  r.formatName = "NMEA DPT";
  r.soundVelocity = 1500;
  r.draft = 0.5;
  const CorrectedDepths d = CorrectDepths(12.3, 0, 0.5, 1500, nullptr);
  r.trueHi = d.trueHi;
  r.trueLo = d.trueLo;
  r.fixQuality = 4;
  r.rtkAntennaHeight = 2.346;
  r.manualTide = 1.0;
  r.rtkTide = -0.006;
  return r;
}

}  // namespace

TEST(NavDepthCorrection, SingleVelocityAndDraft) {
  const CorrectedDepths d = CorrectDepths(12.3, 0, 0.5, 1500, nullptr);
  EXPECT_DOUBLE_EQ(d.trueHi, 12.8);
  EXPECT_DOUBLE_EQ(d.trueLo, 0.5);
  EXPECT_EQ(d.velocityUsed, 1500);
  const CorrectedDepths fast = CorrectDepths(10, 20, 0, 1530, nullptr);
  EXPECT_DOUBLE_EQ(fast.trueHi, 10.2);
  EXPECT_DOUBLE_EQ(fast.trueLo, 20.4);
}

TEST(NavDepthCorrection, ProfileLinesByRoundedDepth) {
  std::vector<std::string> profile;
  for (int metre = 0; metre <= 20; ++metre) profile.push_back(IntToStr(1500 + metre));
  // 12.4 and 12.6 take lines 12 and 13; the low value 0 takes line 0.
  const CorrectedDepths d = CorrectDepths(12.6, 12.4, 0.5, 1400, &profile);
  EXPECT_DOUBLE_EQ(d.velocityUsed, 1513);
  EXPECT_DOUBLE_EQ(d.trueHi, 12.6 * 1513 / 1500 + 0.5);
  EXPECT_DOUBLE_EQ(d.trueLo, 12.4 * 1512 / 1500 + 0.5);
  EXPECT_DOUBLE_EQ(ProfileVelocity(profile, 20.49), 1520);
}

TEST(NavDepthCorrection, DepthsOutsideTheProfileAreRefused) {
  const std::vector<std::string> profile{"1500", "1501", "1502"};
  // Beyond the last line, negative, not a number, and far beyond any index
  // range: all mean "beyond the profile", never a velocity from elsewhere.
  for (double depth : {2.5, -1.6, std::nan(""), 1e300, -1e300})
    EXPECT_THROW(ProfileVelocity(profile, depth), ConversionError) << depth;
  const std::vector<std::string> empty;
  EXPECT_THROW(CorrectDepths(1, 0, 0, 1500, &empty), ConversionError);
  const std::vector<std::string> broken{"1500", "fast"};
  EXPECT_THROW(ProfileVelocity(broken, 1), ConversionError);
}

TEST(NavSoundingRecords, CoordinatesLineHasEighteenFieldsInOrder) {
  EXPECT_EQ(CoordinatesCsvLine(DptRecord()),
            "2024-05-06 101530123,41.000123456789,29.25,414521.13,4538762.00,-11.80,0.50,12.80,"
            "0.50,12.3,0,NMEA DPT,1500.00,0.50,4,2.35,1.00,-0.01");
  EXPECT_EQ(SimpleXyzLine(DptRecord()), "414521.13,4538762.00,-11.80");
  std::string header = kCoordinatesCsvHeader;
  EXPECT_EQ(std::count(header.begin(), header.end(), ','), 17);
  EXPECT_NE(header.find(",GPS, RTK Antenna Height,"), std::string::npos);
}

TEST(NavSoundingRecords, HeaderOnlyInAnEmptyFileAndCrLf) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("2024-05-06 Coordinates.csv").toStdString();
  ASSERT_TRUE(AppendCsvRecord(path, "H", "one"));
  ASSERT_TRUE(AppendCsvRecord(path, "H", "two"));
  EXPECT_EQ(Read(path), "H\r\none\r\ntwo\r\n");
  const std::string empty = dir.filePath("empty.csv").toStdString();
  WriteFileAtomic(empty, "");
  ASSERT_TRUE(AppendCsvRecord(empty, "H", "x"));
  EXPECT_EQ(Read(empty), "H\r\nx\r\n");
}

TEST(NavSoundingRecords, UnwritableFileFallsBackToNumberedNames) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("2024-05-06 Coordinates.csv").toStdString();
  // A folder of the file's name stands for a file another program holds.
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  const std::string used = AppendCsvRecordWithFallback(path, "H", "r1");
  EXPECT_EQ(used, dir.filePath("2024-05-06 Coordinates_1.csv").toStdString());
  EXPECT_EQ(Read(used), "H\r\nr1\r\n");
  const std::string missing = dir.filePath("gone/x.csv").toStdString();
  EXPECT_EQ(AppendCsvRecordWithFallback(missing, "H", "r"), "");
}
