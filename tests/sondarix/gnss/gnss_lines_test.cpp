// Cutting the received bytes into lines: chunk boundaries, CR inside lines,
// NUL bytes, trimming and the overflow rule for text without line feeds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sondarix/gnss/LineSplitter.h"

namespace {

using namespace std::string_literals;

struct SplitCase {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<std::vector<std::string>> linesPerChunk;
  std::string pending;
};

std::vector<std::string> Drain(LineSplitter& splitter) {
  std::vector<std::string> lines;
  std::string line;
  while (splitter.NextLine(line)) lines.push_back(line);
  return lines;
}

TEST(GnssLineSplitter, Cases) {
  const SplitCase cases[] = {
      {"one line", {"$GPGGA,1*00\r\n"}, {{"$GPGGA,1*00"}}, ""},
      {"LF in the second chunk", {"$GPGGA,1", "*00\r\n"}, {{}, {"$GPGGA,1*00"}}, ""},
      {"CR LF alone raises nothing", {"\r\n\r\n\n"}, {{}}, ""},
      {"CR alone does not end a line", {"A\rB\n"}, {{"A\rB"}}, ""},
      {"blanks and tabs trimmed", {" \t$X,1 \t\r\n"}, {{"$X,1"}}, ""},
      {"several lines and a rest", {"a\nb\r\nc"}, {{"a", "b"}}, "c"},
      // Only the NUL bytes go; the lines after them in the same chunk stay.
      {"NUL bytes dropped one by one",
       {"AB\0CD\nEF\0\n\0\0GH\n\0IJ"s},
       {{"ABCD", "EF", "GH"}},
       "IJ"},
      {"chunk of NUL bytes only", {"$A"s, "\0\0\0"s, ",1\n"}, {{}, {}, {"$A,1"}}, ""},
      {"high bytes kept", {"\x80\xfe$A\r\n"}, {{"\x80\xfe$A"}}, ""},
  };
  for (const auto& c : cases) {
    LineSplitter splitter;
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      splitter.Append(c.chunks[i]);
      EXPECT_EQ(Drain(splitter), c.linesPerChunk[i]) << c.name << " chunk " << i;
    }
    EXPECT_EQ(splitter.Pending(), c.pending) << c.name;
  }
}

TEST(GnssLineSplitter, TextWithoutLineFeedKeepsOnlyItsLast2048Bytes) {
  LineSplitter splitter;
  std::string garbage;
  for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>('A' + i % 26));
  splitter.Append(garbage);
  EXPECT_TRUE(Drain(splitter).empty());
  EXPECT_EQ(splitter.Pending(), garbage.substr(5000 - 2048));
  // At the limit nothing is cut.
  LineSplitter atLimit;
  atLimit.Append(garbage.substr(0, 4096));
  Drain(atLimit);
  EXPECT_EQ(atLimit.Pending().size(), 4096u);
  // The tail then ends the next line.
  splitter.Append("$GPGGA\r\n");
  EXPECT_EQ(Drain(splitter), std::vector<std::string>{garbage.substr(5000 - 2048) + "$GPGGA"});
}

}  // namespace
