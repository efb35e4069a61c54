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
  // Opens `path` for appending; false (and no log) when it cannot be opened.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // Write errors are ignored: the log must never stop acquisition.
  void WriteLine(std::string_view line, bool withTime);

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, FileCloser> file_;
};
