#include "sondarix/formats/TextLineReader.h"

#include <string_view>

#include "platform/TextFiles.h"

TextLineReader::TextLineReader(const std::string& path, size_t lineLimit)
    : file_(std::fopen(path.c_str(), "rb")), lineLimit_(lineLimit) {
  if (!file_) return;
  // Spreadsheets' "CSV UTF-8" starts with a byte-order mark: not part of the first line.
  char mark[kUtf8ByteOrderMark.size()];
  if (std::fread(mark, 1, sizeof mark, file_.get()) != sizeof mark ||
      std::string_view(mark, sizeof mark) != kUtf8ByteOrderMark)
    std::rewind(file_.get());
}

bool TextLineReader::Next(std::string& line) {
  if (!file_) return false;
  for (;;) {
    line.clear();
    bool tooLong = false;
    int c = 0;
    while ((c = getc_unlocked(file_.get())) != EOF && c != '\n') {
      if (line.size() < lineLimit_) line += static_cast<char>(c);
      else tooLong = true;
    }
    if (c == EOF && line.empty() && !tooLong) return false;
    if (tooLong) {
      if (c == EOF) return false;
      continue;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }
}

long long TextLineReader::Offset() const { return file_ ? static_cast<long long>(ftello(file_.get())) : 0; }
