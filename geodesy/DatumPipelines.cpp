// Datum 1 -> WGS 84 -> datum 2 (and back) through ECEF and two seven-parameter
// steps. Between the steps every number is taken as it reads back from its
// 15-digit general text.
#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>
#include <utility>

#include "geodesy/PipelineSteps.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

constexpr const char* kEighteenDoubles =
    "%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf%lf";
constexpr const char* kEighteenExtended =
    "%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf%Lf";

// The seven parameters of one datum (ds rx ry rz tx ty tz), each preceded by a blank.
template <typename Number>
std::string ParameterTail(const Number* seven) {
  std::string tail;
  for (int i = 0; i < 7; ++i) {
    tail += ' ';
    tail += FloatToStr(seven[i]);
  }
  return tail;
}

template <typename Number>
int ScanEighteen(const std::string& text, const char* templ, Number (&p)[18]) {
  return ScanTemplate(text, templ,
                      {&p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7], &p[8], &p[9],
                       &p[10], &p[11], &p[12], &p[13], &p[14], &p[15], &p[16], &p[17]});
}

template <typename Number>
bool ReadBackSeven(const Number* seven, std::array<double, 7>& out) {
  for (int i = 0; i < 7; ++i) {
    if (!FloatToStrReadBack(seven[i], out[i])) return false;
  }
  return true;
}

// The eighteen numbers as the steps without texts use them: the tails as the
// seven-parameter step reads them back (when one of them does not, that step
// fails on every point), the ellipsoids and the rotations.
geodesy_detail::DatumPairNumbers NumbersOf(const double (&p)[18]) {
  geodesy_detail::DatumPairNumbers numbers;
  numbers.valid = ReadBackSeven(&p[2], numbers.seven1) && ReadBackSeven(&p[11], numbers.seven2);
  if (!numbers.valid) return numbers;
  std::copy(std::begin(p), std::end(p), numbers.p.begin());
  numbers.shape1 = geodesy_detail::ShapeOf(p[0], p[1]);
  numbers.shape2 = geodesy_detail::ShapeOf(p[9], p[10]);
  numbers.toWgs1 = geodesy_detail::BuildScaledRotation(numbers.seven1, true);
  numbers.fromWgs2 = geodesy_detail::BuildScaledRotation(numbers.seven2, false);
  return numbers;
}

// A DatumPairParams text as scanned, with the parameter tails that follow the
// coordinates in the two seven-parameter texts, and for the "%lf" reading the
// numbers of the steps without texts. File conversions and the survey
// program's map pass the same text for every point, so each thread keeps the
// last one it read.
template <typename Number>
struct DatumPair {
  std::string text;
  bool valid = false;
  Number p[18] = {};
  std::string tail1, tail2;  // datum 1's and datum 2's seven parameters
  geodesy_detail::DatumPairNumbers numbers;
};

template <typename Number>
const DatumPair<Number>& ReadDatumPair(const std::string& params, const char* templ) {
  thread_local DatumPair<Number> last;
  thread_local bool filled = false;
  if (!filled || last.text != params) {
    DatumPair<Number> read;
    read.text = params;
    read.valid = ScanEighteen(params, templ, read.p) == 18;
    if (read.valid) {
      read.tail1 = ParameterTail(&read.p[2]);
      read.tail2 = ParameterTail(&read.p[11]);
      if constexpr (std::is_same_v<Number, double>) read.numbers = NumbersOf(read.p);
    }
    last = std::move(read);
    filled = true;
  }
  return last;
}

std::string GeographicResult(const std::string& ecef, long double a, long double f,
                             EcefToGeographicStep step) {
  long double x = 0, y = 0, z = 0;
  if (ScanTemplate(ecef, "%Lf %Lf %Lf", {&x, &y, &z}) < 3) return IntegerText(0);
  return step(x, y, z, a, f);
}

}  // namespace

