#pragma once
// Applying estimated two-dimensional parameters to a whole grid of points,
// forward (source grid to target grid) or inverse (target grid to source grid).
// Columns: 0 name (copied), 1 easting, 2 northing, 3 elevation (copied).
#include <array>
#include <functional>
#include <stdexcept>
#include <string>

class StringGridModel;

enum GridDirection { kForward = 12, kInverse = 21 };

// A parameter text that is not a number (nothing estimated yet, or cleared).
class ParameterTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A point row whose easting or northing is not a number; names the row.
class GridCellError : public std::runtime_error {
 public:
  GridCellError(int row, const std::string& text);
  int row() const { return row_; }

 private:
  int row_;
};

// Told the row count first (position 0, maximum = rows), then every row done.
using GridProgress = std::function<void(int position, int maximum)>;

// A0, A1, A2, B0, B1, B2 of X' = A0 + A1 x + A2 y, Y' = B0 + B1 x + B2 y.
using AffineParameterLabels = std::array<std::string, 6>;
// X origin, Y origin, rotation in degrees, scale factor.
using SimilarityParameterLabels = std::array<std::string, 4>;

// The grid written gets the row count of the grid read; rows whose easting and
// northing cells are both empty are skipped. Any other direction code changes
// nothing. Throws ParameterTextError or GridCellError (rows before the failing
// one stay written); the progress ends at position 0 on success.
void ApplyAffineToGrid(int direction, const GridProgress& progress, StringGridModel& source,
                       StringGridModel& target, const AffineParameterLabels& labels);
void ApplySimilarityToGrid(int direction, const GridProgress& progress, StringGridModel& source,
                           StringGridModel& target, const SimilarityParameterLabels& labels);
