// RTCM 3 framing, station decoding, base-station detection and the report
// text, on hand-built frames and on str2str's frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "RtcmTestSupport.h"
#include "platform/DateTime.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "sondarix/gnss/BaseStationLog.h"
#include "sondarix/gnss/Rtcm3Framer.h"
#include "sondarix/gnss/RtcmMessageName.h"
#include "sondarix/gnss/RtcmReport.h"
#include "sondarix/gnss/StationArp.h"
#include "tests/support/PermissionsEnforced.h"

namespace {

using namespace rtcmtest;

// What ClientData does with a stream: the framer over chunks, each checked
// station compared with the remembered one.
struct Detector {
  Rtcm3Framer framer;
  BaseStation remembered;
  std::vector<BaseStation> logged;
  void Feed(std::string_view chunk) {
    framer.Feed(chunk, [this](const Rtcm3Frame& frame) {
      const auto station = BaseStationFromFrame(frame);
      if (station && IsNewBaseStation(remembered, station->id, station->latitude, station->longitude)) {
        logged.push_back(*station);
        remembered = *station;
      }
    });
  }
};

std::vector<int> Numbers(std::string_view stream) {
  std::vector<int> numbers;
  Rtcm3Framer framer;
  framer.Feed(stream, [&](const Rtcm3Frame& f) { numbers.push_back(f.messageNumber); });
  return numbers;
}

TEST(Rtcm3Framer, CrcMatchesTheBitwiseDefinitionAndThePublishedFrame) {
  const std::string published = PublishedFrame();
  const auto* bytes = reinterpret_cast<const uint8_t*>(published.data());
  EXPECT_EQ(Crc24q(bytes, published.size() - 3), 0x360B98u);
  std::string random;
  for (int i = 0; i < 2000; ++i) random += static_cast<char>((i * 7919 + i / 13) & 0xFF);
  for (std::size_t length : {0u, 1u, 3u, 100u, 1029u, 2000u})
    EXPECT_EQ(Crc24q(reinterpret_cast<const uint8_t*>(random.data()), length), BitwiseCrc24q(random.substr(0, length)));
}

TEST(Rtcm3Framer, PublishedStationDecodes) {
  const std::string frame = PublishedFrame();
  const StationArp arp = DecodeStationArp(std::string_view(frame).substr(3, 19));
  EXPECT_EQ(arp.stationId, 2003);
  EXPECT_NEAR(arp.x, 1114104.5999, 1e-6);
  EXPECT_NEAR(arp.y, -4850729.7108, 1e-6);
  EXPECT_NEAR(arp.z, 3975521.4643, 1e-6);
  EXPECT_TRUE(arp.gps);
  EXPECT_FALSE(arp.nonPhysical);
  EXPECT_EQ(Numbers(frame), std::vector<int>{1005});
}

TEST(Rtcm3Framer, ChecksFramesAndConsumesThemWhole) {
  // A checked frame whose payload holds a complete inner frame: the inner one
  // is never reported.
  const std::string inner = StationFrame(9, 40, 30, 10);
  Bits outer;
  outer.Put(1029, 12).Put(0, 4).Text(inner);
  const std::string stream = Frame(outer.Bytes()) + OtherFrame(1004);
  EXPECT_EQ(Numbers(stream), (std::vector<int>{1029, 1004}));

  std::string damaged = StationFrame(9, 40, 30, 10);
  damaged[10] = static_cast<char>(damaged[10] ^ 0x04);
  Rtcm3Framer framer;
  int frames = 0;
  framer.Feed(damaged + OtherFrame(1004), [&](const Rtcm3Frame&) { ++frames; });
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(framer.CrcErrors(), 1);
}

// Damage is counted only where a frame must begin; a 0xD3 inside a frame cut
// off at either end of the bytes seen is no frame start, even when the bytes
// after it would fit a frame. Each stream is also fed in two chunks, split at
// every offset: the count must not depend on the chunking.
TEST(Rtcm3Framer, CrcErrorsOnlyWhereAFrameMustBegin) {
  const std::string good = OtherFrame(1004, 40);
  const std::string other = OtherFrame(1012, 30);
  std::string damaged = StationFrame(9, 40, 30, 10);
  damaged[12] = static_cast<char>(damaged[12] ^ 0x01);
  // A checked frame whose payload holds a 0xD3 with a length that fits.
  Bits decoyPayload;
  decoyPayload.Put(1029, 12).Put(0, 4).Text(std::string("\xD3\x00\x02" "abcde", 8)).Text("tail");
  const std::string decoy = Frame(decoyPayload.Bytes());
  const struct {
    const char* name;
    std::string stream;
    long long crcErrors;
    int frames;
  } cases[] = {
      {"clean", good + other + good, 0, 3},
      {"damaged between checked frames", good + damaged + other, 1, 2},
      {"two damaged in a row", good + damaged + damaged + other, 2, 2},
      {"damaged at the stream's first 0xD3", damaged + good, 1, 1},
      {"starts inside a frame holding a 0xD3", decoy.substr(3) + good + other, 0, 2},
      {"ends inside a frame holding a 0xD3", good + other + decoy.substr(0, decoy.size() - 2), 0, 2},
      {"damaged after a frame cut at the start", decoy.substr(3) + good + damaged + other, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
      Rtcm3Framer framer;
      int frames = 0;
      const auto count = [&](const Rtcm3Frame&) { ++frames; };
      framer.Feed(std::string_view(c.stream).substr(0, cut), count);
      framer.Feed(std::string_view(c.stream).substr(cut), count);
      framer.Finish(count);
      ASSERT_EQ(framer.CrcErrors(), c.crcErrors) << "cut at " << cut;
      ASSERT_EQ(frames, c.frames) << "cut at " << cut;
    }
  }
}

TEST(Rtcm3Framer, FrameSplitAtEveryOffsetIsLoggedOnce) {
  const std::string stream = OtherFrame(1004, 40) + StationFrame(2003, 41, 29, 114.56) + OtherFrame(1012, 30);
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    Detector d;
    d.Feed(std::string_view(stream).substr(0, cut));
    d.Feed(std::string_view(stream).substr(cut));
    ASSERT_EQ(d.logged.size(), 1u) << "cut at " << cut;
    EXPECT_EQ(d.logged[0].id, 2003);
    EXPECT_EQ(d.framer.KeptBytes(), 0u);
  }
}

