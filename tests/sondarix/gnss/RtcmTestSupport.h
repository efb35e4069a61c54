#pragma once
// RTCM 3 frames for tests: framing with a CRC-24Q computed bit by bit (the
// textbook definition, independent of the framer's table), station
// messages, and the str2str-made fixtures.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/TextFiles.h"

namespace rtcmtest {

inline uint32_t BitwiseCrc24q(const std::string& bytes) {
  uint32_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= static_cast<uint32_t>(byte) << 16;
    for (int bit = 0; bit < 8; ++bit) {
      crc <<= 1;
      if (crc & 0x1000000) crc ^= 0x1864CFB;
    }
  }
  return crc & 0xFFFFFF;
}

inline std::string Frame(const std::string& payload) {
  std::string frame;
  frame += static_cast<char>(0xD3);
  frame += static_cast<char>((payload.size() >> 8) & 3);
  frame += static_cast<char>(payload.size() & 0xFF);
  frame += payload;
  const uint32_t crc = BitwiseCrc24q(frame);
  frame += static_cast<char>(crc >> 16);
  frame += static_cast<char>((crc >> 8) & 0xFF);
  frame += static_cast<char>(crc & 0xFF);
  return frame;
}

// Big-endian bit writer for payloads.
class Bits {
 public:
  Bits& Put(uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      if (bit_ % 8 == 0) bytes_ += '\0';
      if ((value >> i) & 1) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (bit_ % 8)));
      ++bit_;
    }
    return *this;
  }
  Bits& Text(const std::string& text) {
    for (unsigned char c : text) Put(c, 8);
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int bit_ = 0;
};

struct Arp {
  int number = 1005;
  int id = 2003;
  int itrf = 0;
  bool gps = true, glonass = false, galileo = false, nonPhysical = false;
  double x = 0, y = 0, z = 0;
  double height = 0;  // 1006
};

inline uint64_t Coordinate(double metres) {
  return static_cast<uint64_t>(static_cast<int64_t>(std::llround(metres * 10000))) & ((uint64_t{1} << 38) - 1);
}

inline std::string ArpPayload(const Arp& a) {
  Bits b;
  b.Put(static_cast<uint64_t>(a.number), 12).Put(static_cast<uint64_t>(a.id), 12).Put(static_cast<uint64_t>(a.itrf), 6);
  b.Put(a.gps, 1).Put(a.glonass, 1).Put(a.galileo, 1).Put(a.nonPhysical, 1);
  b.Put(Coordinate(a.x), 38).Put(0, 2).Put(Coordinate(a.y), 38).Put(0, 2).Put(Coordinate(a.z), 38);
  if (a.number == 1006) b.Put(static_cast<uint64_t>(std::llround(a.height * 10000)), 16);
  return b.Bytes();
}

// ECEF of a WGS 84 point (for building frames at a chosen place).
inline void ToEcef(double latDeg, double lonDeg, double h, double& x, double& y, double& z) {
  const double a = 6378137.0, f = 1 / 298.257223563, e2 = 2 * f - f * f;
  const double lat = latDeg * M_PI / 180, lon = lonDeg * M_PI / 180;
  const double n = a / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
  x = (n + h) * std::cos(lat) * std::cos(lon);
  y = (n + h) * std::cos(lat) * std::sin(lon);
  z = (n * (1 - e2) + h) * std::sin(lat);
}

inline std::string StationFrame(int id, double lat, double lon, double h, int number = 1005) {
  Arp a;
  a.number = number;
  a.id = id;
  ToEcef(lat, lon, h, a.x, a.y, a.z);
  return Frame(ArpPayload(a));
}

// A frame of any message number with `size` payload bytes.
inline std::string OtherFrame(int number, std::size_t size = 8) {
  Bits b;
  b.Put(static_cast<uint64_t>(number), 12).Put(0, 4);
  std::string payload = b.Bytes();
  payload.resize(size, '\x55');
  return Frame(payload);
}

inline std::string Fixture(const std::string& name) {
  std::string bytes;
  ReadWholeFile(std::string(VX_SOURCE_DIR) + "/tests/fixtures/rtcm/" + name, bytes);
  return bytes;
}

// The published 1005 example frame (station 2003).
inline std::string PublishedFrame() {
  const unsigned char bytes[] = {0xD3, 0x00, 0x13, 0x3E, 0xD7, 0xD3, 0x02, 0x02, 0x98, 0x0E, 0xDE, 0xEF, 0x34,
                                 0xB4, 0xBD, 0x62, 0xAC, 0x09, 0x41, 0x98, 0x6F, 0x33, 0x36, 0x0B, 0x98};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

}  // namespace rtcmtest
