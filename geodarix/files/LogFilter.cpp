#include "geodarix/files/LogFilter.h"

#include "platform/TextFiles.h"

std::vector<std::string> LogLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end > start) lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool ReadLogFile(const std::string& path, std::vector<std::string>& lines) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  lines = LogLines(bytes);
  return true;
}

std::vector<std::string> LinesHolding(const std::vector<std::string>& lines, std::string_view text,
                                      bool keep) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if ((line.find(text) != std::string::npos) == keep) kept.push_back(line);
  }
  return kept;
}

std::vector<std::string> LinesHolding(std::vector<std::string>&& lines, std::string_view text, bool keep) {
  std::vector<std::string> kept = std::move(lines);
  std::erase_if(kept, [&](const std::string& line) { return (line.find(text) != std::string::npos) != keep; });
  return kept;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}
