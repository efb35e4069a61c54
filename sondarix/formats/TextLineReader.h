#pragma once
// Reads an 8-bit text file line by line, whole lines (LF or CR LF end a
// line), without the line end; a UTF-8 byte-order mark at the start is
// passed over. A line longer than the limit is skipped, not
// cut into pieces that would read as further lines.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

class TextLineReader {
 public:
  static constexpr size_t kLineLimit = 1 << 20;

  explicit TextLineReader(const std::string& path, size_t lineLimit = kLineLimit);
  bool IsOpen() const { return file_ != nullptr; }
  // The next line within the limit; false at the end of the file.
  bool Next(std::string& line);
  // Bytes of the file read so far.
  long long Offset() const;

 private:
  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  size_t lineLimit_;
};
