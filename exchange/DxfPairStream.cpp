#include "exchange/DxfPairStream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "exchange/DxfValues.h"
#include "platform/TextFiles.h"

namespace {

constexpr std::size_t kChunk = std::size_t{256} << 10;

}  // namespace

DxfPairStream::DxfPairStream(int fd, DxfLineEnds ends) : fd_(fd), ends_(ends) { Rewind(); }

DxfPairStream::DxfPairStream(std::string_view bytes, DxfLineEnds ends)
    : ends_(ends), data_(bytes.data()), size_(bytes.size()), atEnd_(true) {
  origin_ = bytes.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
  pos_ = origin_;
}

void DxfPairStream::Rewind() {
  lineNumber_ = 0;
  if (fd_ < 0) {
    pos_ = origin_;
    return;
  }
  if (::lseek(fd_, 0, SEEK_SET) != 0) throw DxfStreamError("the file cannot be read again");
  data_ = buffer_.data(), size_ = 0, pos_ = 0, fileBase_ = 0, atEnd_ = false;
  while (size_ < kUtf8ByteOrderMark.size() && Fill()) {
  }
  if (std::string_view(data_, size_).starts_with(kUtf8ByteOrderMark)) pos_ = kUtf8ByteOrderMark.size();
}

bool DxfPairStream::Fill() {
  if (atEnd_) return false;
  // Keep the unread bytes, moved to the front, and read behind them.
  const std::size_t unread = size_ - pos_;
  if (pos_ > 0 && unread > 0) std::memmove(buffer_.data(), buffer_.data() + pos_, unread);
  fileBase_ += static_cast<std::int64_t>(pos_);
  size_ = unread, pos_ = 0;
  if (buffer_.size() < size_ + kChunk) buffer_.resize(size_ + kChunk);
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data() + size_, buffer_.size() - size_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw DxfStreamError(std::string("the file cannot be read: ") + std::strerror(errno));
    data_ = buffer_.data();
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    size_ += static_cast<std::size_t>(got);
    return true;
  }
}

void DxfPairStream::CheckLength(std::size_t length) const {
  if (length > kMaxLine)
    throw DxfStreamError("line " + std::to_string(lineNumber_ + 1) +
                         " is longer than 1 MiB; the file is damaged or not a text DXF file");
}

bool DxfPairStream::ReadLine(std::string_view& line) {
  std::string_view untrimmed;
  return ReadLine(line, untrimmed);
}

const char* DxfPairStream::FindLineEnd(const char* from, const char* to) const {
  if (ends_ == DxfLineEnds::kLineFeed)
    return static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(to - from)));
  for (const char* at = from; at < to; ++at)
    if (*at == '\n' || *at == '\r') return at;
  return nullptr;
}

bool DxfPairStream::ReadLine(std::string_view& line, std::string_view& untrimmed) {
  const auto take = [&](std::size_t length) {
    untrimmed = std::string_view(data_ + pos_, length);
    if (untrimmed.ends_with('\r')) untrimmed.remove_suffix(1);
    line = TrimDxfLine(untrimmed);
    ++lineNumber_;
  };
  for (;;) {
    const char* stop = data_ + size_;
    const char* end = FindLineEnd(data_ + pos_, stop);
    // A CR that ends the bytes read so far may be the first half of a CR LF.
    if (end != nullptr && !(*end == '\r' && end + 1 == stop && !atEnd_)) {
      const std::size_t length = static_cast<std::size_t>(end - (data_ + pos_));
      CheckLength(length);
      take(length);
      pos_ += length + (*end == '\r' && end + 1 < stop && end[1] == '\n' ? 2 : 1);
      return true;
    }
    CheckLength(static_cast<std::size_t>((end != nullptr ? end : stop) - (data_ + pos_)));
    if (!Fill()) {
      if (pos_ >= size_) return false;
      // The last line of a text that does not end with a line end.
      take(size_ - pos_);
      pos_ = size_;
      return true;
    }
  }
}

bool DxfPairStream::NextPair(DxfPair& pair) {
  std::string_view code;
  if (!ReadLine(code)) return false;
  // The code is converted before the value line is read: reading may move the buffer.
  pair.start = code == "0";
  pair.code = DxfInteger(code);
  return ReadLine(pair.value, pair.untrimmed);
}
