#pragma once
// Exact decimal digits of a binary floating-point value, the ground on which
// the number texts round. Every x87 long double (and so every double) has a
// finite decimal expansion; rounding "half away from zero on the exact value"
// only needs the digits up to one past the last kept one.
#include <array>
#include <cstdint>

// 10^0 .. 10^19: every power of ten a 64-bit digit integer can hold.
inline constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t p = 1;
  for (auto& entry : powers) {
    entry = p;
    p *= 10;
  }
  return powers;
}();

struct DecimalDigits {
  static constexpr int kMaxDigits = 40;
  // digits[0] is the first significant digit (never 0 for a non-zero value);
  // the value is 0.d0 d1 d2 ... x 10^(exponent + 1), i.e. d0 stands at 10^exponent.
  std::array<unsigned char, kMaxDigits> digits{};
  int exponent = 0;
};

// The first `count` (1..kMaxDigits) significant decimal digits of the finite,
// non-zero magnitude `value`, truncated (not rounded).
DecimalDigits TruncatedDigits(long double value, int count);

// The same digits as one integer, 10^(count-1) <= digits < 10^count, with the
// decimal exponent of the first, for `count` 1..19 and values from about
// 10^(count-20) up to 10^count, where one 128-bit scaling holds them; false
// otherwise, and then TruncatedDigits has the answer.
bool TruncatedDigitsInteger(long double value, int count, std::uint64_t& digits, int& exponent);

// The same, computed the slow and obvious way with big integers; used for the
// values outside the 128-bit fast range and by the tests as the reference.
DecimalDigits TruncatedDigitsBig(long double value, int count);
