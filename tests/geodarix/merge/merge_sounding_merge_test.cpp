// The log tools without windows: the line filter, the merge of a GGA log with
// an echosounder log, the depth telegram import and the sound-velocity table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geodarix/files/DepthTelegrams.h"
#include "geodarix/merge/LogFilter.h"
#include "geodarix/merge/LogTime.h"
#include "geodarix/merge/LogTimeScale.h"
#include "geodarix/merge/SoundingMerge.h"
#include "geodarix/files/StringGridModel.h"
#include "geodarix/files/SvpTable.h"
#include "platform/NumberText.h"

namespace {

using Lines = std::vector<std::string>;

std::string Gga(const std::string& stamp, const std::string& lat, const std::string& ns, const std::string& lon,
                const std::string& ew, int fix = 4) {
  return stamp + " $GPGGA,101530.12," + lat + "," + ns + "," + lon + "," + ew + "," + std::to_string(fix) +
         ",08,0.9,545.4,M,46.9,M,,*64";
}

std::string Dpt(const std::string& stamp, const std::string& depth) { return stamp + " $SDDPT," + depth + ",0.5*00"; }

// The records of a merge (the six header lines dropped).
Lines Records(const MergedSoundings& merged) {
  Lines lines = LogLines(merged.text);
  return Lines(lines.begin() + 6, lines.end());
}

// The first `fields` blank-separated fields of a record: 4 give the two
// positions, then come elevation, depth and sound velocity.
std::string Head(const std::string& record, int fields = 4) {
  std::size_t pos = 0;
  for (int i = 0; i < fields; ++i) pos = record.find(' ', pos) + 1;
  return record.substr(0, pos - 1);
}

// Field `index` (from 0) of a record.
std::string Field(const std::string& record, int index) {
  return Head(record, index + 1).substr(index == 0 ? 0 : Head(record, index).size() + 1);
}

// Milliseconds of the day as the stamp hhnnsszzz.
std::string TimeOfDay(long ms) {
  char text[64];  // room for any long, so no warning of a cut text
  std::snprintf(text, sizeof text, "%02ld%02ld%02ld%03ld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return text;
}

MergeSettings Dpts() {
  MergeSettings settings;
  settings.sensorKind = "DPT";
  return settings;
}

TEST(LogFilter, SplitsAtCrAndLfDropsEmptyLinesAndStopsAtNul) {
  EXPECT_EQ(LogLines("a\r\n\r\nb\rc\n\nd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(LogLines(std::string("a\nb\0c\nd", 7)), (Lines{"a", "b"}));
  EXPECT_EQ(LogLines(""), Lines{});
}

TEST(LogFilter, KeepsOrRemovesTheLinesHoldingTheText) {
  const Lines lines{"x,E,4,1", "x,W,4,1", "x,E,1,1", "T,0,"};
  EXPECT_EQ(LinesHolding(lines, ",E,4,"), (Lines{"x,E,4,1"}));
  EXPECT_EQ(LinesHolding(lines, ",E,4,", false), (Lines{"x,W,4,1", "x,E,1,1", "T,0,"}));
  EXPECT_EQ(LinesHolding(lines, ""), lines);                 // every line holds the empty text
  EXPECT_EQ(LinesHolding(lines, "", false), Lines{});        // "Clean '0' depth" with the empty item
  EXPECT_EQ(LinesHolding(lines, "e,4"), Lines{});            // case-sensitive
  EXPECT_EQ(JoinCrLf({"a", "b"}), "a\r\nb\r\n");
}

TEST(LogTime, ReadsBothStampFormsAsMillisecondsOfTheDayAndTheDateApart) {
  struct Case {
    const char* line;
    bool readable;
    long double ms;
    std::optional<long double> dayAfter20240506;  // nothing: no date
  };
  const long double may6 = *ReadLogStamp("2024-05-06 000000000 x")->day;
  const Case cases[] = {
      {"2024-05-06 101530123 $GPGGA", true, 36930123, 0},
      {"2024-05-06 10:15:30.123 $GPGGA", true, 36930123, 0},
      {"2024-05-06 10:15:30 $GPGGA", true, 36930000, 0},
      {"2024-05-07 000000500 $GPGGA", true, 500, 1},
      {"2024-06-01 000000500 $GPGGA", true, 500, 26},
      {"COM2 000001500 x", true, 1500, std::nullopt},
      {"06.05.2024 10:15:30.123 x", true, 36930123, std::nullopt},  // another date form is no date
      {"2024-05-06 106030000 x", false, 0, std::nullopt},            // minute 60
      {"2024-05-06 10:15 x", false, 0, std::nullopt},
      {"2024-05-06X 101530123 x", false, 0, std::nullopt},  // a first field over 10 characters
      {"2024-05-06 abc x", false, 0, std::nullopt},
      {"2024-05-06", false, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<LogStamp> stamp = ReadLogStamp(c.line);
    ASSERT_EQ(stamp.has_value(), c.readable);
    if (!c.readable) continue;
    EXPECT_NEAR(static_cast<double>(stamp->ms), static_cast<double>(c.ms), 1e-6);
    ASSERT_EQ(stamp->day.has_value(), c.dayAfter20240506.has_value());
    if (stamp->day) {
      EXPECT_EQ(*stamp->day - may6, *c.dayAfter20240506);
    }
  }
}


// `count` times of day a second apart from hh:nn:ss and `ms` milliseconds,
// as "hh:nn:ss.zzz".
std::vector<std::string> Seconds(int hours, int minutes, int seconds, int count, int ms = 0) {
  std::vector<std::string> times;
  for (int i = 0; i < count; ++i) {
    const int of = (hours * 60 + minutes) * 60 + seconds + i;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", of / 3600 % 24, of / 60 % 60, of % 60, ms);
    times.push_back(text);
  }
  return times;
}

template <typename T>
std::vector<T> Joined(std::initializer_list<std::vector<T>> parts) {
  std::vector<T> all;
  for (const std::vector<T>& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Undated stamps, one log read as a GGA log with no depths beside it: the day
// each line goes on, counted from the day of the first line with a place, or
// none for a stray. A log runs on over midnight and through a pause or a stop
// short of a day; a step back of more than a minute is a stop into the next
// day (nothing else tells), one of at most a minute a clock set back. A run
// of stamps out of line that the log comes back from (01:00 among 14:00
// lines, or 21:00), or a run of a few seconds at the log's start or end that
// a clock set back by at most a minute parts from the rest, is strays. Line
// order is the truth: the places never go back by more than a clock's jitter.
TEST(LogTimeScale, AnUndatedLogCrossesMidnightAndStraysHaveNoPlace) {
  const std::optional<int> S;  // a stray
  struct Case {
    const char* name;
    std::vector<std::string> times;
    std::vector<std::optional<int>> days;
  };
  const std::vector<std::optional<int>> zeros(9, 0), ones(9, 1);
  const Case cases[] = {
      {"midnight", {"23:59:59.000", "00:00:00.000", "00:00:01.000"}, {0, 1, 1}},
      {"a stray 01:00 among 13:00 lines", {"13:24:00.000", "01:00:00.000", "13:24:01.000", "13:24:02.000"}, {0, S, 0, 0}},
      {"a stray 01:00 among 12:30 lines", {"12:30:00.000", "01:00:00.000", "12:30:01.000"}, {0, S, 0}},
      {"a stray 23:00 among 10:00 lines", {"10:00:00.000", "23:00:00.000", "10:00:01.000"}, {0, S, 0}},
      {"a stray a hair under half a day back", {"23:00:00.000", "11:00:00.500", "23:00:01.000", "23:00:02.000"},
       {0, S, 0, 0}},
      {"a stray before midnight", {"23:59:58.000", "13:00:00.000", "23:59:59.000", "00:00:00.000", "00:00:01.000"},
       {0, S, 0, 1, 1}},
      {"a line two seconds back over midnight",
       {"00:00:00.000", "00:00:01.000", "23:59:59.000", "00:00:02.000", "00:00:03.000"}, {0, 0, S, 0, 0}},
      {"the last line, half a day on", {"13:00:00.000", "13:00:01.000", "01:00:00.000"}, {0, 0, 1}},
      {"two strays 01:00 in a row", Joined<std::string>({{"14:00:00.000", "01:00:00.500", "01:00:01.500"},
                                                         Seconds(14, 0, 1, 9)}),
       Joined<std::optional<int>>({{0, S, S}, zeros})},
      {"three strays 01:00 in a row",
       Joined<std::string>({{"14:00:00.000", "01:00:00.500", "01:00:01.500", "01:00:02.500"}, Seconds(14, 0, 1, 9)}),
       Joined<std::optional<int>>({{0, S, S, S}, zeros})},
      {"a stray 01:00, then one 21:00",
       Joined<std::string>({{"14:00:00.000", "01:00:00.000", "21:00:00.000"}, Seconds(14, 0, 1, 9)}),
       Joined<std::optional<int>>({{0, S, S}, zeros})},
      {"a first line 21:00, then the morning", Joined<std::string>({{"21:00:00.000"}, Seconds(10, 0, 0, 9)}),
       Joined<std::optional<int>>({{0}, ones})},
      {"two first lines 21:00, then the morning",
       Joined<std::string>({{"21:00:00.000", "21:00:01.000"}, Seconds(10, 0, 0, 9)}),
       Joined<std::optional<int>>({{0, 0}, ones})},
      {"a stray right after the first line past midnight",
       Joined<std::string>({Seconds(23, 59, 57, 4), {"22:00:00.000"}, Seconds(0, 0, 1, 9)}),
       Joined<std::optional<int>>({{0, 0, 0, 1, S}, ones})},
      {"a pause of hours", Joined<std::string>({Seconds(10, 0, 0, 4), Seconds(14, 0, 0, 9)}),
       Joined<std::optional<int>>({{0, 0, 0, 0}, zeros})},
      {"a pause of hours over midnight", Joined<std::string>({Seconds(20, 0, 0, 4), Seconds(3, 0, 0, 9)}),
       Joined<std::optional<int>>({{0, 0, 0, 0}, ones})},
      {"a stop overnight, 13 h on", Joined<std::string>({Seconds(17, 59, 56, 4), Seconds(7, 0, 0, 9)}),
       Joined<std::optional<int>>({{0, 0, 0, 0}, ones})},
      {"a stop of 23 h", Joined<std::string>({Seconds(10, 0, 0, 4), Seconds(9, 0, 0, 9)}),
       Joined<std::optional<int>>({{0, 0, 0, 0}, ones})},
      {"a stop of 13 h, later in the day", Joined<std::string>({Seconds(1, 0, 0, 4), Seconds(14, 0, 3, 9)}),
       Joined<std::optional<int>>({{0, 0, 0, 0}, zeros})},
      {"a clock set back 30 s", Joined<std::string>({Seconds(9, 59, 51, 40), Seconds(10, 0, 1, 20)}),
       std::vector<std::optional<int>>(60, 0)},
      {"a clock set back 30 s over midnight",
       Joined<std::string>({Seconds(23, 59, 34, 40), Seconds(23, 59, 43, 20)}),
       Joined<std::optional<int>>({std::vector<std::optional<int>>(26, 0), std::vector<std::optional<int>>(14, 1),
                                   std::vector<std::optional<int>>(17, 0), {1, 1, 1}})},
      {"a clock set back 30 s, four lines before it",
       Joined<std::string>({Seconds(10, 0, 30, 4), Seconds(10, 0, 3, 9)}),
       Joined<std::optional<int>>({{S, S, S, S}, zeros})},
      {"a clock set back 30 s, four lines after it",
       Joined<std::string>({Seconds(9, 59, 51, 40), Seconds(10, 0, 1, 4)}),
       Joined<std::optional<int>>({std::vector<std::optional<int>>(40, 0), {S, S, S, S}})},
      {"a clock set back 10 min goes on to the next day",
       Joined<std::string>({Seconds(10, 0, 0, 4), Seconds(9, 50, 4, 9)}),
       Joined<std::optional<int>>({{0, 0, 0, 0}, ones})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    for (const std::string& time : c.times) lines.push_back("COM1 " + time + " $GPGGA,x");
    const LogText text(lines), none;
    const LogTimeScale scale(LogTable(text, LogTable::Kind::kGga), LogTable(none, LogTable::Kind::kSensor), 3000);
    std::vector<std::optional<int>> days;
    std::optional<long double> last;
    std::size_t hint = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::optional<LinePlace>& place = scale.Gga().At(i, hint);
      days.push_back(place ? std::optional<int>(static_cast<int>(place->days)) : std::nullopt);
      if (!place) continue;
      const long double time = scale.Gga().Time(*ReadLogStamp(lines[i]), *place);
      if (last) {
        EXPECT_GE(time, *last - 1000) << "line " << i;
      }
      last = time;
    }
    EXPECT_EQ(days, c.days);
  }
}

TEST(NmeaToDegMin, WritesSignedDegreesAndMinutes) {
  EXPECT_EQ(NmeaToDegMin(4807.038L, 8), "48 7.03800000");
  EXPECT_EQ(NmeaToDegMin(-4807.038L, 8), "-48 7.03800000");
  EXPECT_EQ(NmeaToDegMin(-30.5L, 8), "-0 30.50000000");
  EXPECT_EQ(NmeaToDegMin(4059.9999999999L, 8), "41 0.00000000");  // minutes never read 60
  EXPECT_EQ(NmeaToDegMin(DegreesToNmea(-0.5L), 3), "-0 30.000");
}

// A day's worth of merge cases; every line carries the date 2024-05-06
// unless it names another.
TEST(SoundingMerge, PositionsAreInterpolatedInTimeWithinTheGapLimit) {
  struct Case {
    const char* name;
    Lines gga;
    Lines sensor;
    Lines heads;  // the expected "lat lon" heads of the records
  };
  const std::string d = "2024-05-06 ";
  const Case cases[] = {
      {"middle of a pair", {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                            Gga(d + "000002000", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "000001500", "10")}, {"40 0.50000000 29 1.00000000"}},
      {"at the earlier line", {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                               Gga(d + "000002000", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "000001000", "10")}, {"40 0.00000000 29 0.00000000"}},
      {"gap over the limit", {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                              Gga(d + "000005000", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "000002000", "10")}, {}},
      {"gap at the limit", {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                            Gga(d + "000004000", "4003.000", "N", "02900.000", "E")},
       {Dpt(d + "000002000", "10")}, {"40 1.00000000 29 0.00000000"}},
      {"before the first, at and after the last", {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                                                   Gga(d + "000002000", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "000000500", "10"), Dpt(d + "000002000", "10"), Dpt(d + "000002500", "10")}, {}},
      {"minute straddle", {Gga(d + "101559500", "4000.000", "N", "02900.000", "E"),
                           Gga(d + "101600500", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "101600000", "10")}, {"40 0.50000000 29 1.00000000"}},
      {"hour straddle", {Gga(d + "105959500", "4000.000", "N", "02900.000", "E"),
                         Gga(d + "110000500", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "110000000", "10")}, {"40 0.50000000 29 1.00000000"}},
      {"midnight", {Gga(d + "235959500", "4000.000", "N", "02900.000", "E"),
                    Gga("2024-05-07 000000500", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "235959900", "10"), Dpt("2024-05-07 000000000", "11")},
       {"40 0.40000000 29 0.80000000", "40 0.50000000 29 1.00000000"}},
      {"hh:nn:ss.zzz stamps", {Gga(d + "10:15:59.500", "4000.000", "N", "02900.000", "E"),
                               Gga(d + "10:16:00.500", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "10:16:00.000", "10")}, {"40 0.50000000 29 1.00000000"}},
      {"degree boundary", {Gga(d + "000001000", "4059.900", "N", "02959.900", "E"),
                           Gga(d + "000002000", "4100.100", "N", "03000.100", "E")},
       {Dpt(d + "000001500", "10")}, {"41 0.00000000 30 0.00000000"}},
      {"south and west", {Gga(d + "000001000", "0030.000", "S", "00030.000", "W"),
                          Gga(d + "000002000", "0031.000", "S", "00031.000", "W")},
       {Dpt(d + "000001500", "10")}, {"-0 30.50000000 -0 30.50000000"}},
      {"across the equator", {Gga(d + "000001000", "0000.600", "S", "00000.600", "W"),
                              Gga(d + "000002000", "0000.600", "N", "00000.600", "E")},
       {Dpt(d + "000001250", "10")}, {"-0 0.30000000 -0 0.30000000"}},
      {"a long first field takes the last time", {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                                                  Gga(d + "000002000", "4001.000", "N", "02902.000", "E")},
       {Dpt(d + "000001500", "10"), Dpt("2024-05-06T 000009000", "11")},
       {"40 0.50000000 29 1.00000000", "40 0.50000000 29 1.00000000"}},
      // Read between its neighbours, a line without a stamp lies as far on
      // between their times as it lies between them in the log.
      {"a line without a stamp between stamps within the limit takes the time between them",
       {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"), Gga(d + "000002000", "4001.000", "N", "02900.000", "E"),
        Gga(d + "000003000", "4002.000", "N", "02900.000", "E")},
       {Dpt(d + "000001500", "10"), Dpt("2024-05-06T 000009000", "11"), Dpt(d + "000002500", "12")},
       {"40 0.50000000 29 0.00000000", "40 1.00000000 29 0.00000000", "40 1.50000000 29 0.00000000"}},
      // A stray after it has no place: the time comes from the stamp past
      // it, the stray's line counted among the lines between.
      {"a line without a stamp before a stray",
       {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
        Gga(d + "000002000", "4001.000", "N", "02900.000", "E"),
        Gga(d + "000003000", "4002.000", "N", "02900.000", "E")},
       {Dpt(d + "000001500", "10"), Dpt("2024-05-06T 000009000", "11"), Dpt(d + "130000000", "12"),
        Dpt(d + "000002500", "13")},
       {"40 0.50000000 29 0.00000000", "40 0.83333333 29 0.00000000", "40 1.50000000 29 0.00000000"}},
      {"two lines without stamps take a third and two thirds of the way",
       {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
        Gga(d + "000002000", "4001.000", "N", "02900.000", "E"),
        Gga(d + "000003000", "4002.000", "N", "02900.000", "E")},
       {Dpt(d + "000001100", "10"), Dpt("2024-05-06T 000009000", "11"), Dpt("2024-05-06T 000009000", "12"),
        Dpt(d + "000002600", "13")},
       {"40 0.10000000 29 0.00000000", "40 0.60000000 29 0.00000000", "40 1.10000000 29 0.00000000",
        "40 1.60000000 29 0.00000000"}},
      // Read over more than the limit, the lines' times are not known.
      {"lines without stamps between stamps over the limit apart have no record",
       {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"), Gga(d + "000002000", "4001.000", "N", "02900.000", "E"),
        Gga(d + "000003000", "4002.000", "N", "02900.000", "E"), Gga(d + "000004000", "4003.000", "N", "02900.000", "E"),
        Gga(d + "000005000", "4004.000", "N", "02900.000", "E"), Gga(d + "000006000", "4005.000", "N", "02900.000", "E")},
       {Dpt(d + "000001500", "10"), Dpt("2024-05-06T 000009000", "11"), Dpt("2024-05-06T 000009000", "12"),
        Dpt("2024-05-06T 000009000", "13"), Dpt(d + "000005500", "14")},
       {"40 0.50000000 29 0.00000000", "40 4.50000000 29 0.00000000"}},
      {"eastward over 180°", {Gga(d + "000001000", "4000.000", "N", "17959.9988", "E"),
                              Gga(d + "000002000", "4000.000", "N", "17959.9964", "W")},
       {Dpt(d + "000001500", "10")}, {"40 0.00000000 -179 59.99880000"}},
      {"westward over 180°", {Gga(d + "000001000", "4000.000", "N", "17959.994", "W"),
                              Gga(d + "000002000", "4000.000", "N", "17959.982", "E")},
       {Dpt(d + "000001500", "10")}, {"40 0.00000000 179 59.99400000"}},
      {"onto 180°", {Gga(d + "000001000", "4000.000", "N", "17930.000", "E"),
                     Gga(d + "000002000", "4000.000", "N", "17930.000", "W")},
       {Dpt(d + "000001500", "10")}, {"40 0.00000000 180 0.00000000"}},
      {"from 180°W", {Gga(d + "000001000", "4000.000", "N", "18000.000", "W"),
                      Gga(d + "000002000", "4000.000", "N", "17959.000", "E")},
       {Dpt(d + "000001500", "10")}, {"40 0.00000000 179 59.50000000"}},
      {"along 180°, written E and W", {Gga(d + "000001000", "4000.000", "N", "18000.000", "E"),
                                       Gga(d + "000002000", "4001.000", "N", "18000.000", "W")},
       {Dpt(d + "000001500", "10")}, {"40 0.50000000 180 0.00000000"}},
      {"near 180° without crossing it", {Gga(d + "000001000", "4000.000", "N", "17959.000", "W"),
                                         Gga(d + "000002000", "4000.000", "N", "17958.000", "W")},
       {Dpt(d + "000001500", "10")}, {"40 0.00000000 -179 58.50000000"}},
      {"unreadable GGA line", {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                               d + "000002000 $GPGGA,101530.12,garbled"},
       {Dpt(d + "000001500", "10")}, {}},
      {"a pair over the limit, then a close pair",
       {Gga(d + "000001000", "4000.000", "N", "02900.000", "E"), Gga(d + "000009000", "4001.000", "N", "02900.000", "E"),
        Gga(d + "000010000", "4002.000", "N", "02900.000", "E")},
       {Dpt(d + "000002000", "10"), Dpt(d + "000003000", "10"), Dpt(d + "000009500", "10")},
       {"40 1.50000000 29 0.00000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MergedSoundings merged = MergeSoundingLogs(c.gga, c.sensor, {}, Dpts());
    Lines heads;
    for (const std::string& record : Records(merged)) heads.push_back(Head(record));
    EXPECT_EQ(heads, c.heads);
    EXPECT_EQ(merged.records, static_cast<long>(c.heads.size()));
  }
}

// A stamp's first field is a date, or anything else: a port name, a date in
// another form. Dated logs meet undated ones on the time of day, whatever the
// forms of the date and of the time on either side.
TEST(SoundingMerge, EveryPairOfStampFormsMeets) {
  const std::vector<std::string> firsts{"2024-05-06", "COM2", "06.05.2024"};
  // 10:15 and the seconds and milliseconds given, in either form of time.
  const auto stamp = [](const std::string& first, bool colon, const std::string& seconds, const std::string& ms) {
    return first + (colon ? " 10:15:" + seconds + "." + ms : " 1015" + seconds + ms);
  };
  for (const std::string& ggaFirst : firsts) {
    for (const bool ggaColon : {false, true}) {
      for (const std::string& sensorFirst : firsts) {
        for (const bool sensorColon : {false, true}) {
          const Lines gga{Gga(stamp(ggaFirst, ggaColon, "30", "000"), "4000.000", "N", "02900.000", "E"),
                          Gga(stamp(ggaFirst, ggaColon, "31", "000"), "4001.000", "N", "02902.000", "E")};
          const Lines sensor{Dpt(stamp(sensorFirst, sensorColon, "30", "500"), "10")};
          SCOPED_TRACE(gga[0] + " | " + sensor[0]);
          Lines heads;
          for (const std::string& record : Records(MergeSoundingLogs(gga, sensor, {}, Dpts()))) {
            heads.push_back(Head(record));
          }
          EXPECT_EQ(heads, Lines{"40 0.50000000 29 1.00000000"});
        }
      }
    }
  }
}

// Both logs dated: the dates decide. Otherwise each log crosses midnight by
// running on, and the logs' starts are taken within half a day of each other.
TEST(SoundingMerge, LogsCrossMidnightWithAndWithoutDates) {
  struct Case {
    const char* name;
    Lines gga;
    Lines sensor;
    Lines heads;
  };
  const std::string before = "235959500", after = "000000500";
  const Lines ggaDated{Gga("2024-05-06 " + before, "4000.000", "N", "02900.000", "E"),
                       Gga("2024-05-07 " + after, "4001.000", "N", "02902.000", "E")};
  const Lines ggaUndated{Gga("COM1 " + before, "4000.000", "N", "02900.000", "E"),
                         Gga("COM1 " + after, "4001.000", "N", "02902.000", "E")};
  const Lines bothRecords{"40 0.40000000 29 0.80000000", "40 0.50000000 29 1.00000000"};
  const Case cases[] = {
      {"both dated", ggaDated, {Dpt("2024-05-06 235959900", "10"), Dpt("2024-05-07 000000000", "11")}, bothRecords},
      {"both dated, the depths a day later", ggaDated,
       {Dpt("2024-05-07 235959900", "10"), Dpt("2024-05-08 000000000", "11")}, {}},
      {"neither dated", ggaUndated, {Dpt("COM2 235959900", "10"), Dpt("COM2 000000000", "11")}, bothRecords},
      {"dated GGA, undated depths", ggaDated, {Dpt("COM2 235959900", "10"), Dpt("COM2 000000000", "11")},
       bothRecords},
      {"undated GGA, dated depths", ggaUndated,
       {Dpt("2024-05-06 235959900", "10"), Dpt("2024-05-07 000000000", "11")}, bothRecords},
      {"undated depths begun after midnight", ggaDated, {Dpt("COM2 000000000", "11")},
       {"40 0.50000000 29 1.00000000"}},
      {"undated GGA begun after midnight",
       {Gga("COM1 000000000", "4000.000", "N", "02900.000", "E"),
        Gga("COM1 000001000", "4001.000", "N", "02902.000", "E")},
       {Dpt("2024-05-06 235959000", "10"), Dpt("2024-05-07 000000500", "11")}, {"40 0.50000000 29 1.00000000"}},
      {"a stamp a little back is no new day",
       {Gga("COM1 000001000", "4000.000", "N", "02900.000", "E"),
        Gga("COM1 000002000", "4001.000", "N", "02902.000", "E")},
       {Dpt("COM2 000001500", "10"), Dpt("COM2 000001400", "11")},
       {"40 0.50000000 29 1.00000000", "40 0.40000000 29 0.80000000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lines heads;
    for (const std::string& record : Records(MergeSoundingLogs(c.gga, c.sensor, {}, Dpts()))) {
      heads.push_back(Head(record));
    }
    EXPECT_EQ(heads, c.heads);
  }
}

// Undated logs, "COM1" fixes a second and "COM2" depths half a second after
// each: each log runs on through a stop overnight, in one log or both, and
// each stretch of depths goes on the day on which the GGA log holds positions
// for it. Where the GGA log holds positions for a stretch on two days, nearly
// as many, the logs cannot be put on one time scale: nothing is written, and
// the merge names the stretch by its first and last stamp.
TEST(SoundingMerge, UndatedLogsStandOnOneTimeScaleOrTheMergeSaysSo) {
  // `count` lines a second from hh:nn:ss, depths half a second later.
  const auto fixes = [](int hours, int minutes, int seconds, int count) {
    Lines lines;
    for (const std::string& time : Seconds(hours, minutes, seconds, count)) {
      lines.push_back(Gga("COM1 " + time, "4000.000", "N", "02900.000", "E"));
    }
    return lines;
  };
  const auto depths = [](int hours, int minutes, int seconds, int count) {
    Lines lines;
    for (const std::string& time : Seconds(hours, minutes, seconds, count, 500)) {
      lines.push_back(Dpt("COM2 " + time, "10"));
    }
    return lines;
  };
  const Lines overnight = Joined<std::string>({fixes(17, 0, 0, 40), fixes(7, 0, 0, 40)});
  struct Case {
    const char* name;
    Lines gga;
    Lines sensor;
    long records;
    const char* doubtFirst;  // "": the logs stand on one time scale
    const char* doubtLast;
  };
  const Case cases[] = {
      {"a stop overnight in both logs", overnight, Joined<std::string>({depths(17, 0, 0, 40), depths(7, 0, 0, 40)}),
       78, "", ""},
      {"a stop overnight in the GGA log, depths on through the night", overnight, depths(17, 0, 0, 14 * 3600 + 40),
       78, "", ""},
      {"a stop of 23 h in both logs", Joined<std::string>({fixes(10, 0, 0, 40), fixes(9, 0, 0, 40)}),
       Joined<std::string>({depths(10, 0, 0, 40), depths(9, 0, 0, 40)}), 78, "", ""},
      // The GGA log holds 07:00 on the second morning only.
      {"the depth log begun the next morning", overnight, depths(7, 0, 0, 40), 39, "", ""},
      // Fixes from 09:00 to 09:02 and on the next day only to 09:00:09; the
      // depths after that find positions on the first day, which depths found.
      {"a GNSS outage on the second day", Joined<std::string>({fixes(9, 0, 0, 121), fixes(9, 0, 0, 10)}),
       Joined<std::string>({depths(9, 0, 0, 120), depths(9, 0, 0, 240)}), 129, "", ""},
      // The GGA log stops at 07:00 until 17:00, and again until the next
      // morning; the depth log runs from 06:59 to 07:00:40, which finds 60
      // positions on the first day and 39 on the second.
      {"fewer depths a day off than on their day",
       Joined<std::string>({fixes(6, 59, 0, 61), fixes(17, 0, 0, 40), fixes(7, 0, 0, 40)}), depths(6, 59, 0, 100),
       0, "COM2 06:59:00.500", "COM2 07:00:39.500"},
      // A depth log running on from 09:59 to 10:01 the next day beside fixes
      // of 10:00 on two mornings has both beside it; beside three, either two.
      {"depths running on through fixes of two mornings",
       Joined<std::string>({fixes(10, 0, 0, 40), fixes(10, 0, 0, 40)}), depths(9, 59, 0, 86400 + 120), 78, "", ""},
      {"depths running on through two of three mornings of fixes",
       Joined<std::string>({fixes(10, 0, 0, 40), fixes(10, 0, 0, 40), fixes(10, 0, 0, 40)}),
       depths(9, 59, 0, 86400 + 120), 0, "COM2 09:59:00.500", "COM2 10:00:59.500"},
      {"as many depths a day off as on their day",
       Joined<std::string>({fixes(6, 59, 21, 40), fixes(17, 0, 0, 40), fixes(7, 0, 0, 40)}), depths(6, 59, 21, 79),
       0, "COM2 06:59:21.500", "COM2 07:00:39.500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MergedSoundings merged = MergeSoundingLogs(c.gga, c.sensor, {}, Dpts());
    EXPECT_EQ(merged.records, c.records);
    EXPECT_EQ(merged.oneTimeScale, std::string(c.doubtFirst).empty());
    EXPECT_EQ(merged.doubtFirst, c.doubtFirst);
    EXPECT_EQ(merged.doubtLast, c.doubtLast);
    if (!merged.oneTimeScale) {
      EXPECT_EQ(merged.text, "");  // nothing written, not even the header
    }
  }
}

// A stop of exactly a day in both logs: with times of day only it cannot be
// seen, and the depth just before it takes its position from the fixes on
// either side; with dates no record pairs fixes from either side of it.
TEST(SoundingMerge, AStopOfExactlyADayIsSeenOnlyInDates) {
  for (const bool dated : {false, true}) {
    SCOPED_TRACE(dated ? "dated" : "undated");
    Lines gga, sensor;
    for (int day = 0; day < 2; ++day) {
      const std::string first = dated ? "2024-05-0" + std::to_string(6 + day) : std::string("COM1");
      for (const std::string& time : Seconds(10, 0, 40 * day, 40)) {
        gga.push_back(Gga(first + " " + time, "4000.000", "N", "02900.000", "E"));
      }
      for (const std::string& time : Seconds(10, 0, 40 * day, 40, 500)) sensor.push_back(Dpt(first + " " + time, "10"));
    }
    EXPECT_EQ(MergeSoundingLogs(gga, sensor, {}, Dpts()).records, dated ? 78 : 79);
  }
}

// One PC whose clock gains 2 s an hour stamps both logs, fixes at 5 Hz and
// depths at 10 Hz for half an hour: a clock that drifts is no clock set, and
// every depth between the fixes finds its position. The same where the GGA
// sentences' time field holds no time of day (seconds of the day), which
// tells nothing of the clock.
TEST(SoundingMerge, AClockThatDriftsIsOneClockWhateverTheSentencesTimesHold) {
  const long start = 9 * 3600000L;
  const auto stamped = [&](long t) { return t + (t - start) * 2 / 3600; };
  for (const bool secondsOfDay : {false, true}) {
    SCOPED_TRACE(secondsOfDay ? "seconds of the day" : "UTC time of day");
    Lines gga, sensor;
    for (long t = start; t <= start + 1800000; t += 200) {
      const std::string utc = secondsOfDay ? std::to_string(t / 1000) + ".00"
                                           : TimeOfDay(t).substr(0, 6) + "." + TimeOfDay(t).substr(6, 2);
      gga.push_back("COM1 " + TimeOfDay(stamped(t)) + " $GPGGA," + utc +
                    ",4000.000,N,02900.000,E,4,08,0.9,545.4,M,46.9,M,,*64");
    }
    for (long t = start + 50; t < start + 1800000; t += 100) {
      sensor.push_back(Dpt("COM2 " + TimeOfDay(stamped(t)), "10"));
    }
    const MergedSoundings merged = MergeSoundingLogs(gga, sensor, {}, Dpts());
    EXPECT_TRUE(merged.oneTimeScale);
    EXPECT_EQ(merged.records, static_cast<long>(sensor.size()));
  }
}

// One PC stamps both logs, fixes at 1 Hz and depths at 4 Hz from 08:00 to
// 08:10, its clock set back 1.5 s at 08:05 (a step the fixes' stamps show
// as half a second back, within a clock's jitter): every depth takes the
// fix of its own true second, the sentence's UTC time, before and after the
// step, and none the fixes on either side of it. The same where each stamp
// comes up to 40 ms late or early.
TEST(SoundingMerge, AClockSetBackInBothLogsMovesBoth) {
  for (const long jitter : {0L, 40L}) {
    SCOPED_TRACE(jitter);
    unsigned long random = 12345;
    const long start = 8 * 3600000L, step = start + 300000 + 300;
    const auto stamped = [&](long t) {
      random = random * 6364136223846793005UL + 1442695040888963407UL;
      const long late = jitter == 0 ? 0 : static_cast<long>(random >> 33) % (2 * jitter + 1) - jitter;
      return (t < step ? t + 1500 : t) + late;
    };
    Lines gga, sensor;
    for (long t = start; t <= start + 600000; t += 1000) {
      gga.push_back("COM1 " + TimeOfDay(stamped(t)) + " $GPGGA," + TimeOfDay(t).substr(0, 6) +
                    ".00,4000.000,N,02900.000,E,4,08,0.9,545.4,M,46.9,M,,*64");
    }
    std::vector<long> trueTimes;
    for (long t = start + 130; t < start + 600000; t += 250) {
      sensor.push_back(Dpt("COM2 " + TimeOfDay(stamped(t)), "10"));
      trueTimes.push_back(t);
    }
    const MergedSoundings merged = MergeSoundingLogs(gga, sensor, {}, Dpts());
    ASSERT_TRUE(merged.oneTimeScale);
    EXPECT_EQ(merged.records, static_cast<long>(sensor.size()) - 4);  // the depths of the second of the step
    std::size_t depth = 0;
    for (const std::string& record : Records(merged)) {
      const std::string raw = record.substr(record.find("Raw_SBES_Begin->,") + 17);
      while (depth < sensor.size() && raw.rfind(sensor[depth], 0) != 0) ++depth;
      ASSERT_LT(depth, sensor.size());
      const std::string utc = record.substr(record.find("$GPGGA,") + 7, 6);
      const long fix =
          ((std::stol(utc.substr(0, 2)) * 60 + std::stol(utc.substr(2, 2))) * 60 + std::stol(utc.substr(4, 2))) * 1000;
      EXPECT_GE(trueTimes[depth] - fix, 0) << record;
      EXPECT_LT(trueTimes[depth] - fix, 1000) << record;
    }
  }
}

// Two dated logs whose times meet only with the sensor log's dates a day
// back, or on: no record, and the days between their dates are told.
TEST(SoundingMerge, DatesADayApartAreTold) {
  const Lines gga = {Gga("2024-05-06 101530000", "4000.000", "N", "02900.000", "E"),
                     Gga("2024-05-06 101531000", "4000.000", "N", "02900.000", "E")};
  for (const auto& [date, apart] : {std::pair{"2024-05-07", 1L}, std::pair{"2024-05-04", -2L},
                                    std::pair{"2024-05-06", 0L}}) {
    SCOPED_TRACE(date);
    const MergedSoundings merged =
        MergeSoundingLogs(gga, {Dpt(std::string(date) + " 101530500", "10")}, {}, Dpts());
    EXPECT_EQ(merged.records, apart == 0 ? 1 : 0);
    EXPECT_EQ(merged.datesApart, apart);
  }
}

TEST(SoundingMerge, WritesTheHeaderAndTheWholeRecord) {
  MergeSettings settings = Dpts();
  settings.tide = "1.2";
  settings.draft = "0.5";
  settings.soundVelocity = "1500";
  settings.processedOn = "2024-05-06 101530123";
  const std::string a = Gga("2024-05-06 101530000", "4807.038", "N", "01131.000", "E", 4);
  const std::string b = Gga("2024-05-06 101531000", "4807.038", "N", "01131.000", "E", 5);
  const std::string s = Dpt("2024-05-06 101530500", "10");
  const MergedSoundings merged = MergeSoundingLogs({a, b}, {s}, {}, settings);
  EXPECT_EQ(merged.text,
            "Tavmor Echovane Automated Processing\r\nProcessed on: 2024-05-06 101530123\r\nTide Height: 1.2\r\n"
            "Transducer Draft: 0.5\r\nSound Velocity: 1500\r\nTime: UTC\r\n"
            "48 7.03800000 11 31.00000000 -9.300 10.000 1500.000 Fix 4,Raw_SBES_Begin->," + s +
                ",<-Raw_SBES_End,Raw_GPS_Begin->," + a + ",<-Raw_GPS_End\r\n");
  settings.useSvp = true;
  EXPECT_EQ(LogLines(MergeSoundingLogs({a, b}, {s}, {}, settings).text)[4], "Sound Velocity: SV Profile Used");
  // Either log empty: the header alone.
  for (const auto& [gga, sensor] : {std::pair<Lines, Lines>{{a, b}, {}}, std::pair<Lines, Lines>{{}, {s}}}) {
    const MergedSoundings none = MergeSoundingLogs(gga, sensor, {}, settings);
    EXPECT_EQ(LogLines(none.text).size(), 6u);
    EXPECT_EQ(none.records, 0);
  }
}

TEST(SoundingMerge, ReadsTheDepthOfEachTelegramKind) {
  const std::string d = "2024-05-06 ";
  const Lines gga{Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                  Gga(d + "000002000", "4000.000", "N", "02900.000", "E")};
  struct Case {
    std::string kind;
    std::string telegram;
    std::string depth;  // "" = no record
  };
  const Case cases[] = {
      {"SMT", "$SDSMT,D,12.34,12.1", "12.340"},
      {"DPT", "$SDDPT,12.3,0.5*5A", "12.300"},
      {"DBT", "$SDDBT,40.4,f,12.3,M,6.7,F*00", "12.300"},
      {"DBT", "$SDDPT,12.3,0.5*5A", ""},
      {" 3 ", "$SDDPT,12.3,0.5*5A", ""},
      {"", "$SDDPT,12.3,0.5*5A", ""},
      {"HDT", "$SDDPT,12.3,0.5*5A", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " " + c.telegram);
    MergeSettings settings;
    settings.sensorKind = c.kind;
    const MergedSoundings merged = MergeSoundingLogs(gga, {d + "000001500 " + c.telegram}, {}, settings);
    const Lines records = Records(merged);
    EXPECT_EQ(merged.knownTelegram, c.kind == "SMT" || c.kind == "DPT" || c.kind == "DBT");
    if (c.depth.empty()) {
      EXPECT_TRUE(records.empty());
    } else {
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(Field(records[0], 5), c.depth);
    }
  }
}

TEST(SoundingMerge, TakesTheTableLineOfTheRoundedDepth) {
  const std::string d = "2024-05-06 ";
  const Lines gga{Gga(d + "000001000", "4000.000", "N", "02900.000", "E"),
                  Gga(d + "000002000", "4000.000", "N", "02900.000", "E")};
  Lines table;
  for (int i = 0; i <= 10; ++i) table.push_back(std::to_string(i) + "\t" + std::to_string(1400 + i));
  Lines gapped = table;
  gapped.erase(gapped.begin() + 1);  // depth 1 missing: the lines below keep their own depths
  struct Case {
    std::string depth;
    const Lines* table;
    std::string velocity;
  };
  const Case cases[] = {{"2.5", &table, "1402.000"},  {"3.5", &table, "1404.000"},
                        {"10.6", &table, "1500.000"}, {"2.4", &gapped, "1402.000"},
                        {"1", &gapped, "1500.000"},   {"0", &table, "1400.000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    MergeSettings settings = Dpts();
    settings.useSvp = true;
    const Lines records =
        Records(MergeSoundingLogs(gga, {Dpt(d + "000001500", c.depth)}, *c.table, settings));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Field(records[0], 6), c.velocity);
  }
}

TEST(SoundingMerge, ASettingThatIsNotANumberEndsBeforeTheMerge) {
  for (auto field : {&MergeSettings::interval, &MergeSettings::tide, &MergeSettings::draft,
                     &MergeSettings::soundVelocity}) {
    MergeSettings settings = Dpts();
    settings.*field = "1,5";
    EXPECT_THROW(MergeSoundingLogs({"a"}, {"b"}, {}, settings), ConversionError);
  }
}

TEST(DepthTelegrams, OdcRecordsBecomeSignedConversionLines) {
  struct Case {
    std::string record;
    std::string line;  // "" = not usable
  };
  const Case cases[] = {
      {"2024-05-06,10:15 41.12.3456N 029.45.6789,E,12.34", "41 12.3456 29 45.6789 -12.34"},
      {"2024-05-06,10:15 41.12.3456S 029.45.6789,W,12.34", "-41 12.3456 -29 45.6789 -12.34"},
      {"2024-05-06,10:15 00.12.5S 000.30,W,1", "-0 12.5 -0 30 -1"},
      {"2024-05-06,10:15 41.12.3456N 029.45.6789,E,", ""},
      {"M,A garbage", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const auto line = OdcConversionLine(c.record, 0);
    EXPECT_EQ(line.value_or(""), c.line);
  }
}

TEST(DepthTelegrams, LoadDegMinMemoFillsTheGeographicGrid) {
  StringGridModel grid(4, 10);
  grid.SetCell(0, 1, "P1");
  const Lines lines = OdcConversionLines({"2024-05-06,10:15 41.12.3456N 029.45.6789,E,10",
                                          "not a record",
                                          "2024-05-06,10:15 41.12.3456S 029.45.6789,E,11",
                                          "2024-05-06,10:15 00.30.0S 000.30.0,W,12"},
                                         0.5L);
  EXPECT_TRUE(LoadDegMinMemo(lines, grid, 8, 3));
  EXPECT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.ColCount(), 4);
  const Lines expected[] = {{"P1", "41 12.34560000", "29 45.67890000", "-9.500"},
                            {"", "-41 12.34560000", "29 45.67890000", "-10.500"},
                            {"", "-0 30.00000000", "-0 30.00000000", "-11.500"}};
  for (int row = 1; row <= 3; ++row) {
    for (int col = 0; col < 4; ++col) EXPECT_EQ(grid.Cell(col, row), expected[row - 1][col]) << row << "," << col;
  }
}

TEST(SvpTable, CheckDataReportsTheFirstFault) {
  struct Case {
    Lines table;
    std::string message;
    Lines after;
  };
  const Case cases[] = {
      {{"0 1500", "1 1501", "3 1502"}, "Depth 2m missing", {"0 1500", "1 1501", "3 1502"}},
      {{"0 1500", "1 1250"}, "Check sound velocity at depth 1m.", {"0 1500", "1 1250"}},
      {{"0 1500", "1 1601", "x"}, "Check sound velocity at depth 1m.", {"0 1500", "1 1601", "x"}},
      {{"0\t1500", "text", "1 1300", "2 1600"}, "All looking good.", {"0\t1500", "1 1300", "2 1600"}},
      {{"0 1480"}, "All looking good.", {"0 1480"}},
      {{}, "All looking good.", {}},
      {{"x", "1 1500"}, "Depth 0m missing", {"1 1500"}},
  };
  for (const Case& c : cases) {
    Lines table = c.table;
    EXPECT_EQ(CheckSvpTable(table), c.message);
    EXPECT_EQ(table, c.after);
  }
}

}  // namespace
