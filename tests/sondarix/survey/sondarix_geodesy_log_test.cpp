// The session geodesy log Geodesy.txt.
#include <gtest/gtest.h>

#include <filesystem>

#include "../SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "sondarix/survey/GeodesyLog.h"
#include "sondarix/survey/SessionPaths.h"

using sondarix_test::Sandbox;

namespace {

const char* const kIni =
    "[GEODETIC_PARAMETERS]\r\n"
    "SemiMajorAxis=6378137\r\n"
    "InverseFlattening=0.00335281066474748\r\n"
    "X_Rotation=0.1\r\n"
    "Y_Rotation=-0.2\r\n"
    "Z_Rotation=0.3\r\n"
    "X_Shift=-84.1\r\n"
    "Y_Shift=-103.2\r\n"
    "Z_Shift=-127.3\r\n"
    "Scale_PPM=1.5\r\n"
    "Central_Meridian=33\r\n"
    "Reference_Latitude=0\r\n"
    "Scale_Factor=1\r\n"
    "False_Easting=500000\r\n"
    "False_Northing=0\r\n"
    "Use Projection=1\r\n"
    "Use DTP=1\r\n"
    "Name of Datum=  ED 50 (Turkey)  \r\n"
    "eLCCSP1=36\r\n"
    "eLCCSP2=42\r\n"
    "eLCCSF=1\r\n"
    "eLCCCP=39\r\n"
    "eLCCM=35\r\n"
    "eLCCFE=1000000\r\n"
    "eLCCFN=0\r\n"
    "cbUseLCCProjection=0\r\n"
    "cLambert1=0\r\n";

std::string Fixture(const char* name) {
  std::string bytes;
  ReadWholeFile(std::string(VX_SOURCE_DIR) + "/tests/fixtures/" + name, bytes);
  return bytes;
}

std::string TodaysLog() { return Paths::Join({SessionLogDir, TodayString() + " Geodesy.txt"}); }

}  // namespace

TEST(GeodesyLog, TwoStartsOfOneDayMatchTheGoldenFile) {
  Sandbox box(2024, 5, 6, 8, 0, 1, 2);
  box.WriteIni(kIni);
  ASSERT_TRUE(CreateStartDateFolders());
  WriteGeodesySessionHeader();
  box.SetAt(2024, 5, 6, 14, 30, 0, 500);
  WriteGeodesySessionHeader();
  EXPECT_EQ(Sandbox::Read(TodaysLog()), Fixture("sondarix_geodesy_two_sessions.txt"));
}

TEST(GeodesyLog, EmptySectionWritesLabelsWithEmptyValuesAndNo) {
  Sandbox box(2024, 5, 6, 8, 0, 1, 2);
  const IniFile ini(box.IniPath());
  const std::vector<std::string> block = GeodesySessionBlock(ini, "080001002");
  ASSERT_EQ(block.size(), 26u);
  EXPECT_EQ(block[0], "=== SESSION START: 080001002 ===");
  EXPECT_EQ(block[8], "Use DTP: No");
  EXPECT_EQ(block[9], "X/Y/Z Rotation: , , ");
  EXPECT_EQ(block[14], "Use TM: No");
  EXPECT_EQ(block[15], "CM: , Ref Lat: , SF: ");
  EXPECT_EQ(block[19], "Use LCC: No");
  EXPECT_EQ(block[24], std::string(40, '-'));
  EXPECT_EQ(block[25], "");
}

TEST(GeodesyLog, AfterMidnightTheBlockGoesIntoTheNewDaysFileOfTheSameFolder) {
  Sandbox box(2024, 5, 6, 23, 59, 0, 0);
  box.WriteIni(kIni);
  ASSERT_TRUE(CreateStartDateFolders());
  WriteGeodesySessionHeader();
  box.SetAt(2024, 5, 7, 0, 1, 0, 0);
  WriteGeodesySessionHeader();
  const std::string first = Paths::Join({SessionLogDir, "2024-05-06 Geodesy.txt"});
  const std::string second = Paths::Join({SessionLogDir, "2024-05-07 Geodesy.txt"});
  EXPECT_EQ(Sandbox::Read(first).rfind("GEODETIC PARAMETERS LOG - 2024-05-06\r\n", 0), 0u);
  EXPECT_EQ(Sandbox::Read(second).rfind("GEODETIC PARAMETERS LOG - 2024-05-07\r\n", 0), 0u);
  EXPECT_NE(Sandbox::Read(second).find("=== SESSION START: 000100000 ==="), std::string::npos);
  EXPECT_EQ(Sandbox::Read(second).find("SESSION START: 235900000"), std::string::npos);
}

TEST(GeodesyLog, MissingLogFolderRaisesAndWritesNothing) {
  Sandbox box;
  box.WriteIni(kIni);
  EXPECT_THROW(WriteGeodesySessionHeader(), GeodesyLogError);
  EXPECT_FALSE(Paths::FileExists(TodaysLog()));
}

TEST(GeodesyLog, UnreadableExistingFileRaisesAndStaysUnchanged) {
  Sandbox box;
  box.WriteIni(kIni);
  ASSERT_TRUE(CreateStartDateFolders());
  // A file that exists and that no user, root included, can read: a link to
  // this process's memory, whose first page is never mapped.
  std::filesystem::create_symlink("/proc/self/mem", TodaysLog());
  ASSERT_TRUE(Paths::FileExists(TodaysLog()));
  try {
    WriteGeodesySessionHeader();
    ADD_FAILURE() << "no error raised";
  } catch (const GeodesyLogError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + TodaysLog() + "\"");
  }
  // Not replaced by a new log that would lose the old one's contents.
  EXPECT_TRUE(std::filesystem::is_symlink(TodaysLog()));
  EXPECT_EQ(std::filesystem::read_symlink(TodaysLog()), "/proc/self/mem");
}
