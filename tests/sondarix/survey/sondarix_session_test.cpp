// Session folders, date texts and the day's event log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../SondarixTestEnv.h"
#include "platform/Paths.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/survey/SessionPaths.h"

using sondarix_test::Sandbox;

namespace {

bool IsDir(const std::string& path) { return std::filesystem::is_directory(path); }

}  // namespace

TEST(SessionPaths, DateAndTimeTextsKeepLeadingZeros) {
  Sandbox box(2024, 3, 5, 9, 5, 7, 4);
  EXPECT_EQ(TodayString(), "2024-03-05");
  EXPECT_EQ(TimeString(), "090507");
  box.SetAt(2024, 12, 31, 23, 59, 59, 999);
  EXPECT_EQ(TodayString(), "2024-12-31");
  EXPECT_EQ(TimeString(), "235959");
}

TEST(SessionPaths, PathsAreFixedAtStartAndFileNamesFollowTheDay) {
  Sandbox box(2024, 5, 6, 23, 59, 0, 0);
  const std::string day = Paths::Join({box.Root(), "2024-05-06"});
  EXPECT_EQ(SessionRootDir, day);
  EXPECT_EQ(SessionLayoutDir, day + "/VXN");
  EXPECT_EQ(SessionLogDir, day + "/LOG");
  EXPECT_EQ(SessionXyzDir, day + "/XYZ");
  EXPECT_EQ(SessionSvpDir, day + "/SVP");
  EXPECT_EQ(SessionDate, "2024-05-06");
  EXPECT_EQ(CoordinatesCsvPath, day + "/LOG/2024-05-06 Coordinates.csv");
  EXPECT_EQ(EventsLogPath(), day + "/LOG/2024-05-06 Events.log");

  // Past midnight: the LOG folder of the start date, the name of the new day.
  box.SetAt(2024, 5, 7, 0, 0, 1, 0);
  EXPECT_EQ(SessionLogDir, day + "/LOG");
  EXPECT_EQ(EventsLogPath(), day + "/LOG/2024-05-07 Events.log");
}

TEST(SessionPaths, StartDateFoldersAndTheNextDaysFolders) {
  Sandbox box(2024, 5, 6);
  ASSERT_TRUE(CreateStartDateFolders());
  for (const char* sub : {"VXN", "LOG", "XYZ", "SVP", "JPG", "MP4"})
    EXPECT_TRUE(IsDir(Paths::Join({box.Root(), "2024-05-06", sub}))) << sub;

  box.SetAt(2024, 5, 7);
  CreateSessionFolders();
  for (const char* sub : {"VXN", "LOG", "SVP"})
    EXPECT_TRUE(IsDir(Paths::Join({box.Root(), "2024-05-07", sub}))) << sub;
  EXPECT_FALSE(IsDir(Paths::Join({box.Root(), "2024-05-07", "XYZ"})));
  EXPECT_TRUE(box.Dialogs().shown.empty());
}

TEST(SessionPaths, FolderThatCannotBeMadeStaysMissingSilently) {
  Sandbox box(2024, 5, 6);
  // A plain file where the day's folder should be.
  std::filesystem::create_directories(box.Root());
  WriteFileAtomic(Paths::Join({box.Root(), "2024-05-06"}), "x");
  CreateSessionFolders();
  EXPECT_FALSE(IsDir(Paths::Join({box.Root(), "2024-05-06", "LOG"})));
  EXPECT_FALSE(CreateStartDateFolders());
}

TEST(AutoEvent, EntriesStartWithALineBreakAndTheFileEndsWithout) {
  Sandbox box(2024, 5, 6, 10, 15, 30, 123);
  ASSERT_TRUE(CreateStartDateFolders());
  AppendAutoEvent("Realtime STARTED", EventsLogPath());
  box.SetAt(2024, 5, 6, 10, 15, 30, 456);
  AppendAutoEvent("Realtime STOPPED", EventsLogPath());
  EXPECT_EQ(Sandbox::Read(EventsLogPath()),
            "\r\nAuto Event:\t2024-05-06 101530123\tRealtime STARTED"
            "\r\nAuto Event:\t2024-05-06 101530456\tRealtime STOPPED");
}

TEST(AutoEvent, MidnightGivesTheDateAloneAndTextIsStoredInTheCodePage) {
  Sandbox box(2024, 5, 7, 0, 0, 0, 0);
  ASSERT_TRUE(CreateStartDateFolders());
  AppendAutoEvent("Şamandıra", EventsLogPath());
  EXPECT_EQ(Sandbox::Read(EventsLogPath()), std::string("\r\nAuto Event:\t2024-05-07\t\xDE" "amand\xFDra"));
}

TEST(AutoEvent, UnwritableLogWritesNothingAndDoesNotThrow) {
  Sandbox box;
  // The LOG folder was never made.
  EXPECT_NO_THROW(AppendAutoEvent("Realtime STARTED", EventsLogPath()));
  EXPECT_FALSE(Paths::FileExists(EventsLogPath()));
  // A LOG folder that takes no files, for every user, root included: a file
  // stands where the folder should be.
  ASSERT_TRUE(CreateStartDateFolders());
  std::filesystem::remove_all(SessionLogDir);
  std::ofstream(SessionLogDir) << "not a folder";
  EXPECT_NO_THROW(AppendAutoEvent("Realtime STARTED", EventsLogPath()));
  EXPECT_FALSE(Paths::FileExists(EventsLogPath()));
  EXPECT_EQ(Sandbox::Read(SessionLogDir), "not a folder");
}
