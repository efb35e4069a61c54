#include "geodarix/files/PointThinning.h"

#include <cmath>

#include "geodarix/files/StringGridModel.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"

std::string ThinnedFilePath(const std::string& savedPath, double spacing) {
  const size_t name = savedPath.find_last_of("/\\");
  const size_t dot = savedPath.rfind('.');
  const bool hasExtension = dot != std::string::npos && (name == std::string::npos || dot > name);
  return savedPath.substr(0, hasExtension ? dot : savedPath.size()) + ".spaced." +
         FloatToStrF(spacing, ffFixed, 18, 1) + "m.txt";
}

namespace {

std::string PointLine(const StringGridModel& grid, int row) {
  return grid.Cell(0, row) + '\t' + grid.Cell(1, row) + '\t' + grid.Cell(2, row) + '\t' + grid.Cell(3, row);
}

}  // namespace

Thinning ThinPointsBySpacing(double spacing, const StringGridModel& grid, const std::string& savedPath,
                             std::vector<std::string>& lines) {
  lines.clear();
  const int rows = grid.RowCount();
  if (rows <= 1) return Thinning::kNoPoints;
  if (spacing <= 0) return Thinning::kBadSpacing;
  lines.push_back(PointLine(grid, 1));
  long double east = StrToFloat(grid.Cell(1, 1));
  long double north = StrToFloat(grid.Cell(2, 1));
  int lastKept = 1;
  for (int r = 2; r < rows; ++r) {
    if (grid.Cell(1, r).empty() || grid.Cell(2, r).empty()) continue;
    const long double e = StrToFloat(grid.Cell(1, r));
    const long double n = StrToFloat(grid.Cell(2, r));
    const long double distance = std::sqrt((e - east) * (e - east) + (n - north) * (n - north));
    if (spacing <= distance) {
      lines.push_back(PointLine(grid, r));
      east = e;
      north = n;
      lastKept = r;
    }
  }
  if (lastKept != rows - 1 && !grid.Cell(1, rows - 1).empty()) lines.push_back(PointLine(grid, rows - 1));

  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return WriteFileAtomic(ThinnedFilePath(savedPath, spacing), Utf8ToCp1254(text)) ? Thinning::kSaved
                                                                                  : Thinning::kNotWritten;
}