TEST(Rtcm3Framer, KeepsAtMostOneUnfinishedFrameAndDropsItOnReset) {
  Rtcm3Framer framer;
  std::string longest = OtherFrame(1230, 1023);
  int frames = 0;
  framer.Feed(std::string_view(longest).substr(0, longest.size() - 1), [&](const Rtcm3Frame&) { ++frames; });
  EXPECT_EQ(framer.KeptBytes(), 1028u);
  framer.Reset();
  framer.Feed(std::string_view(longest).substr(longest.size() - 1), [&](const Rtcm3Frame&) { ++frames; });
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(framer.KeptBytes(), 0u);
}

struct StreamCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<int> loggedIds;
};

std::string Payload1005(std::size_t size) {
  Arp a;
  a.id = 55;
  ToEcef(40, 30, 10, a.x, a.y, a.z);
  std::string payload = ArpPayload(a);
  payload.resize(size, '\0');
  return payload;
}

std::string AtRadius(int id, double r) {
  Arp a;
  a.id = id;
  a.x = r;
  return Frame(ArpPayload(a));
}

TEST(BaseStationDetection, StreamTable) {
  const std::string a = StationFrame(1, 40, 30, 10);
  const std::string aMoved = StationFrame(1, 40.00002, 30, 10);
  const std::string aHigher = StationFrame(1, 40, 30, 500);
  const std::string b = StationFrame(2, 41, 31, 20);
  const std::string zero = AtRadius(0, 6378137.0);  // ID 0 at latitude 0, longitude 0
  std::string flipped = a;
  flipped[12] = static_cast<char>(flipped[12] ^ 0x10);
  const std::vector<StreamCase> cases = {
      {"six bytes or fewer", {a.substr(0, 6)}, {}},
      {"one flipped bit", {flipped}, {}},
      {"frame ends at the chunk's end", {OtherFrame(1004) + a}, {1}},
      {"frame needs one byte more", {OtherFrame(1004) + a.substr(0, a.size() - 1)}, {}},
      {"18-byte 1005 payload", {Frame(Payload1005(18))}, {}},
      {"19-byte 1005 payload", {Frame(Payload1005(19))}, {55}},
      {"radius exactly 6,000,000 m", {AtRadius(3, 6000000)}, {}},
      {"radius exactly 7,000,000 m", {AtRadius(3, 7000000)}, {}},
      {"radius inside", {AtRadius(3, 6000000.0001)}, {3}},
      {"same station in every chunk", {a, a, a}, {1}},
      {"moved more than 0.00001 degree", {a, aMoved}, {1, 1}},
      {"height alone changed", {a, aHigher}, {1}},
      {"alternating stations", {a, b, a, b}, {1, 2, 1, 2}},
      {"two stations in one chunk", {a + b}, {1, 2}},
      {"station 0 at 0/0 matches the initial values", {zero}, {}},
      {"1006 counts too", {StationFrame(4, 10, 10, 1, 1006)}, {4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Detector d;
    for (const auto& chunk : c.chunks) d.Feed(chunk);
    std::vector<int> ids;
    for (const auto& s : d.logged) ids.push_back(s.id);
    EXPECT_EQ(ids, c.loggedIds);
  }
}

TEST(BaseStationDetection, FixtureWithTwoStationsLogsEachChange) {
  const std::string stream = Fixture("two_stations.rtcm3");
  ASSERT_GT(stream.size(), 10000u);
  Detector d;
  for (std::size_t at = 0; at < stream.size(); at += 4095) d.Feed(std::string_view(stream).substr(at, 4095));
  std::vector<int> ids;
  for (const auto& s : d.logged) ids.push_back(s.id);
  EXPECT_EQ(ids, (std::vector<int>{2003, 17, 2003}));
  EXPECT_EQ(d.framer.CrcErrors(), 0);
}

TEST(BaseStationLog, LinesAndHeights) {
  const TDateTime at = EncodeDate(2024, 5, 6) + EncodeTime(10, 15, 30, 123);
  const BaseStation low{2003, 41.0123456789, 29.0234567891, 4.56};
  EXPECT_EQ(BaseStationWindowLine(low), "Base #2003: 41.01234568, 29.02345679, 4.56m");
  // Under 100 m the file keeps its two significant digits.
  EXPECT_EQ(BaseStationEventLine(low, at),
            "Auto Event:\t2024-05-06 101530000\tNTRIP Base Station #2003: 41.01234568, 29.02345679, 4.60m");
  const BaseStation high{17, -33.5, -70.25, 114.56};
  EXPECT_EQ(BaseStationWindowLine(high), "Base #17: -33.50000000, -70.25000000, 114.56m");
  EXPECT_EQ(BaseStationEventLine(high, at),
            "Auto Event:\t2024-05-06 101530000\tNTRIP Base Station #17: -33.50000000, -70.25000000, 114.56m");
}

TEST(BaseStationLog, EventsFileIsRewrittenWithTheLineAddedAndItsFolderMade) {
  char name[] = "/tmp/rtcm_events_XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string folder = Paths::Join({name, "2024-05-06", "LOG"});
  const std::string path = Paths::Join({folder, "2024-05-07 Events.log"});
  ASSERT_TRUE(AppendBaseStationEvent(path, "first"));
  std::string bytes;
  ReadWholeFile(path, bytes);
  EXPECT_EQ(bytes, "first\r\n");
  ASSERT_TRUE(WriteFileAtomic(path, "\r\nAuto Event:\t2024-05-07 000001000\tRealtime STARTED"));
  ASSERT_TRUE(AppendBaseStationEvent(path, "second"));
  ReadWholeFile(path, bytes);
  EXPECT_EQ(bytes, "\r\nAuto Event:\t2024-05-07 000001000\tRealtime STARTED\r\nsecond\r\n");
  {
    const PermissionsEnforced enforced;
    const std::string locked = Paths::Join({name, "locked"});
    ASSERT_TRUE(Paths::ForceDirectories(locked));
    chmod(locked.c_str(), 0555);
    EXPECT_FALSE(AppendBaseStationEvent(Paths::Join({locked, "LOG", "x Events.log"}), "line"));
    EXPECT_FALSE(AppendBaseStationEvent(Paths::Join({locked, "x Events.log"}), "line"));
    chmod(locked.c_str(), 0755);
  }
  std::system((std::string("rm -rf ") + name).c_str());
}

TEST(RtcmMessageName, TableAndBlocks) {
  EXPECT_EQ(RTCMMessageName(1005), "Station ARP (Antenna Reference Point)");
  EXPECT_EQ(RTCMMessageName(1033), "Receiver & Antenna Descriptors");
  EXPECT_EQ(RTCMMessageName(1077), "GPS MSM7 (Full GPS)");
  EXPECT_EQ(RTCMMessageName(1127), "BeiDou MSM7 (Full BeiDou)");
  EXPECT_EQ(RTCMMessageName(1107), "SBAS MSM7");
  EXPECT_EQ(RTCMMessageName(1131), "NavIC MSM1");
  EXPECT_EQ(RTCMMessageName(4073), "u-blox Proprietary");
  int named = 0;
  for (int n = 0; n < 4096; ++n) named += RTCMMessageName(n) != "Unknown";
  EXPECT_EQ(named, 72);
  for (int n : {1070, 1078, 1014, 0, 4095}) EXPECT_EQ(RTCMMessageName(n), "Unknown");
}

}  // namespace
