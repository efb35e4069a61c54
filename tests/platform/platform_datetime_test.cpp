// Date and time values (days since 1899-12-30) and their fixed texts.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/DateTime.h"
#include "platform/NumberText.h"

namespace {

TEST(DateTime, SerialDaysOfKnownDates) {
  const struct {
    int year, month, day;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0},     {1899, 12, 29, -1},      {1900, 1, 1, 2},     {1970, 1, 1, 25569},
      {2000, 2, 29, 36585},  {2024, 5, 6, 45418},     {1, 1, 1, -693593},  {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial) << c.year << "-" << c.month << "-" << c.day;
    int y = 0, m = 0, d = 0;
    DecodeDate(c.serial, y, m, d);
    EXPECT_EQ(y, c.year);
    EXPECT_EQ(m, c.month);
    EXPECT_EQ(d, c.day);
  }
  std::mt19937 random(3);
  for (int i = 0; i < 5000; ++i) {
    const int serial = static_cast<int>(random() % 3652059) - 693593;
    int y = 0, m = 0, d = 0;
    DecodeDate(serial, y, m, d);
    ASSERT_EQ(EncodeDate(y, m, d), serial);
  }
}

TEST(DateTime, InvalidDatesAndTimesRaiseTheConversionError) {
  const int dates[][3] = {{1900, 2, 29}, {2023, 2, 29}, {2024, 13, 1}, {2024, 4, 31}, {0, 1, 1}, {10000, 1, 1}, {2024, 0, 1}};
  for (const auto& d : dates) {
    EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), ConversionError) << d[0] << "-" << d[1] << "-" << d[2];
  }
  const int times[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
  for (const auto& t : times) {
    EXPECT_THROW(EncodeTime(t[0], t[1], t[2], t[3]), ConversionError);
  }
  try {
    EncodeDate(2023, 2, 29);
  } catch (const ConversionError& e) {
    EXPECT_STREQ(e.what(), "Invalid argument to date encode");
  }
  // Values outside the calendar are refused instead of read as garbage.
  for (const double bad : {std::nan(""), 1e300, -1e300, 2958466.0, -693594.5}) {
    EXPECT_THROW(DateTimeToStr(bad), ConversionError) << bad;
  }
  EXPECT_EQ(DateTimeToStr(2958465.5), "9999-12-31 120000000");
  EXPECT_EQ(DateTimeToStr(-693593.5), "0001-01-01 120000000");
}

TEST(DateTime, FixedTextsOfTheProgram) {
  const double day = EncodeDate(2024, 5, 6);
  const struct {
    double value;
    const char* date;
    const char* time;
    const char* dateTime;
  } cases[] = {
      {day + EncodeTime(10, 15, 30, 123), "2024-05-06", "101530123", "2024-05-06 101530123"},
      {day, "2024-05-06", "000000000", "2024-05-06"},  // exactly midnight: the date alone
      {day + EncodeTime(0, 0, 0, 1), "2024-05-06", "000000001", "2024-05-06 000000001"},
      {day + EncodeTime(23, 59, 59, 999), "2024-05-06", "235959999", "2024-05-06 235959999"},
      {day + 0.9999999999, "2024-05-07", "000000000", "2024-05-07"},  // rounds to the next midnight
      {-1.25, "1899-12-29", "060000000", "1899-12-29 060000000"},      // the fraction's magnitude is the time
      {-0.5, "1899-12-30", "120000000", "1899-12-30 120000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateToStr(c.value), c.date) << c.value;
    EXPECT_EQ(TimeToStr(c.value), c.time) << c.value;
    EXPECT_EQ(DateTimeToStr(c.value), c.dateTime) << c.value;
  }
  int h = 0, n = 0, s = 0, z = 0;
  DecodeTime(day + EncodeTime(10, 15, 30, 123), h, n, s, z);
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 101530123);
}

TEST(DateTime, FormatDateTimePictures) {
  const double v = EncodeDate(2024, 5, 6) + EncodeTime(9, 5, 3, 7);
  const struct {
    const char* picture;
    const char* text;
  } cases[] = {
      {"yyyy-MM-dd", "2024-05-06"},
      {"HH:nn:ss.zzz", "09:05:03.007"},
      {"yy/mm/dd", "24/05/06"},
      {"\"Date\" yyyy", "Date 2024"},
      {"'at' hh", "at 09"},
      {"hhnnsszzz", "090503007"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.picture, v), c.text) << c.picture;
  }
}

}  // namespace
