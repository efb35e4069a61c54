#include "geodarix/files/LogText.h"

#include <algorithm>
#include <cstring>

#include "platform/TextFiles.h"

LogText::LogText(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Append(line);
}

LogText::LogText(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) Append(line);
}

void LogText::Append(std::string_view line) {
  bytes_ += line;
  ends_.push_back(bytes_.size());
}

LogText LogText::FromBytes(std::string bytes, std::string_view search) {
  LogText text;
  const std::size_t size = std::min(bytes.size(), bytes.find('\0'));
  char* data = bytes.data();
  // The kept lines move down over the line ends and the dropped lines, in
  // the same buffer.
  std::size_t kept = 0, pos = 0;
  while (pos < size) {
    const auto* lf = static_cast<const char*>(std::memchr(data + pos, '\n', size - pos));
    std::size_t end = lf != nullptr ? static_cast<std::size_t>(lf - data) : size;
    if (const auto* cr = static_cast<const char*>(std::memchr(data + pos, '\r', end - pos))) {
      end = static_cast<std::size_t>(cr - data);
    }
    const std::string_view line(data + pos, end - pos);
    if (!line.empty() && LineHolds(line, search)) {
      std::memmove(data + kept, line.data(), line.size());
      kept += line.size();
      text.ends_.push_back(kept);
    }
    pos = end + 1;
  }
  bytes.resize(kept);
  // A filter that kept little gives the rest of the buffer back.
  if (bytes.capacity() / 2 > kept) bytes.shrink_to_fit();
  text.bytes_ = std::move(bytes);
  return text;
}

LogText LogText::Holding(std::string_view text, bool keep) const {
  LogText held;
  for (std::size_t i = 0; i < size(); ++i) {
    if (LineHolds((*this)[i], text) == keep) held.Append((*this)[i]);
  }
  return held;
}

LogText LogText::Replaced(std::size_t first, std::size_t count, const std::vector<std::string>& lines) const {
  LogText result;
  result.bytes_.reserve(bytes_.size());
  result.ends_.reserve(size() - count + lines.size());
  for (std::size_t i = 0; i < first; ++i) result.Append((*this)[i]);
  for (const std::string& line : lines) result.Append(line);
  for (std::size_t i = first + count; i < size(); ++i) result.Append((*this)[i]);
  return result;
}

std::vector<std::string> LogText::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
  return lines;
}

LogRead ReadLogText(const std::string& path, std::string_view search, LogText& text,
                    const std::function<bool(std::size_t done, std::size_t total)>& going) {
  bool stopped = false;
  std::string bytes;
  const bool read = ReadWholeFile(path, bytes, [&](std::size_t done, std::size_t total) {
    stopped = going && !going(done, total);
    return !stopped;
  });
  if (stopped) return LogRead::kStopped;
  if (!read) return LogRead::kUnreadable;
  text = LogText::FromBytes(std::move(bytes), search);
  return LogRead::kRead;
}