std::optional<geodesy_detail::ShiftedEcef> geodesy_detail::ShiftToEcef(const std::string& coordinates,
                                                                      const std::string& params) {
  double lat = 0, lon = 0, h = 0;
  if (ScanTemplate(coordinates, "%lf%lf%lf", {&lat, &lon, &h}) < 3) return std::nullopt;
  return ShiftToEcef(lat, lon, h, params);
}

geodesy_detail::DatumPairNumbers geodesy_detail::ReadDatumPairNumbers(const std::string& params) {
  return ReadDatumPair<double>(params, kEighteenDoubles).numbers;
}

std::optional<geodesy_detail::ShiftedEcef> geodesy_detail::ShiftToEcef(double lat, double lon, double h,
                                                                      const std::string& params) {
  return ShiftToEcef(lat, lon, h, ReadDatumPair<double>(params, kEighteenDoubles).numbers);
}

std::optional<geodesy_detail::ShiftedEcef> geodesy_detail::ShiftToEcef(double lat, double lon, double h,
                                                                      const DatumPairNumbers& pair) {
  if (!pair.valid) return std::nullopt;
  // The numbers each step would read from the text of the one before, with
  // no text in between: GeographicToEcef, then SevenParameterTransform twice.
  std::array<double, 3> point{};
  const auto readBack = [&point](const Ecef& ecef) {
    return FloatToStrReadBack(ecef[0], point[0]) && FloatToStrReadBack(ecef[1], point[1]) &&
           FloatToStrReadBack(ecef[2], point[2]);
  };
  Ecef wgs, local;
  if (!readBack(GeographicToEcefPoint(lat, lon, h, pair.shape1)) ||
      !SevenParameterPoint(true, pair.toWgs1, point, pair.seven1, wgs) || !readBack(wgs) ||
      !SevenParameterPoint(false, pair.fromWgs2, point, pair.seven2, local))
    return std::nullopt;
  return ShiftedEcef{local, pair.p[9], pair.p[10]};
}

std::string TransformGeographic(std::string mode, std::string coordinates, std::string params,
                                EcefToGeographicStep finalStep) {
  const auto shifted = geodesy_detail::ShiftToEcef(coordinates, params);
  if (!shifted) return IntegerText(0);
  const auto& local = shifted->ecef;
  if (mode == "XYZ") return FloatToStrJoined({local[0], local[1], local[2]}, '\t');
  geodesy_detail::Ecef read;
  if (!geodesy_detail::ReadBackEcef(local, read)) return IntegerText(0);
  return finalStep(read[0], read[1], read[2], shifted->a, shifted->f);
}

bool geodesy_detail::TransformGeographicValues(double lat, double lon, double h, const std::string& params,
                                               std::array<long double, 3>& out) {
  return TransformGeographicValues(lat, lon, h, ReadDatumPairNumbers(params), out);
}

bool geodesy_detail::TransformGeographicValues(double lat, double lon, double h, const DatumPairNumbers& pair,
                                               std::array<long double, 3>& out, int numbers) {
  const auto shifted = ShiftToEcef(lat, lon, h, pair);
  if (!shifted) return false;
  Ecef read;
  if (!ReadBackEcef(shifted->ecef, read)) return false;
  return EcefToGeographicValues(read[0], read[1], read[2], pair.shape2, out, numbers);
}

std::string TransformEcef(std::string mode, std::string coordinates, std::string params) {
  const DatumPair<long double>& pair = ReadDatumPair<long double>(params, kEighteenExtended);
  if (!pair.valid) return IntegerText(0);
  // The coordinate text heads the first seven-parameter text as given; a
  // fourth number there would shift every parameter by one place.
  long double x = 0, y = 0, z = 0, extra = 0;
  if (ScanTemplate(coordinates, "%Lf%Lf%Lf%Lf", {&x, &y, &z, &extra}) != 3) return IntegerText(0);

  const std::string wgs = SevenParameterTransform("WGS", coordinates + pair.tail2);
  const std::string local = SevenParameterTransform("Local", wgs + pair.tail1);
  if (local == "0") return IntegerText(0);
  if (mode == "XYZ") return local;
  return GeographicResult(local, pair.p[0], pair.p[1], EcefToGeographic);
}
