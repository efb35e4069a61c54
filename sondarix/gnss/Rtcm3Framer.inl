// Template members of Rtcm3Framer; included by its header.
#include <cstring>

template <class OnFrame>
std::size_t Rtcm3Framer::Scan(const uint8_t* bytes, std::size_t size, bool final, OnFrame& onFrame) {
  std::size_t i = 0;
  while (i < size) {
    const void* found = std::memchr(bytes + i, 0xD3, size - i);
    if (found == nullptr) return size;
    i = static_cast<std::size_t>(static_cast<const uint8_t*>(found) - bytes);
    const uint64_t start = scanStart_ + i;
    if (size - i < 3) {
      if (!final) return i;
      firstSeen_ = true;
      ++i;
      continue;
    }
    const std::size_t length = (static_cast<std::size_t>(bytes[i + 1] & 3) << 8) | bytes[i + 2];
    const std::size_t frameSize = length + 6;
    if (size - i < frameSize) {
      if (!final) return i;
      firstSeen_ = true;  // cut off by the end of the stream: no evidence either way
      ++i;
      continue;
    }
    const uint8_t* crc = bytes + i + 3 + length;
    const uint32_t expected = (static_cast<uint32_t>(crc[0]) << 16) | (static_cast<uint32_t>(crc[1]) << 8) | crc[2];
    if (Crc24q(bytes + i, 3 + length) != expected) {
      NoteFailure(start, start + frameSize);
      ++i;
      continue;
    }
    NoteChecked(start, start + frameSize);
    // A frame too short to hold a message number is consumed and not reported.
    if (length >= 2) {
      Rtcm3Frame frame;
      frame.payload = std::string_view(reinterpret_cast<const char*>(bytes + i + 3), length);
      frame.messageNumber = (bytes[i + 3] << 4) | (bytes[i + 4] >> 4);
      onFrame(static_cast<const Rtcm3Frame&>(frame));
    }
    i += frameSize;
  }
  return size;
}

template <class OnFrame>
void Rtcm3Framer::Feed(std::string_view chunk, OnFrame&& onFrame) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(chunk.data());
  std::size_t size = chunk.size();
  if (!tail_.empty()) {
    work_.assign(tail_);
    work_.append(chunk);
    bytes = reinterpret_cast<const uint8_t*>(work_.data());
    size = work_.size();
  }
  const std::size_t rest = Scan(bytes, size, false, onFrame);
  tail_.assign(reinterpret_cast<const char*>(bytes) + rest, size - rest);
  scanStart_ += rest;
}

template <class OnFrame>
void Rtcm3Framer::Finish(OnFrame&& onFrame) {
  work_.swap(tail_);
  tail_.clear();
  Scan(reinterpret_cast<const uint8_t*>(work_.data()), work_.size(), true, onFrame);
  Reset();
}
