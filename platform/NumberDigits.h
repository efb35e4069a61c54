#pragma once
// Exact decimal digits of a binary floating-point value, the ground on which
// the number texts round. Every x87 long double (and so every double) has a
// finite decimal expansion; rounding "half away from zero on the exact value"
// only needs the digits up to one past the last kept one.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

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

namespace number_digits_detail {

// value = mantissa * 2^exponent with an odd mantissa (exact for every finite,
// non-zero x87 value).
struct BinaryParts {
  std::uint64_t mantissa;
  int exponent;
};

// Reads the x87 format directly (64-bit significand with its integer bit,
// then sign and 15-bit exponent); frexp and ldexp would cost more than the
// digit generation itself.
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 80-bit format");

inline BinaryParts Decompose(long double value) {
  std::uint64_t m = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&m, &value, sizeof m);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, sizeof signAndExponent);
  const int biased = signAndExponent & 0x7FFF;
  int e = (biased == 0 ? 1 : biased) - 16383 - 63;  // subnormals share the smallest exponent
  const int zeros = __builtin_ctzll(m);
  m >>= zeros;
  e += zeros;
  return {m, e};
}

}  // namespace number_digits_detail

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
// (Inline: every number text starts here, and a call would pass the long
// double through memory once more.)
inline bool TruncatedDigitsInteger(long double value, int count, std::uint64_t& digits, int& exponent) {
  // floor(value * 10^k) with k = count - 1 - (decimal exponent) is the
  // wanted digits; for 0 <= k <= 19 it is floor(m * 10^k * 2^e) for the
  // binary parts, whose product fits 128 bits, and the shift drops exactly
  // the digits past the last.
  const number_digits_detail::BinaryParts parts = number_digits_detail::Decompose(value);
  const int bitLength = 64 - __builtin_clzll(parts.mantissa);
  const int binaryExponent = bitLength - 1 + parts.exponent;  // 2^b <= value < 2^(b+1)
  // floor(b * log10 2): 78913 / 2^18 gives it exactly for |b| <= 1650, and
  // only exponents far smaller pass the range check below. The decimal
  // exponent of the value is this or one more.
  const int estimate = (binaryExponent * 78913) >> 18;
  const int k = count - 1 - estimate;
  if (count < 1 || count > 19 || k < 0 || k > 19 || parts.exponent <= -128) return false;
  using U128 = unsigned __int128;
  U128 scaled = U128{parts.mantissa} * kPowersOfTen[static_cast<std::size_t>(k)];
  // Below 10^(count + 1) < 2^67 either way, so the left shift cannot overflow.
  scaled = parts.exponent >= 0 ? scaled << parts.exponent : scaled >> -parts.exponent;
  exponent = estimate;
  if (scaled >= kPowersOfTen[static_cast<std::size_t>(count)]) {
    // floor(floor(x) / 10) == floor(x / 10): still truncated. Up to 19
    // digits the value fits 64 bits, where the division is a multiplication.
    const auto low = static_cast<std::uint64_t>(scaled);
    scaled = (scaled >> 64) == 0 ? U128{low / 10} : scaled / 10;
    ++exponent;
  }
  digits = static_cast<std::uint64_t>(scaled);
  return true;
}

// The same, computed the slow and obvious way with big integers; used for the
// values outside the 128-bit fast range and by the tests as the reference.
DecimalDigits TruncatedDigitsBig(long double value, int count);
