#include "geodarix/PointConversion.h"

#include <cctype>

#include "geodarix/FieldError.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"

namespace {

std::string CallCore(CoreCall call, const std::string& input, const ConversionParams& params) {
  switch (call) {
    case CoreCall::GeographicToEcef: return TransformGeographic("XYZ", input, params.datums);
    case CoreCall::EcefToGeographic: return TransformEcef("BLH", input, params.datums);
    case CoreCall::GeographicToGeographic: return TransformGeographic("BLH", input, params.datums);
    case CoreCall::GeographicToGrid:
      return GeographicToGrid(input, params.datums, params.tm, params.ellipsoids);
    case CoreCall::GridToGeographic:
      return GridToGeographic(input, params.datums, params.tm, params.ellipsoids);
    case CoreCall::EcefToEcef: return TransformEcef("XYZ", input, params.datums);
  }
  return {};
}

bool IsBlank(const std::string& text) {
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string AngleForCore(const std::string& cell) { return FloatToStr(ParseDms(cell)); }

}  // namespace

int ResultCount(CoreCall call) {
  return call == CoreCall::GeographicToGrid || call == CoreCall::GridToGeographic ? 2 : 3;
}

bool TakesGeographic(CoreCall call) {
  return call == CoreCall::GeographicToEcef || call == CoreCall::GeographicToGeographic ||
         call == CoreCall::GeographicToGrid;
}

int ScanResultNumbers(const std::string& text, long double* out, int max) {
  int count = 0;
  size_t pos = 0;
  std::string token;
  while (count < max) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (pos >= text.size()) break;
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    token.assign(text, pos, end - pos);
    if (!TryStrToFloat(token, out[count])) break;
    ++count;
    pos = end;
  }
  return count;
}

std::optional<std::vector<std::string>> ConvertPointText(CoreCall call, const std::string& input,
                                                         const ConversionParams& params,
                                                         int distDecimals, int degDecimals) {
  const int expected = ResultCount(call);
  long double values[3] = {0, 0, 0};
  if (ScanResultNumbers(CallCore(call, input, params), values, 3) < expected) return std::nullopt;
  int decimals[3] = {distDecimals, distDecimals, distDecimals};
  if (call == CoreCall::EcefToGeographic || call == CoreCall::GeographicToGeographic ||
      call == CoreCall::GridToGeographic) {
    decimals[0] = degDecimals;
    decimals[1] = degDecimals;
  }
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(expected));
  for (int i = 0; i < expected; ++i) out.push_back(FloatToStrF(values[i], ffFixed, 18, decimals[i]));
  return out;
}

GridColumns ConvertGridRows(CoreCall call, const GridColumns& source, const ConversionParams& params,
                            int distDecimals, int degDecimals,
                            const std::function<void(int row)>& progress) {
  const size_t rows = source.Rows();
  GridColumns target;
  target.Resize(rows);
  const bool geographic = TakesGeographic(call);
  const bool gridPage = ResultCount(call) == 2;
  std::string input;
  for (size_t r = 0; r < rows; ++r) {
    if (progress) progress(static_cast<int>(r + 1));
    const std::string& c1 = source.c1[r];
    const std::string& c2 = source.c2[r];
    const std::string& c3 = source.c3[r];
    if (gridPage && (IsBlank(c1) || IsBlank(c2))) continue;
    if (geographic) {
      input = AngleForCore(c1);
      input += ' ';
      input += AngleForCore(c2);
    } else {
      if (!IsSingleNumber(c1) || !IsSingleNumber(c2)) continue;
      input = c1;
      input += ' ';
      input += c2;
    }
    if (!gridPage) {
      if (!IsSingleNumber(c3)) continue;
      input += ' ';
      input += c3;
    }
    auto result = ConvertPointText(call, input, params, distDecimals, degDecimals);
    if (!result) continue;
    target.c0[r] = source.c0[r];
    target.c1[r] = std::move((*result)[0]);
    target.c2[r] = std::move((*result)[1]);
    target.c3[r] = gridPage ? c3 : std::move((*result)[2]);
  }
  return target;
}
