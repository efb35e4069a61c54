#pragma once
// The placemark table of a KML document, found with a plain substring scan
// rather than an XML parser: per placemark only its first name and its first
// LineString, Polygon (outer ring) or Point count, and each coordinate tuple
// becomes one row.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One row of the table, as the grid shows it: every field a text.
struct PlacemarkRow {
  std::string type;       // "POINT", "LINE" or "POLYGON"
  std::string name;       // trimmed, entities and CDATA decoded
  std::string feature;    // the placemark's number from 1, decimal
  std::string longitude;  // the tuple's fields as written, trimmed
  std::string latitude;
  std::string altitude;   // "0" for a tuple of two fields
};

// A placemark that gives rows: its type, its name and its coordinates, a
// view into the document.
struct PlacemarkFeature {
  std::string type;
  std::string name;
  std::string_view coordinates;
};

// What the scan finds before it makes any row: the placemarks that give rows,
// numbered from 1 in document order, as views into the document, which must
// outlive the index.
struct PlacemarkIndex {
  std::vector<PlacemarkFeature> features;
  size_t rows = 0;  // the coordinate tuples of two fields or more: the table's rows
  int points = 0;   // placemarks with each geometry (a LineString and a Polygon in one count as both)
  int lines = 0;
  int polygons = 0;
};

// `scanned`, when given, is told now and then how far the scan has come in
// `kml`, in bytes; when it answers false the scan ends there.
PlacemarkIndex FindPlacemarks(std::string_view kml, const std::function<bool(size_t done)>& scanned = {});

// Tells `row` each row of the table in order: its six cells in the grid's
// column order (views into the document or the index). When `row` answers
// false the walk ends there, and false is returned.
bool ForEachPlacemarkRow(const PlacemarkIndex& index, const std::function<bool(const std::string_view cells[6])>& row);

struct PlacemarkTable {
  std::vector<PlacemarkRow> rows;
  int points = 0;  // as in PlacemarkIndex
  int lines = 0;
  int polygons = 0;
};

PlacemarkTable ScanPlacemarks(std::string_view kml);

// The table's header words, in column order.
inline constexpr const char* kPlacemarkHeader[6] = {"Type", "Name", "FeatureID", "Longitude", "Latitude",
                                                    "Altitude"};
