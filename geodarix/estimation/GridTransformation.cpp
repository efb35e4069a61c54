#include "geodarix/estimation/GridTransformation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geodarix/estimation/ReportText.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/NumberText.h"

namespace {

constexpr long double kPi = 3.141592653589793;

// The one reading of the parameter labels, in their order.
template <size_t N>
std::array<long double, N> ParameterNumbers(const std::array<std::string, N>& labels) {
  std::array<long double, N> values{};
  for (size_t k = 0; k < N; ++k)
    if (!TryStrToFloat(labels[k], values[k]))
      throw ParameterTextError("'" + labels[k] + "' is not a valid floating point value");
  return values;
}

// Rotation label in degrees -> radians.
long double Radians(long double degrees) { return degrees * kPi / 180; }

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

using PointMap = std::pair<long double, long double> (*)(const long double* p, long double x, long double y);

// Walks the rows of `from`, mapping each point with `map` into `to`.
void MapGrid(const GridProgress& progress, const StringGridModel& from, StringGridModel& to, const long double* p,
             PointMap map) {
  const int rows = from.RowCount();
  to.SetRowCount(rows);
  if (progress) progress(0, rows);
  int decimals = -1;
  for (int r = 1; r < rows; ++r) {
    const std::string& xText = from.Cell(1, r);
    const std::string& yText = from.Cell(2, r);
    if (!(IsBlank(xText) && IsBlank(yText))) {
      long double x = 0, y = 0;
      if (!TryStrToFloat(xText, x)) throw GridCellError(r, xText);
      if (!TryStrToFloat(yText, y)) throw GridCellError(r, yText);
      if (decimals < 0) decimals = DistanceDecimals();
      const auto [mx, my] = map(p, x, y);
      to.SetCell(0, r, from.Cell(0, r));
      to.SetCell(1, r, FixedText(mx, decimals));
      to.SetCell(2, r, FixedText(my, decimals));
      to.SetCell(3, r, from.Cell(3, r));
    }
    if (progress) progress(r, rows);
  }
  if (progress) progress(0, rows);
}

// p: A0, A1, A2, B0, B1, B2.
std::pair<long double, long double> AffineForward(const long double* p, long double x, long double y) {
  return {p[1] * x + p[0] + p[2] * y, p[4] * x + p[3] + p[5] * y};
}

std::pair<long double, long double> AffineInverse(const long double* p, long double X, long double Y) {
  const long double d = p[1] * p[5] - p[2] * p[4];
  return {(p[5] * X - p[2] * Y + p[2] * p[3] - p[5] * p[0]) / d,
          (-p[4] * X + p[1] * Y + p[4] * p[0] - p[1] * p[3]) / d};
}

// p: X0, Y0, a = k cos t, b = k sin t.
std::pair<long double, long double> SimilarityForward(const long double* p, long double x, long double y) {
  return {p[0] + p[2] * x + p[3] * y, p[1] - p[3] * x + p[2] * y};
}

// The exact inverse of the forward model, valid at every rotation
// (dividing by a alone fails at +-90 degrees).
std::pair<long double, long double> SimilarityInverse(const long double* p, long double X, long double Y) {
  const long double dX = X - p[0];
  const long double dY = Y - p[1];
  const long double q = p[2] * p[2] + p[3] * p[3];
  return {(p[2] * dX - p[3] * dY) / q, (p[3] * dX + p[2] * dY) / q};
}

}  // namespace

GridCellError::GridCellError(int row, const std::string& text)
    : std::runtime_error("Row " + IntToStr(row) + ": '" + text + "' is not a valid floating point value"),
      row_(row) {}

void ApplyAffineToGrid(int direction, const GridProgress& progress, StringGridModel& source,
                       StringGridModel& target, const AffineParameterLabels& labels) {
  const std::array<long double, 6> p = ParameterNumbers(labels);
  if (direction == kForward) MapGrid(progress, source, target, p.data(), AffineForward);
  if (direction == kInverse) MapGrid(progress, target, source, p.data(), AffineInverse);
}

void ApplySimilarityToGrid(int direction, const GridProgress& progress, StringGridModel& source,
                           StringGridModel& target, const SimilarityParameterLabels& labels) {
  const auto [x0, y0, degrees, k] = ParameterNumbers(labels);
  const long double t = Radians(degrees);
  const long double p[4] = {x0, y0, k * std::cos(t), k * std::sin(t)};
  if (direction == kForward) MapGrid(progress, source, target, p, SimilarityForward);
  if (direction == kInverse) MapGrid(progress, target, source, p, SimilarityInverse);
}

PlanarFileMap PlanarFileMap::Affine(const AffineParameterLabels& labels, GridDirection direction) {
  const auto [a0, a1, a2, b0, b1, b2] = ParameterNumbers(labels);
  if (direction == kForward) return PlanarFileMap(Model::kAffine, {a0, a1, a2, b0, b1, b2});
  const long double det = a1 * b2 - a2 * b1;
  const auto finite = [](long double v) { return std::isfinite(v); };
  const SingularParametersError singular("The affine parameters cannot be inverted: their determinant is 0.");
  if (det == 0 || !finite(det)) throw singular;
  const std::array<long double, 6> c = {(a2 * b0 - b2 * a0) / det, b2 / det, -a2 / det,
                                        (b1 * a0 - a1 * b0) / det, -b1 / det, a1 / det};
  if (!std::all_of(c.begin(), c.end(), finite)) throw singular;
  return PlanarFileMap(Model::kAffine, c);
}

PlanarFileMap PlanarFileMap::Similarity(const SimilarityParameterLabels& labels, GridDirection direction) {
  const auto [tx, ty, degrees, k] = ParameterNumbers(labels);
  const long double t = Radians(degrees);
  if (direction == kForward)
    return PlanarFileMap(Model::kSimilarityForward, {tx, ty, std::cos(t), std::sin(t), k, 0});
  if (k == 0 || !std::isfinite(1 / k))
    throw SingularParametersError("The similarity parameters cannot be inverted: the scale factor is 0.");
  return PlanarFileMap(Model::kSimilarityReverse, {tx, ty, std::cos(t), std::sin(t), 1 / k, 0});
}

std::pair<long double, long double> PlanarFileMap::Map(double x, double y) const {
  const long double* p = p_.data();
  switch (model_) {
    case Model::kAffine:  // p: A0 A1 A2 B0 B1 B2, or c0 c1 c2 d0 d1 d2
      return AffineForward(p, x, y);
    case Model::kSimilarityForward:  // p: tx ty cos sin k
      return {p[4] * (p[2] * x + p[3] * y) + p[0], p[4] * (-p[3] * x + p[2] * y) + p[1]};
    case Model::kSimilarityReverse: {  // p: tx ty cos sin 1/k
      const long double dX = x - p[0];
      const long double dY = y - p[1];
      return {(p[2] * dX - p[3] * dY) * p[4], (p[3] * dX + p[2] * dY) * p[4]};
    }
  }
  return {0, 0};
}
