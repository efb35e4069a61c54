#include "geodarix/files/ControlPoints.h"

#include <vector>

#include "geodarix/files/CoordinateFields.h"
#include "geodarix/files/CoordinateLineReader.h"
#include "geodarix/files/StringGridModel.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"

namespace {

constexpr int kMinimumPoints = 3;

// Reads name + `numbers` values per line into rows of `numbers + 1` cells.
ControlPointLoad LoadControlPoints(const std::string& path, StringGridModel& grid, int numbers) {
  CoordinateLineReader reader(path);
  if (!reader.IsOpen()) return ControlPointLoad::kNotOpened;
  const int decimals = CurrentPrecision().UDist();

  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::string name;
  for (CoordinateLineReader::Line kind; (kind = reader.Next(line)) != CoordinateLineReader::Line::kEnd;) {
    if (kind == CoordinateLineReader::Line::kTooLong) continue;
    BlankSeparators(line);
    double v[kMaxLayoutNumbers] = {};
    if (HasRefusedNumber(line, numbers) || ReadNamedFields(line, numbers, name, v) != numbers + 1) continue;
    std::vector<std::string> cells{Cp1254ToUtf8(name)};
    for (int k = 0; k < numbers; ++k) cells.push_back(FloatToStrF(v[k], ffFixed, 18, decimals));
    rows.push_back(std::move(cells));
  }

  grid.BeginUpdate();
  grid.SetColCount(numbers + 1);
  grid.SetRowCount(static_cast<int>(rows.size()) + 1);
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c <= numbers; ++c) grid.SetCell(c, static_cast<int>(r) + 1, std::move(rows[r][c]));
  grid.EndUpdate();
  return rows.size() >= kMinimumPoints ? ControlPointLoad::kLoaded : ControlPointLoad::kTooFewPoints;
}

}  // namespace

ControlPointLoad LoadControlPoints2D(const std::string& path, StringGridModel& grid) {
  return LoadControlPoints(path, grid, 4);
}

ControlPointLoad LoadControlPoints3D(const std::string& path, StringGridModel& grid) {
  return LoadControlPoints(path, grid, 6);
}
