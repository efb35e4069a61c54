#include "geodarix/AngleForms.h"

#include <algorithm>
#include <cctype>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

int AngleTextForm(const std::string& text) {
  long double d = 0, m = 0, s = 0;
  return std::max(0, ScanTemplate(text, "%Lf %Lf %Lf", {&d, &m, &s}));
}

std::optional<AngleForm> NextAngleForm(int formA, int formB) {
  if (formA == 0 && formB == 0) return std::nullopt;
  if (formA == 3 || formB == 3) return AngleForm::D;
  if (formA == 2 || formB == 2) return AngleForm::DMS;
  return AngleForm::DM;
}

std::string WriteAngle(const std::string& text, AngleForm form, int decimals) {
  const long double angle = ParseDms(text);
  if (form == AngleForm::D) return FloatToStrF(angle, ffFixed, 18, decimals);
  // Towards DM and DMS the angle goes through its general-form text first.
  const long double rounded = StrToFloat(FloatToStr(angle));
  return FormatDms(rounded, form == AngleForm::DM ? "DM" : "DMS");
}

std::optional<std::pair<std::string, std::string>> ToggleAnglePair(const std::string& latitude,
                                                                   const std::string& longitude,
                                                                   int degDecimals) {
  const auto form = NextAngleForm(AngleTextForm(latitude), AngleTextForm(longitude));
  if (!form) return std::nullopt;
  return std::pair{WriteAngle(latitude, *form, degDecimals), WriteAngle(longitude, *form, degDecimals)};
}

bool ToggleAngleColumns(std::vector<std::string>& latitudes, std::vector<std::string>& longitudes) {
  if (latitudes.empty() || longitudes.empty()) return false;
  const auto form = NextAngleForm(AngleTextForm(latitudes[0]), AngleTextForm(longitudes[0]));
  if (!form) return false;
  for (std::vector<std::string>* column : {&latitudes, &longitudes})
    for (std::string& cell : *column)
      if (!IsBlank(cell)) cell = WriteAngle(cell, *form, 9);
  return true;
}
