// Calls any routine of the geodesy core or of the survey program's geodesy with
// text arguments and prints its result, for tests and for reviewing numbers:
//
//   geodesy-cli GeographicToTm "41 30" "27 0 0.9996 500000 0" "6378137 0.0033528106647474805"
//   geodesy-cli LambertOneParallelSetup 6378137 0.00335281 0.7 0.4 0 0 1 -- LambertOneParallelForward 0.71 0.41
//
// Several calls separated by "--" run in one process (the Lambert module keeps
// its state between calls). Numbers print in general form; matrices are typed
// and printed row by row, rows separated by ";" ("2 1; 1 1").
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/ProgramSignals.h"
#include "sondarix/survey/projection/LambertConformalConic.h"
#include "sondarix/survey/projection/SurveyGeodesy.h"

namespace {

using Args = std::vector<std::string>;

struct Routine {
  size_t arity;
  std::string usage;
  std::function<std::string(const Args&)> call;
};

long double Number(const std::string& text) { return StrToFloat(text); }
double Double(const std::string& text) { return static_cast<double>(StrToFloat(text)); }

// UTF-8 as typed on the command line -> UTF-16 code units.
std::u16string Utf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char32_t code = byte;
    size_t length = 1;
    if (byte >= 0xF0) {
      code = byte & 0x07;
      length = 4;
    } else if (byte >= 0xE0) {
      code = byte & 0x0F;
      length = 3;
    } else if (byte >= 0xC0) {
      code = byte & 0x1F;
      length = 2;
    }
    if (i + length > text.size()) length = 1;
    for (size_t k = 1; k < length; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
  return out;
}

struct MatrixText {
  ScopedMatrix matrix;
  int rows;
  int columns;
};

MatrixText ReadMatrix(const std::string& text) {
  std::vector<std::vector<long double>> rows(1);
  std::string field;
  auto flush = [&] {
    if (!field.empty()) rows.back().push_back(Number(field));
    field.clear();
  };
  for (char c : text) {
    if (c == ';') {
      flush();
      rows.emplace_back();
    } else if (c == ' ' || c == '\t') {
      flush();
    } else {
      field += c;
    }
  }
  flush();
  const int rowCount = static_cast<int>(rows.size());
  const int columnCount = static_cast<int>(rows.front().size());
  if (columnCount == 0) throw std::invalid_argument("matrix without numbers: '" + text + "'");
  for (const auto& row : rows)
    if (static_cast<int>(row.size()) != columnCount)
      throw std::invalid_argument("matrix rows differ in length: '" + text + "'");
  MatrixText m{ScopedMatrix(rowCount, columnCount), rowCount, columnCount};
  for (int i = 0; i < rowCount; ++i)
    for (int j = 0; j < columnCount; ++j) m.matrix[i][j] = rows[i][j];
  return m;
}

std::string WriteMatrix(LongMatrix m, int rows, int columns) {
  std::string text;
  for (int i = 0; i < rows; ++i) {
    if (i > 0) text += "; ";
    for (int j = 0; j < columns; ++j) text += (j > 0 ? " " : "") + FloatToStr(m[i][j]);
  }
  return text;
}

using BinaryMatrixRoutine = LongMatrix (*)(LongMatrix, int, int, LongMatrix, int, int);

// The library leaves shapes unchecked (its callers know them); typed matrices
// are checked here, so a mistyped one gives a message instead of reading past a row.
std::string BinaryMatrix(const Args& a, BinaryMatrixRoutine routine, bool productShape) {
  const MatrixText x = ReadMatrix(a[0]);
  const MatrixText y = ReadMatrix(a[1]);
  if (productShape ? x.columns != y.rows : (x.rows != y.rows || x.columns != y.columns))
    throw std::invalid_argument("matrix shapes do not fit: " + IntToStr(x.rows) + " x " +
                                IntToStr(x.columns) + " and " + IntToStr(y.rows) + " x " +
                                IntToStr(y.columns));
  const ScopedMatrix result(routine(x.matrix.get(), x.rows, x.columns, y.matrix.get(), y.rows,
                                    y.columns),
                            x.rows);
  return WriteMatrix(result.get(), x.rows, productShape ? y.columns : x.columns);
}

std::string LambertResult(int code, double first, double second) {
  if (code != 0) return IntToStr(code);
  return "0\t" + FloatToStr(first) + "\t" + FloatToStr(second);
}

const std::map<std::string, Routine>& Routines() {
  static const std::map<std::string, Routine> routines{
      {"ConvertAngle", {2, "value unit", [](const Args& a) { return FloatToStr(ConvertAngle(Number(a[0]), a[1])); }}},
      {"IntegerText", {1, "n", [](const Args& a) { return IntegerText(StrToInt(a[0])); }}},
      {"ParseDms", {1, "text", [](const Args& a) { return FloatToStr(ParseDms(a[0])); }}},
      {"FormatDms", {2, "degrees form", [](const Args& a) { return FormatDms(Number(a[0]), a[1]); }}},
      {"ParseAngleText", {1, "text", [](const Args& a) { return FloatToStr(ParseAngleText(Utf16(a[0]))); }}},
      {"GeographicToEcef", {5, "lat lon h a f", [](const Args& a) {
         return GeographicToEcef(Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3]), Number(a[4]));
       }}},
      {"EcefToGeographic", {5, "X Y Z a f", [](const Args& a) {
         return EcefToGeographic(Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3]), Number(a[4]));
       }}},
      {"SevenParameterTransform", {2, "mode text", [](const Args& a) { return SevenParameterTransform(a[0], a[1]); }}},
      {"TransformGeographic", {3, "mode coordinates DatumPairParams", [](const Args& a) {
         return TransformGeographic(a[0], a[1], a[2]);
       }}},
      {"TransformEcef", {3, "mode coordinates DatumPairParams", [](const Args& a) { return TransformEcef(a[0], a[1], a[2]); }}},
      {"GeographicToTm", {3, "point TmParams EllipsoidPairParams", [](const Args& a) { return GeographicToTm(a[0], a[1], a[2]); }}},
      {"TmToGeographic", {3, "point TmParams EllipsoidPairParams", [](const Args& a) { return TmToGeographic(a[0], a[1], a[2]); }}},
      {"GeographicToGrid", {4, "point DatumPairParams TmParams EllipsoidPairParams", [](const Args& a) {
         return GeographicToGrid(a[0], a[1], a[2], a[3]);
       }}},
      {"GridToGeographic", {4, "point DatumPairParams TmParams EllipsoidPairParams", [](const Args& a) {
         return GridToGeographic(a[0], a[1], a[2], a[3]);
       }}},
      {"VincentyDistance", {6, "a f lat1 lon1 lat2 lon2", [](const Args& a) {
         return FloatToStr(VincentyDistance(Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3]),
                                            Number(a[4]), Number(a[5])));
       }}},
      {"MatrixInvert", {1, "matrix", [](const Args& a) {
         const MatrixText m = ReadMatrix(a[0]);
         if (m.rows != m.columns)
           throw std::invalid_argument("matrix is not square: " + IntToStr(m.rows) + " x " +
                                       IntToStr(m.columns));
         bool pivotFailed = false;
         MatrixInvert(m.matrix.get(), m.rows, &pivotFailed);
         return pivotFailed ? std::string("zero pivot") : WriteMatrix(m.matrix.get(), m.rows, m.columns);
       }}},
      {"MatrixMultiply", {2, "A B", [](const Args& a) { return BinaryMatrix(a, MatrixMultiply, true); }}},
      {"MatrixAdd", {2, "A B", [](const Args& a) { return BinaryMatrix(a, MatrixAdd, false); }}},
      {"MatrixSubtract", {2, "A B", [](const Args& a) { return BinaryMatrix(a, MatrixSubtract, false); }}},
      {"MatrixTranspose", {1, "matrix", [](const Args& a) {
         const MatrixText m = ReadMatrix(a[0]);
         const ScopedMatrix t(MatrixTranspose(m.matrix.get(), m.rows, m.columns), m.columns);
         return WriteMatrix(t.get(), m.columns, m.rows);
       }}},
      {"EcefToGeographicSurvey", {5, "X Y Z a f", [](const Args& a) {
         return EcefToGeographicSurvey(Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3]), Number(a[4]));
       }}},
      {"GeographicToTmSurvey", {3, "point TmParams EllipsoidPairParams", [](const Args& a) {
         return GeographicToTmSurvey(a[0], a[1], a[2]);
       }}},
      {"SurveyTransformGeographic", {3, "mode coordinates DatumPairParams", [](const Args& a) {
         return TransformGeographic(a[0], a[1], a[2], EcefToGeographicSurvey);
       }}},
      {"SurveyGeographicToGrid", {4, "point DatumPairParams TmParams EllipsoidPairParams", [](const Args& a) {
         return GeographicToGrid(a[0], a[1], a[2], a[3], SurveyGridSteps());
       }}},
      {"TmScaleAndConvergence", {10, "mode a f lat lon CM RL k0 FE FN", [](const Args& a) {
         return FloatToStr(TmScaleAndConvergence(a[0], Double(a[1]), Double(a[2]), Double(a[3]), Double(a[4]),
                                                 Double(a[5]), Double(a[6]), Double(a[7]), Double(a[8]), Double(a[9])));
       }}},
      {"LambertOneParallelSetup", {7, "a f phi0 lambda0 FE FN k0", [](const Args& a) {
         return FloatToStr(LambertOneParallelSetup(Double(a[0]), Double(a[1]), Double(a[2]), Double(a[3]),
                                                   Double(a[4]), Double(a[5]), Double(a[6])));
       }}},
      {"LambertOneParallelForward", {2, "lat lon (radians)", [](const Args& a) {
         double e = 0, n = 0;
         const int code = LambertOneParallelForward(Double(a[0]), Double(a[1]), e, n);
         return LambertResult(code, e, n);
       }}},
      {"LambertOneParallelInverse", {2, "easting northing", [](const Args& a) {
         double lat = 0, lon = 0;
         const int code = LambertOneParallelInverse(Double(a[0]), Double(a[1]), lat, lon);
         return LambertResult(code, lat, lon);
       }}},
      {"LambertTwoParallelSetup", {8, "a f phi0 lambda0 phi1 phi2 FE FN", [](const Args& a) {
         return FloatToStr(LambertTwoParallelSetup(Double(a[0]), Double(a[1]), Double(a[2]), Double(a[3]),
                                                   Double(a[4]), Double(a[5]), Double(a[6]), Double(a[7])));
       }}},
      {"LambertTwoParallelForward", {2, "lat lon (radians)", [](const Args& a) {
         double e = 0, n = 0;
         const int code = LambertTwoParallelForward(Double(a[0]), Double(a[1]), e, n);
         return LambertResult(code, e, n);
       }}},
  };
  return routines;
}

int Usage() {
  std::fprintf(stderr, "usage: geodesy-cli <routine> <arguments...> [-- <routine> <arguments...>]...\n");
  for (const auto& [name, routine] : Routines())
    std::fprintf(stderr, "  %s %s\n", name.c_str(), routine.usage.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  HandleProgramSignals();
  std::vector<Args> calls(1);
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--")
      calls.emplace_back();
    else
      calls.back().push_back(argv[i]);
  }
  for (const Args& call : calls) {
    if (call.empty()) return Usage();
    const auto found = Routines().find(call[0]);
    if (found == Routines().end()) {
      std::fprintf(stderr, "geodesy-cli: unknown routine '%s'\n", call[0].c_str());
      return Usage();
    }
    const Args arguments(call.begin() + 1, call.end());
    if (arguments.size() != found->second.arity) {
      std::fprintf(stderr, "geodesy-cli: %s takes %zu arguments: %s\n", call[0].c_str(),
                   found->second.arity, found->second.usage.c_str());
      return 2;
    }
    try {
      std::printf("%s\n", found->second.call(arguments).c_str());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "geodesy-cli: %s\n", error.what());
      return 1;
    }
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "geodesy-cli: the output could not be written: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
