#include "sondarix/gnss/LineSplitter.h"

std::string TrimControl(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
  return std::string(text.substr(begin, end - begin));
}

void LineSplitter::Append(std::string_view chunk) {
  buffer_.reserve(buffer_.size() + chunk.size());
  for (char c : chunk) {
    if (c != '\0') buffer_.push_back(c);
  }
}

bool LineSplitter::NextLine(std::string& line) {
  for (;;) {
    const std::size_t lf = buffer_.find('\n');
    if (lf == std::string::npos) {
      if (buffer_.size() > kOverflowLength) buffer_.erase(0, buffer_.size() - kKeptAfterOverflow);
      return false;
    }
    line = TrimControl(std::string_view(buffer_).substr(0, lf));
    buffer_.erase(0, lf + 1);
    if (!line.empty()) return true;
  }
}
