#pragma once
// The lines of a DXF file read as group pairs: a code line and a value line,
// both trimmed. A code line that trims to exactly "0" opens an entry, and
// its value line is the entry's type. The text comes from an open file
// (read through a buffer, so a large drawing is never held whole) or from
// bytes in memory; a UTF-8 byte-order mark at the start is passed over.
// A line longer than kMaxLine bytes means a damaged or binary file: the
// stream throws DxfStreamError rather than buffer it.
//
// Where a line ends is the reader's rule (DxfLineEnds): at a line feed, a CR
// before it removed, or at any of CR, LF and CR LF.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

class DxfStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DxfPair {
  bool start = false;      // the code line was "0": `value` is the type of a new entry
  int32_t code = 0;        // the code line read as atol reads it
  std::string_view value;  // trimmed; valid until the next read
  // The value line with only its line end removed: long texts are split into
  // chunks at any character, blanks included.
  std::string_view untrimmed;
};

enum class DxfLineEnds {
  kLineFeed,  // a lone CR is part of its line (trimmed away at its ends)
  kAnyBreak,  // CR, LF and CR LF each end a line
};

class DxfPairStream {
 public:
  static constexpr std::size_t kMaxLine = std::size_t{1} << 20;

  // Reads `fd` (not owned) from its start.
  explicit DxfPairStream(int fd, DxfLineEnds ends = DxfLineEnds::kLineFeed);
  // Reads `bytes`, which must outlive the stream.
  explicit DxfPairStream(std::string_view bytes, DxfLineEnds ends = DxfLineEnds::kLineFeed);

  // Back to the start of the text (after a byte-order mark).
  void Rewind();
  // The next trimmed line; false at the end of the text.
  bool ReadLine(std::string_view& line);
  // The same, with the line also given untrimmed (without its line end).
  bool ReadLine(std::string_view& line, std::string_view& untrimmed);
  // The next pair; false at the end of the text (a code line without its
  // value line included).
  bool NextPair(DxfPair& pair);
  // Bytes of the text read so far, the byte-order mark included.
  std::int64_t Offset() const { return fileBase_ + static_cast<std::int64_t>(pos_); }

 private:
  // Reads more of the file behind the unread bytes; false at its end.
  bool Fill();
  void CheckLength(std::size_t length) const;
  // The first line end in [from, to), or null.
  const char* FindLineEnd(const char* from, const char* to) const;

  int fd_ = -1;
  DxfLineEnds ends_ = DxfLineEnds::kLineFeed;
  std::vector<char> buffer_;
  const char* data_ = nullptr;  // the text, or the buffer's filled part
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  std::int64_t fileBase_ = 0;  // where in the file the buffer starts
  std::size_t origin_ = 0;  // where the text starts (3 after a byte-order mark)
  bool atEnd_ = false;      // nothing more to read from the file
  std::int64_t lineNumber_ = 0;
};
