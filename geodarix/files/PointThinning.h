#pragma once
// A thinned copy of the points of a projected grid: consecutive kept points
// lie at least a given plane distance apart. Rows 1.. are the points, column
// 1 the easting and column 2 the northing in metres.
#include <string>
#include <vector>

class StringGridModel;

// The thinned file beside the saved grid file: its extension (from the last
// "." of the file name on) replaced by ".spaced.<spacing, one decimal>m.txt".
std::string ThinnedFilePath(const std::string& savedPath, double spacing);

enum class Thinning {
  kNoPoints,     // the grid has no data row; nothing written
  kBadSpacing,   // spacing 0 or negative; nothing written
  kSaved,
  kNotWritten,   // the thinned file could not be written
};

// Collects the kept points' lines (columns 0..3 joined by TAB) into `lines`,
// which is emptied first, and writes them to ThinnedFilePath, replacing a
// file of that name. Row 1 is always kept; a later row when its distance from
// the last kept point is at least the spacing; rows with an empty easting or
// northing are passed over; the last row is always added when its easting is
// filled. An easting or northing that is not a number throws ConversionError,
// with `lines` holding the lines collected so far.
Thinning ThinPointsBySpacing(double spacing, const StringGridModel& grid, const std::string& savedPath,
                             std::vector<std::string>& lines);
