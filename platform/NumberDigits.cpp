#include "platform/NumberDigits.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using u128 = unsigned __int128;
using number_digits_detail::BinaryParts;
using number_digits_detail::Decompose;

// Appends the decimal digits of `text` to `out` until `count` digits are held.
void AppendDigits(DecimalDigits& out, int& held, int count, const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length && held < count; ++i) {
    out.digits[static_cast<std::size_t>(held++)] = static_cast<unsigned char>(text[i] - '0');
  }
}

constexpr std::uint64_t kTen19 = 10000000000000000000ULL;

// How many decimal digits of a binary fraction with `bits` bits one 128-bit
// multiplication yields: fraction * 10^k stays below 2^128 while
// bits + bitlength(10^k) <= 128 (and the digits fit one 64-bit word).
constexpr auto kDigitsPerStep = [] {
  std::array<unsigned char, 125> steps{};
  for (int bits = 1; bits <= 124; ++bits) {
    int k = 1;
    while (k < 19) {
      int length = 0;
      for (std::uint64_t p = kPowersOfTen[static_cast<std::size_t>(k + 1)]; p != 0; p >>= 1) ++length;
      if (bits + length > 128) break;
      ++k;
    }
    steps[static_cast<std::size_t>(bits)] = static_cast<unsigned char>(k);
  }
  return steps;
}();

// Writes the `width` lowest decimal digits of `v` (leading zeros included) as
// digit values 0..9 ending just before `end`; two digits per division keeps
// the chain of dependent divisions short.
void WriteDigits(std::uint64_t v, unsigned char* end, int width) {
  for (; width >= 2; width -= 2) {
    const auto pair = static_cast<unsigned>(v % 100);
    v /= 100;
    *--end = static_cast<unsigned char>(pair % 10);
    *--end = static_cast<unsigned char>(pair / 10);
  }
  if (width == 1) *--end = static_cast<unsigned char>(v % 10);
}

int DigitCount(std::uint64_t v) {
  int n = 1;
  while (n < 20 && v >= kPowersOfTen[static_cast<std::size_t>(n)]) ++n;
  return n;
}

// Digit buffer for a whole part (at most 39 digits for 128 bits).
struct WholeDigits {
  std::array<unsigned char, 40> digits{};
  int length = 0;  // 0 for a zero whole part
};

WholeDigits WholeText(u128 v) {
  WholeDigits out;
  if (v == 0) return out;
  if (v <= UINT64_MAX) {
    out.length = DigitCount(static_cast<std::uint64_t>(v));
    WriteDigits(static_cast<std::uint64_t>(v), out.digits.data() + out.length, out.length);
    return out;
  }
  const u128 high = v / kTen19;
  const auto low = static_cast<std::uint64_t>(v % kTen19);
  const WholeDigits head = WholeText(high);
  out = head;
  out.length = head.length + 19;
  WriteDigits(low, out.digits.data() + out.length, 19);
  return out;
}

// Digits of the whole part followed by the binary fraction `fraction` / 2^bits
// (bits <= 124), several digits per 128-bit multiplication.
DecimalDigits FromWholeAndFraction(const WholeDigits& whole, u128 fraction, int bits, int count) {
  DecimalDigits out;
  int held = 0;
  if (whole.length > 0) {
    out.exponent = whole.length - 1;
    for (int i = 0; i < whole.length && held < count; ++i) out.digits[static_cast<std::size_t>(held++)] = whole.digits[static_cast<std::size_t>(i)];
  } else {
    out.exponent = -1;
  }
  const u128 mask = (u128{1} << bits) - 1;
  const int fullStep = kDigitsPerStep[static_cast<std::size_t>(bits)];
  while (held < count && fraction != 0) {
    // Once a digit is held, only the missing ones are worth generating.
    const int step = held == 0 ? fullStep : std::min(fullStep, count - held);
    fraction *= kPowersOfTen[static_cast<std::size_t>(step)];
    const auto chunk = static_cast<std::uint64_t>(fraction >> bits);
    fraction &= mask;
    std::array<unsigned char, 20> chunkDigits{};
    WriteDigits(chunk, chunkDigits.data() + step, step);
    int i = 0;
    if (held == 0) {  // leading zeros of a value below 1 move the exponent
      while (i < step && chunkDigits[static_cast<std::size_t>(i)] == 0) ++i;
      out.exponent -= i;
    }
    for (; i < step && held < count; ++i) out.digits[static_cast<std::size_t>(held++)] = chunkDigits[static_cast<std::size_t>(i)];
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
  // One result object for every way, so it is built in place: a copy of
  // freshly written digits would wait on their stores.
  DecimalDigits out;
  if (std::uint64_t digits = 0; TruncatedDigitsInteger(value, count, digits, out.exponent)) {
    WriteDigits(digits, out.digits.data() + count, count);
    return out;
  }
  const BinaryParts parts = Decompose(value);
  const int bitLength = 64 - __builtin_clzll(parts.mantissa);
  if (parts.exponent >= 0) {
    if (bitLength + parts.exponent <= 128) {
      out = FromWholeAndFraction(WholeText(u128{parts.mantissa} << parts.exponent), 0, 1, count);
      return out;
    }
  } else if (-parts.exponent <= 124) {
    const int bits = -parts.exponent;
    const std::uint64_t whole = bits >= 64 ? 0 : parts.mantissa >> bits;
    const u128 fraction = u128{parts.mantissa} & ((u128{1} << bits) - 1);
    out = FromWholeAndFraction(WholeText(whole), fraction, bits, count);
    return out;
  }
  out = TruncatedDigitsBig(value, count);
  return out;
}
