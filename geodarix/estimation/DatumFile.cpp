#include "geodarix/estimation/DatumFile.h"

#include <vector>

#include "platform/TextFiles.h"

bool ReadDatumFile(const std::string& path, DatumFileValues& values) {
  std::vector<std::string> lines;
  if (!LoadStringList(path, lines)) return false;
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = i < lines.size() ? Cp1254ToUtf8(lines[i]) : std::string();
  return true;
}

bool WriteDatumFile(const std::string& path, const DatumFileValues& values) {
  std::vector<std::string> lines;
  lines.reserve(values.size());
  for (const std::string& value : values) lines.push_back(Utf8ToCp1254(value));
  return SaveStringList(path, lines);
}
