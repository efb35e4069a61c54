#pragma once
// The raw sentence log of a receiver: every received line as it arrived,
// ended with CR LF, optionally behind a "yyyy-mm-dd hh:nn:ss.zzz " stamp.
// The file stays open from the port's opening to its closing and is flushed
// after every line, so a crash loses nothing already received.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class RawLog {
 public:
  // Opens `path` for appending; false (and no log) when it cannot be opened,
  // with Error() saying why.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // Writes and flushes one line; false when it did not all reach the file (a
  // full disk, an I/O error), with Error() saying why. A line is written
  // whole or not at all: the part of it that reached the file is cut off
  // again, so the next line never continues a broken one. The log stays
  // open, so later lines reach the file once it can take them again.
  bool WriteLine(std::string_view line, bool withTime);
  // "<path>: <reason>" of the last failure.
  const std::string& Error() const { return error_; }

 private:
  void SetError(int error);
  // Cuts the file back to the end of its last whole line when a failed write
  // left part of a line; false (errno saying why) while that is not possible.
  bool CutHalfLine();

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string path_;
  std::string error_;
  long long wholeLinesEnd_ = -1;  // where the file must end, while a half line is left; -1 when none is
};
