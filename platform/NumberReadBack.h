#pragma once
// The short way to the number a text of NumberText reads back as, for the
// magnitudes coordinates and measurements have: the rounded digits as one
// integer from a single 128-bit scaling, then one exact multiplication or
// division by a power of ten, which rounds once, as reading the text does.
// Inline, because pipelines that pass numbers between steps as text call it
// for every number of every point; anything outside the short way's range
// returns false and takes the general route in NumberText.cpp.
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/NumberDigits.h"

namespace number_text_detail {

static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 80-bit format");

// The fields of an x87 value: 64-bit significand (its integer bit included),
// biased exponent and sign.
struct X87Fields {
  std::uint64_t significand;
  int biasedExponent;
  bool negative;
};

inline X87Fields Fields(long double value) {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, sizeof signAndExponent);
  return {significand, signAndExponent & 0x7FFF, (signAndExponent & 0x8000) != 0};
}

// The same fields of a double, from its own bits: a double handed over as
// such need not pass through the x87 unit and memory to be taken apart.
inline X87Fields Fields(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const bool negative = (bits >> 63) != 0;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) return {std::uint64_t{1} << 63 | fraction << 11, 0x7FFF, negative};
  if (biased == 0) {
    if (fraction == 0) return {0, 0, negative};
    // Subnormal: fraction x 2^-1074, normal in the x87 format.
    const int lead = __builtin_clzll(fraction);
    return {fraction << lead, 16383 + 63 - 1074 - lead, negative};
  }
  return {(fraction | std::uint64_t{1} << 52) << 11, biased - 1023 + 16383, negative};
}

// Exact powers of ten: 10^22 is the last a double holds, 10^27 the last a
// 64-bit significand holds.
template <typename Number>
inline constexpr int kExactPowers = std::is_same_v<Number, double> ? 23 : 28;

template <typename Number>
inline constexpr auto kExactPowersOfTen = [] {
  std::array<Number, kExactPowers<Number>> powers{};
  Number p = 1;
  for (auto& entry : powers) {
    entry = p;
    p *= 10;
  }
  return powers;
}();

// kept x 10^exponent10 in Number, rounded once; `kept` below 2^53 for a
// double, |exponent10| within the exact powers.
template <typename Number>
inline Number ScaledDecimal(std::uint64_t kept, int exponent10, bool negative) {
  // Below 2^63: the signed conversion is one instruction and exact.
  const auto m = static_cast<Number>(static_cast<std::int64_t>(kept));
  const Number magnitude = exponent10 >= 0 ? m * kExactPowersOfTen<Number>[static_cast<std::size_t>(exponent10)]
                                           : m / kExactPowersOfTen<Number>[static_cast<std::size_t>(-exponent10)];
  return negative ? -magnitude : magnitude;
}

// FloatToStr's 15 significant digits of a normal value from about 1e-4 up to
// 1e15, rounded half away from zero on the exact value: kept x 10^exponent10
// (10^14 <= kept <= 10^15 - 1). False outside that range.
inline bool GeneralDigits(const X87Fields& f, std::uint64_t& kept, int& exponent10) {
  using U128 = unsigned __int128;
  if (f.biasedExponent == 0 || (f.significand >> 63) == 0) return false;  // zero, subnormal, unnormal
  const int binaryExponent = f.biasedExponent - 16383;                    // 2^b <= |v| < 2^(b+1)
  // floor(b log10 2), exact for |b| <= 1650 (NumberDigits.h): 10^e <= |v| < 10^(e+2).
  int exponent = (binaryExponent * 78913) >> 18;
  const int k = 15 - exponent;  // |v| x 10^k lies in [10^15, 10^17)
  const int shift = 16383 + 63 - f.biasedExponent;  // |v| = significand x 2^-shift
  if (k < 0 || k > 19 || shift <= 0 || shift >= 128) return false;
  // floor(|v| x 10^k): below 2^128 (2^64 x 10^19), and below 10^17 < 2^64 after the shift.
  auto truncated = static_cast<std::uint64_t>((U128{f.significand} * kPowersOfTen[static_cast<std::size_t>(k)]) >> shift);
  if (truncated >= kPowersOfTen[16]) {
    truncated /= 10;  // floor(floor(x) / 10) = floor(x / 10)
    ++exponent;
  }
  // 16 digits: the 15 kept and the one that decides.
  kept = truncated / 10;
  if (truncated % 10 >= 5 && ++kept == kPowersOfTen[15]) {
    kept = kPowersOfTen[14];
    ++exponent;
  }
  exponent10 = exponent - 14;
  return true;
}

// FloatToStrF's fixed digits with `digits` (0..18) decimals of a finite value
// below 10^(precision - digits - 1) (precision 1..18), where every decimal is
// kept and no carry reaches the precision: round(|v| x 10^digits), halves up.
// False outside that range (and for NaN and infinities).
inline bool FixedDigits(const X87Fields& f, int precision, int digits, std::uint64_t& scaled) {
  using U128 = unsigned __int128;
  const int integerRoom = precision - digits - 1;
  if (integerRoom < 0 || f.biasedExponent == 0x7FFF) return false;
  if (f.biasedExponent == 0) {  // zero or below 2^-16382: rounds to zero
    scaled = 0;
    return true;
  }
  if ((f.significand >> 63) == 0) return false;  // unnormal
  const int shift = 16383 + 63 - f.biasedExponent;
  if (shift <= 0) return false;  // 2^63 and more: past every room
  if (shift >= 127) {           // below 2^-63: rounds to zero at 18 decimals
    scaled = 0;
    return true;
  }
  // Below 2^124 (2^64 x 10^18), so adding the half cannot overflow.
  const U128 product = U128{f.significand} * kPowersOfTen[static_cast<std::size_t>(digits)];
  if ((product >> shift) >= kPowersOfTen[static_cast<std::size_t>(integerRoom + digits)]) return false;
  scaled = static_cast<std::uint64_t>((product + (U128{1} << (shift - 1))) >> shift);
  return true;
}

}  // namespace number_text_detail
