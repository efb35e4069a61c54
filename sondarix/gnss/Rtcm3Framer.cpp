#include "sondarix/gnss/Rtcm3Framer.h"

#include <array>

namespace {

constexpr uint32_t kPolynomial = 0x1864CFB;

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = byte << 16;
    for (int bit = 0; bit < 8; ++bit) {
      crc <<= 1;
      if (crc & 0x1000000) crc ^= kPolynomial;
    }
    table[byte] = crc & 0xFFFFFF;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t Crc24q(const uint8_t* data, std::size_t length) {
  uint32_t crc = 0;
  for (std::size_t i = 0; i < length; ++i) crc = ((crc << 8) & 0xFFFFFF) ^ kTable[(crc >> 16) ^ data[i]];
  return crc;
}

void Rtcm3Framer::Reset() {
  tail_.clear();
  work_.clear();
  scanStart_ = 0;
  synced_ = false;
  syncedAt_ = 0;
  firstSeen_ = false;
  firstFailed_ = false;
  firstEnd_ = 0;
}

void Rtcm3Framer::NoteFailure(uint64_t start, uint64_t end) {
  // A damaged frame where one must begin: the next one is expected after it.
  if (synced_ && start == syncedAt_) {
    ++crcErrors_;
    syncedAt_ = end;
  }
  if (!firstSeen_) {
    firstSeen_ = true;
    firstFailed_ = true;
    firstEnd_ = end;
  }
}

void Rtcm3Framer::NoteChecked(uint64_t start, uint64_t end) {
  // Whether the stream's first 0xD3 began a real frame is known only once a
  // checked frame starts where that frame would have ended.
  if (!synced_ && firstFailed_ && firstEnd_ == start) ++crcErrors_;
  firstSeen_ = true;
  synced_ = true;
  syncedAt_ = end;
}
