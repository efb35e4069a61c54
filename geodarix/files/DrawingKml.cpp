#include "geodarix/files/DrawingKml.h"

#include <vector>

#include "exchange/XmlText.h"
#include "platform/FixedPointText.h"
#include "platform/NumberText.h"

namespace {

// Eight decimals of the value rounded to 15 significant digits first.
std::string Degrees(double value) {
  double rounded = value;
  if (!TryStrToFloat(FloatToStr(value), rounded)) rounded = value;
  return FixedPointText(rounded, 8);
}

struct Feature {
  int number = -1;
  std::string type;
  std::vector<std::string> tuples;
};

void WritePlacemark(std::string& out, const Feature& feature, DrawingKml& result) {
  const auto coordinateLines = [&] {
    for (const std::string& tuple : feature.tuples) out += tuple + "\r\n";
  };
  if (feature.type == "POINT") {
    out += "<Placemark>\r\n<name>Point_" + std::to_string(++result.points) + "</name>\r\n<Point>\r\n";
    out += "<coordinates>" + feature.tuples.front() + "</coordinates>\r\n</Point>\r\n</Placemark>\r\n";
  } else if (feature.type == "LINE") {
    out += "<Placemark>\r\n<name>Line_" + std::to_string(++result.lines) + "</name>\r\n<LineString>\r\n";
    out += "<coordinates>\r\n";
    coordinateLines();
    out += "</coordinates>\r\n</LineString>\r\n</Placemark>\r\n";
  } else if (feature.type == "POLYGON") {
    out += "<Placemark>\r\n<name>Polygon_" + std::to_string(++result.polygons) + "</name>\r\n<Polygon>\r\n";
    out += "<outerBoundaryIs>\r\n<LinearRing>\r\n<coordinates>\r\n";
    coordinateLines();
    if (feature.tuples.back() != feature.tuples.front()) out += feature.tuples.front() + "\r\n";
    out += "</coordinates>\r\n</LinearRing>\r\n</outerBoundaryIs>\r\n</Polygon>\r\n</Placemark>\r\n";
  }
}

}  // namespace

DrawingKml BuildDrawingKml(const CadGeometryLists& model, const std::string& documentName,
                           const GridUnprojector& unproject) {
  DrawingKml result;
  std::string& out = result.text;
  out = kKmlHead;
  out += "<Document>\r\n<name>" + XmlEscape(documentName) + "</name>\r\n";
  Feature current;
  for (size_t i = 0; i <= model.Count(); ++i) {
    const bool closing = i == model.Count();
    const int number = closing ? -1 : StrToIntDef(model.CadFeatureId[i], -1);
    if ((closing || number != current.number) && !current.tuples.empty()) {
      WritePlacemark(out, current, result);
      current.tuples.clear();
    }
    if (closing) break;
    current.number = number;
    current.type = model.CadType[i];
    double x = 0, y = 0;
    if (!TryStrToFloat(model.CadX[i], x)) x = 0;
    if (!TryStrToFloat(model.CadY[i], y)) y = 0;
    const auto geographic = unproject(x, y);
    if (!geographic) continue;
    current.tuples.push_back(Degrees(geographic->second) + "," + Degrees(geographic->first) + ",0");
  }
  out += "</Document>\r\n</kml>\r\n";
  return result;
}
