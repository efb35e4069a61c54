#pragma once
// The placemark table as a simple ASCII DXF drawing in grid coordinates:
// points on layer POINTS, lines and polygons as POLYLINEs on LINES and
// POLYGONS, names as TEXT labels on LABELS. The same projected vertices go
// into the drawing model, so the preview shows what was written.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geodarix/files/CadGeometryLists.h"
#include "geodarix/files/PlacemarkScan.h"

// Latitude, longitude in decimal degrees -> easting, northing; nothing when
// the projection does not give two numbers.
using GeographicProjector = std::function<std::optional<std::pair<double, double>>(double lat, double lon)>;

struct SimpleDxf {
  std::string text;  // CR LF lines, 8-bit (Windows-1254)
  int points = 0;    // features written
  int lines = 0;
  int polygons = 0;
};

// Rows as the grid holds them (fields untrimmed). A tuple whose longitude or
// latitude is not a number is left out of the drawing and the model; a
// feature left without vertices is not written. `model`'s lists are replaced
// by the projected tuples of every feature row.
SimpleDxf BuildSimpleDxf(const std::vector<PlacemarkRow>& rows, const GeographicProjector& project,
                         CadGeometryLists& model);
