#pragma once
// Readers of the control-point files of the estimation pages.
// ControlPoints2D: name, X old, Y old, X new, Y new per line.
// ControlPoints3D: name, WGS 84 ECEF X, Y, Z, local ECEF X, Y, Z per line.
// Fields are separated by blanks, commas or TABs; a line that does not give
// the name and all its numbers (a header, an empty line) is skipped and fields
// after the last number are ignored. Lines are read whole and names may be of
// any length; a line holding "nan", "inf", hexadecimal or out-of-range
// numbers, or longer than any layout needs, is skipped.
#include <string>

class StringGridModel;

enum class ControlPointLoad {
  kNotOpened,     // the file could not be opened; the grid is untouched
  kTooFewPoints,  // fewer points than the transformation needs
  kLoaded,
};

// Rows 1.. of the grid get the points (numbers in fixed notation with the
// distance decimals of the output precision), RowCount = points + 1; row 0
// keeps its header. 2-D: 5 columns, loaded with three or more points.
ControlPointLoad LoadControlPoints2D(const std::string& path, StringGridModel& grid);
// 3-D: 7 columns, loaded with three or more points.
ControlPointLoad LoadControlPoints3D(const std::string& path, StringGridModel& grid);
