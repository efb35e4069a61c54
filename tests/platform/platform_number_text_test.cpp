// Number texts: the general and fixed forms, pictures, and the strict readers.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/NumberDigits.h"
#include "platform/NumberParsing.h"
#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "tests/support/CommaDecimalLocale.h"

namespace {

struct GeneralCase {
  long double value;
  const char* text;
};

TEST(NumberTextFloatToStr, GeneralFormTable) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const GeneralCase cases[] = {
      {0.0001L, "0.0001"},
      {0.00001L, "1E-5"},
      {0.0000442615029219009L, "4.42615029219009E-5"},
      {0.000442615029219009L, "0.000442615029219009"},
      {1.2345e-6L, "1.2345E-6"},
      {1e-6L, "1E-6"},
      {123456789012345.0L, "123456789012345"},
      {1234567890123456.0L, "1.23456789012346E15"},
      {1e15L, "1E15"},
      {1.5e20L, "1.5E20"},
      {1.0L / 3.0L, "0.333333333333333"},
      {0.1 + 0.2, "0.3"},
      {6378137.0L, "6378137"},
      {1.0L / 298.257223563L, "0.00335281066474748"},
      {-0.0L, "0"},
      {0.0L, "0"},
      {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
      {inf, "INF"},
      {-inf, "-INF"},
      {-2.5L, "-2.5"},
      {999999999999999.5L, "1E15"},       // rounding carries into a 16th integer digit
      {0.000099999999999999999L, "0.0001"},  // rounds up to the fixed range
      {1e-4000L, "1E-4000"},
      {LDBL_MAX, "1.18973149535723E4932"},
      {LDBL_TRUE_MIN, "3.64519953188247E-4951"},
      {4.9406564584124654e-324, "4.94065645841247E-324"},
      {1e300, "1E300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStr(c.value), c.text) << static_cast<double>(c.value);
  }
  EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
  EXPECT_EQ(FloatToStr(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(FloatToStr(-0.0), "0");
}

struct FixedCase {
  long double value;
  int precision;
  int digits;
  const char* text;
};

TEST(NumberTextFloatToStrF, FixedFormTable) {
  const FixedCase cases[] = {
      {0.125L, 15, 2, "0.13"},
      {2.5L, 15, 0, "3"},
      {-0.5L, 15, 0, "-1"},
      {12345678901.25L, 15, 1, "12345678901.3"},
      {-1e-9L, 15, 8, "0.00000000"},
      {12.125L, 15, 2, "12.13"},
      {359.96L, 15, 1, "360.0"},
      {0.006L, 15, 2, "0.01"},         // rounds up from below the last decimal
      {0.004L, 15, 2, "0.00"},
      {-0.004L, 15, 2, "0.00"},        // no sign on a zero result
      {1.15, 15, 1, "1.1"},            // the double 1.15 lies below 1.15
      {0.1, 18, 18, "0.100000000000000006"},  // exact digits of the double 0.1
      {123456.789L, 4, 2, "1.235E5"},  // wider than the precision: general form
      {12345.678L, 3, 2, "1.23E4"},
      {1e20L, 15, 2, "1E20"},
      {41.123456789012345L, 15, 8, "41.12345679"},
      {12345678.123456789L, 10, 8, "12345678.12000000"},
      {999.96L, 4, 1, "1000.0"},
      {9999.96L, 4, 1, "1E4"},
      {545.4L, 10, 1, "545.4"},
      {0.0L, 20, 3, "0.000"},
      {1.0L / 3.0L, 20, 20, "0.333333333333333333"},  // precision and digits capped at 18
      {-1.0L, 15, -3, "-1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FloatToStrF(c.value, ffFixed, c.precision, c.digits), c.text)
        << static_cast<double>(c.value) << " " << c.precision << " " << c.digits;
  }
  EXPECT_EQ(FloatToStrF(std::numeric_limits<double>::quiet_NaN(), ffFixed, 15, 3), "NAN");
  EXPECT_EQ(FloatToStrF(-std::numeric_limits<double>::infinity(), ffFixed, 15, 3), "-INF");
  EXPECT_EQ(FloatToStrF(0.125, ffFixed, 15, 2), "0.13");
  EXPECT_EQ(FloatToStrF(1.0L / 3.0L, ffGeneral, 5, 0), "0.33333");
  EXPECT_THROW(FloatToStrF(1.0L, ffExponent, 15, 2), std::invalid_argument);
}

// The appending form takes a shortcut through a scaled integer for most
// values; its text must be FloatToStrF's, digit for digit, ties, carries
// and the edges of the shortcut's range included.
TEST(NumberTextAppendFloatToStrFixed, SameTextAsFloatToStrF) {
  std::vector<long double> values = {
      0.125L, 2.5L, -0.5L, 0.0005L, 0.00049999999999999999L, 1.0005L, 9.9995L, 99.96L, 59.999999995L,
      59.9999999949999L, 60.0L, -0.0004L, -0.0L, 0.0L, 1e-320L, 1e-4940L, LDBL_MIN, 4807.038L, 17959.99999999L,
      12345678901.25L, 1e16L, 1e17L, 99999999999999999.5L, 9.9999999999999999e16L, 1e18L, 1e19L, 1e20L,
      std::numeric_limits<long double>::max(), 0.1, 1.15, 1.0L / 3.0L, -2.0L / 3.0L, 1500.0f, 1487.5f, 12.345,
      std::numeric_limits<long double>::infinity(), -std::numeric_limits<long double>::infinity(),
      std::numeric_limits<long double>::quiet_NaN()};
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> power(-14, 20);
  for (int i = 0; i < 4000; ++i) {
    // Any magnitude, and exact binary ties: an odd number of halves, quarters ...
    const long double scale = std::pow(10.0L, power(random));
    values.push_back((unit(random) - 0.5) * scale);
    values.push_back(static_cast<long double>(static_cast<double>(unit(random) * scale)));
    const int bits = 1 + static_cast<int>(unit(random) * 20);
    values.push_back(std::ldexp(static_cast<long double>(2 * static_cast<long>(unit(random) * 1e6) + 1), -bits));
  }
  for (const long double v : values) {
    for (const int precision : {1, 3, 10, 15, 18, 20}) {
      for (int digits = -1; digits <= 19; ++digits) {
        std::string text = "x ";
        AppendFloatToStrFixed(text, v, precision, digits);
        ASSERT_EQ(text, "x " + FloatToStrF(v, ffFixed, precision, digits))
            << static_cast<double>(v) << " " << precision << " " << digits;
      }
    }
  }
}

TEST(NumberTextFormatFloat, PicturesTable) {
  const struct {
    const char* picture;
    long double value;
    const char* text;
  } cases[] = {
      {"0.#", 4567800.0L, "4567800"},    {"0.#", 12.25L, "12.3"},
      {"0.#", -0.01L, "0"},              {"0.###", 0.30000000000000004L, "0.3"},
      {"0.###", -0.0625L, "-0.063"},     {"0.###", 250.0L, "250"},
      {"0.000", 2.5L, "2.500"},          {"0.000", -0.0004L, "0.000"},
      {"0", 2.5L, "3"},                  {"00.0#", 1.5L, "01.5"},
      {"0.#", 123456789012345.0L, "123456789012345"},
      {"0.#", 1e20L, "1E20"},            {"0.###", 123456789012345678.0L, "1.23456789012346E17"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat(c.picture, c.value), c.text) << c.picture << " " << static_cast<double>(c.value);
  }
  EXPECT_THROW(FormatFloat("#,##0.00", 1.0L), std::invalid_argument);
}

// A joined text is exactly the separate texts with the separator between
// them, whatever forms they take.
TEST(NumberTextFloatToStrJoined, SameAsSeparateTexts) {
  const long double values[] = {4412345.67890123456L, -0.0L, 1e-5L, -1.5e20L, 0.1L + 0.2L,
                                std::numeric_limits<long double>::infinity(),
                                std::numeric_limits<long double>::quiet_NaN(), -123456789012345.678L};
  std::string expected;
  for (const long double v : values) {
    if (!expected.empty()) expected += '\t';
    expected += FloatToStr(v);
  }
  EXPECT_EQ(FloatToStrJoined({values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                              values[7]},
                             '\t'),
            expected);
  EXPECT_EQ(FloatToStrJoined({38.5L, 26.25L}, ' '), "38.5 26.25");
  EXPECT_EQ(FloatToStrJoined({-1E-5L}, ' '), "-1E-5");
  EXPECT_EQ(FloatToStrJoined({}, ' '), "");
}

// The read-back value is what ScanTemplate reads from FloatToStr's text, in
// both widths, and fails exactly where that scan fails: non-numbers, and a
// long double above the double range.
TEST(NumberTextFloatToStrReadBack, SameAsScanningTheText) {
  std::vector<long double> values = {4412345.67890123456L, -0.0L, 0.0L, 1e-5L, -1.5e20L, 0.1L + 0.2L,
                                     -123456789012345.678L, 1e-320L, 1e-4940L, 1.7976931348623157e308L,
                                     1e4000L, -1e4000L, std::numeric_limits<long double>::max(),
                                     std::numeric_limits<long double>::infinity(),
                                     std::numeric_limits<long double>::quiet_NaN()};
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> ecef(-7e6, 7e6);
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<long double>(ecef(random)) / 3);
  for (const long double v : values) {
    const std::string text = FloatToStr(v);
    double scannedDouble = 0, readDouble = 0;
    long double scannedLong = 0, readLong = 0;
    const bool scanDouble = ScanTemplate(text, "%lf", {&scannedDouble}) == 1;
    const bool scanLong = ScanTemplate(text, "%Lf", {&scannedLong}) == 1;
    ASSERT_EQ(FloatToStrReadBack(v, readDouble), scanDouble) << text;
    ASSERT_EQ(FloatToStrReadBack(v, readLong), scanLong) << text;
    if (scanDouble) {
      EXPECT_EQ(readDouble, scannedDouble) << text;
      EXPECT_EQ(std::signbit(readDouble), std::signbit(scannedDouble)) << text;
    }
    if (scanLong) {
      EXPECT_EQ(readLong, scannedLong) << text;
      EXPECT_EQ(std::signbit(readLong), std::signbit(scannedLong)) << text;
    }
  }
}

// The same for the fixed form at every decimal count: values that round to
// zero (no sign), integer parts wider than the precision (general form),
// mantissas past a double's 53 bits and powers past its exact ones.
TEST(NumberTextFloatToStrReadBack, FixedFormSameAsScanningTheText) {
  std::vector<long double> values = {4412345.67890123456L, -0.0L, 0.0L, -4e-7L, 5e-5L, -1.5e20L, 0.1L + 0.2L,
                                     -123456789012345.678L, 1e-320L, 1e17L, 123456789.123456789L,
                                     9.99999999999999999e17L, 1e4000L, std::numeric_limits<long double>::infinity(),
                                     std::numeric_limits<long double>::quiet_NaN()};
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> coordinate(-7e6, 7e6);
  std::uniform_real_distribution<double> angle(-180, 180);
  for (int i = 0; i < 1000; ++i) {
    values.push_back(static_cast<long double>(coordinate(random)) / 3);
    values.push_back(static_cast<long double>(angle(random)) / 7);
  }
  for (const long double v : values) {
    for (const int precision : {15, 18, 20}) {
      for (int digits = 0; digits <= 18; ++digits) {
        const std::string text = FloatToStrF(v, ffFixed, precision, digits);
        double scannedDouble = 0, readDouble = 0;
        long double scannedLong = 0, readLong = 0;
        const bool scanDouble = ScanTemplate(text, "%lf", {&scannedDouble}) == 1;
        const bool scanLong = ScanTemplate(text, "%Lf", {&scannedLong}) == 1;
        ASSERT_EQ(FloatToStrFReadBack(v, precision, digits, readDouble), scanDouble) << text;
        ASSERT_EQ(FloatToStrFReadBack(v, precision, digits, readLong), scanLong) << text;
        if (scanDouble) {
          EXPECT_EQ(readDouble, scannedDouble) << text;
          EXPECT_EQ(std::signbit(readDouble), std::signbit(scannedDouble)) << text;
        }
        if (scanLong) {
          EXPECT_EQ(readLong, scannedLong) << text;
          EXPECT_EQ(std::signbit(readLong), std::signbit(scannedLong)) << text;
        }
      }
    }
  }
}

TEST(NumberTextIntToStr, Extremes) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

TEST(NumberTextStrToFloat, AcceptsDecimalNumbersOnly) {
  const struct {
    const char* text;
    long double value;
  } good[] = {
      {"0", 0.0L},       {"  -12.5  ", -12.5L}, {"+3", 3.0L},     {"1.", 1.0L},
      {".5", 0.5L},      {"1e3", 1000.0L},      {"1E-3", 0.001L}, {"-0", -0.0L},
      {"6378137.000", 6378137.0L}, {"1e-5000", 0.0L},
  };
  for (const auto& c : good) {
    long double v = 99;
    EXPECT_TRUE(TryStrToFloat(c.text, v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
  }
  const char* bad[] = {"",     " ",   "abc",  "1,5",   "inf", "NAN", "-inf", "0x1A", "1e",   "1e+",
                       ".",    "-",   "1.2.3", "1 000", "\t1", "1\n", "1e99999", "--1", "1d", "+-1"};
  for (const char* text : bad) {
    long double v = 99;
    double d = 99;
    EXPECT_FALSE(TryStrToFloat(text, v)) << text;
    EXPECT_FALSE(TryStrToFloat(text, d)) << text;
    EXPECT_EQ(v, 99) << text;
    try {
      StrToFloat(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid floating point value");
    }
    // A settings field's conversion names the field first.
    try {
      StrToFloatField("Central Meridian", text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Central Meridian: '") + text + "' is not a valid floating point value");
    }
  }
  EXPECT_EQ(StrToFloatField("Central Meridian", " 27.5 "), 27.5L);
}

TEST(NumberTextStrToFloat, CorrectlyRoundedForEachType) {
  // Halfway and near-halfway texts where a detour through another type would round twice.
  double d = 0;
  ASSERT_TRUE(TryStrToFloat("9007199254740993", d));
  EXPECT_EQ(d, 9007199254740992.0);
  ASSERT_TRUE(TryStrToFloat("0.1", d));
  EXPECT_EQ(d, 0.1);
  long double ld = 0;
  ASSERT_TRUE(TryStrToFloat("0.1", ld));
  EXPECT_EQ(ld, 0.1L);
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 200) - 150);
    const std::string text = FloatToStrF(value, ffGeneral, 18, 0);
    ASSERT_TRUE(TryStrToFloat(text, d)) << text;
    EXPECT_EQ(d, std::strtod(text.c_str(), nullptr)) << text;
    ASSERT_TRUE(TryStrToFloat(text, ld)) << text;
    EXPECT_EQ(ld, std::strtold(text.c_str(), nullptr)) << text;
  }
}

TEST(NumberTextStrToInt, StrictIntegers) {
  EXPECT_EQ(StrToInt(" 42 "), 42);
  EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
  EXPECT_EQ(StrToInt("+2147483647"), 2147483647);
  const char* bad[] = {"", "2147483648", "-2147483649", "1.0", "$1A", "0x1A", "1e3", "12a", "- 1", "99999999999999999999"};
  for (const char* text : bad) {
    int v = 7;
    EXPECT_FALSE(TryStrToInt(text, v)) << text;
    EXPECT_EQ(v, 7);
    EXPECT_EQ(StrToIntDef(text, -5), -5) << text;
    try {
      StrToInt(text);
      ADD_FAILURE() << "no error for " << text;
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid integer value");
    }
  }
}

// The 128-bit fast path of the exact digits against the big-integer expansion,
// over the whole exponent range of the x87 format.
TEST(NumberDigits, FastPathMatchesBigIntegers) {
  for (const long double value : {LDBL_TRUE_MIN, LDBL_TRUE_MIN * 3, LDBL_MIN / 3, LDBL_MIN, LDBL_MAX, 1.0L, 0.1L}) {
    const DecimalDigits fast = TruncatedDigits(value, 40);
    const DecimalDigits big = TruncatedDigitsBig(value, 40);
    EXPECT_EQ(fast.exponent, big.exponent) << FloatToStr(value);
    EXPECT_EQ(fast.digits, big.digits) << FloatToStr(value);
  }
  EXPECT_EQ(TruncatedDigits(LDBL_TRUE_MIN, 6).exponent, -4951);
  EXPECT_EQ(TruncatedDigits(0.1L, 3).digits[2], 0);  // 0.1000000000000000000013...
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const long double mantissa = static_cast<long double>(random() | (1ULL << 63)) / 18446744073709551616.0L;
    const int exponent = static_cast<int>(random() % 600) - 300 + (i % 100 == 0 ? static_cast<int>(random() % 32000) - 16000 : 0);
    const long double value = std::ldexp(mantissa, exponent);
    if (value == 0 || !std::isfinite(value)) continue;
    const DecimalDigits fast = TruncatedDigits(value, 40);
    const DecimalDigits big = TruncatedDigitsBig(value, 40);
    ASSERT_EQ(fast.exponent, big.exponent) << FloatToStr(value);
    ASSERT_EQ(fast.digits, big.digits) << FloatToStr(value);
  }
}

// Formatting and reading must not follow LC_NUMERIC: the same texts and
// values under a comma-decimal locale as under "C".
TEST(NumberTextLocale, CommaDecimalLocaleChangesNothing) {
  std::setlocale(LC_NUMERIC, "C");
  std::mt19937_64 random(5);
  std::vector<long double> values;
  std::vector<std::string> texts;
  std::vector<long double> readBack;
  for (int i = 0; i < 2000; ++i) {
    const long double v = std::ldexp(static_cast<long double>(random() >> 1), static_cast<int>(random() % 120) - 90);
    values.push_back(v);
    texts.push_back(FloatToStr(v) + "|" + FloatToStrF(v, ffFixed, 18, static_cast<int>(i % 11)) + "|" +
                    FormatFloat("0.###", v));
    readBack.push_back(StrToFloat(FloatToStrF(v, ffGeneral, 18, 0)));
  }
  const CommaDecimalLocale comma(LC_NUMERIC);
  VX_REQUIRE_COMMA_DECIMAL_LOCALE(comma);
  ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << "the comma-decimal locale is not in force";
  for (std::size_t i = 0; i < values.size(); ++i) {
    const long double v = values[i];
    ASSERT_EQ(FloatToStr(v) + "|" + FloatToStrF(v, ffFixed, 18, static_cast<int>(i % 11)) + "|" +
                  FormatFloat("0.###", v),
              texts[i]);
    EXPECT_EQ(StrToFloat(FloatToStrF(v, ffGeneral, 18, 0)), readBack[i]);
  }
  EXPECT_EQ(StrToFloat("123456789.123456789012"), std::strtold("123456789,123456789012", nullptr));
  long double v = 0;
  EXPECT_FALSE(TryStrToFloat("1,25", v));
}

}  // namespace
