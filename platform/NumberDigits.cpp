#include "platform/NumberDigits.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using u128 = unsigned __int128;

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

BinaryParts Decompose(long double value) {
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

// Appends the decimal digits of `text` to `out` until `count` digits are held.
void AppendDigits(DecimalDigits& out, int& held, int count, const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length && held < count; ++i) {
    out.digits[static_cast<std::size_t>(held++)] = static_cast<unsigned char>(text[i] - '0');
  }
}

// Decimal text of a 128-bit integer, without leading zeros ("" for 0).
std::string U128Text(u128 v) {
  constexpr std::uint64_t kTen19 = 10000000000000000000ULL;
  char buffer[48];
  if (v <= UINT64_MAX) {
    if (v == 0) return {};
    auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(v));
    return std::string(buffer, r.ptr);
  }
  const std::string high = U128Text(v / kTen19);
  auto r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(v % kTen19));
  std::string low(buffer, r.ptr);
  return high + std::string(19 - low.size(), '0') + low;
}

// Digits of integer part `whole` followed by the binary fraction `fraction` / 2^bits;
// bits <= 124 keeps fraction * 10 within 128 bits.
DecimalDigits FromWholeAndFraction(const std::string& whole, u128 fraction, int bits, int count) {
  DecimalDigits out;
  int held = 0;
  if (!whole.empty()) {
    out.exponent = static_cast<int>(whole.size()) - 1;
    AppendDigits(out, held, count, whole.data(), whole.size());
  } else {
    out.exponent = -1;
  }
  const u128 mask = (u128{1} << bits) - 1;
  while (held < count && fraction != 0) {
    fraction *= 10;
    const auto digit = static_cast<unsigned char>(fraction >> bits);
    fraction &= mask;
    if (held == 0 && digit == 0) {
      --out.exponent;  // leading zero of a value below 1
      continue;
    }
    out.digits[static_cast<std::size_t>(held++)] = digit;
  }
  return out;  // digits past the end of the expansion stay 0
}

// Little-endian base-2^32 big integer, just enough for the exact expansion.
using BigInt = std::vector<std::uint32_t>;

void MultiplySmall(BigInt& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : n) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

std::uint32_t DivideSmall(BigInt& n, std::uint32_t divisor) {
  std::uint64_t remainder = 0;
  for (std::size_t i = n.size(); i-- > 0;) {
    const std::uint64_t current = (remainder << 32) | n[i];
    n[i] = static_cast<std::uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  while (!n.empty() && n.back() == 0) n.pop_back();
  return static_cast<std::uint32_t>(remainder);
}

std::string BigText(BigInt n) {
  std::vector<std::uint32_t> chunks;  // base 10^9, least significant first
  while (!n.empty()) chunks.push_back(DivideSmall(n, 1000000000U));
  std::string text = std::to_string(chunks.back());
  for (std::size_t i = chunks.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(chunks[i]);
    text += std::string(9 - part.size(), '0') + part;
  }
  return text;
}

}  // namespace

DecimalDigits TruncatedDigitsBig(long double value, int count) {
  const BinaryParts parts = Decompose(value);
  BigInt n{static_cast<std::uint32_t>(parts.mantissa), static_cast<std::uint32_t>(parts.mantissa >> 32)};
  while (!n.empty() && n.back() == 0) n.pop_back();
  // m * 2^e is the integer m * 2^e for e >= 0, and m * 5^-e / 10^-e below.
  const bool fraction = parts.exponent < 0;
  const int scale = fraction ? -parts.exponent : 0;  // value = n / 10^scale
  const std::uint32_t base = fraction ? 5 : 2;
  const int step = fraction ? 13 : 31;  // the largest powers that fit one 32-bit factor
  const auto power = [base](int k) {
    std::uint32_t p = 1;
    for (int i = 0; i < k; ++i) p *= base;
    return p;
  };
  int remaining = fraction ? -parts.exponent : parts.exponent;
  for (; remaining >= step; remaining -= step) MultiplySmall(n, power(step));
  MultiplySmall(n, power(remaining));
  const std::string text = BigText(n);
  DecimalDigits out;
  out.exponent = static_cast<int>(text.size()) - 1 - scale;
  int held = 0;
  AppendDigits(out, held, count, text.data(), text.size());
  return out;
}

DecimalDigits TruncatedDigits(long double value, int count) {
  const BinaryParts parts = Decompose(value);
  const int bitLength = 64 - __builtin_clzll(parts.mantissa);
  if (parts.exponent >= 0) {
    if (bitLength + parts.exponent <= 128) {
      const std::string whole = U128Text(u128{parts.mantissa} << parts.exponent);
      return FromWholeAndFraction(whole, 0, 1, count);
    }
  } else if (-parts.exponent <= 124) {
    const int bits = -parts.exponent;
    const std::uint64_t whole = bits >= 64 ? 0 : parts.mantissa >> bits;
    const u128 fraction = u128{parts.mantissa} & ((u128{1} << bits) - 1);
    return FromWholeAndFraction(U128Text(whole), fraction, bits, count);
  }
  return TruncatedDigitsBig(value, count);
}
