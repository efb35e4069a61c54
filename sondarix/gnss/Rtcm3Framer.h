#pragma once
// RTCM 3 transport frames: preamble 0xD3, 6 reserved bits, a 10-bit payload
// length L, L payload bytes (the first 12 bits are the message number) and a
// 24-bit CRC-24Q over everything before it. A frame counts only when its CRC
// checks; a checked frame is consumed whole, so bytes inside it are never
// taken for frame starts. A frame cut by a chunk boundary is completed from
// the next chunk.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// CRC-24Q (polynomial 0x1864CFB, initial value 0) of `length` bytes.
uint32_t Crc24q(const uint8_t* data, std::size_t length);

struct Rtcm3Frame {
  std::string_view payload;  // L bytes, valid during the callback only
  int messageNumber = 0;
};

class Rtcm3Framer {
 public:
  static constexpr std::size_t kMaxFrame = 1023 + 6;

  // Calls onFrame(const Rtcm3Frame&) for every checked frame of the chunk, in
  // stream order. A frame that runs past the chunk's end is kept (at most
  // kMaxFrame - 1 bytes) and completed by the next chunk.
  template <class OnFrame>
  void Feed(std::string_view chunk, OnFrame&& onFrame);

  // Scans the kept bytes once more as the end of the stream: a frame start
  // that cannot be completed is skipped byte by byte, as a report over a
  // finished buffer does. The framer is empty afterwards.
  template <class OnFrame>
  void Finish(OnFrame&& onFrame);

  // Drops the kept bytes: a new connection starts a new stream.
  void Reset() {
    tail_.clear();
    damagedUntil_ = 0;
  }

  // Damaged frames: frame starts whose whole frame was present but whose CRC
  // failed, counted once per damaged span (starts inside a failed frame's
  // span are the same damage).
  long long CrcErrors() const { return crcErrors_; }
  std::size_t KeptBytes() const { return tail_.size(); }

 private:
  // Scans bytes[0, size); returns where the unfinished frame starts (size
  // when none). `final` skips unfinished frames instead of stopping there.
  template <class OnFrame>
  std::size_t Scan(const uint8_t* bytes, std::size_t size, bool final, OnFrame& onFrame);

  std::string tail_;
  std::string work_;
  long long crcErrors_ = 0;
  std::size_t damagedUntil_ = 0;  // end of the last failed span, counted from the kept bytes
};

#include "sondarix/gnss/Rtcm3Framer.inl"
