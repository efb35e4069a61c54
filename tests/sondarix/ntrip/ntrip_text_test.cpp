// The NTRIP texts: Base64 of the authorisation, the GGA upload, the request,
// the source table's mount points and the reading of a caster's reply header.
#include <gtest/gtest.h>

#include "sondarix/gnss/NmeaSentence.h"
#include "sondarix/ntrip/Base64.h"
#include "sondarix/ntrip/CasterReply.h"
#include "sondarix/ntrip/GgaSentence.h"
#include "sondarix/ntrip/SourceTable.h"
#include "sondarix/ntrip/TNTRIPWorkerThread.h"

namespace {

using namespace std::string_literals;

TEST(NtripBase64, MatchesTheRfc4648Vectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64Encode(in), out) << in;
  EXPECT_EQ(Base64Encode(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(NtripRequest, AuthorisationOnlyWithAUserName) {
  NtripWorkerSettings settings;
  settings.mountPoint = "MNT";
  EXPECT_EQ(TNTRIPWorkerThread::BuildRequest(settings),
            "GET /MNT HTTP/1.0\r\nUser-Agent: NTRIP TavmorNTRIPClient/1.0\r\n\r\n");
  settings.username = "user";
  EXPECT_EQ(TNTRIPWorkerThread::BuildRequest(settings),
            "GET /MNT HTTP/1.0\r\nUser-Agent: NTRIP TavmorNTRIPClient/1.0\r\n"
            "Authorization: Basic " + Base64Encode("user:") + "\r\n\r\n");
  settings.mountPoint.clear();
  settings.password = "pw";
  EXPECT_EQ(TNTRIPWorkerThread::BuildRequest(settings).substr(0, 16), "GET / HTTP/1.0\r\n");
}

TEST(NtripGga, CoordinatesRoundWithoutSixtyMinutes) {
  struct Case {
    double value;
    const char* latitude;
    const char* longitude;
  };
  const Case cases[] = {
      {41.5, "4130.0000,N", "04130.0000,E"},
      {-33.25, "3315.0000,S", "03315.0000,W"},
      {40.9999999, "4100.0000,N", "04100.0000,E"},  // 59.999994' carries into the degrees
      {-8.9999999, "0900.0000,S", "00900.0000,W"},
      {0.0000001, "0000.0000,N", "00000.0000,E"},
      {12.3456789, "1220.7407,N", "01220.7407,E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GgaLatitude(c.value), c.latitude) << c.value;
    EXPECT_EQ(GgaLongitude(c.value), c.longitude) << c.value;
  }
  EXPECT_EQ(GgaLongitude(-179.99999999), "18000.0000,W");
}

TEST(NtripGga, SentenceFieldsAndChecksum) {
  // 2024-05-06 10:15:30 UTC
  const std::string gga = BuildGGA(41.0, -29.5, 12.34, 1714990530);
  EXPECT_EQ(gga.substr(0, gga.find('*')),
            "$GPGGA,101530,4100.0000,N,02930.0000,W,1,10,1.0,12.3,M,0.0,M,,");
  EXPECT_EQ(CheckNmeaChecksum(gga), NmeaChecksum::Valid);
}

TEST(NtripSourceTable, MountPointsAndNmeaFlags) {
  const std::string table =
      "CAS;caster;2101;x;y;0;TUR;41;29;0.0.0.0;0;none\r\n"
      "STR;MOUNT1;M1;RTCM 3.2;1004(1);2;GPS;NET;TUR;41.0;29.0;1;0;sim;none;B;N;9600;\r\n"
      "STR;ABC\n"
      "STR;\"Q;R\";x;RTCM 3;;2;GPS;NET;TUR;41;29;0;0\r"
      "STR;TWO;\"a;b\";RTCM 3;;2;GPS;NET;TUR;41;29;1\r\n"
      "NET;n;o;B;N;x;y;z;\r\n"
      "ENDSOURCETABLE\r\n";
  const SourceTableEntries entries = ParseSourceTableText(table);
  EXPECT_EQ(entries.mountPoints, (std::vector<std::string>{"MOUNT1", "\"Q", "TWO"}));
  EXPECT_EQ(entries.nmea, (std::vector<std::string>{"1", "0", "1"}));
}

TEST(NtripCasterReply, ReadsEachKindOfReply) {
  struct Case {
    const char* header;
    bool ended;
    CasterReply::Kind kind;
    std::size_t bodyStart;
    const char* status;
    const char* log;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\nDATA", false, CasterReply::Stream, 30, "", ""},
      {"HTTP/1.1 200 OK\r\nServer: x\r\n", false, CasterReply::Incomplete, 0, "", ""},
      {"ICY 200 OK\r\n\xd3\x00", false, CasterReply::Stream, 12, "", ""},
      {"ICY 200 OK", false, CasterReply::Incomplete, 0, "", ""},
      {"SOURCETABLE 200 OK\r\nContent-Type: text/plain\r\n\r\nSTR;A;", false,
       CasterReply::SourceTable, 48, "", ""},
      {"HTTP/1.0 401 Unauthorized\r\n\r\n", false, CasterReply::Refused, 0,
       "401 - Invalid username or password", ""},
      {"HTTP/1.0 401 Unauthorized\r\n", false, CasterReply::Incomplete, 0, "", ""},
      {"HTTP/1.0 401 Unauthorized\r\n", true, CasterReply::Refused, 0,
       "401 - Invalid username or password", ""},
      {"HTTP/1.0 404 Not Found\r\n\r\n", false, CasterReply::Refused, 0,
       "404 - Mount point not found: MNT", ""},
      {"HTTP/1.0 403 Forbidden", true, CasterReply::Refused, 0, "403 - Access forbidden", ""},
      {"HTTP/1.0 500 Oops\r\nX: y\r\n\r\n", false, CasterReply::Refused, 0,
       "Unknown server response", "Server response: HTTP/1.0 500 Oops"},
      {"garbage", true, CasterReply::Refused, 0, "Unknown server response", ""},
      {"HTTP/1.0 500 \x1b[2JOops\x7f\r\n\r\n", false, CasterReply::Refused, 0, "Unknown server response",
       "Server response: HTTP/1.0 500 \\x1b[2JOops\\x7f"},
  };
  for (const Case& c : cases) {
    const CasterReply reply = ReadCasterReply(c.header, "MNT", c.ended);
    EXPECT_EQ(reply.kind, c.kind) << c.header;
    if (c.kind == CasterReply::Stream || c.kind == CasterReply::SourceTable) {
      EXPECT_EQ(reply.bodyStart, c.bodyStart) << c.header;
    }
    EXPECT_EQ(reply.statusText, c.status) << c.header;
    EXPECT_EQ(reply.logLine, c.log) << c.header;
  }
}

TEST(NtripCasterReply, NulBytesOfAReplyAreShownAsEscapes) {
  const std::string header = "HTTP/1.0 500 \0\0Bad\tReply\r\n\r\n"s;
  const CasterReply reply = ReadCasterReply(header, "MNT", false);
  EXPECT_EQ(reply.logLine, "Server response: HTTP/1.0 500 \\x00\\x00Bad\\x09Reply");
}

TEST(NtripCasterReply, AHeaderWithoutEndIsCutAt64KiB) {
  std::string header = "HTTP/1.0 200 OK\r\n";
  while (header.size() <= kMaxReplyHeader) header += "X-Padding: yes\r\n";
  const CasterReply reply = ReadCasterReply(header, "MNT", false);
  EXPECT_EQ(reply.kind, CasterReply::Refused);
  EXPECT_EQ(reply.statusText, "Unknown server response");
  EXPECT_EQ(reply.logLine, "Server response: HTTP/1.0 200 OK");
}

}  // namespace
