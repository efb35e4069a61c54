#include "geodarix/files/CoordinateReaders.h"

#include <climits>
#include <cmath>

#include "geodarix/files/CoordinateFields.h"
#include "geodarix/files/CoordinateLineReader.h"
#include "geodarix/files/StringGridModel.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"

// Fixed text of -0 (or of -0.3 with no decimals) has no sign, yet the sign of
// the degrees field is the sign of the whole angle: "-0 30 0" lies south or
// west, and so must its cell.
std::string DegreesFieldText(double value) {
  std::string text = FloatToStrF(value, ffFixed, 18, 0);
  if (std::signbit(value) && text.front() != '-') text.insert(text.begin(), '-');
  return text;
}

const char* const kNotGeographicWarning =
    "The coordinates seems are not geographical. \nCheck the fields before processing it.";

namespace {

constexpr int kColumns = 4;

std::string Fixed(double value, int decimals) { return FloatToStrF(value, ffFixed, 18, decimals); }

class GridUpdate {
 public:
  explicit GridUpdate(StringGridModel& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~GridUpdate() { grid_.EndUpdate(); }
  GridUpdate(const GridUpdate&) = delete;
  GridUpdate& operator=(const GridUpdate&) = delete;

 private:
  StringGridModel& grid_;
};

// The common reading: `read(line, row)` writes one point into `row` and
// returns true, or returns false for a line that fits no layout.
template <typename ReadLine>
bool LoadLines(const std::string& path, StringGridModel& grid, int numbers, ReadLine read) {
  CoordinateLineReader reader(path);
  if (!reader.IsOpen()) return false;
  const long lines = reader.CountLines();
  GridUpdate update(grid);
  grid.SetColCount(kColumns);
  grid.SetRowCount(static_cast<int>(std::min<long>(lines, INT_MAX - 1)) + 1);
  std::string line;
  int row = 1;
  while (row < grid.RowCount()) {
    const CoordinateLineReader::Line kind = reader.Next(line);
    if (kind == CoordinateLineReader::Line::kEnd) break;
    if (kind == CoordinateLineReader::Line::kTooLong) continue;
    BlankSeparators(line);
    if (HasRefusedNumber(line, numbers)) continue;
    if (read(line, row)) ++row;
  }
  grid.SetRowCount(row);
  return true;
}

}  // namespace

CoordinateFileLoad LoadGeographicFile(const std::string& path, StringGridModel& grid) {
  const int dist = CurrentPrecision().UDist();
  const int deg = CurrentPrecision().UDeg();
  auto dms = [&](double d, double m, double s) { return DegreesFieldText(d) + ' ' + Fixed(m, 0) + ' ' + Fixed(s, deg); };
  auto dm = [&](double d, double m) { return DegreesFieldText(d) + ' ' + Fixed(m, deg); };
  bool anyPoint = false;
  double lastSecond = 0;  // the second number of the last point line
  const bool opened = LoadLines(path, grid, kMaxLayoutNumbers, [&](const std::string& line, int row) {
    std::string name;
    double v[kMaxLayoutNumbers] = {};
    const int named = ReadNamedFields(line, kMaxLayoutNumbers, name, v);
    int numbers = named - 1;
    if (named != 8 && named != 6 && named != 4) {
      name.clear();
      numbers = ReadNumberFields(line, kMaxLayoutNumbers, v);
      if (numbers != 7 && numbers != 5 && numbers != 3 && numbers != 2) return false;
    } else {
      grid.SetCell(0, row, Cp1254ToUtf8(name));
    }
    switch (numbers) {
      case 7:
        grid.SetCell(1, row, dms(v[0], v[1], v[2]));
        grid.SetCell(2, row, dms(v[3], v[4], v[5]));
        grid.SetCell(3, row, Fixed(v[6], dist));
        break;
      case 5:
        grid.SetCell(1, row, dm(v[0], v[1]));
        grid.SetCell(2, row, dm(v[2], v[3]));
        grid.SetCell(3, row, Fixed(v[4], dist));
        break;
      default:  // 3 or 2: decimal degrees, with or without height
        grid.SetCell(1, row, Fixed(v[0], deg));
        grid.SetCell(2, row, Fixed(v[1], deg));
        if (numbers == 3) grid.SetCell(3, row, Fixed(v[2], dist));
        break;
    }
    anyPoint = true;
    lastSecond = v[1];
    return true;
  });
  if (!opened) return CoordinateFileLoad::kNotOpened;
  return anyPoint && lastSecond > 60 ? CoordinateFileLoad::kLooksNotGeographic : CoordinateFileLoad::kLoaded;
}

CoordinateFileLoad LoadGridFile(const std::string& path, StringGridModel& grid) {
  const int dist = CurrentPrecision().UDist();
  const bool opened = LoadLines(path, grid, 3, [&](const std::string& line, int row) {
    std::string name;
    double v[3] = {};
    const int named = ReadNamedFields(line, 3, name, v);
    int numbers = 0;
    if (named == 4) {
      numbers = 3;
    } else if (named == 3) {
      double all[3] = {};
      if (ReadNumberFields(line, 3, all) == 3) {
        name.clear();
        std::copy(all, all + 3, v);
        numbers = 3;
      } else {
        numbers = 2;  // name, E, N
      }
    } else if (named == 2) {
      // A name with one number gives no point: only a line of two numbers does.
      if (ReadNumberFields(line, 2, v) != 2) return false;
      name.clear();
      numbers = 2;
    } else {
      return false;
    }
    if (!name.empty()) grid.SetCell(0, row, Cp1254ToUtf8(name));
    for (int k = 0; k < numbers; ++k) grid.SetCell(k + 1, row, Fixed(v[k], dist));
    return true;
  });
  return opened ? CoordinateFileLoad::kLoaded : CoordinateFileLoad::kNotOpened;
}

CoordinateFileLoad LoadEcefFile(const std::string& path, StringGridModel& grid) {
  const int dist = CurrentPrecision().UDist();
  const bool opened = LoadLines(path, grid, 3, [&](const std::string& line, int row) {
    std::string name;
    double v[3] = {};
    const int named = ReadNamedFields(line, 3, name, v);
    if (named == 3) {
      // A name with two numbers gives no point: only a line of three numbers does.
      if (ReadNumberFields(line, 3, v) != 3) return false;
    } else if (named == 4) {
      grid.SetCell(0, row, Cp1254ToUtf8(name));
    } else {
      return false;
    }
    for (int k = 0; k < 3; ++k) grid.SetCell(k + 1, row, Fixed(v[k], dist));
    return true;
  });
  return opened ? CoordinateFileLoad::kLoaded : CoordinateFileLoad::kNotOpened;
}
