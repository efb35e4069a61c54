// Fuzzes the source-table parser. Checks: each mount point has its NMEA flag,
// "0" or "1"; a mount point is the text between "STR;" and the next ';' of
// one line, so it holds neither a line end nor a ';'; there are no more mount
// points than "STR;" records; CR LF, LF and CR line ends read alike.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_fail.h"
#include "sondarix/ntrip/SourceTable.h"

namespace {

std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(from, start)) != std::string_view::npos; start = at + from.size()) {
    out.append(text.substr(start, at - start));
    out.append(to);
  }
  out.append(text.substr(start));
  return out;
}

std::size_t Occurrences(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SourceTableEntries entries = ParseSourceTableText(text);
  if (entries.mountPoints.size() != entries.nmea.size()) Fail("mount points without their NMEA flag");
  if (entries.mountPoints.size() > Occurrences(text, "STR;")) Fail("more mount points than records");
  for (std::size_t i = 0; i < entries.mountPoints.size(); ++i) {
    if (entries.nmea[i] != "0" && entries.nmea[i] != "1") Fail("an NMEA flag that is neither 0 nor 1");
    const std::string& name = entries.mountPoints[i];
    if (std::any_of(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n' || c == ';'; }))
      Fail("a mount point runs across a field or line end");
  }
  // The same table with other line ends (a lone CR becomes LF; CR LF stays one end).
  const std::string lf = Replaced(Replaced(text, "\r\n", "\n"), "\r", "\n");
  const std::string cr = Replaced(lf, "\n", "\r");
  for (const std::string* other : {&lf, &cr}) {
    const SourceTableEntries again = ParseSourceTableText(*other);
    if (again.mountPoints != entries.mountPoints || again.nmea != entries.nmea)
      Fail("the line ends changed the mount points");
  }
  return 0;
}
