#include "geodarix/files/CoordinateReaders.h"

#include <algorithm>
#include <climits>

#include "geodarix/files/CoordinateFields.h"
#include "geodarix/files/CoordinateLineReader.h"
#include "geodarix/files/CoordinatePoint.h"
#include "geodarix/files/StringGridModel.h"
#include "geodesy/geodesy.h"
#include "platform/TextFiles.h"

const char* const kNotGeographicWarning =
    "The coordinates seems are not geographical. \nCheck the fields before processing it.";

namespace {

constexpr int kColumns = 4;

class GridUpdate {
 public:
  explicit GridUpdate(StringGridModel& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~GridUpdate() { grid_.EndUpdate(); }
  GridUpdate(const GridUpdate&) = delete;
  GridUpdate& operator=(const GridUpdate&) = delete;

 private:
  StringGridModel& grid_;
};

// The common reading: every point that fits `layouts` goes into the next row,
// and `seen(point)` is told of it.
template <typename Seen>
bool LoadLines(const std::string& path, StringGridModel& grid, const CoordinateLayouts& layouts, Seen seen) {
  const int dist = CurrentPrecision().UDist();
  const int deg = layouts.kind == CoordinateKind::kGeographic ? CurrentPrecision().UDeg() : 0;
  CoordinateLineReader reader(path);
  if (!reader.IsOpen()) return false;
  const long lines = reader.CountLines();
  GridUpdate update(grid);
  grid.SetColCount(kColumns);
  grid.SetRowCount(static_cast<int>(std::min<long>(lines, INT_MAX - 1)) + 1);
  std::string line;
  CoordinatePoint point;
  std::string cells[3];
  int row = 1;
  while (row < grid.RowCount()) {
    const CoordinateLineReader::Line kind = reader.Next(line);
    if (kind == CoordinateLineReader::Line::kEnd) break;
    if (kind == CoordinateLineReader::Line::kTooLong) continue;
    BlankSeparators(line);
    if (!ReadCoordinatePoint(line, layouts, point)) continue;
    if (!point.name.empty()) grid.SetCell(0, row, Cp1254ToUtf8(point.name));
    PointCells(point, dist, deg, cells);
    for (int k = 0; k < point.Coordinates(); ++k) grid.SetCell(k + 1, row, std::move(cells[k]));
    seen(point);
    ++row;
  }
  grid.SetRowCount(row);
  return true;
}

}  // namespace

CoordinateFileLoad LoadGeographicFile(const std::string& path, StringGridModel& grid) {
  bool anyPoint = false;
  double lastSecond = 0;  // the second number of the last point line
  const bool opened = LoadLines(path, grid, {CoordinateKind::kGeographic, true, true},
                                [&](const CoordinatePoint& point) {
                                  anyPoint = true;
                                  lastSecond = point.values[1];
                                });
  if (!opened) return CoordinateFileLoad::kNotOpened;
  return anyPoint && lastSecond > 60 ? CoordinateFileLoad::kLooksNotGeographic : CoordinateFileLoad::kLoaded;
}

CoordinateFileLoad LoadGridFile(const std::string& path, StringGridModel& grid) {
  const bool opened = LoadLines(path, grid, {CoordinateKind::kGrid}, [](const CoordinatePoint&) {});
  return opened ? CoordinateFileLoad::kLoaded : CoordinateFileLoad::kNotOpened;
}

CoordinateFileLoad LoadEcefFile(const std::string& path, StringGridModel& grid) {
  const bool opened = LoadLines(path, grid, {CoordinateKind::kEcef}, [](const CoordinatePoint&) {});
  return opened ? CoordinateFileLoad::kLoaded : CoordinateFileLoad::kNotOpened;
}
