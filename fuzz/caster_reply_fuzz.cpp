// Fuzzes the reading of a caster's reply as the NTRIP worker does it: the
// bytes arrive in pieces (sizes from the input's first byte), the header read
// so far is judged after each piece, and the connection ends after the last.
// Checks: a reply is judged once the header has ended, and always once the
// connection has ended; a stream or table starts within what was read; a
// refusal says why, and its log line shows no control byte; a source table
// goes on through the table parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_fail.h"
#include "sondarix/ntrip/CasterReply.h"
#include "sondarix/ntrip/SourceTable.h"

namespace {

void Check(const CasterReply& reply, std::string_view header, bool ended) {
  switch (reply.kind) {
    case CasterReply::Incomplete:
      if (ended) Fail("an ended connection left the reply unjudged");
      if (header.size() > kMaxReplyHeader) Fail("an endless header was read past its bound");
      if (header.find("\r\n\r\n") != std::string_view::npos) Fail("an ended header was not judged");
      break;
    case CasterReply::Stream:
    case CasterReply::SourceTable:
      if (reply.bodyStart > header.size()) Fail("the body starts past the bytes read");
      if (!reply.statusText.empty() || !reply.logLine.empty()) Fail("an accepted reply carries a refusal");
      break;
    case CasterReply::Refused:
      if (reply.statusText.empty()) Fail("a refusal without its reason");
      if (!reply.logLine.empty() && reply.logLine.rfind("Server response: ", 0) != 0)
        Fail("a log line that does not name the server's response");
      for (const char c : reply.logLine) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) Fail("a control byte reaches the log");
      }
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t pieceSeed = data[0];
  const std::string_view reply(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string header;
  CasterReply judged;
  for (std::size_t at = 0, step = 0; at < reply.size() && judged.kind == CasterReply::Incomplete; ++step) {
    const std::size_t piece = 1 + (pieceSeed * (step + 3) + step) % 4095;
    header.append(reply.substr(at, piece));
    at += piece;
    judged = ReadCasterReply(header, "MNT", false);
    Check(judged, header, false);
  }
  if (judged.kind == CasterReply::Incomplete && !header.empty()) {
    judged = ReadCasterReply(header, "MNT", true);
    Check(judged, header, true);
  }
  if (judged.kind == CasterReply::SourceTable) {
    const SourceTableEntries entries = ParseSourceTableText(std::string_view(header).substr(judged.bodyStart));
    if (entries.mountPoints.size() != entries.nmea.size()) Fail("mount points without their NMEA flag");
  }
  return 0;
}
