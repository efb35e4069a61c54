// The template scanner on the programs' own templates and lines, and its
// guarantees where it departs from the C library on purpose.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/TemplateScanner.h"

namespace {

TEST(TemplateScanner, NmeaTemplatesOfTheReceiver) {
  double heading = -1;
  // "%*7s" takes the identifier with its comma.
  EXPECT_EQ(ScanTemplate("$HEHDT,274.07,T*03", "%*7s %lf", {&heading}), 1);
  EXPECT_EQ(heading, 274.07);
  EXPECT_EQ(ScanTemplate("$HEHDT,,T*03", "%*7s %lf", {&heading}), 0);
  EXPECT_EQ(heading, 274.07);

  double speed = 0;
  EXPECT_EQ(ScanTemplate("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A",
                         "%*6s,%*lf,%*1s,%*lf,%*1s,%*lf,%*1s,%lf", {&speed}),
            1);
  EXPECT_EQ(speed, 22.4);
  EXPECT_EQ(ScanTemplate("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48", "%*6s,%*lf,%*1s,%*lf,%*1s,%lf", {&speed}), 1);
  EXPECT_EQ(speed, 5.5);

  double time = 0, altitude = 0, separation = 0;
  int quality = -1;
  const char* gga = "%*6s,%lf,%*lf,%*1s,%*lf,%*1s,%d,%*d,%*lf,%lf,%*1s,%lf";
  EXPECT_EQ(ScanTemplate("$GPGGA,101530.12,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,*64", gga,
                         {&time, &quality, &altitude, &separation}),
            4);
  EXPECT_EQ(time, 101530.12);
  EXPECT_EQ(quality, 4);
  EXPECT_EQ(altitude, 545.4);
  EXPECT_EQ(separation, 46.9);
  // An empty GGA stops at its first empty field: nothing is assigned.
  time = -1;
  EXPECT_EQ(ScanTemplate("$GPGGA,,,,,,0,00,,,M,,M,,*66", gga, {&time, &quality, &altitude, &separation}), 0);
  EXPECT_EQ(time, -1);
}

TEST(TemplateScanner, EchosounderTemplates) {
  const struct {
    const char* line;
    const char* templ;
    int count;
    double first;
    double second;
  } cases[] = {
      {"$SMTDATA,12.34,87.5", "%*8s,%lf,%lf", 2, 12.34, 87.5},
      {"$SDDPT,12.3,0.5*5A", "%*6s,%lf", 1, 12.3, 0},
      {"$SDDBT,40.4,f,12.3,M,6.7,F*3A", "%*6s,%*lf,%*1s,%lf", 1, 12.3, 0},
      {"$PXDHI00,12.34", "%*8s,%lf", 1, 12.34, 0},
      {"$PXDHI00,12.34,$PXDLO00,13.10", "%*8s,%*lf,%*8s,%lf", 1, 13.1, 0},
      {"$PXDHI00,12.34,$PXDLO00,13.10", "%*8s,%lf,%*8s,%lf", 2, 12.34, 13.1},
      {"$PXDHI000,12.34", "%*8s,%lf", 0, 0, 0},  // a nine-character identifier leaves "0" before the comma
      {"", "%*8s,%lf", -1, 0, 0},
      {"   ", "%*6s,%lf", -1, 0, 0},
      {"$SDDPT", "%*6s,%lf", -1, 0, 0},  // input ends before the comma: nothing converted
      {"$SDDPT,", "%*6s,%lf", -1, 0, 0},
      {"$SDDPT,x", "%*6s,%lf", 0, 0, 0},
  };
  for (const auto& c : cases) {
    double a = 0, b = 0;
    EXPECT_EQ(ScanTemplate(c.line, c.templ, {&a, &b}), c.count) << c.line << " | " << c.templ;
    EXPECT_EQ(a, c.first) << c.line;
    EXPECT_EQ(b, c.second) << c.line;
  }
}

TEST(TemplateScanner, LogAndTableTemplates) {
  // Sound-velocity probe line: a 23-character time token passes, 24 do not.
  double sv = 0, depth = 0;
  EXPECT_EQ(ScanTemplate("2024-05-06T10:15:30.000 1501.234,12.6", "%*23s %lf,%lf", {&sv, &depth}), 2);
  EXPECT_EQ(sv, 1501.234);
  EXPECT_EQ(depth, 12.6);
  sv = depth = -1;
  EXPECT_EQ(ScanTemplate("2024-05-06T10:15:30.0000 1501.234,12.6", "%*23s %lf,%lf", {&sv, &depth}), 1)
      << "the 24th character is read as the first number, the comma then fails";
  EXPECT_EQ(sv, 0);
  EXPECT_EQ(depth, -1);

  // Header-detected templates with a delimiter class.
  EXPECT_EQ(ScanTemplate("10:15,12.5,8.1,1499.5", "%*[^,],%lf,%*[^,],%lf", {&depth, &sv}), 2);
  EXPECT_EQ(depth, 12.5);
  EXPECT_EQ(sv, 1499.5);
  EXPECT_EQ(ScanTemplate(",12.5,8.1,1499.5", "%*[^,],%lf,%*[^,],%lf", {&depth, &sv}), 0);
  EXPECT_EQ(ScanTemplate("3.5;7.25;1480", "%*[^;];%lf;%lf", {&depth, &sv}), 2);
  EXPECT_EQ(sv, 1480);

  // ODC record with field widths on integers.
  int latDeg = 0, lonDeg = 0;
  long double latMin = 0, lonMin = 0, odcDepth = 0;
  EXPECT_EQ(ScanTemplate("2024-05-06,10:15 41.12.3456N 029.45.6789,E,12.34", "%*17s%2d.%Lf%*2s%3d.%Lf,%*1s,%Lf",
                         {&latDeg, &latMin, &lonDeg, &lonMin, &odcDepth}),
            5);
  EXPECT_EQ(latDeg, 41);
  EXPECT_EQ(latMin, 12.3456L);
  EXPECT_EQ(lonDeg, 29);
  EXPECT_EQ(lonMin, 45.6789L);
  EXPECT_EQ(odcDepth, 12.34L);

  // GGA log line of the merge, with long integers.
  long double stamp = 0, lat = 0, lon = 0, hdop = 0, alt = 0;
  long fix = 0, satellites = 0;
  EXPECT_EQ(ScanTemplate("2024-05-06 101530123 $GPGGA,101530.12,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,*64",
                         "%*10s %Lf %*6s,%*Lf,%Lf,%*2s %Lf,%*2s %ld,%ld,%Lf,%Lf,%*2s",
                         {&stamp, &lat, &lon, &fix, &satellites, &hdop, &alt}),
            7);
  EXPECT_EQ(stamp, 101530123.0L);
  EXPECT_EQ(lon, 1131.0L);
  EXPECT_EQ(satellites, 8);
  EXPECT_EQ(alt, 545.4L);

  // Control points: a name and numbers; fields after the last are ignored.
  std::string name;
  double x = 0, y = 0, z = 0, w = 0;
  EXPECT_EQ(ScanTemplate("P17 4500000.123 500000.456 12.5 13.75 extra", "%s %lf %lf %lf %lf", {&name, &x, &y, &z, &w}), 5);
  EXPECT_EQ(name, "P17");
  EXPECT_EQ(w, 13.75);
  EXPECT_EQ(ScanTemplate("Name East North", "%s %lf %lf %lf %lf", {&name, &x, &y, &z, &w}), 1);
  EXPECT_EQ(name, "Name");

  // Sound-velocity table lines into single precision.
  float velocity = 0;
  EXPECT_EQ(ScanTemplate("7\t1485.84", "%*d %f", {&velocity}), 1);
  EXPECT_EQ(velocity, 1485.84f);

  // Ellipsoid pair: two skipped names then a and f.
  long double a = 0, f = 0;
  EXPECT_EQ(ScanTemplate("International1924 WGS84 6378388 0.00336700336700337 6378137", "%*20s %*20s %Lf%Lf", {&a, &f}), 2);
  EXPECT_EQ(a, 6378388.0L);
}

TEST(TemplateScanner, GeodesyResultTexts) {
  // The failure text "0" gives one number: the easting becomes 0, the northing stays.
  double easting = 5, northing = 7;
  EXPECT_EQ(ScanTemplate("0", "%lf %lf", {&easting, &northing}), 1);
  EXPECT_EQ(easting, 0);
  EXPECT_EQ(northing, 7);
  EXPECT_EQ(ScanTemplate("", "%lf %lf", {&easting, &northing}), -1);
  // TAB-joined results read with blank-separated templates.
  long double d = 0, m = 0, s = 0;
  EXPECT_EQ(ScanTemplate("4512345.678\t312345.123\t4123456.789", "%Lf %Lf %Lf", {&d, &m, &s}), 3);
  EXPECT_EQ(s, 4123456.789L);
  EXPECT_EQ(ScanTemplate("-41 30", "%Lf %Lf %Lf", {&d, &m, &s}), 2);
  EXPECT_EQ(d, -41.0L);
  EXPECT_EQ(ScanTemplate("1.5e3x", "%Lf%Lf%Lf", {&d, &m, &s}), 1);
  EXPECT_EQ(d, 1500.0L);
}

TEST(TemplateScanner, DecimalNumbersOnly) {
  const struct {
    const char* line;
    int count;
    double value;
  } cases[] = {
      {"inf", 0, -1},      {"-Infinity", 0, -1}, {"nan", 0, -1},   {"0x1A", 1, 0},  // reads the 0, stops at x
      {"1e400", 0, -1},    {"-1e400", 0, -1},    {"1e-400", 1, 0}, {"1e", 1, 1},
      {".", 0, -1},        {"+", 0, -1},         {"-.5", 1, -0.5},
  };
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(ScanTemplate(c.line, "%lf", {&v}), c.count) << c.line;
    EXPECT_EQ(v, c.value) << c.line;
  }
  // Integers out of range are a matching failure rather than a wrapped value.
  int i = 5;
  EXPECT_EQ(ScanTemplate("4294967297", "%d", {&i}), 0);
  EXPECT_EQ(ScanTemplate("-2147483648", "%d", {&i}), 1);
  EXPECT_EQ(i, -2147483647 - 1);
  long l = 0;
  EXPECT_EQ(ScanTemplate("9223372036854775808", "%ld", {&l}), 0);
  EXPECT_EQ(ScanTemplate("-9223372036854775808", "%ld", {&l}), 1);
  float f = 0;
  EXPECT_EQ(ScanTemplate("1e39", "%f", {&f}), 0);
}

