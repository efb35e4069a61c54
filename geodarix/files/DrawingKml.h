#pragma once
// The drawing model as a KML document: one placemark per feature (Point_n,
// Line_n, Polygon_n), vertices taken back from grid to geographic coordinates.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "geodarix/files/CadGeometryLists.h"

// Easting, northing -> latitude, longitude in decimal degrees; nothing when
// the conversion does not give two numbers.
using GridUnprojector = std::function<std::optional<std::pair<double, double>>(double x, double y)>;

struct DrawingKml {
  std::string text;  // UTF-8, CR LF lines
  int points = 0;    // placemarks written
  int lines = 0;
  int polygons = 0;
};

// `documentName` is the file name shown as the document's name (escaped here).
DrawingKml BuildDrawingKml(const CadGeometryLists& model, const std::string& documentName,
                           const GridUnprojector& unproject);

// The KML 2.2 namespace and the first two lines every KML document we write starts with.
inline constexpr const char* kKmlHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n";
