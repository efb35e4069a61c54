// Fuzzes the RTCM 3 path: bytes cut into chunks of sizes taken from the
// input's first bytes go through the framer as the NTRIP window's data handler
// feeds it, every checked frame through the station decoding, and the whole
// input (at most the client's 8192 bytes) through the report builder.
// Checks: chunking changes nothing (same frames, same CRC error count as one
// chunk); every reported frame's CRC checks; the kept tail stays below one
// frame; decoded stations lie on the globe; the report ends with its total.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_fail.h"
#include "sondarix/gnss/Rtcm3Framer.h"
#include "sondarix/gnss/RtcmReport.h"
#include "sondarix/gnss/StationArp.h"

namespace {

struct Seen {
  std::vector<std::string> frames;
  void Take(const Rtcm3Frame& frame) {
    const auto* header = reinterpret_cast<const uint8_t*>(frame.payload.data()) - 3;
    const std::size_t length = frame.payload.size();
    const uint32_t crc = (static_cast<uint32_t>(header[3 + length]) << 16) |
                         (static_cast<uint32_t>(header[4 + length]) << 8) | header[5 + length];
    if (Crc24q(header, 3 + length) != crc) Fail("a reported frame fails its CRC");
    frames.emplace_back(frame.payload);
    if (const auto station = BaseStationFromFrame(frame)) {
      if (!(std::fabs(station->latitude) <= 90) || !(std::fabs(station->longitude) <= 180))
        Fail("a station off the globe");
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t sizesSeed = data[0] | (data[1] << 8);
  const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

  Seen whole;
  Rtcm3Framer one;
  one.Feed(stream, [&](const Rtcm3Frame& f) { whole.Take(f); });

  Seen chunked;
  Rtcm3Framer many;
  std::size_t at = 0, step = 0;
  while (at < stream.size()) {
    const std::size_t piece = 1 + (sizesSeed * (step + 7) + step * step) % 4095;
    many.Feed(stream.substr(at, piece), [&](const Rtcm3Frame& f) { chunked.Take(f); });
    if (many.KeptBytes() >= Rtcm3Framer::kMaxFrame) Fail("kept more than one unfinished frame");
    at += piece;
    ++step;
  }
  if (chunked.frames != whole.frames) Fail("chunking changed the frames");
  if (many.CrcErrors() != one.CrcErrors()) Fail("chunking changed the CRC error count");

  const std::string_view buffer = stream.size() > 8192 ? stream.substr(stream.size() - 8192) : stream;
  const RtcmReport report = BuildRtcmReport(buffer, {41.5, 29.1, 10}, false, 45000.5, "GMT+03:00");
  const std::string& last = report.lines.back();
  if (last.rfind("Total: ", 0) != 0 && last.rfind("CRC errors: ", 0) != 0) Fail("the report ends without its total");
  return 0;
}
