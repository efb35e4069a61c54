#include "geodarix/files/SimpleDxf.h"

#include <string_view>

#include "geodarix/files/TrimmedText.h"
#include "platform/FixedPointText.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"

namespace {

std::string Trimmed(std::string_view text) { return std::string(TrimControls(text)); }

bool IsFeatureType(const std::string& type) { return type == "POINT" || type == "LINE" || type == "POLYGON"; }

struct Vertex {
  double easting, northing, altitude;
};

class DxfText {
 public:
  void Pair(std::string_view code, std::string_view value) {
    text_.append(code).append("\r\n");
    // A value is one line: a line break inside a name would split the pairs.
    for (const char c : value) text_ += (c == '\r' || c == '\n') ? ' ' : c;
    text_ += "\r\n";
  }
  void Coordinates(const Vertex& v) {
    Pair("10", FixedPointText(v.easting, 3));
    Pair("20", FixedPointText(v.northing, 3));
    Pair("30", FixedPointText(v.altitude, 3));
  }
  void Label(const Vertex& at, const std::string& name) {
    if (name.empty()) return;
    Pair("0", "TEXT");
    Pair("8", "LABELS");
    Coordinates(at);
    Pair("40", "2.0");
    Pair("1", name);
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

struct Feature {
  int number = -1;
  std::string type;
  std::string name;
  std::vector<Vertex> vertices;
};

void WriteFeature(DxfText& dxf, const Feature& feature, SimpleDxf& result) {
  if (feature.type == "POINT") {
    dxf.Pair("0", "POINT");
    dxf.Pair("8", "POINTS");
    dxf.Coordinates(feature.vertices.front());
    dxf.Label(feature.vertices.front(), feature.name);
    ++result.points;
    return;
  }
  const bool polygon = feature.type == "POLYGON";
  const char* layer = polygon ? "POLYGONS" : "LINES";
  dxf.Pair("0", "POLYLINE");
  dxf.Pair("8", layer);
  dxf.Pair("66", "1");
  dxf.Pair("70", polygon ? "1" : "0");
  for (const Vertex& v : feature.vertices) {
    dxf.Pair("0", "VERTEX");
    dxf.Pair("8", layer);
    dxf.Coordinates(v);
  }
  dxf.Pair("0", "SEQEND");
  dxf.Pair("8", layer);
  dxf.Label(feature.vertices.front(), feature.name);
  ++(polygon ? result.polygons : result.lines);
}

}  // namespace

SimpleDxf BuildSimpleDxf(const std::vector<PlacemarkRow>& rows, const GeographicProjector& project,
                         CadGeometryLists& model) {
  SimpleDxf result;
  DxfText dxf;
  dxf.Pair("0", "SECTION");
  dxf.Pair("2", "HEADER");
  dxf.Pair("0", "ENDSEC");
  dxf.Pair("0", "SECTION");
  dxf.Pair("2", "TABLES");
  dxf.Pair("0", "ENDSEC");
  dxf.Pair("0", "SECTION");
  dxf.Pair("2", "ENTITIES");

  model.Clear();
  Feature current;
  const auto close = [&] {
    if (!current.vertices.empty()) WriteFeature(dxf, current, result);
    current.vertices.clear();
  };
  for (const PlacemarkRow& row : rows) {
    const int number = StrToIntDef(row.feature, -1);
    if (number != current.number) close();
    const std::string type = Trimmed(row.type);
    if (!IsFeatureType(type)) continue;
    current.number = number;
    current.type = type;
    current.name = Trimmed(row.name);
    double lon = 0, lat = 0, altitude = 0;
    if (!TryStrToFloat(row.longitude, lon) || !TryStrToFloat(row.latitude, lat)) continue;
    if (!TryStrToFloat(row.altitude, altitude)) altitude = 0;
    const auto grid = project(lat, lon);
    if (!grid) continue;
    current.vertices.push_back({grid->first, grid->second, altitude});
    model.AddVertex(grid->first, grid->second, type, row.feature);
  }
  close();
  dxf.Pair("0", "ENDSEC");
  dxf.Pair("0", "EOF");
  result.text = Utf8ToCp1254(dxf.Take());
  return result;
}
