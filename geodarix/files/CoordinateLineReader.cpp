#include "geodarix/files/CoordinateLineReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/TextFiles.h"

namespace {
constexpr size_t kBufferSize = 64 * 1024;
}

CoordinateLineReader::CoordinateLineReader(const std::string& path) : path_(path), buffer_(kBufferSize) {
  file_.reset(std::fopen(path.c_str(), "rb"));
  openError_ = errno;
  struct stat info {};
  if (!file_) return;
  if (fstat(fileno(file_.get()), &info) != 0) {
    openError_ = errno;
    file_.reset();
  } else if (S_ISDIR(info.st_mode)) {
    openError_ = EISDIR;
    file_.reset();
  }
}

std::string CoordinateLineReader::OpenErrorText() const {
  return "Cannot open input file " + path_ + ": " + std::strerror(openError_);
}

bool CoordinateLineReader::Fill() {
  position_ = 0;
  if (error_ != 0) {
    end_ = 0;
    return false;
  }
  errno = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_.get());
  if (std::ferror(file_.get())) {
    error_ = errno != 0 ? errno : EIO;
    end_ = 0;  // a piece of a failed read is no line to take
  }
  // An editor's byte-order mark would become part of the first point's name
  // or first number. fread fills the buffer but at the end, so a file of the
  // mark alone ends here, as an empty file does.
  if (atStart_ && std::string_view(buffer_.data(), end_).starts_with(kUtf8ByteOrderMark))
    position_ = kUtf8ByteOrderMark.size();
  atStart_ = false;
  return position_ < end_;
}

std::string CoordinateLineReader::ErrorText() const {
  return "Cannot read input file " + path_ + ": " + std::strerror(error_);
}

CoordinateLineReader::Line CoordinateLineReader::Next(std::string& text) {
  text.clear();
  return AppendNext(text);
}

CoordinateLineReader::Line CoordinateLineReader::AppendNext(std::string& text) {
  if (!file_) return Line::kEnd;
  const size_t base = text.size();
  bool any = false;
  bool tooLong = false;
  for (;;) {
    if (position_ == end_ && !Fill()) break;
    any = true;
    const char* start = buffer_.data() + position_;
    const size_t available = end_ - position_;
    const void* lineFeed = std::memchr(start, '\n', available);
    const size_t piece = lineFeed ? static_cast<size_t>(static_cast<const char*>(lineFeed) - start) : available;
    if (!tooLong) {
      if (text.size() - base + piece > kMaxLineLength + 1) {  // + 1: a CR before the LF is not part of the line
        tooLong = true;
        text.resize(base);
        text.shrink_to_fit();
      } else {
        text.append(start, piece);
      }
    }
    position_ += piece;
    if (lineFeed) {
      ++position_;
      break;
    }
  }
  if (!any) return Line::kEnd;
  if (text.size() > base && text.back() == '\r') text.pop_back();
  if (tooLong || text.size() - base > kMaxLineLength) {
    text.resize(base);
    return Line::kTooLong;
  }
  text.resize(base + strnlen(text.data() + base, text.size() - base));
  return Line::kText;
}

long CoordinateLineReader::CountLines(const std::function<bool(int64_t bytes)>& counted) {
  long lines = 0;
  if (!file_) return lines;
  bool open = false;  // bytes read since the last line feed
  int64_t bytes = 0;
  for (;;) {
    if (position_ == end_ && !Fill()) break;
    const char* at = buffer_.data() + position_;
    const char* stop = buffer_.data() + end_;
    while (at < stop) {
      const void* lineFeed = std::memchr(at, '\n', static_cast<size_t>(stop - at));
      if (!lineFeed) {
        open = true;
        break;
      }
      ++lines;
      open = false;
      at = static_cast<const char*>(lineFeed) + 1;
    }
    bytes += static_cast<int64_t>(end_ - position_);
    position_ = end_;
    if (counted && !counted(bytes)) break;
  }
  if (open) ++lines;
  Rewind();
  return lines;
}

void CoordinateLineReader::Rewind() {
  if (!file_) return;
  std::clearerr(file_.get());
  std::rewind(file_.get());
  position_ = end_ = 0;
  atStart_ = true;
}
