#include "geodarix/files/CoordinatePoint.h"

#include <algorithm>
#include <cmath>

#include "platform/NumberText.h"

namespace {

std::string Fixed(double value, int decimals) { return FloatToStrF(value, ffFixed, 18, decimals); }

double Angle(double degrees, double minutes, double seconds) {
  const double magnitude = std::fabs(degrees) + minutes / 60 + seconds / 3600;
  return std::signbit(degrees) ? -magnitude : magnitude;
}

// The two readings of a line by the scanner.
class ScannedLine {
 public:
  explicit ScannedLine(std::string_view line) : line_(line) {}
  int Named(int numbers, std::string& name, double* values) const {
    return ReadNamedFields(line_, numbers, name, values);
  }
  int Numbers(int numbers, double* values) const { return ReadNumberFields(line_, numbers, values); }

 private:
  std::string_view line_;
};

// The same readings answered from the fields of one pass.
class SplitLine {
 public:
  explicit SplitLine(const LineFields& fields) : fields_(fields) {}
  int Named(int numbers, std::string& name, double* values) const {
    const int read = fields_.NamedCount(numbers);
    if (read > 0) name.assign(fields_.first);
    std::copy_n(fields_.values.begin() + 1, std::max(read - 1, 0), values);
    return read;
  }
  int Numbers(int numbers, double* values) const {
    const int read = fields_.NumberCount(numbers);
    std::copy_n(fields_.values.begin(), read, values);
    return read;
  }

 private:
  const LineFields& fields_;
};

template <typename Line>
bool ReadGeographic(const Line& line, const CoordinateLayouts& layouts, CoordinatePoint& point) {
  const int named = line.Named(kMaxLayoutNumbers, point.name, point.values);
  if (named == 8 || named == 4 || (named == 6 && layouts.degreeMinutes)) {
    point.numbers = named - 1;
  } else {
    point.name.clear();
    point.numbers = line.Numbers(kMaxLayoutNumbers, point.values);
    const int n = point.numbers;
    if (!(n == 7 || n == 3 || (n == 5 && layouts.degreeMinutes) || (n == 2 && layouts.withoutHeight)))
      return false;
  }
  point.form = point.numbers == 7   ? AngleForm::kDegreeMinuteSeconds
               : point.numbers == 5 ? AngleForm::kDegreeMinutes
                                    : AngleForm::kDegrees;
  return true;
}

template <typename Line>
bool ReadGrid(const Line& line, CoordinatePoint& point) {
  const int named = line.Named(3, point.name, point.values);
  if (named == 4) {
    point.numbers = 3;
  } else if (named == 3) {
    double all[3] = {};
    if (line.Numbers(3, all) == 3) {
      point.name.clear();
      std::copy(all, all + 3, point.values);
      point.numbers = 3;
    } else {
      point.numbers = 2;  // name, E, N
    }
  } else if (named == 2) {
    // A name with one number gives no point: only a line of two numbers does.
    if (line.Numbers(2, point.values) != 2) return false;
    point.name.clear();
    point.numbers = 2;
  } else {
    return false;
  }
  return true;
}

template <typename Line>
bool ReadEcef(const Line& line, CoordinatePoint& point) {
  const int named = line.Named(3, point.name, point.values);
  if (named == 3) {
    // A name with two numbers gives no point: only a line of three numbers does.
    if (line.Numbers(3, point.values) != 3) return false;
    point.name.clear();
  } else if (named != 4) {
    return false;
  }
  point.numbers = 3;
  return true;
}

template <typename Line>
bool ReadLayout(const Line& line, const CoordinateLayouts& layouts, CoordinatePoint& point) {
  point.kind = layouts.kind;
  point.form = AngleForm::kDegrees;
  switch (layouts.kind) {
    case CoordinateKind::kGeographic: return ReadGeographic(line, layouts, point);
    case CoordinateKind::kGrid: return ReadGrid(line, point);
    case CoordinateKind::kEcef: return ReadEcef(line, point);
  }
  return false;
}

}  // namespace

std::string DegreesFieldText(double value) {
  std::string text = Fixed(value, 0);
  if (std::signbit(value) && text.front() != '-') text.insert(text.begin(), '-');
  return text;
}

