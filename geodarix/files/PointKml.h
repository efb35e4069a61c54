#pragma once
// A grid of named geographic points as a KML document for a map viewer:
// every usable point once in a folder "Points" labelled with its name and once
// in a folder "Elevations" labelled with its height.
#include <string>
#include <vector>

class StringGridModel;

struct KmlPoint {
  std::string name;    // trimmed
  long double latitude;
  long double longitude;
  std::string height;  // the trimmed cell text; "0" for a grid without a height column
};

// Data rows (from row 1) whose latitude and longitude read as angles, in row order.
std::vector<KmlPoint> UsableKmlPoints(const StringGridModel& grid);

// The document (UTF-8, CR LF lines); `documentName` is the archive's file name.
std::string BuildPointKml(const std::string& documentName, const std::vector<KmlPoint>& points);

// "<folder>/points.txt" -> "<folder>/points<newExtension>": the extension is
// the file name's part from its last "." on, or nothing.
std::string ReplaceFileExtension(const std::string& path, const std::string& newExtension);
