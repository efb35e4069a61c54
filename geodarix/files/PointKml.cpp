#include "geodarix/files/PointKml.h"

#include <QString>
#include <optional>
#include <string_view>

#include "exchange/XmlText.h"
#include "geodarix/files/DrawingKml.h"
#include "geodarix/files/StringGridModel.h"
#include "geodarix/files/TrimmedText.h"
#include "geodesy/geodesy.h"
#include "platform/FixedPointText.h"
#include "platform/NumberText.h"

namespace {

std::string Trimmed(std::string_view text) { return std::string(TrimControls(text)); }

std::u16string Utf16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

constexpr const char* kIcon = "http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png";

void AppendStyle(std::string& out, const char* id, const char* color) {
  out += std::string("  <Style id=\"") + id + "\">\r\n";
  out += "    <IconStyle>\r\n";
  out += std::string("      <color>") + color + "</color>\r\n";
  out += "      <scale>1.2</scale>\r\n";
  out += "      <Icon>\r\n";
  out += std::string("        <href>") + kIcon + "</href>\r\n";
  out += "      </Icon>\r\n";
  out += "    </IconStyle>\r\n";
  out += "    <LabelStyle>\r\n";
  out += std::string("      <color>") + color + "</color>\r\n";
  out += "      <scale>1.0</scale>\r\n";
  out += "    </LabelStyle>\r\n";
  out += "  </Style>\r\n";
}

void AppendPlacemark(std::string& out, const std::string& name, bool withName, const char* style,
                     const KmlPoint& point) {
  out += "    <Placemark>\r\n";
  if (withName) out += "      <name>" + XmlEscape(name) + "</name>\r\n";
  out += std::string("      <styleUrl>#") + style + "</styleUrl>\r\n";
  out += "      <Point>\r\n        <coordinates>";
  AppendFixedPointText(out, static_cast<double>(point.longitude), 8);
  out += ',';
  AppendFixedPointText(out, static_cast<double>(point.latitude), 8);
  out += ',';
  // A height that is not a number would make the coordinates unreadable.
  double height = 0;
  out += TryStrToFloat(point.height, height) ? point.height : std::string("0");
  out += "</coordinates>\r\n      </Point>\r\n    </Placemark>\r\n";
}

}  // namespace

std::vector<KmlPoint> UsableKmlPoints(const StringGridModel& grid) {
  std::vector<KmlPoint> points;
  for (int row = 1; row < grid.RowCount(); ++row) {
    const std::string lat = Trimmed(grid.Cell(1, row));
    const std::string lon = Trimmed(grid.Cell(2, row));
    // A cell without a number is no coordinate, though the angle reader takes it as 0.
    const std::optional<long double> latitude = ReadAngleText(Utf16(lat));
    const std::optional<long double> longitude = ReadAngleText(Utf16(lon));
    if (!latitude || !longitude) continue;
    points.push_back({Trimmed(grid.Cell(0, row)), *latitude, *longitude,
                      grid.ColCount() >= 4 ? Trimmed(grid.Cell(3, row)) : std::string("0")});
  }
  return points;
}

std::string BuildPointKml(const std::string& documentName, const std::vector<KmlPoint>& points) {
  std::string out = kKmlHead;
  out += "<Document>\r\n  <name>" + XmlEscape(documentName) + "</name>\r\n";
  AppendStyle(out, "whitePoint", "ffffffff");
  AppendStyle(out, "yellowPoint", "ff00ffff");
  out += "  <Folder>\r\n    <name>Points</name>\r\n";
  for (const KmlPoint& point : points) AppendPlacemark(out, point.name, !point.name.empty(), "whitePoint", point);
  out += "  </Folder>\r\n  <Folder>\r\n    <name>Elevations</name>\r\n";
  for (const KmlPoint& point : points) AppendPlacemark(out, point.height + " m", true, "yellowPoint", point);
  out += "  </Folder>\r\n</Document>\r\n</kml>\r\n";
  return out;
}

std::string ReplaceFileExtension(const std::string& path, const std::string& newExtension) {
  const size_t slash = path.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind('.');
  const size_t cut = dot == std::string::npos || dot < nameStart ? path.size() : dot;
  return path.substr(0, cut) + newExtension;
}
