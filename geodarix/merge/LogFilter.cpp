#include "geodarix/merge/LogFilter.h"

#include "geodarix/merge/LogText.h"

std::vector<std::string> LogLines(std::string_view bytes) { return LogText::FromBytes(std::string(bytes)).Lines(); }

bool ReadLogFile(const std::string& path, std::vector<std::string>& lines) {
  LogText text;
  if (ReadLogText(path, {}, text) != LogRead::kRead) return false;
  lines = text.Lines();
  return true;
}

std::vector<std::string> LinesHolding(const std::vector<std::string>& lines, std::string_view text,
                                      bool keep) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (LineHolds(line, text) == keep) kept.push_back(line);
  }
  return kept;
}

std::vector<std::string> LinesHolding(std::vector<std::string>&& lines, std::string_view text, bool keep) {
  std::vector<std::string> kept = std::move(lines);
  std::erase_if(kept, [&](const std::string& line) { return LineHolds(line, text) != keep; });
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
