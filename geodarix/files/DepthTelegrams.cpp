#include "geodarix/files/DepthTelegrams.h"

#include <cmath>

#include "geodarix/files/CoordinatePoint.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

std::string SignedDegrees(int degrees, bool negative) {
  return (negative ? "-" : "") + IntToStr(std::abs(degrees));
}

}  // namespace

std::optional<std::string> OdcConversionLine(const std::string& record, long double tide) {
  int latDeg = 0, lonDeg = 0;
  long double latMin = 0, lonMin = 0, depth = 0;
  std::string north, east;
  if (ScanTemplate(record, "%*17s%2d.%Lf%2s%3d.%Lf,%1s,%Lf",
                   {&latDeg, &latMin, &north, &lonDeg, &lonMin, &east, &depth}) != 7) {
    return std::nullopt;
  }
  return SignedDegrees(latDeg, (north.front() == 'S') != (latDeg < 0)) + " " + FloatToStr(latMin) + " " +
         SignedDegrees(lonDeg, (east.front() == 'W') != (lonDeg < 0)) + " " + FloatToStr(lonMin) + " " + FloatToStr(tide - depth);
}

std::vector<std::string> OdcConversionLines(const std::vector<std::string>& records, long double tide) {
  std::vector<std::string> lines;
  for (const std::string& record : records) {
    if (std::optional<std::string> line = OdcConversionLine(record, tide)) lines.push_back(std::move(*line));
  }
  return lines;
}

bool LoadDegMinMemo(const std::vector<std::string>& lines, StringGridModel& grid, int degDecimals,
                    int distDecimals) {
  grid.BeginUpdate();
  grid.SetColCount(4);
  grid.SetRowCount(static_cast<int>(lines.size()) + 1);
  int row = 1;
  for (const std::string& line : lines) {
    double v[5] = {};
    ScanTemplate(line, "%lf %lf %lf %lf %lf", {&v[0], &v[1], &v[2], &v[3], &v[4]});
    grid.SetCell(1, row, DegreesFieldText(v[0]) + " " + FloatToStrF(v[1], ffFixed, 18, degDecimals));
    grid.SetCell(2, row, DegreesFieldText(v[2]) + " " + FloatToStrF(v[3], ffFixed, 18, degDecimals));
    grid.SetCell(3, row, FloatToStrF(v[4], ffFixed, 18, distDecimals));
    ++row;
  }
  grid.EndUpdate();
  return true;
}
