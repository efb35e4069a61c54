// Cutting the received bytes into lines: chunk boundaries, CR inside lines,
// NUL bytes, trimming and the overflow rule for text without line feeds.
#include <gtest/gtest.h>

#include <random>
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

// Any cutting of one stream into chunks gives the same lines as cutting the
// whole stream at once (NUL bytes removed, lines cut at LF, trimmed, empty
// ones skipped), as long as no run without LF reaches the overflow limit.
TEST(GnssLineSplitter, ChunkBoundariesDoNotMatter) {
  std::mt19937 random(20261212);
  const std::string alphabet = "$GPGA,*0123456789.NE\r\n\n\t \0\x80\xff"s;
  for (int round = 0; round < 50; ++round) {
    std::string stream;
    std::size_t sinceLineFeed = 0;
    while (stream.size() < 20000) {
      char c = alphabet[random() % alphabet.size()];
      if (sinceLineFeed > 300) c = '\n';
      sinceLineFeed = c == '\n' ? 0 : sinceLineFeed + 1;
      stream.push_back(c);
    }
    std::vector<std::string> expected;
    std::string clean;
    for (char c : stream) {
      if (c != '\0') clean.push_back(c);
    }
    std::size_t start = 0;
    for (std::size_t lf = clean.find('\n'); lf != std::string::npos; lf = clean.find('\n', start)) {
      const std::string line = TrimControl(std::string_view(clean).substr(start, lf - start));
      if (!line.empty()) expected.push_back(line);
      start = lf + 1;
    }

    LineSplitter splitter;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t size = std::min<std::size_t>(1 + random() % 1023, stream.size() - at);
      splitter.Append(std::string_view(stream).substr(at, size));
      at += size;
      for (auto& line : Drain(splitter)) lines.push_back(std::move(line));
    }
    ASSERT_EQ(lines, expected) << "round " << round;
    EXPECT_EQ(splitter.Pending(), clean.substr(start));
  }
}

}  // namespace
