// Datum 1 -> WGS 84 -> datum 2 (and back) through ECEF and two seven-parameter
// steps. Between the steps every number is taken as it reads back from its
// 15-digit general text.
#include <algorithm>
#include <array>
#include <iterator>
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

// A DatumPairParams text as scanned, with the parameter tails that follow the
// coordinates in the two seven-parameter texts. File conversions pass the same
// text for every row, so each thread keeps the last one it read.
template <typename Number>
struct DatumPair {
  std::string text;
  bool valid = false;
  Number p[18] = {};
  std::string tail1, tail2;  // datum 1's and datum 2's seven parameters
  // The tails as the seven-parameter step reads them back; false when one
  // of them does not read back (that step then fails on every point).
  bool sevenValid = false;
  std::array<double, 7> seven1{}, seven2{};
};

template <typename Number>
bool ReadBackSeven(const Number* seven, std::array<double, 7>& out) {
  for (int i = 0; i < 7; ++i) {
    if (!FloatToStrReadBack(seven[i], out[i])) return false;
  }
  return true;
}

geodesy_detail::DatumPairNumbers NumbersOf(const DatumPair<double>& pair) {
  geodesy_detail::DatumPairNumbers numbers;
  numbers.valid = pair.valid && pair.sevenValid;
  std::copy(std::begin(pair.p), std::end(pair.p), numbers.p.begin());
  numbers.seven1 = pair.seven1;
  numbers.seven2 = pair.seven2;
  return numbers;
}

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
      read.sevenValid = ReadBackSeven(&read.p[2], read.seven1) && ReadBackSeven(&read.p[11], read.seven2);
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

bool geodesy_detail::ReadBackEcef(const Ecef& ecef, Ecef& out) {
  return FloatToStrReadBack(ecef[0], out[0]) && FloatToStrReadBack(ecef[1], out[1]) &&
         FloatToStrReadBack(ecef[2], out[2]);
}

std::optional<geodesy_detail::ShiftedEcef> geodesy_detail::ShiftToEcef(const std::string& coordinates,
                                                                      const std::string& params) {
  double lat = 0, lon = 0, h = 0;
  if (ScanTemplate(coordinates, "%lf%lf%lf", {&lat, &lon, &h}) < 3) return std::nullopt;
  return ShiftToEcef(lat, lon, h, params);
}

geodesy_detail::DatumPairNumbers geodesy_detail::ReadDatumPairNumbers(const std::string& params) {
  return NumbersOf(ReadDatumPair<double>(params, kEighteenDoubles));
}

std::optional<geodesy_detail::ShiftedEcef> geodesy_detail::ShiftToEcef(double lat, double lon, double h,
                                                                      const std::string& params) {
  const DatumPair<double>& pair = ReadDatumPair<double>(params, kEighteenDoubles);
  if (!pair.valid || !pair.sevenValid) return std::nullopt;
  return ShiftToEcef(lat, lon, h, NumbersOf(pair));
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
  if (!readBack(GeographicToEcefPoint(lat, lon, h, pair.p[0], pair.p[1])) ||
      !SevenParameterPoint(true, point, pair.seven1, wgs) || !readBack(wgs) ||
      !SevenParameterPoint(false, point, pair.seven2, local))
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
                                               std::array<long double, 3>& out) {
  const auto shifted = ShiftToEcef(lat, lon, h, pair);
  if (!shifted) return false;
  Ecef read;
  if (!ReadBackEcef(shifted->ecef, read)) return false;
  return EcefToGeographicValues(read[0], read[1], read[2], shifted->a, shifted->f, out);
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
