#include "geodarix/PointConversion.h"

#include <array>
#include <cctype>

#include "geodarix/FieldError.h"
#include "geodarix/files/CoordinatePoint.h"
#include "geodesy/PipelineSteps.h"
#include "geodesy/geodesy.h"
#include "platform/NumberParsing.h"
#include "platform/NumberText.h"

namespace {

std::string CallCore(CoreCall call, const std::string& input, const ConversionParams& params) {
  switch (call) {
    case CoreCall::GeographicToEcef:
      return TransformGeographic("XYZ", input, params.datums);
    case CoreCall::EcefToGeographic:
      return TransformEcef("BLH", input, params.datums);
    case CoreCall::GeographicToGeographic:
      return TransformGeographic("BLH", input, params.datums);
    case CoreCall::GeographicToGrid:
      return GeographicToGrid(input, params.datums, params.tm, params.ellipsoids);
    case CoreCall::GridToGeographic:
      return GridToGeographic(input, params.datums, params.tm, params.ellipsoids);
    case CoreCall::EcefToEcef:
      return TransformEcef("XYZ", input, params.datums);
  }
  return {};
}

bool IsBlank(const std::string& text) {
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Significant digits of a plain decimal number ("-12.50", "007"), or -1 for
// any other text (blanks, exponents and a leading or trailing point included).
int PlainDecimalDigits(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9' || text.back() == '.') return -1;
  int digits = 0;
  bool leading = true, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (c != '0') leading = false;
      if (!leading) ++digits;
    } else {
      return -1;
    }
  }
  return digits;
}

// The strict reader decides only for texts that are not plain decimals.
bool IsOneNumber(const std::string& text) { return PlainDecimalDigits(text) >= 0 || IsSingleNumber(text); }

// A plain decimal cell of at most 15 significant digits already is its
// angle's general-form text as far as the core reads it, so the common
// D-form cell skips the angle reading and writing.
void AppendAngleForCore(std::string& input, const std::string& cell) {
  const int digits = PlainDecimalDigits(cell);
  if (digits >= 0 && digits <= 15)
    input += cell;
  else
    input += FloatToStr(ParseDms(cell));
}

bool IsPosition(const std::string& latitude, const std::string& longitude) {
  return IsGeographicPosition(ParseDms(latitude), ParseDms(longitude));
}

}  // namespace

int ResultCount(CoreCall call) {
  return call == CoreCall::GeographicToGrid || call == CoreCall::GridToGeographic ? 2 : 3;
}

bool TakesGeographic(CoreCall call) {
  return call == CoreCall::GeographicToEcef || call == CoreCall::GeographicToGeographic ||
         call == CoreCall::GeographicToGrid;
}

bool WritesDistances(CoreCall call) { return call != CoreCall::GridToGeographic; }

bool WritesDegrees(CoreCall call) {
  return call == CoreCall::EcefToGeographic || call == CoreCall::GeographicToGeographic ||
         call == CoreCall::GridToGeographic;
}

int ScanResultNumbers(const std::string& text, long double* out, int max) {
  int count = 0;
  size_t pos = 0;
  const std::string_view view(text);
  while (count < max) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= text.size()) break;
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    // A token holds no blank: TryStrToFloat's trimming has nothing to do.
    if (!ParseDecimal(view.substr(pos, end - pos), out[count])) break;
    ++count;
    pos = end;
  }
  return count;
}

bool ConvertPointInto(CoreCall call, const std::string& input, const ConversionParams& params,
                      int distDecimals, int degDecimals, std::string* out) {
  const int expected = ResultCount(call);
  long double values[3] = {0, 0, 0};
  if (ScanResultNumbers(CallCore(call, input, params), values, 3) < expected) return false;
  int decimals[3] = {distDecimals, distDecimals, distDecimals};
  if (WritesDegrees(call)) {
    decimals[0] = degDecimals;
    decimals[1] = degDecimals;
  }
  for (int i = 0; i < expected; ++i) out[i] = FloatToStrF(values[i], ffFixed, 18, decimals[i]);
  return true;
}

PreparedParams::PreparedParams(const ConversionParams& params)
    : datums(geodesy_detail::ReadDatumPairNumbers(params.datums)) {
  geodesy_detail::TmSetting setting;
  if (geodesy_detail::ReadTmSetting(params.tm, params.ellipsoids, "%Lf%Lf", setting)) tm = setting;
}

