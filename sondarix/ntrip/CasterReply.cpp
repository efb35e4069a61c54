#include "sondarix/ntrip/CasterReply.h"

namespace {

// A reply's text as the log shows it: control bytes as "\xNN", so a NUL or
// an escape sequence neither garbles the log nor hides what follows it.
std::string Shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    else
      shown += c;
  }
  return shown;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

CasterReply Refused(std::string statusText, std::string logLine = {}) {
  CasterReply reply;
  reply.kind = CasterReply::Refused;
  reply.statusText = std::move(statusText);
  reply.logLine = std::move(logLine);
  return reply;
}

// The log line and status of a reply nobody recognised.
CasterReply Unknown(std::string_view header) {
  const std::size_t lineEnd = header.find("\r\n");
  return Refused("Unknown server response",
                 lineEnd == std::string_view::npos
                     ? std::string()
                     : "Server response: " + Shown(header.substr(0, lineEnd)));
}

}  // namespace

CasterReply ReadCasterReply(std::string_view header, std::string_view mountPoint,
                            bool connectionEnded) {
  constexpr std::string_view kIcy = "ICY 200 OK";
  std::size_t end = header.find("\r\n\r\n");
  std::size_t bodyStart = end == std::string_view::npos ? 0 : end + 4;
  const std::size_t icy = header.find(kIcy);
  if (icy != std::string_view::npos && end == std::string_view::npos &&
      header.substr(icy + kIcy.size(), 2) == "\r\n") {
    end = icy + kIcy.size();
  }
  if (icy != std::string_view::npos) bodyStart = icy + kIcy.size() + 2;
  if (end == std::string_view::npos) {
    if (header.size() > kMaxReplyHeader) return Unknown(header);
    if (!connectionEnded) return {};
    bodyStart = header.size();
  }
  bodyStart = std::min(bodyStart, header.size());

  const bool accepted =
      Contains(header, "200 OK") || Contains(header, kIcy) || Contains(header, "SOURCETABLE 200");
  const bool table = Contains(header, "SOURCETABLE");
  if (!accepted && !table) {
    if (Contains(header, "401")) return Refused("401 - Invalid username or password");
    if (Contains(header, "404"))
      return Refused("404 - Mount point not found: " + std::string(mountPoint));
    if (Contains(header, "403")) return Refused("403 - Access forbidden");
    return Unknown(header);
  }
  CasterReply reply;
  reply.kind = table ? CasterReply::SourceTable : CasterReply::Stream;
  reply.bodyStart = bodyStart;
  return reply;
}
