// The fast ways to the exact digits (one 128-bit scaling for up to 19 digits,
// 128-bit chunks otherwise) against the plain big-integer expansion, on seeded
// random values of both types over a wide exponent range and on values built
// at and beside decimal ties and powers of ten, where a misjudged decimal
// exponent or a lost carry would show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "platform/NumberDigits.h"
#include "platform/NumberText.h"
#include "tests/support/SweepCases.h"

namespace {

// Compares every requested digit and the exponent; the message names the value.
::testing::AssertionResult SameDigits(long double value, int count) {
  const DecimalDigits fast = TruncatedDigits(value, count);
  const DecimalDigits big = TruncatedDigitsBig(value, count);
  if (fast.exponent == big.exponent && fast.digits == big.digits) return ::testing::AssertionSuccess();
  std::string a, b;
  for (int i = 0; i < count; ++i) {
    a += static_cast<char>('0' + fast.digits[static_cast<std::size_t>(i)]);
    b += static_cast<char>('0' + big.digits[static_cast<std::size_t>(i)]);
  }
  return ::testing::AssertionFailure() << FloatToStrF(value, ffGeneral, 18, 0) << " (" << count
                                       << " digits): fast " << a << "E" << fast.exponent << ", exact " << b
                                       << "E" << big.exponent;
}

// Digit counts: mostly those the number texts ask for (1..19), some beyond.
int DigitCount(std::mt19937_64& random) {
  return random() % 8 == 0 ? 20 + static_cast<int>(random() % 21) : 1 + static_cast<int>(random() % 19);
}

TEST(NumberDigitsDifferential, RandomLongDoublesAndDoubles) {
  std::mt19937_64 random(20261212);
  for (int i = 0; i < SweepCases(1000000); ++i) {
    // Full 64-bit significands for long double, 53-bit ones for double;
    // exponents mostly around the survey range, now and then anywhere (rarely:
    // the big-integer reference is slow at the far ends).
    const bool asDouble = i % 2 == 1;
    const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
    const long double mantissa = static_cast<long double>(asDouble ? bits >> 11 << 11 : bits) / 18446744073709551616.0L;
    const int exponent = i % 1024 == 0 ? static_cast<int>(random() % 32000) - 16000 : static_cast<int>(random() % 260) - 130;
    long double value = std::ldexp(mantissa, exponent);
    if (asDouble) value = static_cast<double>(value);
    if (value == 0 || !std::isfinite(value)) continue;
    ASSERT_TRUE(SameDigits(value, DigitCount(random)));
  }
}

TEST(NumberDigitsDifferential, DecimalTiesAndPowersOfTen) {
  std::mt19937_64 random(7);
  for (int i = 0; i < SweepCases(200000); ++i) {
    // d.ddd...5 x 10^p: the nearest binary value and both neighbours lie at
    // or just beside the point where rounding the digits before the 5 turns.
    const int kept = 1 + static_cast<int>(random() % 18);
    const auto digits = static_cast<long double>(random() % 1000000000000000000ULL);
    const int power = static_cast<int>(random() % 50) - 25;
    const long double tie = (std::floor(digits / std::pow(10.0L, 18 - kept)) + 0.5L) * std::pow(10.0L, power);
    long double powerOfTen = std::pow(10.0L, static_cast<int>(random() % 80) - 40);
    if (i % 2 == 1) powerOfTen = static_cast<double>(powerOfTen);
    for (const long double centre : {tie, static_cast<long double>(static_cast<double>(tie)), powerOfTen}) {
      for (const long double value : {std::nextafter(centre, 0.0L), centre, std::nextafter(centre, 2 * centre)}) {
        if (value == 0 || !std::isfinite(value)) continue;
        ASSERT_TRUE(SameDigits(value, kept));
        ASSERT_TRUE(SameDigits(value, kept + 1));
      }
    }
  }
}

// The significant digits of a general text ("-1.2300E-5" -> "123"), or of a
// fixed one ("0.0012" -> "12").
std::string SignificantDigits(const std::string& text) {
  std::string digits;
  for (const char c : text.substr(0, text.find('E'))) {
    if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

// `precision` significant digits of |value| rounded half away from zero on
// the exact expansion, trailing zeros dropped: the plain way, on the
// big-integer digits.
std::string ReferenceDigits(long double value, int precision) {
  const DecimalDigits exact = TruncatedDigitsBig(std::fabs(value), precision + 1);
  std::string digits;
  for (int i = 0; i < precision; ++i) digits += static_cast<char>('0' + exact.digits[static_cast<std::size_t>(i)]);
  if (exact.digits[static_cast<std::size_t>(precision)] >= 5) {
    int i = precision - 1;
    for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return digits;
}

// Every precision the general form takes, on both types and a wide range:
// the rounded digits match the plain rounding of the exact expansion, and
// the fixed form with all 18 decimals agrees where it keeps them all.
TEST(NumberDigitsDifferential, RoundedTextsMatchTheExactExpansion) {
  std::mt19937_64 random(4242);
  for (int i = 0; i < SweepCases(1000000); ++i) {
    const bool asDouble = i % 2 == 1;
    const std::uint64_t bits = random() | (std::uint64_t{1} << 63);
    const long double mantissa = static_cast<long double>(asDouble ? bits >> 11 << 11 : bits) / 18446744073709551616.0L;
    long double value = std::ldexp(mantissa, static_cast<int>(random() % 160) - 80);
    if (asDouble) value = static_cast<double>(value);
    if (i % 3 == 0) value = -value;
    const int precision = 1 + static_cast<int>(random() % 18);
    ASSERT_EQ(SignificantDigits(FloatToStrF(value, ffGeneral, precision, 0)), ReferenceDigits(value, precision))
        << FloatToStrF(value, ffGeneral, 18, 0) << " at " << precision << " digits";
    if (std::fabs(value) >= 1 && std::fabs(value) < 1e18L) {
      // 18 significant digits with as many decimals as they reach.
      ASSERT_EQ(SignificantDigits(FloatToStrF(value, ffFixed, 18, 18)), ReferenceDigits(value, 18))
          << FloatToStrF(value, ffGeneral, 18, 0);
    }
  }
}

// The texts the fast digits feed, at the tie points themselves: half away
// from zero on the exact binary value, so 0.5 at the cut rounds up only when
// the binary value really is at or above it.
TEST(NumberDigitsDifferential, TextsAtTies) {
  struct Case {
    long double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.125L, 2, "0.13"},        {-0.125L, 2, "-0.13"},
      {2.5L, 0, "3"},             {1.005L, 2, "1.00"},  // 1.0049999999999999999957...
      {1.015625L, 5, "1.01563"},  {9.9999999999999999995L, 18, "10.000000000000000000"},
      {999999.5L, 0, "1000000"},  {0.000049999999999999999L, 4, "0.0000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToStrF(c.value, ffFixed, 18, c.decimals), c.text) << c.text;
  }
  EXPECT_EQ(FloatToStr(0.1L + 0.2L), "0.3");
  EXPECT_EQ(FloatToStr(999999999999999.5L), "1E15");
  EXPECT_EQ(FloatToStr(123456789012345.45L), "123456789012345");
}

}  // namespace
