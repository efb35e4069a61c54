#include "geodarix/merge/LogText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/OrderedPieces.h"
#include "platform/FileDescriptor.h"
#include "platform/TextFiles.h"
#include "platform/UsableCores.h"

LogText::LogText(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Append(line);
}

LogText::LogText(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) Append(line);
}

void LogText::Append(std::string_view line) {
  bytes_.insert(bytes_.end(), line.begin(), line.end());
  ends_.push_back(bytes_.size());
}

namespace {

// The lines of data[0, size) that hold `search` move down to the front, in
// the same buffer, over the line ends and the dropped lines; every CR and LF
// ends a line and empty lines vanish. Appends where each kept line ends and
// returns the bytes kept.
std::size_t KeepLines(char* data, std::size_t size, std::string_view search, std::vector<std::size_t>& ends) {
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
      ends.push_back(kept);
    }
    pos = end + 1;
  }
  return kept;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Files from this size on are read and split on several threads.
constexpr std::size_t kSplitFrom = std::size_t{16} << 20;
// The part of a file one thread reads at a time.
constexpr std::size_t kReadPiece = std::size_t{4} << 20;

}  // namespace

LogText LogText::FromBytes(std::string bytes, std::string_view search) {
  LogText text;
  const std::size_t size = std::min(bytes.size(), bytes.find('\0'));
  const std::size_t kept = KeepLines(bytes.data(), size, search, text.ends_);
  text.bytes_.assign(bytes.data(), bytes.data() + kept);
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

namespace {

// A large file read on several threads into a buffer of its size, each thread
// touching its own pages first: false when the file cannot be read whole
// that way (it changed size, or a read failed), and the caller reads it
// front to back instead. `stopped` when `going` answered false.
bool ReadInParallel(int fd, std::size_t size, LogText::Buffer& bytes, std::size_t& textSize, unsigned threads,
                    const std::function<bool(std::size_t, std::size_t)>& going, bool& stopped) {
  bytes.resize(size);
  AdviseHugePages(bytes.data(), size);
  const std::size_t pieces = (size + kReadPiece - 1) / kReadPiece;
  std::vector<std::size_t> firstNul(pieces, size);
  std::atomic<bool> failed{false};
  // `going` is asked on this thread, before each round of one piece a thread.
  for (std::size_t first = 0; first < pieces && !failed; first += threads) {
    if (going && !going(first * kReadPiece, size)) {
      stopped = true;
      return false;
    }
    ForEachPiece(std::min<std::size_t>(threads, pieces - first), threads, [&](std::size_t i) {
      const std::size_t from = (first + i) * kReadPiece, to = std::min(size, from + kReadPiece);
      for (std::size_t at = from; at < to;) {
        const ssize_t n = ::pread(fd, bytes.data() + at, to - at, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          failed = true;
          return;
        }
        at += static_cast<std::size_t>(n);
      }
      // A NUL byte ends the text.
      if (const auto* nul = static_cast<const char*>(std::memchr(bytes.data() + from, '\0', to - from))) {
        firstNul[first + i] = static_cast<std::size_t>(nul - bytes.data());
      }
    });
  }
  // A file that grew meanwhile is read front to back, to its new end.
  char more = 0;
  if (failed || ::pread(fd, &more, 1, static_cast<off_t>(size)) != 0) return false;
  if (going && !going(size, size)) {
    stopped = true;
    return false;
  }
  textSize = *std::min_element(firstNul.begin(), firstNul.end());
  return true;
}

// The lines of bytes[0, size) that hold `search`, as FromBytes keeps them,
// split on several threads: each takes a part that begins just after a line
// end and moves its kept lines to the part's front; the parts then close up.
void KeepLinesInParallel(LogText::Buffer& bytes, std::size_t size, std::string_view search, unsigned threads,
                         std::vector<std::size_t>& ends) {
  const std::size_t parts = (size + kReadPiece - 1) / kReadPiece;
  std::vector<std::size_t> starts(parts + 1, size);
  starts[0] = 0;
  for (std::size_t p = 1; p < parts; ++p) {
    std::size_t at = std::max(starts[p - 1], p * kReadPiece);
    while (at < size && !IsLineEnd(bytes[at - 1])) ++at;
    starts[p] = at;
  }
  std::vector<std::vector<std::size_t>> partEnds(parts);
  std::vector<std::size_t> kept(parts);
  ForEachPiece(parts, threads, [&](std::size_t p) {
    kept[p] = KeepLines(bytes.data() + starts[p], starts[p + 1] - starts[p], search, partEnds[p]);
  });
  std::size_t lines = 0;
  for (const auto& part : partEnds) lines += part.size();
  ends.reserve(lines);
  std::size_t total = 0;
  for (std::size_t p = 0; p < parts; ++p) {
    std::memmove(bytes.data() + total, bytes.data() + starts[p], kept[p]);
    for (const std::size_t end : partEnds[p]) ends.push_back(total + end);
    total += kept[p];
  }
  bytes.resize(total);
  // A filter that kept little gives the rest of the buffer back.
  if (bytes.capacity() / 2 > total) bytes.shrink_to_fit();
}

}  // namespace

LogRead ReadLogText(const std::string& path, std::string_view search, LogText& text,
                    const std::function<bool(std::size_t done, std::size_t total)>& going) {
  const auto large = [](const struct stat& info) {
    return S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) >= kSplitFrom;
  };
  struct stat info {};
  const unsigned threads = std::clamp(UsableCores(), 1u, 8u);
  // Looked at before opening: opening a pipe waits for its writer, and the
  // front-to-back reading below would then wait for a second one.
  if (threads > 1 && ::stat(path.c_str(), &info) == 0 && large(info)) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.valid() && ::fstat(file.get(), &info) == 0 && large(info)) {
      LogText read;
      std::size_t size = 0;
      bool stopped = false;
      if (ReadInParallel(file.get(), static_cast<std::size_t>(info.st_size), read.bytes_, size, threads, going,
                         stopped)) {
        KeepLinesInParallel(read.bytes_, size, search, threads, read.ends_);
        text = std::move(read);
        return LogRead::kRead;
      }
      if (stopped) return LogRead::kStopped;
    }
  }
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
