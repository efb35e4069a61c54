#include "sondarix/gnss/BaseStationLog.h"

#include <vector>

#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"

namespace {

std::string Station(const BaseStation& s, const std::string& height) {
  return "#" + IntToStr(s.id) + ": " + FloatToStrF(s.latitude, ffFixed, 12, 8) + ", " +
         FloatToStrF(s.longitude, ffFixed, 12, 8) + ", " + height + "m";
}

// Two significant digits, as the log has always had, while that still shows
// the height in plain figures; from 100 m on the exponent form would drop the
// decimals, so the window's 10 digits serve.
std::string EventHeight(double height) {
  const std::string shortForm = FloatToStrF(height, ffFixed, 2, 2);
  return shortForm.find('E') == std::string::npos ? shortForm : FloatToStrF(height, ffFixed, 10, 2);
}

}  // namespace

std::string BaseStationWindowLine(const BaseStation& station) {
  return "Base " + Station(station, FloatToStrF(station.height, ffFixed, 10, 2));
}

std::string BaseStationEventLine(const BaseStation& station, TDateTime now) {
  return "Auto Event:\t" + FormatDateTime("yyyy-mm-dd hhnnss", now) + "000\tNTRIP Base Station " +
         Station(station, EventHeight(station.height));
}

bool AppendBaseStationEvent(const std::string& path, const std::string& line) {
  const std::string folder = Paths::ExtractFileDir(path);
  if (!Paths::DirectoryExists(folder) && !Paths::ForceDirectories(folder)) return false;
  std::vector<std::string> lines;
  if (Paths::FileExists(path) && !LoadStringList(path, lines)) return false;
  lines.push_back(line);
  return SaveStringList(path, lines);
}
