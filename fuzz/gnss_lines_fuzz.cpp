// Fuzzes the receiver's byte path: bytes in, cut into the pieces a poll tick
// reads (sizes from the input's first byte), split into lines, checked for
// their checksum and decoded. Checks: every line is whole, trimmed and free of
// line feeds and NULs; while no run of bytes without a line feed overflows the
// buffer, the lines are exactly those of the whole input cut at its line
// feeds; the pending text stays within its bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sondarix/gnss/LineSplitter.h"
#include "sondarix/gnss/NmeaDecoder.h"
#include "sondarix/gnss/NmeaSentence.h"

namespace {

constexpr std::size_t kMaxPiece = 1023;

[[noreturn]] void Fail(const char* what, const std::string& line) {
  std::fprintf(stderr, "%s\n  line: [%s]\n", what, line.c_str());
  std::abort();
}

// The lines of the whole input, NULs removed, cut at every line feed,
// trimmed, empty ones skipped; `overflows` when a run without a line feed is
// long enough for the splitter to cut it.
std::vector<std::string> ExpectedLines(std::string_view bytes, bool& overflows) {
  std::string text;
  for (char c : bytes)
    if (c != '\0') text.push_back(c);
  std::vector<std::string> lines;
  overflows = false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = text.find('\n', start);
    const std::size_t end = lf == std::string::npos ? text.size() : lf;
    if (end - start > LineSplitter::kOverflowLength) overflows = true;
    if (lf == std::string::npos) break;
    std::string line = TrimControl(std::string_view(text).substr(start, lf - start));
    if (!line.empty()) lines.push_back(std::move(line));
    start = lf + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] * kMaxPiece / 255;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  LineSplitter splitter;
  NmeaDecoder decoder;
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t offset = 0; offset < bytes.size(); offset += piece) {
    splitter.Append(bytes.substr(offset, piece));
    while (splitter.NextLine(line)) {
      if (line.empty()) Fail("empty line delivered", line);
      if (line.find('\n') != std::string::npos || line.find('\0') != std::string::npos)
        Fail("line holds a line feed or NUL", line);
      if (static_cast<unsigned char>(line.front()) <= 32 || static_cast<unsigned char>(line.back()) <= 32)
        Fail("line not trimmed", line);
      if (line[0] == '$' && CheckNmeaChecksum(line) != NmeaChecksum::Invalid) decoder.Decode(line);
      lines.push_back(line);
    }
    if (splitter.Pending().size() > LineSplitter::kOverflowLength)
      Fail("pending text past its bound", splitter.Pending().substr(0, 80));
  }
  bool overflows = false;
  const std::vector<std::string> expected = ExpectedLines(bytes, overflows);
  if (!overflows && lines != expected) Fail("lines differ from the input's lines", std::string(bytes.substr(0, 200)));
  return 0;
}
