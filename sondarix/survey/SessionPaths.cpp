#include "sondarix/survey/SessionPaths.h"

#include <QString>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "platform/widgets/Dialogs.h"

namespace {

struct SessionPathSet {
  std::string root, layout, log, xyz, svp, date, coordinates;
};

SessionPathSet& Stored() {
  static SessionPathSet paths;
  return paths;
}

std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// A single-level create whose result is ignored: a missing parent or a
// read-only disk leave the folder missing without a message.
void CreateMissingFolder(const std::string& path) {
  if (std::filesystem::exists(path)) return;
  std::error_code ignored;
  std::filesystem::create_directory(path, ignored);
}

}  // namespace

const std::string& SessionRootDir = Stored().root;
const std::string& SessionLayoutDir = Stored().layout;
const std::string& SessionLogDir = Stored().log;
const std::string& SessionXyzDir = Stored().xyz;
const std::string& SessionSvpDir = Stored().svp;
const std::string& SessionDate = Stored().date;
const std::string& CoordinatesCsvPath = Stored().coordinates;

void InitSessionPaths() {
  const std::string day = TodayString();
  const std::string root = Paths::SessionRoot();
  SessionPathSet& paths = Stored();
  paths.layout = Paths::Join({root, day, "VXN"});
  paths.log = Paths::Join({root, day, "LOG"});
  paths.xyz = Paths::Join({root, day, "XYZ"});
  paths.root = Paths::Join({root, day});
  paths.svp = Paths::Join({root, day, "SVP"});
  paths.date = day;
  paths.coordinates = Paths::Join({paths.log, day + " Coordinates.csv"});
}

std::string TodayString() {
  int year = 0, month = 0, day = 0;
  DecodeDate(Now(), year, month, day);
  return std::to_string(year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}

std::string TimeString() {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  DecodeTime(Now(), hour, minute, second, millisecond);
  return TwoDigits(hour) + TwoDigits(minute) + TwoDigits(second);
}

std::string EventsLogPath() {
  return Paths::Join({SessionLogDir, TodayString() + " Events.log"});
}

void CreateSessionFolders() {
  try {
    const std::string root = Paths::SessionRoot();
    CreateMissingFolder(root);
    CreateMissingFolder(Paths::Join({root, TodayString()}));
    for (const char* sub : {"VXN", "LOG", "SVP"})
      CreateMissingFolder(Paths::Join({root, TodayString(), sub}));
  } catch (const std::exception&) {
    ShowMessage(QStringLiteral(
        "Cannot create log folder C:\\VXN\\log\\. Check if you are authorized create folder at this address."));
  }
}

bool CreateStartDateFolders() {
  for (const std::string& folder :
       {SessionRootDir, SessionLayoutDir, SessionLogDir, SessionXyzDir, SessionSvpDir,
        Paths::Join({SessionRootDir, "JPG"}), Paths::Join({SessionRootDir, "MP4"})}) {
    if (!Paths::DirectoryExists(folder) && !Paths::ForceDirectories(folder)) return false;
  }
  return true;
}
