#include "geodarix/estimation/GridTransformation.h"

#include <cmath>
#include <utility>

#include "geodarix/estimation/ReportText.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/NumberText.h"

namespace {

constexpr long double kPi = 3.141592653589793;

long double ParameterNumber(const std::string& text) {
  long double value = 0;
  if (!TryStrToFloat(text, value)) throw ParameterTextError("'" + text + "' is not a valid floating point value");
  return value;
}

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
  long double p[6];
  for (int k = 0; k < 6; ++k) p[k] = ParameterNumber(labels[k]);
  if (direction == kForward) MapGrid(progress, source, target, p, AffineForward);
  if (direction == kInverse) MapGrid(progress, target, source, p, AffineInverse);
}

void ApplySimilarityToGrid(int direction, const GridProgress& progress, StringGridModel& source,
                           StringGridModel& target, const SimilarityParameterLabels& labels) {
  const long double x0 = ParameterNumber(labels[0]);
  const long double y0 = ParameterNumber(labels[1]);
  const long double t = ParameterNumber(labels[2]) * kPi / 180;
  const long double k = ParameterNumber(labels[3]);
  const long double p[4] = {x0, y0, k * std::cos(t), k * std::sin(t)};
  if (direction == kForward) MapGrid(progress, source, target, p, SimilarityForward);
  if (direction == kInverse) MapGrid(progress, target, source, p, SimilarityInverse);
}
