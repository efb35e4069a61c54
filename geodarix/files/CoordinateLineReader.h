#pragma once
// Reads a coordinate text file line by line with a fixed buffer, so that a
// file of any size, and a line of any length, costs no more memory than the
// buffer and the longest line a layout can use. A UTF-8 byte-order mark
// before the first line is passed over.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CoordinateLineReader {
 public:
  // No coordinate layout needs more than this; a longer line is passed over
  // without being held in memory.
  static constexpr size_t kMaxLineLength = 64 * 1024;

  enum class Line { kEnd, kText, kTooLong };

  explicit CoordinateLineReader(const std::string& path);

  // False when the file could not be opened for reading (a folder included).
  bool IsOpen() const { return file_ != nullptr; }
  // "Cannot open input file <path>: <the system's text>", once IsOpen() is false.
  std::string OpenErrorText() const;

  // The next line without its line end (LF or CR LF). Its text ends at its
  // first NUL byte, as the text of a C string does. kTooLong: the line was
  // longer than kMaxLineLength and `text` is empty. A read error ends the
  // file and is kept: callers check Failed() at the end.
  Line Next(std::string& text);
  // The same line appended to `text` after what it holds (kTooLong: nothing
  // appended), for readers that gather many lines in one text.
  Line AppendNext(std::string& text);

  // True once a read has failed (a disk or network error): what was read is
  // not the whole file. The failure stays, a rewind included.
  bool Failed() const { return error_ != 0; }
  // "Cannot read input file <path>: <the system's text>".
  std::string ErrorText() const;

  // The number of lines from the current position to the end of the file (a
  // last line without a line end counts), then back to the start of the file.
  // `counted`, when given, is told the bytes passed so far after each block;
  // when it answers false the count ends there.
  long CountLines(const std::function<bool(int64_t bytes)>& counted = {});
  void Rewind();

 private:
  bool Fill();

  struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::string path_;
  std::unique_ptr<std::FILE, Closer> file_;
  int openError_ = 0;  // errno of the failed open
  int error_ = 0;      // errno of the failed read
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  bool atStart_ = true;  // the next read starts at the file's first byte
};
