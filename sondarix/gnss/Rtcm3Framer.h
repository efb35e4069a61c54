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
  void Reset();

  // Damaged frames: frames whose CRC failed although they began where a
  // frame must begin, right after a checked or damaged one, or at the
  // stream's first 0xD3 when a checked frame follows them. A 0xD3 anywhere
  // else may be a payload byte of a frame cut off at the start or end of the
  // bytes seen, so its failure is no evidence of damage.
  long long CrcErrors() const { return crcErrors_; }
  std::size_t KeptBytes() const { return tail_.size(); }

 private:
  // Scans bytes[0, size); returns where the unfinished frame starts (size
  // when none). `final` skips unfinished frames instead of stopping there.
  template <class OnFrame>
  std::size_t Scan(const uint8_t* bytes, std::size_t size, bool final, OnFrame& onFrame);

  // Notes a failed frame at stream offset `start` that would end at `end`.
  void NoteFailure(uint64_t start, uint64_t end);
  // Notes a checked frame at stream offset `start` that ends at `end`.
  void NoteChecked(uint64_t start, uint64_t end);

  std::string tail_;
  std::string work_;
  long long crcErrors_ = 0;
  // Offsets count bytes from the start of the stream.
  uint64_t scanStart_ = 0;    // stream offset of the first byte being scanned
  bool synced_ = false;       // a checked frame has been seen
  uint64_t syncedAt_ = 0;     // where the frame after the last checked one begins
  bool firstSeen_ = false;    // the stream's first 0xD3 has been judged
  bool firstFailed_ = false;  // ... and its frame failed its CRC
  uint64_t firstEnd_ = 0;     // ... where that failed frame would end
};

#include "sondarix/gnss/Rtcm3Framer.inl"