namespace {

// The numbers of ConvertPointNumbers before their texts.
std::optional<bool> PointNumbers(CoreCall call, const double* coordinates, const PreparedParams& params,
                                 int distDecimals, int degDecimals, std::array<long double, 3>& values) {
  const geodesy_detail::TmSetting* tm = params.tm ? &*params.tm : nullptr;
  // The input numbers as the core reads them from their fixed texts: "%lf"
  // for geographic ones, "%Lf" for grid ones.
  double geographic[3] = {0, 0, 0};
  const auto readGeographic = [&](int count) {
    for (int k = 0; k < count; ++k) {
      if (!FloatToStrFReadBack(coordinates[k], 18, k < 2 ? degDecimals : distDecimals, geographic[k]))
        return false;
    }
    return true;
  };
  bool converted = false;
  switch (call) {
    case CoreCall::GeographicToGeographic:
      if (!readGeographic(3)) return std::nullopt;
      converted = geodesy_detail::TransformGeographicValues(geographic[0], geographic[1], geographic[2],
                                                            params.datums, values);
      break;
    case CoreCall::GeographicToGrid: {
      if (!readGeographic(2)) return std::nullopt;
      std::array<long double, 2> grid{};
      converted = geodesy_detail::GeographicToGridValues(geographic[0], geographic[1], params.datums, tm, grid);
      values = {grid[0], grid[1], 0};
      break;
    }
    case CoreCall::GridToGeographic: {
      long double grid[2] = {0, 0};
      for (int k = 0; k < 2; ++k)
        if (!FloatToStrFReadBack(coordinates[k], 18, distDecimals, grid[k])) return std::nullopt;
      std::array<long double, 2> degrees{};
      converted = geodesy_detail::GridToGeographicValues(grid[0], grid[1], params.datums, tm, degrees);
      values = {degrees[0], degrees[1], 0};
      break;
    }
    default: return std::nullopt;
  }
  return converted;
}

int ResultDecimals(CoreCall call, int index, int distDecimals, int degDecimals) {
  return WritesDegrees(call) && index < 2 ? degDecimals : distDecimals;
}

}  // namespace

std::optional<bool> ConvertPointNumbers(CoreCall call, const double* coordinates, const ConversionParams& params,
                                        int distDecimals, int degDecimals, std::string* out) {
  std::array<long double, 3> values{};
  const std::optional<bool> converted =
      PointNumbers(call, coordinates, PreparedParams(params), distDecimals, degDecimals, values);
  if (!converted.value_or(false)) return converted;
  for (int i = 0; i < ResultCount(call); ++i) {
    out[i].clear();
    AppendFloatToStrFixed(out[i], values[static_cast<size_t>(i)], 18, ResultDecimals(call, i, distDecimals, degDecimals));
  }
  return true;
}

std::optional<bool> ConvertPointNumbers(CoreCall call, const double* coordinates, const PreparedParams& params,
                                        int distDecimals, int degDecimals, char separator, std::string& line) {
  std::array<long double, 3> values{};
  const std::optional<bool> converted =
      PointNumbers(call, coordinates, params, distDecimals, degDecimals, values);
  if (!converted.value_or(false)) return converted;
  for (int i = 0; i < ResultCount(call); ++i) {
    if (i > 0) line += separator;
    AppendFloatToStrFixed(line, values[static_cast<size_t>(i)], 18, ResultDecimals(call, i, distDecimals, degDecimals));
  }
  return true;
}

std::optional<std::vector<std::string>> ConvertPointText(CoreCall call, const std::string& input,
                                                         const ConversionParams& params, int distDecimals,
                                                         int degDecimals) {
  std::vector<std::string> out(static_cast<size_t>(ResultCount(call)));
  if (!ConvertPointInto(call, input, params, distDecimals, degDecimals, out.data())) return std::nullopt;
  return out;
}

GridColumns ConvertGridRows(CoreCall call, const GridColumns& source, const ConversionParams& params,
                            int distDecimals, int degDecimals, const std::function<void(int row)>& progress) {
  const std::vector<std::string>* columns[4] = {&source.c0, &source.c1, &source.c2, &source.c3};
  return ConvertGridRows(
      call, source.Rows(),
      [&columns](int column, size_t index) -> const std::string& { return (*columns[column])[index]; },
      params, distDecimals, degDecimals, progress);
}

GridColumns ConvertGridRows(CoreCall call, size_t rows, const SourceCell& cell,
                            const ConversionParams& params, int distDecimals, int degDecimals,
                            const std::function<void(int row)>& progress, CrowdedCell* crowded) {
  // A cell refused because it holds several numbers is reported once.
  auto accept = [&](const std::string& text, int column, size_t index) {
    if (IsOneNumber(text)) return true;
    long double values[2];
    if (crowded != nullptr && crowded->row == 0 && ScanResultNumbers(text, values, 2) == 2)
      *crowded = {static_cast<int>(index) + 1, column, text};
    return false;
  };
  GridColumns target;
  target.Resize(rows);
  const bool geographic = TakesGeographic(call);
  const bool gridPage = ResultCount(call) == 2;
  std::string input;
  std::string result[3];
  for (size_t r = 0; r < rows; ++r) {
    if (progress) progress(static_cast<int>(r + 1));
    const std::string& c1 = cell(1, r);
    const std::string& c2 = cell(2, r);
    const std::string& c3 = cell(3, r);
    if (gridPage && (IsBlank(c1) || IsBlank(c2))) continue;
    if (geographic) {
      if (!IsPosition(c1, c2)) continue;
      input.clear();
      AppendAngleForCore(input, c1);
      input += ' ';
      AppendAngleForCore(input, c2);
    } else {
      if (!accept(c1, 1, r) || !accept(c2, 2, r)) continue;
      input = c1;
      input += ' ';
      input += c2;
    }
    if (!gridPage) {
      if (!accept(c3, 3, r)) continue;
      input += ' ';
      input += c3;
    }
    if (!ConvertPointInto(call, input, params, distDecimals, degDecimals, result)) continue;
    target.c0[r] = cell(0, r);
    target.c1[r] = std::move(result[0]);
    target.c2[r] = std::move(result[1]);
    target.c3[r] = gridPage ? c3 : std::move(result[2]);
  }
  return target;
}
