// Logs held once and merged in pieces: the lines of a log's bytes as the log
// filter has always split them, edits that make new lines, pieces made on
// several threads and handed on in order, and merge records that do not
// depend on where the depth log is cut into pieces.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "geodarix/merge/LogFilter.h"
#include "geodarix/merge/LogText.h"
#include "platform/OrderedPieces.h"
#include "geodarix/merge/SoundingMerge.h"
#include "platform/TextFiles.h"
#include "tests/support/OnCores.h"

namespace {

using Lines = std::vector<std::string>;

TEST(LogText, SplitsFiltersAndEditsAsTheLogFilterDoes) {
  struct Case {
    std::string bytes;
    std::string search;
    Lines lines;
  };
  const Case cases[] = {
      {"a\r\n\r\nb\rc\n\nd", "", {"a", "b", "c", "d"}},
      {std::string("a\nb\0c\nd", 7), "", {"a", "b"}},
      {"", "", {}},
      {"\r\n\r\n", "", {}},
      {"x,E,4,1\r\nx,W,4,1\r\nx,E,4,2", ",E,4,", {"x,E,4,1", "x,E,4,2"}},
      {"GGA\r\nVTG\r\n", "RMC", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const LogText text = LogText::FromBytes(c.bytes, c.search);
    EXPECT_EQ(text.Lines(), c.lines);
    EXPECT_EQ(LinesHolding(LogLines(c.bytes), c.search), c.lines);
  }

  const LogText text{"x,E,4,1", "x,W,4,1", "", "T,0,"};
  EXPECT_EQ(text.size(), 4u);  // lines given one by one keep the empty ones
  EXPECT_EQ(text.Holding(",E,4,").Lines(), (Lines{"x,E,4,1"}));
  EXPECT_EQ(text.Holding(",E,4,", false).Lines(), (Lines{"x,W,4,1", "", "T,0,"}));
  EXPECT_EQ(text.Holding("", false).Lines(), Lines{});
  EXPECT_EQ(text.Replaced(1, 2, {"new"}).Lines(), (Lines{"x,E,4,1", "new", "T,0,"}));
  EXPECT_EQ(text.Replaced(4, 0, {"end"}).Lines(), (Lines{"x,E,4,1", "x,W,4,1", "", "T,0,", "end"}));
  EXPECT_EQ(text.Replaced(0, 4, {}).Lines(), Lines{});
  EXPECT_EQ(text.Lines(), (Lines{"x,E,4,1", "x,W,4,1", "", "T,0,"}));  // unchanged itself
}

TEST(LogText, ReadsAFileOrLeavesTheLinesAsTheyWere) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("run.log").toStdString();
  ASSERT_TRUE(WriteFileAtomic(path, "$GPGGA,1\r\n$GPVTG,2\r\n$GPGGA,3\r\n"));
  LogText text{"old"};
  EXPECT_EQ(ReadLogText(dir.filePath("missing.log").toStdString(), "", text), LogRead::kUnreadable);
  EXPECT_EQ(ReadLogText(path, "GGA", text, [](std::size_t, std::size_t) { return false; }), LogRead::kStopped);
  EXPECT_EQ(text.Lines(), Lines{"old"});
  EXPECT_EQ(ReadLogText(path, "GGA", text), LogRead::kRead);
  EXPECT_EQ(text.Lines(), (Lines{"$GPGGA,1", "$GPGGA,3"}));
}

// A log of many megabytes is read on several threads in parts of a few
// megabytes; the lines must be those of the reading front to back, wherever
// a part begins: inside a CR LF, just after a line end, inside a line longer
// than a part, on one core as on several; a NUL byte ends the text.
TEST(LogText, ALargeLogReadsAsTheSameLinesOnAnyNumberOfCores) {
  constexpr std::size_t kPart = std::size_t{4} << 20;
  std::string bytes;
  std::mt19937 random(5);
  const char* ends[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\n"};
  for (int n = 0; bytes.size() < 5 * kPart + kPart / 2; ++n) {
    bytes += (n % 3 ? "2024-05-06 101530123 $SDDPT," : "2024-05-06 101530123 $GPGGA,") + std::to_string(n) + ",";
    bytes.append(random() % 200, 'p');
    bytes += ends[random() % 5];
    // The parts' edges: a CR LF across the first, a line end just before the
    // second, a line longer than a whole part over the fourth and fifth.
    if (bytes.size() > kPart - 400 && bytes.size() < kPart) bytes += std::string(kPart - 1 - bytes.size(), 'x') + "\r\n";
    if (bytes.size() > 2 * kPart - 400 && bytes.size() < 2 * kPart) bytes += std::string(2 * kPart - 1 - bytes.size(), 'y') + "\n";
    if (bytes.size() > 4 * kPart - 400 && bytes.size() < 4 * kPart) bytes += std::string(kPart + kPart / 2, 'z') + "\n";
  }
  ASSERT_EQ(bytes.substr(kPart - 1, 2), "\r\n");
  ASSERT_EQ(bytes[2 * kPart - 1], '\n');
  std::string withNul = bytes;
  withNul[3 * kPart + 17] = '\0';
  QTemporaryDir dir;
  for (const auto& [name, content] : {std::pair{"whole", &bytes}, std::pair{"nul", &withNul}}) {
    SCOPED_TRACE(name);
    const std::string path = dir.filePath(name).toStdString();
    ASSERT_TRUE(WriteFileAtomic(path, *content));
    for (const char* search : {"", "GGA"}) {
      const LogText expected = LogText::FromBytes(*content, search);
      for (const int cores : {1, 3, 8}) {
        OnCores(cores, [&] {
          LogText text;
          std::vector<std::size_t> asked;
          ASSERT_EQ(ReadLogText(path, search, text, [&](std::size_t done, std::size_t total) {
                      EXPECT_EQ(total, content->size());
                      asked.push_back(done);
                      return true;
                    }),
                    LogRead::kRead);
          ASSERT_EQ(text.size(), expected.size()) << cores << " cores, search " << search;
          std::size_t same = 0;
          while (same < text.size() && text[same] == expected[same]) ++same;
          EXPECT_EQ(same, text.size()) << "first differing line";
          EXPECT_EQ(asked.back(), content->size());
          EXPECT_TRUE(std::is_sorted(asked.begin(), asked.end()));
        });
      }
    }
  }
}

TEST(OrderedPieces, HandsOnEveryPieceInOrderWhateverThreadMadeIt) {
  for (unsigned threads : {1u, 2u, 8u}) {
    SCOPED_TRACE(threads);
    std::string joined;
    std::vector<std::size_t> order;
    EXPECT_TRUE(MakePiecesInOrder(
        500, threads, [](std::size_t i) { return std::to_string(i) + ","; },
        [&](std::size_t i, std::string& piece) {
          order.push_back(i);
          joined += piece;
          return true;
        }));
    std::string expected;
    for (std::size_t i = 0; i < 500; ++i) expected += std::to_string(i) + ",";
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(order.size(), 500u);

    // A refused piece ends the handing on; later pieces are not taken.
    std::size_t taken = 0;
    EXPECT_FALSE(MakePiecesInOrder(
        500, threads, [](std::size_t i) { return std::to_string(i); },
        [&](std::size_t i, std::string&) { return ++taken, i < 9; }));
    EXPECT_EQ(taken, 10u);

    // An exception from a piece reaches the caller once the workers stopped.
    EXPECT_THROW(MakePiecesInOrder(
                     500, threads,
                     [](std::size_t i) -> std::string {
                       if (i == 250) throw std::runtime_error("piece 250");
                       return "x";
                     },
                     [](std::size_t, std::string&) { return true; }),
                 std::runtime_error);

    std::vector<std::atomic<int>> runs(300);
    ForEachPiece(runs.size(), threads, [&](std::size_t i) { ++runs[i]; });
    for (const std::atomic<int>& count : runs) EXPECT_EQ(count.load(), 1);
  }
}

// The stamp of `ms` after the start of 6 May 2024: dated, or behind `port`
// with the time of day only.
std::string Stamp(long ms, const char* port = nullptr) {
  constexpr long kDay = 86400000;
  const long day = ms / kDay, of = ms % kDay;
  char text[40];
  if (port != nullptr) {
    std::snprintf(text, sizeof text, "%s %02ld%02ld%02ld%03ld", port, of / 3600000, of / 60000 % 60, of / 1000 % 60,
                  of % 1000);
  } else {
    std::snprintf(text, sizeof text, "2024-05-%02ld %02ld%02ld%02ld%03ld", 6 + day, of / 3600000, of / 60000 % 60,
                  of / 1000 % 60, of % 1000);
  }
  return text;
}

// The depth log is cut into pieces of a few thousand lines that are merged
// apart; where a line follows a cut, its record must be the one the merge of
// all lines before it would make: the times around an unreadable stamp, and
// the search start that never moves back, cross the cut.
TEST(SoundingMerge, RecordsDoNotDependOnWhereTheDepthLogIsCut) {
  constexpr long kStart = 10 * 3600000L;
  Lines gga;
  for (long g = 0; g < 3200; ++g) {
    char fix[120];
    std::snprintf(fix, sizeof fix, " $GPGGA,000000.00,%.4f,N,02900.0000,E,4,08,0.9,5.4,M,46.9,M,,*64",
                  4000.0 + static_cast<double>(g) * 0.001);
    gga.push_back(Stamp(kStart + 1000 * g) + fix);
  }
  Lines sensor;
  for (long s = 0; s < 12500; ++s) sensor.push_back(Stamp(kStart + 500 + 250 * s) + " $SDDPT,12.5,0.5*00");
  // The special lines begin pieces of 1024, 2048 or 4096 lines; the
  // unreadable lines 4095 and 4096 stand on either side of a cut, the stamps
  // around them in two pieces.
  const std::size_t unreadable[] = {1024, 2048, 4095, 4096, 6144, 8192};
  for (std::size_t s : unreadable) sensor[s] = "2024-05-06T1 000000000 $SDDPT,12.5,0.5*00";
  // A time that jumps back: the search start stays ahead of it, so no record.
  const std::size_t back[] = {3072, 5120, 10240, 12288};
  for (std::size_t s : back) sensor[s] = Stamp(kStart + 500) + " $SDDPT,12.5,0.5*00";

  MergeSettings settings;
  settings.sensorKind = "DPT";
  const std::vector<std::string> records = LogLines(MergeSoundingLogs(gga, sensor, {}, settings).text);
  ASSERT_EQ(records.size(), 6 + sensor.size() - std::size(back));
  std::size_t record = 6;
  for (std::size_t s = 0; s < sensor.size(); ++s) {
    if (std::find(std::begin(back), std::end(back), s) != std::end(back)) continue;
    // Each depth lies a quarter or three quarters of the way between two
    // fixes a thousandth of a minute apart; an unreadable stamp takes the
    // time halfway between the lines around it, which is its own.
    const long t = 500 + 250 * static_cast<long>(s);
    char head[64];
    std::snprintf(head, sizeof head, "40 %.8f 29 0.00000000 ", static_cast<double>(t) / 1000 * 0.001);
    ASSERT_EQ(records[record].substr(0, std::string(head).size()), head) << "depth line " << s;
    ++record;
  }
}

// Logs that cross midnight, cut into pieces on either side of the day change:
// without dates on both sides, each log's day is counted on from line to
// line, and a piece must begin on the day (and after the time of day) the
// lines before it reached, for the GGA log as for the depth log. The records
// are those of the dated logs, where every line carries its own day.
TEST(SoundingMerge, RecordsAcrossMidnightDoNotDependOnWhereTheLogsAreCut) {
  // GGA line 4096, the first of a piece, is the first after midnight.
  constexpr long kStart = 86400000L - 4096 * 1000L;
  struct Case {
    const char* name;
    const char* ggaPort;  // nullptr: dated
    const char* sensorPort;
    long offset;  // of the first depth after the first fix, ms
  };
  // With the offset 0 depth line 16384, the first of a piece, is the first
  // after midnight; with 500 it is line 16382, near the end of the piece before.
  const Case cases[] = {
      {"neither dated, the day changing at a cut", "COM1", "COM2", 0},
      {"neither dated, the day changing before a cut", "COM1", "COM2", 500},
      {"dated GGA, undated depths", nullptr, "COM2", 500},
      {"undated GGA, dated depths", "COM1", nullptr, 0},
      {"both dated", nullptr, nullptr, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines gga;
    for (long g = 0; g < 5002; ++g) {
      char fix[120];
      std::snprintf(fix, sizeof fix, " $GPGGA,000000.00,%.4f,N,02900.0000,E,4,08,0.9,5.4,M,46.9,M,,*64",
                    4000.0 + static_cast<double>(g) * 0.001);
      gga.push_back(Stamp(kStart + 1000 * g, c.ggaPort) + fix);
    }
    Lines sensor;
    for (long s = 0; s < 20000; ++s) {
      sensor.push_back(Stamp(kStart + c.offset + 250 * s, c.sensorPort) + " $SDDPT,12.5,0.5*00");
    }
    MergeSettings settings;
    settings.sensorKind = "DPT";
    const std::vector<std::string> records = LogLines(MergeSoundingLogs(gga, sensor, {}, settings).text);
    ASSERT_EQ(records.size(), 6 + sensor.size());
    for (std::size_t s = 0; s < sensor.size(); ++s) {
      const long t = c.offset + 250 * static_cast<long>(s);
      char head[64];
      std::snprintf(head, sizeof head, "40 %.8f 29 0.00000000 ", static_cast<double>(t) / 1000 * 0.001);
      ASSERT_EQ(records[6 + s].substr(0, std::string(head).size()), head) << "depth line " << s;
    }
  }
}

// The pieces written at their offsets by the threads that make them tile the
// same text the merge hands on in order, on one core as on all of them; a
// refused write ends the merge.
TEST(SoundingMerge, PiecesWrittenAtTheirOffsetsMakeTheSameTextOnAnyNumberOfCores) {
  constexpr long kStart = 23 * 3600000L;
  Lines gga, sensor;
  for (long g = 0; g < 3000; ++g) {
    char fix[120];
    std::snprintf(fix, sizeof fix, " $GPGGA,000000.00,%.5f,S,17959.%04ld,W,%ld,08,0.9,5.4,M,46.9,M,,*64",
                  4000.0 + static_cast<double>(g) * 0.0137, (g * 37) % 10000, g % 9);
    gga.push_back(Stamp(kStart + 1000 * g + (g % 7) * 90, g % 2 ? "COM1" : nullptr) + fix);
  }
  for (long s = 0; s < 30000; ++s) {
    char depth[40];
    std::snprintf(depth, sizeof depth, " $SDDPT,%.3f,0.5*00", 0.5 + static_cast<double>(s % 997) * 0.0375);
    sensor.push_back(Stamp(kStart + 100 * s + 13, "COM2") + depth);
  }
  MergeSettings settings;
  settings.sensorKind = "DPT";
  settings.interval = "400";
  std::string expected;
  OnCores(1, [&] { expected = MergeSoundingLogs(gga, sensor, {}, settings).text; });
  ASSERT_GT(LogLines(expected).size(), 10000u);
  for (const int cores : {1, 2, 3, 8}) {
    SCOPED_TRACE(cores);
    OnCores(cores, [&] {
      EXPECT_EQ(MergeSoundingLogs(gga, sensor, {}, settings).text, expected);
      std::mutex mutex;
      std::string text;
      std::size_t bytes = 0;
      const MergeOutcome merged =
          MergeSoundingLogsAt(gga, sensor, {}, settings, [&](std::size_t offset, std::string_view piece) {
            const std::lock_guard lock(mutex);
            if (text.size() < offset + piece.size()) text.resize(offset + piece.size(), '\0');
            EXPECT_EQ(text.substr(offset, piece.size()).find_first_not_of('\0'), std::string::npos) << offset;
            text.replace(offset, piece.size(), piece);
            bytes += piece.size();
            return true;
          });
      EXPECT_TRUE(merged.written);
      EXPECT_EQ(bytes, expected.size());
      EXPECT_EQ(text, expected);

      std::atomic<int> writes{0};
      const MergeOutcome refused = MergeSoundingLogsAt(
          gga, sensor, {}, settings, [&](std::size_t offset, std::string_view) { return ++writes < 3 || offset == 0; });
      EXPECT_FALSE(refused.written);
    });
  }
}

}  // namespace
