#include "sondarix/formats/TextPointFile.h"

#include <algorithm>

#include "platform/TemplateScanner.h"

std::optional<TextPoint> ParseTextPointLine(std::string line) {
  // Fewer than three characters with the line break: fewer than two without.
  if (line.size() < 2) return std::nullopt;
  const char first = line[0];
  if (!((first >= '0' && first <= '9') || first == '-' || first == '+')) return std::nullopt;
  std::replace_if(line.begin(), line.end(), [](char c) { return c == ',' || c == '\t'; }, ' ');
  double v[4] = {};
  const int count = ScanTemplate(line, "%lf %lf %lf %lf", {&v[0], &v[1], &v[2], &v[3]});
  TextPoint point;
  if (count == 4) point = {v[1], v[2], v[3]};
  else if (count == 3) point = {v[0], v[1], v[2]};
  else return std::nullopt;
  if (point.x == 0 && point.y == 0) return std::nullopt;
  return point;
}
