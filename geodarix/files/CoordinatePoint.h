#pragma once
// One point line of a coordinate text: which layout it fits and the values it
// holds. The readers that fill the grids and the file converters share it;
// they differ only in the layouts they accept (CoordinateLayouts).
//
// Each line is read first as one token followed by numbers; the count of
// fields read, the token included, picks the layout, and some counts send the
// line to a second read of numbers only. A line holding a number the program
// refuses ("nan", "inf", hexadecimal, out of range) or a CR fits no layout.
#include <optional>
#include <string>
#include <string_view>

#include "geodarix/files/CoordinateFields.h"

enum class CoordinateKind { kGeographic, kGrid, kEcef };

struct CoordinateLayouts {
  CoordinateKind kind;
  // Geographic only: the degree-minute layouts (6 fields named, 5 numbers)
  // and the line of latitude and longitude without height (2 numbers).
  bool degreeMinutes = false;
  bool withoutHeight = false;
};

enum class AngleForm { kDegrees, kDegreeMinutes, kDegreeMinuteSeconds };

// The degrees field of a d m or d m s cell: fixed, no decimals, and "-" for
// every negative value. Fixed text of -0 (or of -0.3) has no sign, yet the sign
// of the degrees field is the sign of the whole angle: "-0 30 0" lies south or
// west, and so must its cell.
std::string DegreesFieldText(double value);

struct CoordinatePoint {
  std::string name;  // empty for an unnamed point
  CoordinateKind kind = CoordinateKind::kGrid;
  AngleForm form = AngleForm::kDegrees;  // geographic points
  int numbers = 0;                        // the numbers the layout uses
  double values[kMaxLayoutNumbers] = {};  // as read, in the line's order

  // 3 with a height (or Z), 2 without.
  int Coordinates() const;
  // Coordinate 0 .. Coordinates() - 1: latitude, longitude (decimal degrees,
  // minutes and seconds combined), height; or easting, northing, height; or
  // X, Y, Z. The sign of the degrees field is the sign of the whole angle,
  // "-0" included: -0 30 is -0.5.
  double Coordinate(int index) const;
};

// Reads a line whose separators are already blanks (BlankSeparators). False
// when the line fits none of the layouts, or when a geographic line is no
// position (IsPosition); `point` is then unspecified.
bool ReadCoordinatePoint(std::string_view line, const CoordinateLayouts& layouts, CoordinatePoint& point);

// The layout alone: a geographic line that fits one is taken whatever its
// latitude (the readers' check for files that are not geographic looks at it).
bool ReadCoordinateLayout(std::string_view line, const CoordinateLayouts& layouts, CoordinatePoint& point);

// ReadCoordinatePoint of the line its separators would make, for the common
// line of names and plain numbers (SplitLineFields), without blanking it
// first; nullopt for any other line, which must be blanked and read in full.
std::optional<bool> ReadPlainCoordinatePoint(std::string_view line, const CoordinateLayouts& layouts,
                                             CoordinatePoint& point);

// A latitude and longitude in decimal degrees are a position only with the
// latitude within +-90 degrees (91 would come out past the pole as if it were
// a point on the other side of the Earth) and the longitude finite and small
// enough to come back to -180..180 with its digits (kLongitudeLimit): 400 is
// 40 degrees east, 1e20 is no longitude at all.
bool IsGeographicPosition(long double latitude, long double longitude);

// Below this magnitude a longitude read as a double holds its value to
// 2^-34 degree (6e-11) or finer, so taking whole turns off it leaves every
// decimal the program writes (ten at most); from here on the turns would
// leave digits the text never held, and from 2^52 not even a fraction.
inline constexpr double kLongitudeLimit = 524288;  // 2^19

// A geographic point is a position only by IsGeographicPosition (d m s
// combined) with a finite height. Grid and ECEF points always are.
bool IsPosition(const CoordinatePoint& point);

// The grid cells 1 .. 3 of a point, as the readers and the previews write
// them: a degree-minute-second angle as degrees, minutes and seconds joined by
// blanks ("41 30 0.00000000"), a degree-minute angle as degrees and minutes,
// decimal degrees with `degDecimals`, heights, grid and ECEF values with
// `distDecimals`. A cell the layout lacks is empty.
void PointCells(const CoordinatePoint& point, int distDecimals, int degDecimals, std::string cells[3]);
