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
// Lines between two reports of the progress.
constexpr long kProgressLines = 8192;

class GridUpdate {
 public:
  explicit GridUpdate(StringGridModel& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~GridUpdate() { grid_.EndUpdate(); }
  GridUpdate(const GridUpdate&) = delete;
  GridUpdate& operator=(const GridUpdate&) = delete;

 private:
  StringGridModel& grid_;
};

// The common reading: every line that fits `layouts` is told to
// `seen(point)`, and goes into the next row when it is a position.
template <typename Seen>
CoordinateFileLoad LoadLines(const std::string& path, StringGridModel& grid, const CoordinateLayouts& layouts,
                             std::string* readError, const CoordinateLoadProgress& progress, Seen seen) {
  const int dist = CurrentPrecision().UDist();
  const int deg = layouts.kind == CoordinateKind::kGeographic ? CurrentPrecision().UDeg() : 0;
  CoordinateLineReader reader(path);
  if (!reader.IsOpen()) return CoordinateFileLoad::kNotOpened;
  const auto notRead = [&] {
    if (readError != nullptr) *readError = reader.ErrorText();
    return CoordinateFileLoad::kNotRead;
  };
  const long lines = reader.CountLines();
  if (reader.Failed()) return notRead();
  GridUpdate update(grid);
  grid.SetColCount(kColumns);
  grid.SetRowCount(static_cast<int>(std::min<long>(lines, INT_MAX - 1)) + 1);
  std::string line;
  CoordinatePoint point;
  std::string cells[3];
  int row = 1;
  long read = 0;
  while (row < grid.RowCount()) {
    const CoordinateLineReader::Line kind = reader.Next(line);
    if (kind == CoordinateLineReader::Line::kEnd) break;
    if (++read % kProgressLines == 0 && progress) progress(read, lines);
    if (kind == CoordinateLineReader::Line::kTooLong) continue;
    BlankSeparators(line);
    if (!ReadCoordinateLayout(line, layouts, point)) continue;
    seen(point);
    if (!IsPosition(point)) continue;
    if (!point.name.empty()) grid.SetCell(0, row, Cp1254ToUtf8(point.name));
    PointCells(point, dist, deg, cells);
    for (int k = 0; k < point.Coordinates(); ++k) grid.SetCell(k + 1, row, std::move(cells[k]));
    ++row;
  }
  if (reader.Failed()) {
    grid.SetRowCount(1);
    return notRead();
  }
  grid.SetRowCount(row);
  return CoordinateFileLoad::kLoaded;
}

}  // namespace

CoordinateFileLoad LoadCoordinateFile(CoordinateKind kind, const std::string& path, StringGridModel& grid,
                                      std::string* readError, const CoordinateLoadProgress& progress) {
  if (kind != CoordinateKind::kGeographic)
    return LoadLines(path, grid, {kind}, readError, progress, [](const CoordinatePoint&) {});
  // Lines of a grid file read as latitudes beyond the poles fill no row, yet
  // still tell that the file does not look geographic.
  bool anyPoint = false;
  double lastSecond = 0;  // the second number of the last line that fits a layout
  const CoordinateFileLoad load = LoadLines(path, grid, {CoordinateKind::kGeographic, true, true}, readError,
                                            progress, [&](const CoordinatePoint& point) {
                                              anyPoint = true;
                                              lastSecond = point.values[1];
                                            });
  if (load != CoordinateFileLoad::kLoaded) return load;
  return anyPoint && lastSecond > 60 ? CoordinateFileLoad::kLooksNotGeographic : CoordinateFileLoad::kLoaded;
}

CoordinateFileLoad LoadGeographicFile(const std::string& path, StringGridModel& grid, std::string* readError) {
  return LoadCoordinateFile(CoordinateKind::kGeographic, path, grid, readError, {});
}

CoordinateFileLoad LoadGridFile(const std::string& path, StringGridModel& grid, std::string* readError) {
  return LoadCoordinateFile(CoordinateKind::kGrid, path, grid, readError, {});
}

CoordinateFileLoad LoadEcefFile(const std::string& path, StringGridModel& grid, std::string* readError) {
  return LoadCoordinateFile(CoordinateKind::kEcef, path, grid, readError, {});
}
