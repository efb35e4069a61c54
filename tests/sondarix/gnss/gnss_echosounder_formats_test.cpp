// The echosounder telegram formats: names, templates, markers and value counts.
#include <gtest/gtest.h>

#include <cstdio>

#include "sondarix/gnss/EchosounderFormats.h"

TEST(EchosounderFormats, TableInBoxOrder) {
  const char* names[] = {"Tavmor SMT", "NMEA DPT", "NMEA DBT", "Tavmor XDR HI",
                         "Tavmor XDR LO", "Tavmor XDR H/L", "ODC HI", "OTHER"};
  ASSERT_EQ(EchosounderFormats().size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(EchosounderFormats()[i].name, names[i]);
  EXPECT_EQ(FindEchosounderFormat("Tavmor XDR H/L")->defaultTemplate, "%*8s,%lf,%*8s,%lf");
  EXPECT_EQ(FindEchosounderFormat("Tavmor XDR LO")->frame, LowFrequencyFrame::Show);
  EXPECT_EQ(FindEchosounderFormat("NMEA DPT")->frame, LowFrequencyFrame::Hide);
  EXPECT_EQ(FindEchosounderFormat("OTHER")->frame, LowFrequencyFrame::Unchanged);
  EXPECT_EQ(FindEchosounderFormat("OTHER")->defaultTemplate, "");
  EXPECT_EQ(FindEchosounderFormat("nmea dpt"), nullptr);  // case-sensitive
}

TEST(EchosounderFormats, LinesUnderTheirDefaultTemplates) {
  struct Case {
    const char* format;
    const char* line;
    std::vector<double> values;  // empty: no depth
  };
  const Case cases[] = {
      {"Tavmor SMT", "$SMT0001,12.34,11.9", {12.34, 11.9}},
      {"Tavmor SMT", "$SMT0001,12.34", {}},  // one value where two are needed
      {"NMEA DPT", "$SDDPT,12.3,0.5*62", {12.3}},
      {"NMEA DPT", "$SDDBT,40.4,f,12.3,M,6.7,F*07", {}},  // marker missing
      {"NMEA DBT", "$SDDBT,40.4,f,12.3,M,6.7,F*07", {12.3}},
      {"NMEA DBT", "$SDDBT,,f,12.3,M,6.7,F*07", {}},  // empty feet field stops the scan
      {"Tavmor XDR HI", "$XDHI001,25.50", {25.5}},
      {"Tavmor XDR LO", "$XDHI001,25.50,$XDLO001,26.75", {26.75}},
      {"Tavmor XDR LO", "$XDLO001,25.50,$XDLO001,26.75", {}},  // XDLO without XDHI
      {"Tavmor XDR H/L", "$XDHI001,25.50,$XDLO001,26.75", {25.5, 26.75}},
      {"nmea dpt", "$SDDPT,12.3,0.5*62", {}},  // unknown name: dropped
      {"OTHER", "$SDDPT,12.3,0.5*62", {}},  // empty template: no value
  };
  for (const Case& c : cases) {
    const auto* format = FindEchosounderFormat(c.format);
    const std::string templ = format ? std::string(format->defaultTemplate) : "%*6s,%lf";
    const auto values = ReadEchosounderLine(c.format, templ, c.line);
    if (c.values.empty()) {
      EXPECT_FALSE(values) << c.format << " | " << c.line;
    } else {
      ASSERT_TRUE(values) << c.format << " | " << c.line;
      EXPECT_EQ(*values, c.values) << c.format << " | " << c.line;
    }
  }
}

TEST(EchosounderFormats, OdcLineWithFortyTwoCharacterHead) {
  // %*42s skips 42 non-blank characters; the comma and the depth follow.
  const std::string head = "$SDODC,B," + std::string(33, '0');
  ASSERT_EQ(head.size(), 42u);
  const auto values = ReadEchosounderLine("ODC HI", "%*42s,%lf", head + ",7.25");
  ASSERT_TRUE(values);
  EXPECT_DOUBLE_EQ(values->at(0), 7.25);
  // One character more and the comma is no longer where the template needs it.
  EXPECT_FALSE(ReadEchosounderLine("ODC HI", "%*42s,%lf", head + "0,7.25"));
}

TEST(EchosounderFormats, OtherWithATypedTemplateNeedsNoMarker) {
  const auto values = ReadEchosounderLine("OTHER", "DEPTH %lf", "DEPTH 3.5");
  ASSERT_TRUE(values);
  EXPECT_DOUBLE_EQ(values->at(0), 3.5);
  // A template with three conversions delivers nothing rather than writing past its slots.
  EXPECT_FALSE(ReadEchosounderLine("OTHER", "%lf,%lf,%lf", "1,2,3"));
}

// The value counts agree with the C library's sscanf on the same lines.
TEST(EchosounderFormats, CountsAgreeWithSscanf) {
  const char* lines[] = {"$SMT0001,12.34,11.9", "$SDDPT,12.3,0.5*62", "$SDDBT,40.4,f,12.3,M,6.7,F*07",
                         "$XDHI001,25.50,$XDLO001,26.75", "$XDHI001,25.50", "$SDDBT,,f,12.3,M"};
  for (const EchosounderFormat& format : EchosounderFormats()) {
    if (format.defaultTemplate.empty()) continue;
    const std::string templ(format.defaultTemplate);
    for (const char* line : lines) {
      double a = 0, b = 0;
      int expected = std::sscanf(line, templ.c_str(), &a, &b);
      if (expected < 0) expected = 0;
      bool hasMarkers = true;
      for (auto token : format.tokens) hasMarkers &= std::string_view(line).find(token) != std::string_view::npos;
      const auto values = ReadEchosounderLine(format.name, templ, line);
      EXPECT_EQ(values.has_value(), hasMarkers && expected == format.valueCount)
          << format.name << " | " << line;
      if (values) {
        EXPECT_DOUBLE_EQ(values->at(0), a);
        if (format.valueCount == 2) {
          EXPECT_DOUBLE_EQ(values->at(1), b);
        }
      }
    }
  }
}
