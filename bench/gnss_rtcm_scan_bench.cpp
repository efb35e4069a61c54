// The NTRIP data handler's RTCM scan beside gpsdecode in the same run: a
// 50 MB stream of str2str's frames (one frame in a hundred with a flipped
// bit) fed in 4095-byte chunks through the framer and the base-station test,
// as the handler does after passing the chunk on; and the report over the
// client's 8192 bytes. gpsdecode decodes the same file. Each measurement runs
// three times (or as given) and the medians are shown. The stream file lives
// in a temporary folder that the benchmark removes.
//   gnss_rtcm_scan_bench [runs]
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_process_memory.h"
#include "platform/TextFiles.h"
#include "sondarix/gnss/Rtcm3Framer.h"
#include "sondarix/gnss/RtcmReport.h"
#include "sondarix/gnss/StationArp.h"

namespace {

std::string Framed(const std::string& payload) {
  std::string frame = "\xD3";
  frame += static_cast<char>((payload.size() >> 8) & 3);
  frame += static_cast<char>(payload.size() & 0xFF);
  frame += payload;
  const uint32_t crc = Crc24q(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
  frame += static_cast<char>(crc >> 16);
  frame += static_cast<char>((crc >> 8) & 0xFF);
  frame += static_cast<char>(crc & 0xFF);
  return frame;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::string fixture;
  if (!ReadWholeFile(std::string(VX_SOURCE_DIR) + "/tests/fixtures/rtcm/station_a.rtcm3", fixture)) return 1;
  std::vector<std::string> frames;
  Rtcm3Framer reader;
  reader.Feed(fixture, [&](const Rtcm3Frame& f) { frames.push_back(Framed(std::string(f.payload))); });
  if (frames.empty()) return 1;

  constexpr std::size_t kSize = 50u * 1024 * 1024;
  std::string stream;
  stream.reserve(kSize + 2048);
  for (std::size_t n = 0; stream.size() < kSize; ++n) {
    std::string frame = frames[n % frames.size()];
    if (n % 100 == 99) frame[3 + (n % (frame.size() - 6))] ^= 0x10;
    stream += frame;
  }
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;
  const std::string file = dir.filePath("stream.rtcm3").toStdString();
  if (!WriteFileAtomic(file, stream)) return 1;

  std::vector<double> scan, peer, report;
  long long stations = 0, errors = 0;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    Rtcm3Framer framer;
    BaseStation remembered;
    stations = 0;
    for (std::size_t at = 0; at < stream.size(); at += 4095) {
      framer.Feed(std::string_view(stream).substr(at, 4095), [&](const Rtcm3Frame& frame) {
        const auto station = BaseStationFromFrame(frame);
        if (station && IsNewBaseStation(remembered, station->id, station->latitude, station->longitude)) {
          remembered = *station;
          ++stations;
        }
      });
    }
    scan.push_back(Seconds(start));
    errors = framer.CrcErrors();

    start = std::chrono::steady_clock::now();
    if (std::system(("gpsdecode < '" + file + "' > /dev/null 2>&1").c_str()) != 0) return 1;
    peer.push_back(Seconds(start));

    const std::string_view buffer = std::string_view(stream).substr(stream.size() / 2, 8192);
    constexpr int kReports = 200;
    start = std::chrono::steady_clock::now();
    std::size_t lines = 0;
    for (int i = 0; i < kReports; ++i)
      lines += BuildRtcmReport(buffer, {41.02, 29.03, 10}, false, 45000.5, "GMT+03:00").lines.size();
    report.push_back(Seconds(start) / kReports);
    if (lines == 0) return 1;
  }
  const double mb = static_cast<double>(stream.size()) / (1024 * 1024);
  const double ours = Median(scan), theirs = Median(peer);
  std::printf("stream %.1f MB, %zu distinct frames, %lld stations logged, %lld CRC errors\n", mb, frames.size(),
              stations, errors);
  std::printf("scan in 4095-byte chunks: %.4f s = %.0f MB/s (median of %d)\n", ours, mb / ours, runs);
  std::printf("gpsdecode, same file:     %.4f s = %.0f MB/s; ours is %.1f x faster\n", theirs, mb / theirs,
              theirs / ours);
  std::printf("report over 8192 bytes:   %.3f ms (median of %d)\n", Median(report) * 1000, runs);
  return 0;
}
