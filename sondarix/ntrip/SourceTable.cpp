#include "sondarix/ntrip/SourceTable.h"

#include "platform/TextFiles.h"

namespace {

std::vector<std::string> RecordFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      fields.back() += c;
    } else if (c == ';' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

SourceTableEntries ParseSourceTableText(std::string_view text) {
  SourceTableEntries entries;
  for (const std::string& line : SplitLines(text)) {
    if (line.rfind("STR;", 0) != 0) continue;
    const std::size_t end = line.find(';', 4);
    if (end == std::string::npos) continue;
    entries.mountPoints.push_back(line.substr(4, end - 4));
    const std::vector<std::string> fields = RecordFields(line);
    entries.nmea.push_back(fields.size() >= 12 && fields[11] == "1" ? "1" : "0");
  }
  return entries;
}