int CoordinatePoint::Coordinates() const { return form == AngleForm::kDegrees && numbers == 2 ? 2 : 3; }

double CoordinatePoint::Coordinate(int index) const {
  switch (form) {
    case AngleForm::kDegreeMinuteSeconds:
      return index == 2 ? values[6] : Angle(values[3 * index], values[3 * index + 1], values[3 * index + 2]);
    case AngleForm::kDegreeMinutes:
      return index == 2 ? values[4] : Angle(values[2 * index], values[2 * index + 1], 0);
    case AngleForm::kDegrees: break;
  }
  return values[index];
}

bool ReadCoordinatePoint(std::string_view line, const CoordinateLayouts& layouts, CoordinatePoint& point) {
  return ReadCoordinateLayout(line, layouts, point) && IsPosition(point);
}

namespace {

int LayoutNumbers(const CoordinateLayouts& layouts) {
  return layouts.kind == CoordinateKind::kGeographic ? kMaxLayoutNumbers : 3;
}

// ReadCoordinateLayout from the fields of one pass, where they tell.
std::optional<bool> ReadPlainLayout(std::string_view line, const CoordinateLayouts& layouts,
                                    CoordinatePoint& point) {
  // A CR inside a line (a file with CR-only line ends is one long line) hides
  // where the points end: such a line is no point rather than a wrong one.
  if (line.find('\r') != std::string_view::npos) return false;
  LineFields fields;
  if (!SplitLineFields(line, LayoutNumbers(layouts), fields)) return std::nullopt;
  return ReadLayout(SplitLine(fields), layouts, point);
}

}  // namespace

bool ReadCoordinateLayout(std::string_view line, const CoordinateLayouts& layouts, CoordinatePoint& point) {
  // Nearly every line of a large file is plain numbers and names: one pass
  // over its fields answers both readings. Only the others are scanned.
  if (const std::optional<bool> read = ReadPlainLayout(line, layouts, point)) return *read;
  if (HasRefusedNumber(line, LayoutNumbers(layouts))) return false;
  return ReadLayout(ScannedLine(line), layouts, point);
}

std::optional<bool> ReadPlainCoordinatePoint(std::string_view line, const CoordinateLayouts& layouts,
                                             CoordinatePoint& point) {
  const std::optional<bool> read = ReadPlainLayout(line, layouts, point);
  if (read && *read) return IsPosition(point);
  return read;
}

bool IsGeographicPosition(long double latitude, long double longitude) {
  return std::fabs(latitude) <= 90 && std::fabs(longitude) < kLongitudeLimit;
}

bool IsPosition(const CoordinatePoint& point) {
  if (point.kind != CoordinateKind::kGeographic) return true;
  if (point.Coordinates() == 3 && !std::isfinite(point.Coordinate(2))) return false;
  return IsGeographicPosition(point.Coordinate(0), point.Coordinate(1));
}

void PointCells(const CoordinatePoint& point, int distDecimals, int degDecimals, std::string cells[3]) {
  const double* v = point.values;
  switch (point.form) {
    case AngleForm::kDegreeMinuteSeconds:
      cells[0] = DegreesFieldText(v[0]) + ' ' + Fixed(v[1], 0) + ' ' + Fixed(v[2], degDecimals);
      cells[1] = DegreesFieldText(v[3]) + ' ' + Fixed(v[4], 0) + ' ' + Fixed(v[5], degDecimals);
      cells[2] = Fixed(v[6], distDecimals);
      return;
    case AngleForm::kDegreeMinutes:
      cells[0] = DegreesFieldText(v[0]) + ' ' + Fixed(v[1], degDecimals);
      cells[1] = DegreesFieldText(v[2]) + ' ' + Fixed(v[3], degDecimals);
      cells[2] = Fixed(v[4], distDecimals);
      return;
    case AngleForm::kDegrees: break;
  }
  const bool angles = point.kind == CoordinateKind::kGeographic;
  cells[2].clear();
  for (int k = 0; k < point.numbers; ++k) cells[k] = Fixed(v[k], angles && k < 2 ? degDecimals : distDecimals);
}
