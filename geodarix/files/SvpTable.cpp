#include "geodarix/files/SvpTable.h"

#include <optional>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"

namespace {

struct SvpLine {
  int depth = 0;
  float velocity = 0;
};

std::optional<SvpLine> ReadSvpLine(const std::string& line) {
  SvpLine read;
  if (ScanTemplate(line, "%d %f", {&read.depth, &read.velocity}) != 2) return std::nullopt;
  return read;
}

}  // namespace

std::unordered_map<int, float> SvpVelocities(const std::vector<std::string>& lines) {
  std::unordered_map<int, float> velocities;
  for (const std::string& line : lines) {
    if (const std::optional<SvpLine> read = ReadSvpLine(line)) velocities.emplace(read->depth, read->velocity);
  }
  return velocities;
}

std::string CheckSvpTable(std::vector<std::string>& lines) {
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::optional<SvpLine> read = ReadSvpLine(lines[i]);
    if (!read) {
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const std::string depth = IntToStr(static_cast<long long>(i));
    if (read->depth != static_cast<long long>(i)) return "Depth " + depth + "m missing";
    if (read->velocity < 1300 || read->velocity > 1600) return "Check sound velocity at depth " + depth + "m.";
    ++i;
  }
  return "All looking good.";
}
