// The simulator's echosounder telegrams fit the eight message formats: each
// line carries its format's tokens and its template reads exactly the
// format's number of values, with the project's scanner and with glibc sscanf.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "GnssTestSupport.h"
#include "platform/TemplateScanner.h"

namespace {

using namespace gnsstest;

struct Format {
  const char* name;
  const char* templ;
  std::vector<const char*> tokens;
  int values;
};

// The formats in the simulator's cycling order; "OTHER" with a template a
// user would type for its "DEPTH=12.34" lines.
const Format kFormats[] = {
    {"Tavmor SMT", "%*8s,%lf,%lf", {"SMT"}, 2},
    {"NMEA DPT", "%*6s,%lf", {"DPT"}, 1},
    {"NMEA DBT", "%*6s,%*lf,%*1s,%lf", {"DBT"}, 1},
    {"Tavmor XDR HI", "%*8s,%lf", {"XDHI"}, 1},
    {"Tavmor XDR LO", "%*8s,%*lf,%*8s,%lf", {"XDHI", "XDLO"}, 1},
    {"Tavmor XDR H/L", "%*8s,%lf,%*8s,%lf", {"XDHI", "XDLO"}, 2},
    {"ODC HI", "%*42s,%lf", {",B,"}, 1},
    {"OTHER", "DEPTH=%lf", {}, 1},
};

std::vector<std::string> EchoLines(const std::string& script) {
  std::vector<std::string> lines;
  std::istringstream in(script);
  std::string row;
  while (std::getline(in, row)) {
    const std::string marker = " echo L ";
    const auto at = row.find(marker);
    if (row.empty() || row[0] == '#' || at == std::string::npos) continue;
    lines.push_back(row.substr(at + marker.size()));
  }
  return lines;
}

TEST(GnssEchoTelegrams, EveryFormatReadsWithItsTemplate) {
  setlocale(LC_NUMERIC, "C");
  const auto lines = EchoLines(RunTool({"generate", "survey", "--duration", "6", "--rate", "1",
                                        "--echo-format", "all", "--echo-rate", "8"}));
  ASSERT_EQ(lines.size(), 48u);
  bool sawZero = false;
  bool sawShallow = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Format& format = kFormats[i % 8];
    const std::string& line = lines[i];
    for (const char* token : format.tokens) {
      EXPECT_NE(line.find(token), std::string::npos) << format.name << ": " << line;
    }
    double first = -1;
    double second = -1;
    const int count = format.values == 2 ? ScanTemplate(line, format.templ, {&first, &second})
                                         : ScanTemplate(line, format.templ, {&first});
    EXPECT_EQ(count, format.values) << format.name << ": " << line;
    double libcFirst = -1;
    double libcSecond = -1;
    const int libcCount = std::sscanf(line.c_str(), format.templ, &libcFirst, &libcSecond);
    EXPECT_EQ(libcCount, format.values) << format.name << ": " << line;
    EXPECT_EQ(first, libcFirst) << format.name << ": " << line;
    EXPECT_GE(first, 0) << line;
    EXPECT_LE(first, 200.5) << line;
    sawZero = sawZero || first == 0;
    sawShallow = sawShallow || first == 0.3;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawShallow);
}

TEST(GnssEchoTelegrams, DepthsSpanTheRangeAtTheRatesAsked) {
  for (const char* rate : {"1", "50"}) {
    const auto lines = EchoLines(RunTool({"generate", "survey", "--duration", "20", "--rate", "1",
                                          "--echo-format", "NMEA DPT", "--echo-rate", rate}));
    EXPECT_EQ(lines.size(), 20u * static_cast<unsigned>(std::stoi(rate)));
    double deepest = 0;
    for (const auto& line : lines) {
      double depth = 0;
      ASSERT_EQ(ScanTemplate(line, "%*6s,%lf", {&depth}), 1) << line;
      deepest = std::max(deepest, depth);
    }
    EXPECT_GT(deepest, 150) << rate;
  }
}

}  // namespace
