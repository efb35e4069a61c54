#include "sondarix/survey/GeodesyLog.h"

#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/survey/SessionPaths.h"

namespace {

const char* const kSection = "GEODETIC_PARAMETERS";

}  // namespace

std::vector<std::string> GeodesySessionBlock(const IniFile& ini, const std::string& timeText) {
  const auto text = [&](const char* key) { return ini.ReadString(kSection, key, ""); };
  const auto yesNo = [&](const char* key) {
    return std::string(ini.ReadBool(kSection, key, false) ? "Yes" : "No");
  };
  return {
      "=== SESSION START: " + timeText + " ===",
      "",
      "--- ELLIPSOID ---",
      "Semi-Major Axis: " + text("SemiMajorAxis"),
      "Inverse Flattening: " + text("InverseFlattening"),
      "",
      "--- DATUM TRANSFORMATION ---",
      "Name of Datum: " + text("Name of Datum"),
      "Use DTP: " + yesNo("Use DTP"),
      "X/Y/Z Rotation: " + text("X_Rotation") + ", " + text("Y_Rotation") + ", " + text("Z_Rotation"),
      "X/Y/Z Shift: " + text("X_Shift") + ", " + text("Y_Shift") + ", " + text("Z_Shift"),
      "Scale PPM: " + text("Scale_PPM"),
      "",
      "--- TRANSVERSE MERCATOR ---",
      "Use TM: " + yesNo("Use Projection"),
      "CM: " + text("Central_Meridian") + ", Ref Lat: " + text("Reference_Latitude") +
          ", SF: " + text("Scale_Factor"),
      "FE: " + text("False_Easting") + ", FN: " + text("False_Northing"),
      "",
      "--- LAMBERT CONFORMAL CONIC ---",
      "Use LCC: " + yesNo("cbUseLCCProjection"),
      "SP1: " + text("eLCCSP1") + ", SP2: " + text("eLCCSP2"),
      "CP: " + text("eLCCCP") + ", CM: " + text("eLCCM"),
      "FE: " + text("eLCCFE") + ", FN: " + text("eLCCFN"),
      "",
      std::string(40, '-'),
      "",
  };
}

void AppendGeodesySessionBlock(const std::string& path, const IniFile& ini,
                               const std::string& dateText, const std::string& timeText) {
  const std::vector<std::string> block = GeodesySessionBlock(ini, timeText);
  std::vector<std::string> lines;
  if (Paths::FileExists(path)) {
    if (!LoadStringList(path, lines)) throw GeodesyLogError("Cannot open file \"" + path + "\"");
  } else {
    lines = {"GEODETIC PARAMETERS LOG - " + dateText, std::string(40, '='), ""};
  }
  // Lines loaded from the file are kept as stored bytes; the new ones are
  // converted to the file's 8-bit code page.
  for (const std::string& line : block) lines.push_back(Utf8ToCp1254(line));
  if (!SaveStringList(path, lines)) throw GeodesyLogError("Cannot create file \"" + path + "\"");
}

void WriteGeodesySessionHeader() {
  const TDateTime now = Now();
  const std::string date = DateToStr(now);
  const IniFile ini(Paths::IniPath());
  AppendGeodesySessionBlock(Paths::Join({SessionLogDir, date + " Geodesy.txt"}), ini, date,
                            TimeToStr(now));
}
