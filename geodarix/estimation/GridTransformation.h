#pragma once
// Applying estimated two-dimensional parameters to a whole grid of points,
// forward (source grid to target grid) or inverse (target grid to source grid).
// Columns: 0 name (copied), 1 easting, 2 northing, 3 elevation (copied).
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

class StringGridModel;

enum GridDirection { kForward = 12, kInverse = 21 };

// A parameter text that is not a number (nothing estimated yet, or cleared).
class ParameterTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A reverse transformation whose parameters cannot be inverted: an affine set
// whose determinant is 0, or a similarity scale factor of 0.
class SingularParametersError : public std::runtime_error {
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

// The map a file conversion applies to every point, prepared once from the
// labels: the reverse affine coefficients and 1 / k are computed here, so
// every point costs a few products. Throws ParameterTextError when a label is
// not a number, and, for kInverse, SingularParametersError.
class PlanarFileMap {
 public:
  static PlanarFileMap Affine(const AffineParameterLabels& labels, GridDirection direction);
  static PlanarFileMap Similarity(const SimilarityParameterLabels& labels, GridDirection direction);

  // Forward: X' = A1 x + A0 + A2 y, Y' = B1 x + B0 + B2 y, or
  // X' = k (cos t x + sin t y) + tx, Y' = k (-sin t x + cos t y) + ty.
  // Reverse: x = c1 X + c0 + c2 Y, y = d1 X + d0 + d2 Y with the analytic
  // inverse's coefficients, or the transposed rotation of (X - tx, Y - ty)
  // times 1 / k. Computed in extended precision.
  std::pair<long double, long double> Map(double x, double y) const;

 private:
  enum class Model { kAffine, kSimilarityForward, kSimilarityReverse };
  PlanarFileMap(Model model, std::array<long double, 6> p) : model_(model), p_(p) {}
  Model model_;
  std::array<long double, 6> p_;
};
