#pragma once
// Cuts the bytes read from a serial port into text lines at line feeds.
// A CR alone does not end a line; surrounding control characters and blanks
// are trimmed and lines that trim to nothing are skipped. Text without a line
// feed waits for the next chunk; a run of more than 4096 such bytes keeps only
// its last 2048, so garbage without line feeds cannot grow the buffer.
#include <string>
#include <string_view>

class LineSplitter {
 public:
  // Appends one chunk as read from the port. NUL bytes are dropped one by
  // one; the bytes after them are kept.
  void Append(std::string_view chunk);
  // Takes the next non-empty trimmed line out of the buffer; false when no
  // complete line waits (the overflow rule is applied then).
  bool NextLine(std::string& line);
  const std::string& Pending() const { return buffer_; }
  void Clear() { buffer_.clear(); }

  static constexpr std::size_t kOverflowLength = 4096;
  static constexpr std::size_t kKeptAfterOverflow = 2048;

 private:
  std::string buffer_;
};

// Drops leading and trailing characters with codes up to 32 (CR, LF, blanks, TABs).
std::string TrimControl(std::string_view text);
