#include "geodarix/files/ControlPoints.h"

#include <algorithm>
#include <vector>

#include "geodarix/files/StringGridModel.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "platform/TextFiles.h"

namespace {

constexpr int kMinimumPoints = 3;

// The first blank-separated field of a line whose separators are blanks.
std::string FirstField(const std::string& line) {
  const size_t begin = line.find_first_not_of(" \t\r\n\v\f");
  if (begin == std::string::npos) return {};
  const size_t end = line.find_first_of(" \t\r\n\v\f", begin);
  return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Reads name + `numbers` values per line into rows of `numbers + 1` cells.
ControlPointLoad LoadControlPoints(const std::string& path, StringGridModel& grid, int numbers) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return ControlPointLoad::kNotOpened;
  const int decimals = CurrentPrecision().UDist();

  std::vector<std::vector<std::string>> rows;
  for (std::string& line : SplitLines(bytes)) {
    std::replace_if(line.begin(), line.end(), [](char c) { return c == ',' || c == '\t'; }, ' ');
    double v[6] = {};
    const int read = numbers == 4 ? ScanTemplate(line, "%*s %lf %lf %lf %lf", {&v[0], &v[1], &v[2], &v[3]})
                                  : ScanTemplate(line, "%*s %lf %lf %lf %lf %lf %lf",
                                                 {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]});
    if (read != numbers) continue;
    std::vector<std::string> cells{Cp1254ToUtf8(FirstField(line))};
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