TEST(TemplateScanner, BadTemplatesAndSlotsWriteNothing) {
  const char* templates[] = {"%lf %c", "%i", "%lf %", "%*[^,", "%Ld", "%ls", "%lf %n", "%x", "%p", "%%"};
  for (const char* templ : templates) {
    double v = 3;
    EXPECT_EQ(ScanTemplate("1.5 2 3", templ, {&v}), 0) << templ;
    EXPECT_EQ(v, 3) << templ;
  }
  double a = 3, b = 4;
  EXPECT_EQ(ScanTemplate("1 2 3", "%lf %lf %lf", {&a, &b}), 0) << "more conversions than slots";
  EXPECT_EQ(a, 3);
  int i = 9;
  EXPECT_EQ(ScanTemplate("1 2", "%lf %lf", {&a, &i}), 0) << "int slot for %lf";
  EXPECT_EQ(i, 9);
  long double ld = 1;
  EXPECT_EQ(ScanTemplate("1", "%lf", {&ld}), 0) << "long double slot for %lf";
  EXPECT_EQ(ScanTemplate("1 2", "%lf", {&a, &b}), 1) << "spare slots are fine";
  EXPECT_EQ(b, 4);
}

// Each thread keeps its own template checks: threads scanning with many
// templates at once (more than are kept) get their own right answers.
TEST(TemplateScanner, ThreadsScanIndependently) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 2000; ++i) {
        const int k = (i + t) % 12;
        const std::string templ = std::string(static_cast<std::size_t>(k), ' ') + "%*" + std::to_string(k + 1) + "s %lf";
        double v = 0;
        const std::string line = std::string(static_cast<std::size_t>(k + 1), 'x') + " " + std::to_string(i);
        if (ScanTemplate(line, templ, {&v}) != 1 || v != i) ++wrong[static_cast<std::size_t>(t)];
        int n = 0;
        if (ScanTemplate(line, templ, {&n}) != 0) ++wrong[static_cast<std::size_t>(t)];  // int slot for %lf
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(TemplateScanner, TextEndsAtNul) {
  double a = 0, b = 0;
  const std::string line("1.5\0 2.5", 8);
  EXPECT_EQ(ScanTemplate(line, "%lf %lf", {&a, &b}), 1);
  EXPECT_EQ(a, 1.5);
}

}  // namespace
