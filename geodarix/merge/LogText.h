#pragma once
// A log's lines held once: the 8-bit bytes of every line back to back in one
// buffer, and where each line ends. A log of a million lines costs its bytes
// and 8 bytes a line; lines are read as views, never copied one by one. A
// LogText does not change once made (filters and edits make a new one), so
// one made on the window thread can be read by a worker at the same time.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UninitializedAllocator.h"

enum class LogRead { kRead, kUnreadable, kStopped };

class LogText {
 public:
  // The bytes' buffer, not zeroed when it grows: a file's bytes are read
  // straight into it.
  using Buffer = std::vector<char, UninitializedAllocator<char>>;

  LogText() = default;
  // The lines as given; not explicit, so a list of lines serves wherever a log
  // is read.
  LogText(const std::vector<std::string>& lines);          // NOLINT(google-explicit-constructor)
  LogText(std::initializer_list<std::string_view> lines);  // NOLINT(google-explicit-constructor)

  // The lines of a log file's bytes that hold `search` (case-sensitive; an
  // empty text is held by every line): a NUL byte ends the text, every CR and
  // LF ends a line and empty lines vanish. The bytes' buffer is taken over.
  static LogText FromBytes(std::string bytes, std::string_view search = {});

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_.data() + start, ends_[i] - start);
  }
  // Bytes of all lines, without line ends.
  std::size_t Bytes() const { return bytes_.size(); }

  // The lines that hold `text` when `keep`, else those that do not, in order.
  LogText Holding(std::string_view text, bool keep = true) const;
  // The lines [first, first + count) replaced by `lines` (an insertion when
  // count is 0, a removal when `lines` is empty).
  LogText Replaced(std::size_t first, std::size_t count, const std::vector<std::string>& lines) const;
  std::vector<std::string> Lines() const;

 private:
  friend LogRead ReadLogText(const std::string& path, std::string_view search, LogText& text,
                             const std::function<bool(std::size_t done, std::size_t total)>& going);
  void Append(std::string_view line);

  Buffer bytes_;
  std::vector<std::size_t> ends_;
};

// Whether a log line holds a search text, as every log filter judges it.
inline bool LineHolds(std::string_view line, std::string_view text) { return line.find(text) != line.npos; }

// The lines of a log file that hold `search`, as FromBytes takes them; `text`
// changes only when the file was read. `going` is asked on the calling thread
// before every piece of a few megabytes, or of a few megabytes a thread when a
// large file is read on several threads, and once the file is read (bytes
// read so far, the file's size); it stops the reading when it answers false.
LogRead ReadLogText(const std::string& path, std::string_view search, LogText& text,
                    const std::function<bool(std::size_t done, std::size_t total)>& going = {});
