#include "sondarix/survey/SvpLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FileDescriptor.h"
#include "platform/TextFiles.h"

namespace {

bool StartsWithByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

}  // namespace

SvpLines::SvpLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) push_back(line);
}

SvpLines::SvpLines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) push_back(line);
}

SvpLines SvpLines::FromFileBytes(std::string bytes) {
  if (StartsWithByteOrderMark(bytes)) bytes = Utf8ToCp1254(DecodeTextBytes(bytes));
  SvpLines lines;
  if (!bytes.empty()) std::memcpy(lines.Grow(bytes.size()), bytes.data(), bytes.size());
  lines.IndexLines();
  return lines;
}

bool SvpLines::FromFile(const std::string& path, SvpLines& lines) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return false;
  // The file's bytes are the list's text, line ends and all: read straight
  // into it, then only where each line ends is added.
  SvpLines read;
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    read.text_.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  char more[65536];
  for (;;) {
    const bool intoText = got < read.text_.size();
    const ssize_t n = intoText ? ::read(file.get(), read.text_.data() + got, read.text_.size() - got)
                               : ::read(file.get(), more, sizeof more);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    // A file that grew since it was measured goes on in pieces.
    if (!intoText) std::memcpy(read.Grow(static_cast<size_t>(n)), more, static_cast<size_t>(n));
    got += static_cast<size_t>(n);
  }
  read.text_.resize(got);
  if (StartsWithByteOrderMark(std::string_view(read.text_.data(), read.text_.size()))) {
    lines = FromFileBytes(std::string(read.text_.data(), read.text_.size()));
    return true;
  }
  read.IndexLines();
  lines = std::move(read);
  return true;
}

void SvpLines::IndexLines() {
  ends_.clear();
  ends_.reserve(text_.size() / 32);
  const char* const text = text_.data();
  const size_t size = text_.size();
  // Line ends are found with memchr, which is many times faster than a loop
  // over the bytes: the next LF, then a CR before it (a CR LF, or a CR alone).
  size_t i = 0, lf = 0;
  bool lfKnown = false;
  while (i < size) {
    if (!lfKnown || lf < i) {
      const void* found = std::memchr(text + i, '\n', size - i);
      lf = found ? static_cast<size_t>(static_cast<const char*>(found) - text) : size;
      lfKnown = true;
    }
    if (const void* cr = std::memchr(text + i, '\r', lf - i)) {
      i = static_cast<size_t>(static_cast<const char*>(cr) - text) + 1;
      if (i < size && text[i] == '\n') ++i;
    } else {
      i = lf < size ? lf + 1 : size;
    }
    ends_.push_back(i);
  }
  ends_.shrink_to_fit();
}

// Text is added by growing the buffer (which leaves the new room as it is)
// and copying into it: inserting element by element would copy byte by byte.
char* SvpLines::Grow(size_t bytes) {
  const size_t at = text_.size();
  if (at + bytes > text_.capacity()) text_.reserve(std::max(2 * text_.capacity(), at + bytes));
  text_.resize(at + bytes);
  return text_.data() + at;
}

void SvpLines::push_back(std::string_view line) {
  char* place = Grow(line.size() + 1);
  if (!line.empty()) std::memcpy(place, line.data(), line.size());
  place[line.size()] = '\n';
  ends_.push_back(text_.size());
}

void SvpLines::Append(const SvpLines& other) {
  const size_t offset = text_.size();
  if (!other.text_.empty()) std::memcpy(Grow(other.text_.size()), other.text_.data(), other.text_.size());
  ends_.reserve(ends_.size() + other.ends_.size());
  for (const size_t end : other.ends_) ends_.push_back(offset + end);
}

void SvpLines::reserve(size_t lines, size_t bytesPerLine) {
  ends_.reserve(lines);
  text_.reserve(lines * (bytesPerLine + 1));
}

SvpLines SvpLines::Replaced(size_t first, size_t count, const SvpLines& with) const {
  first = std::min(first, size());
  count = std::min(count, size() - first);
  const size_t begin = first == 0 ? 0 : ends_[first - 1];
  const size_t end = count == 0 ? begin : ends_[first + count - 1];
  SvpLines result;
  result.text_.reserve(text_.size() - (end - begin) + with.text_.size());
  result.ends_.reserve(size() - count + with.size());
  const auto copy = [&result](const char* from, size_t bytes) {
    if (bytes > 0) std::memcpy(result.Grow(bytes), from, bytes);
  };
  copy(text_.data(), begin);
  copy(with.text_.data(), with.text_.size());
  copy(text_.data() + end, text_.size() - end);
  result.ends_.insert(result.ends_.end(), ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(first));
  for (const size_t withEnd : with.ends_) result.ends_.push_back(begin + withEnd);
  const size_t moved = begin + with.text_.size();
  for (size_t i = first + count; i < size(); ++i) result.ends_.push_back(ends_[i] - end + moved);
  return result;
}

std::vector<std::string> SvpLines::ToVector() const {
  std::vector<std::string> lines;
  lines.reserve(size());
  for (size_t i = 0; i < size(); ++i) lines.emplace_back((*this)[i]);
  return lines;
}

std::string SvpLines::FileBytes() const {
  std::string bytes;
  bytes.reserve(text_.size() + size());
  for (size_t i = 0; i < size(); ++i) {
    bytes += (*this)[i];
    bytes += "\r\n";
  }
  return bytes;
}

bool SvpLines::operator==(const SvpLines& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}
