// The short ways to number texts and their read-backs (fixed texts from a
// scaled integer, read-backs from the rounded digits, doubles taken apart
// from their own bits) against a plain reference built on other ground: the
// exact decimal expansion glibc prints, rounded half away from zero digit by
// digit, and read back with strtod/strtold. Seeded random values over the
// magnitudes coordinates take, binary fractions that are exact decimal ties,
// and the neighbours of decimal ties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "tests/support/SweepCases.h"

namespace {

// |value| as glibc prints it with 120 decimals: every digit of a long double
// of at least 2^-50 is exact there (its last bit stands at 2^-113 at most).
std::string ExactExpansion(long double value) {
  std::vector<char> buffer(200);
  std::snprintf(buffer.data(), buffer.size(), "%.120Lf", std::fabs(value));
  return buffer.data();
}

// Adds one unit at the last digit of a run of decimal digits; true when it
// carries out of the first.
bool AddOne(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// FloatToStrF(value, ffFixed, 18, decimals) for values whose integer digits
// and decimals stay within 18 digits: the exact expansion cut after
// `decimals` decimals, one unit added when the next digit is 5 or more.
std::string ReferenceFixed(const std::string& exact, bool negative, int decimals) {
  const size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<size_t>(decimals));
  if (exact[point + 1 + static_cast<size_t>(decimals)] >= '5' && AddOne(digits)) digits.insert(digits.begin(), '1');
  std::string integer = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  const std::string fraction = digits.substr(integer.size());
  while (integer.size() > 1 && integer[0] == '0') integer.erase(0, 1);
  const bool zero = integer == "0" && fraction.find_first_not_of('0') == std::string::npos;
  return (negative && !zero ? "-" : "") + integer + (decimals > 0 ? "." + fraction : "");
}

// FloatToStr's value: 15 significant digits of the exact expansion, rounded
// the same way, as a text strtod and strtold read ("0.ddd...E<e>").
std::string ReferenceGeneral(const std::string& exact, bool negative) {
  const size_t point = exact.find('.');
  const std::string all = exact.substr(0, point) + exact.substr(point + 1);
  const size_t first = all.find_first_not_of('0');
  // The first significant digit stands at 10^(point - 1 - first).
  int exponent = static_cast<int>(point) - static_cast<int>(first);
  std::string digits = all.substr(first, 15);
  if (all[first + 15] >= '5' && AddOne(digits)) {
    digits = "1" + digits.substr(0, 14);
    ++exponent;
  }
  return (negative ? "-0." : "0.") + digits + "E" + std::to_string(exponent);
}

// Values of the magnitudes the pipelines pass on, with the decimals a fixed
// text of each may have within 18 digits.
struct Sample {
  long double value;
  int maxDecimals;
  std::string exact;  // ExactExpansion(value)
};

std::vector<Sample> MakeSamples() {
  std::mt19937_64 random(20261214);
  std::vector<Sample> samples;
  for (int i = 0; i < SweepCases(100000); ++i) {
    const int power = static_cast<int>(random() % 22) - 5;  // 1e-5 .. 1e16
    const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
    long double value = std::ldexp(static_cast<long double>(bits), -63) * std::pow(10.0L, power);
    switch (i % 4) {
      case 1: value = static_cast<double>(value); break;
      case 2: {  // an odd number of halves, quarters ...: an exact tie at some decimal
        const int shift = 1 + static_cast<int>(random() % 12);
        value = std::ldexp(static_cast<long double>(2 * (random() % 100000000) + 1), -shift);
        break;
      }
      case 3: {  // beside a decimal tie d.ddd5 x 10^-k
        const int decimals = static_cast<int>(random() % 11);
        const long double tie =
            (static_cast<long double>(random() % 1000000000) + 0.5L) / std::pow(10.0L, decimals);
        value = random() % 2 ? std::nextafter(tie, 0.0L) : std::nextafter(tie, 2 * tie);
        break;
      }
      default: break;
    }
    if (random() % 2) value = -value;
    const long double magnitude = std::fabs(value);
    const int integerDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    samples.push_back({value, std::min(18, 17 - integerDigits), ExactExpansion(value)});
  }
  return samples;
}

const std::vector<Sample>& Samples() {
  static const std::vector<Sample> samples = MakeSamples();
  return samples;
}

TEST(NumberReadBack, FixedTextsMatchTheExactExpansion) {
  for (const Sample& s : Samples()) {
    for (int decimals = 0; decimals <= s.maxDecimals; ++decimals) {
      const std::string expected = ReferenceFixed(s.exact, s.value < 0, decimals);
      std::string text;
      AppendFloatToStrFixed(text, s.value, 18, decimals);
      ASSERT_EQ(text, expected) << static_cast<double>(s.value) << " with " << decimals << " decimals";
      ASSERT_EQ(FloatToStrF(s.value, ffFixed, 18, decimals), expected);
    }
  }
}

TEST(NumberReadBack, FixedReadBacksAreTheTextsRead) {
  for (const Sample& s : Samples()) {
    for (int decimals = 0; decimals <= s.maxDecimals; ++decimals) {
      const std::string text = ReferenceFixed(s.exact, s.value < 0, decimals);
      const long double expectedLong = std::strtold(text.c_str(), nullptr);
      const double expectedDouble = std::strtod(text.c_str(), nullptr);
      for (const int precision : {18, 20}) {
        long double readLong = 0;
        double readDouble = 0;
        ASSERT_TRUE(FloatToStrFReadBack(s.value, precision, decimals, readLong)) << text;
        ASSERT_TRUE(FloatToStrFReadBack(s.value, precision, decimals, readDouble)) << text;
        ASSERT_EQ(readLong, expectedLong) << text;
        ASSERT_EQ(readDouble, expectedDouble) << text;
        ASSERT_EQ(std::signbit(readDouble), std::signbit(expectedDouble)) << text;
      }
      // A double handed over as such reads back as the long double of the same value.
      const auto asDouble = static_cast<double>(s.value);
      double fromDouble = 0, fromLong = 0;
      ASSERT_EQ(FloatToStrFReadBack(asDouble, 18, decimals, fromDouble),
                FloatToStrFReadBack(static_cast<long double>(asDouble), 18, decimals, fromLong));
      ASSERT_EQ(fromDouble, fromLong) << asDouble << " with " << decimals << " decimals";
    }
  }
}

TEST(NumberReadBack, GeneralReadBacksAreTheTextsRead) {
  for (const Sample& s : Samples()) {
    const std::string text = ReferenceGeneral(s.exact, s.value < 0);
    long double readLong = 0;
    double readDouble = 0;
    ASSERT_TRUE(FloatToStrReadBack(s.value, readLong)) << text;
    ASSERT_TRUE(FloatToStrReadBack(s.value, readDouble)) << text;
    ASSERT_EQ(readLong, std::strtold(text.c_str(), nullptr)) << text;
    ASSERT_EQ(readDouble, std::strtod(text.c_str(), nullptr)) << text;
    const auto asDouble = static_cast<double>(s.value);
    double fromDouble = 0, fromLong = 0;
    ASSERT_TRUE(FloatToStrReadBack(asDouble, fromDouble));
    ASSERT_TRUE(FloatToStrReadBack(static_cast<long double>(asDouble), fromLong));
    ASSERT_EQ(fromDouble, fromLong) << asDouble;
  }
}

// Doubles at the far ends and in between, taken apart from their own bits:
// zeros, subnormals, the largest, infinities and NaN read back as their long
// double does, in both forms.
TEST(NumberReadBack, DoublesOfEveryKindAsTheirLongDouble) {
  std::mt19937_64 random(77);
  std::vector<double> values = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308,
                                1.7976931348623157e308, -1.7976931348623157e308, 0.5, 1e-5, 0.00049999999999999999,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  for (int i = 0; i < SweepCases(20000); ++i) {
    std::uint64_t bits = random();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  for (const double value : values) {
    double fromDouble = 0, fromLong = 0;
    long double fromDoubleLong = 0, fromLongLong = 0;
    ASSERT_EQ(FloatToStrReadBack(value, fromDouble), FloatToStrReadBack(static_cast<long double>(value), fromLong));
    ASSERT_EQ(FloatToStrReadBack(value, fromDoubleLong),
              FloatToStrReadBack(static_cast<long double>(value), fromLongLong));
    if (std::isfinite(value) && std::fabs(value) < 1e300) {
      ASSERT_EQ(fromDouble, fromLong) << value;
      ASSERT_EQ(fromDoubleLong, fromLongLong) << value;
    }
    for (const int decimals : {0, 3, 8, 10, 18}) {
      ASSERT_EQ(FloatToStrFReadBack(value, 18, decimals, fromDouble),
                FloatToStrFReadBack(static_cast<long double>(value), 18, decimals, fromLong));
      if (std::isfinite(value) && std::fabs(value) < 1e300) {
        ASSERT_EQ(fromDouble, fromLong) << value;
        ASSERT_EQ(std::signbit(fromDouble), std::signbit(fromLong)) << value;
      }
    }
  }
}

// A normal long double read back from its general text reads back as itself,
// at every magnitude: the grid pipeline passes such a number on without
// reading it back a second time.
TEST(NumberReadBack, ReadBackOfAReadBackIsTheSame) {
  std::mt19937_64 random(4711);
  for (int i = 0; i < SweepCases(200000); ++i) {
    const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
    const int exponent = i % 512 == 0 ? static_cast<int>(random() % 32000) - 16000 : static_cast<int>(random() % 120) - 60;
    long double value = std::ldexp(static_cast<long double>(bits), exponent - 63);
    if (random() % 2) value = -value;
    long double once = 0, twice = 0;
    if (!FloatToStrReadBack(value, once) || !std::isnormal(once)) continue;
    ASSERT_TRUE(FloatToStrReadBack(once, twice));
    ASSERT_EQ(once, twice) << FloatToStr(value);
  }
}

}  // namespace
