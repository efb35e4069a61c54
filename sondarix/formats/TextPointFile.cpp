#include "sondarix/formats/TextPointFile.h"

#include <algorithm>

#include "platform/TemplateScanner.h"

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool CommaDecimalLine(std::string_view line) {
  bool decimalComma = false, blankBetweenFields = false;
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    if (line[i] == ',' && Digit(line[i - 1]) && Digit(line[i + 1])) decimalComma = true;
    // A blank that stands between two fields, not one beside a comma.
    if (Blank(line[i]) && !Blank(line[i - 1]) && line[i - 1] != ',') {
      size_t next = i;
      while (next < line.size() && Blank(line[next])) ++next;
      if (next < line.size() && line[next] != ',') blankBetweenFields = true;
    }
  }
  return decimalComma && blankBetweenFields;
}

TextPointLine ParseTextPointLine(std::string line) {
  // Fixed-width files start their lines with blanks.
  line.erase(0, line.find_first_not_of(" \t"));
  while (!line.empty() && Blank(line.back())) line.pop_back();
  // Fewer than three characters with the line break: fewer than two without.
  if (line.size() < 2 || line[0] == '#' || line[0] == '/') return {};
  const char first = line[0];
  if (!(Digit(first) || first == '-' || first == '+') || CommaDecimalLine(line))
    return {TextPointLine::kUnreadable, {}};
  std::replace_if(line.begin(), line.end(), [](char c) { return c == ',' || c == '\t'; }, ' ');
  double v[4] = {};
  const int count = ScanTemplate(line, "%lf %lf %lf %lf", {&v[0], &v[1], &v[2], &v[3]});
  TextPoint point;
  if (count == 4) point = {v[1], v[2], v[3]};
  else if (count == 3) point = {v[0], v[1], v[2]};
  else return {TextPointLine::kUnreadable, {}};
  if (point.x == 0 && point.y == 0) return {};
  return {TextPointLine::kPoint, point};
}
