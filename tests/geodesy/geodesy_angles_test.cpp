// Angle units, degree-minute-second texts and free angle texts.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/geodesy.h"
#include "platform/TemplateScanner.h"
#include "tests/geodesy/PrecisionFixture.h"

TEST(GeodesyAngles, ConvertAngleUsesTheWidenedDoublePi) {
  const long double doublePi = 3.141592653589793;  // a double literal, widened
  EXPECT_EQ(ConvertAngle(180, "r"), doublePi);
  EXPECT_EQ(ConvertAngle(180, "R"), doublePi);
  EXPECT_NE(ConvertAngle(180, "R"), 3.14159265358979323846264338327950288L);
  EXPECT_EQ(ConvertAngle(1, "d"), 180 / doublePi);
  EXPECT_NEAR(static_cast<double>(ConvertAngle(ConvertAngle(37.25L, "R"), "D")), 37.25, 1e-15);
  EXPECT_EQ(ConvertAngle(1, "rad"), 0);
  EXPECT_EQ(ConvertAngle(1, ""), 0);
  EXPECT_EQ(ConvertAngle(1, "x"), 0);
}

TEST(GeodesyAngles, IntegerTextIsTheDecimalText) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(-17), "-17");
  EXPECT_EQ(IntegerText(2147483647), "2147483647");
}

TEST(GeodesyAngles, ParseDmsTable) {
  struct Case {
    const char* text;
    long double expected;
  };
  const Case cases[] = {
      {"-12 30 0", -12.5L},
      {"12 30", 12.5L},
      {"12 30 36", 12.51L},
      {"41", 41},
      {"41 30 N", 41.5L},
      {"41 30 n", 41.5L},
      {"41 30 S", -41.5L},
      {"41 30 w", -41.5L},
      {"E 41 30", 41.5L},
      {"S 41 30", -41.5L},
      {"s41 30", -41.5L},
      {"41.5W", -41.5L},
      {"12 -30", 11.5L},
      {"-0 30 0", -0.5L},   // the sign of the text, not of the degree number
      {"  -0 30", -0.5L},
      {"0 30 0", 0.5L},
      {"", 0},
      {"abc", 0},
      {"N", 0},
      {"N 41 30 S", 0},     // two designators contradict
      {"12.25 0 0", 12.25L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(static_cast<double>(ParseDms(c.text)), static_cast<double>(c.expected), 1e-15);
  }
}

TEST(GeodesyAngles, ParseDmsComputesInExtendedPrecision) {
  EXPECT_EQ(ParseDms("12 30 36"), 12.0L + 30.0L / 60 + 36.0L / 3600);
  EXPECT_EQ(ParseDms("-12 30 36"), -12.0L - 30.0L / 60 - 36.0L / 3600);
}

TEST(GeodesyAngles, FormatDmsTable) {
  struct Case {
    long double value;
    const char* form;
    const char* expected;
  };
  const Case cases[] = {
      {41.5L, "DMS", "41  30  0.0000"},
      {41.5L, "dms", "41  30  0.0000"},
      {-41.5L, "DM", "-41  30.000000"},
      {-41.5L, "dm", "-41  30.000000"},
      {-0.5L, "DMS", "-0  30  0.0000"},    // the sign survives a zero degree field
      {-0.5L, "DM", "-0  30.000000"},
      {0.5L, "DMS", "0  30  0.0000"},
      {41.3, "DMS", "41  18  0.0000"},      // 59.99999... seconds carry into the minutes
      {41.999999999, "DMS", "42  0  0.0000"},   // and on into the degrees
      {-41.999999999, "DMS", "-42  0  0.0000"},
      {41.9999999999, "DM", "42  0.000000"},
      {-0.00000001L, "DMS", "0  0  0.0000"},   // rounds to zero: no sign
      {12.51L, "DMS", "12  30  36.0000"},
      {41.5L, "Dms", ""},
      {41.5L, "D", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatDms(c.value, c.form), c.expected);
  }
}

TEST(GeodesyAngles, FormatDmsTakesItsDecimalsFromThePrecisionProvider) {
  const FixedPrecision precision(3, 8, 2, 1);
  const ScopedPrecisionProvider scope(precision);
  EXPECT_EQ(FormatDms(41.5L, "DMS"), "41  30  0.0");
  EXPECT_EQ(FormatDms(41.5L, "DM"), "41  30.00");
  EXPECT_EQ(FormatDms(10.0 + 59.0 / 60 + 59.96 / 3600, "DMS"), "11  0  0.0");
}

TEST(GeodesyAngles, FormatDmsRoundTripsThroughParseDms) {
  for (long double value : {0.25L, -0.25L, 41.123456L, -179.999L, 89.5L}) {
    SCOPED_TRACE(static_cast<double>(value));
    EXPECT_NEAR(static_cast<double>(ParseDms(FormatDms(value, "DMS"))), static_cast<double>(value),
                1e-7);
    EXPECT_NEAR(static_cast<double>(ParseDms(FormatDms(value, "DM"))), static_cast<double>(value),
                1e-7);
  }
}

TEST(GeodesyAngles, ParseAngleTextTable) {
  struct Case {
    std::u16string text;
    double expected;
  };
  const Case cases[] = {
      {u"41°30'00\"S", -41.5},
      {u"41 30 W", -41.5},
      {u"41:30:00", 41.5},
      {u"  41:30:00  ", 41.5},
      {u"N 41 30", 41.5},
      {u"S 41 30", -41.5},
      {u"41°30'S", -41.5},
      {u"41,5", 41 + 5.0 / 60},
      {u"12.5 secs", 12.5},     // an "s" inside a word is no hemisphere
      {u"-0 30", -0.5},
      {u"-12;30;36", -12.51},
      {u"12e1", 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_DOUBLE_EQ(static_cast<double>(ParseAngleText(c.text)), c.expected);
  }
}

// Only the empty text is NaN; any other text without a number is 0, and only
// ReadAngleText tells that it held none.
TEST(GeodesyAngles, ATextWithoutANumberIsZeroAndOnlyTheEmptyTextNaN) {
  EXPECT_TRUE(std::isnan(ParseAngleText(u"")));
  EXPECT_FALSE(ReadAngleText(u"").has_value());
  for (const std::u16string text : {u"   ", u"abc", u"N", u"°", u"N 41 S", u"\t", u"west 12"}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    const long double angle = ParseAngleText(text);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_EQ(angle, 0.0L);
    EXPECT_FALSE(ReadAngleText(text).has_value());
  }
  EXPECT_EQ(ReadAngleText(u"41 30 W"), -41.5L);
}

TEST(GeodesyAngles, TabJoinedResultScansAsThreeNumbers) {
  long double x = 0, y = 0, z = 0;
  const std::string text = GeographicToEcef(41, 29, 100, 6378137, 1 / 298.257223563L);
  ASSERT_EQ(ScanTemplate(text, "%Lf %Lf %Lf", {&x, &y, &z}), 3);
  EXPECT_GT(x, 4e6L);
  EXPECT_GT(y, 2e6L);
  EXPECT_GT(z, 4e6L);
}
