#pragma once
// Running one template on one line through glibc sscanf and through our
// scanner, and comparing the two; shared by the oracle test and the fuzzer.
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/TemplateScanner.h"

namespace scan_oracle {

// At most this many assigned conversions, and lines shorter than a cell.
constexpr std::size_t kMaxSlots = 20;
constexpr std::size_t kCellBytes = 512;

// What a template assigns, in order: i int, l long, f float, d double,
// L long double, s text. Nothing when the scanner does not support the template.
inline std::optional<std::vector<char>> Kinds(const std::string& templ) {
  std::vector<char> kinds;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] != '%') continue;
    if (++i >= templ.size()) return std::nullopt;
    const bool suppressed = templ[i] == '*';
    if (suppressed) ++i;
    long width = 0;
    while (i < templ.size() && std::isdigit(static_cast<unsigned char>(templ[i]))) {
      width = width * 10 + (templ[i++] - '0');
      if (width > INT_MAX / 10) return std::nullopt;
    }
    char length = 0;
    if (i < templ.size() && (templ[i] == 'l' || templ[i] == 'L')) length = templ[i++];
    if (i >= templ.size()) return std::nullopt;
    const char conversion = templ[i];
    char kind = 0;
    switch (conversion) {
      case 'd':
        if (length == 'L') return std::nullopt;
        kind = length == 'l' ? 'l' : 'i';
        break;
      case 'f': case 'e': case 'g': case 'E': case 'G':
        kind = length == 'L' ? 'L' : length == 'l' ? 'd' : 'f';
        break;
      case 's':
      case '[':
        if (length != 0) return std::nullopt;
        kind = 's';
        if (conversion == '[') {  // skip the set; a "]" first in it is a member
          ++i;
          if (i < templ.size() && templ[i] == '^') ++i;
          if (i < templ.size() && templ[i] == ']') ++i;
          i = templ.find(']', i);
          if (i == std::string::npos) return std::nullopt;
        }
        break;
      default:
        return std::nullopt;
    }
    if (!suppressed) kinds.push_back(kind);
  }
  return kinds;
}

// False when an assigned %s or %[ has a width that a cell cannot hold (the
// sanitizers check sscanf's writes against the width).
inline bool WidthsFitCells(const std::string& templ) {
  for (std::size_t i = 0; i + 1 < templ.size(); ++i) {
    if (templ[i] != '%' || templ[i + 1] == '*') continue;
    std::size_t j = i + 1;
    long width = 0;
    while (j < templ.size() && std::isdigit(static_cast<unsigned char>(templ[j])) && width < static_cast<long>(kCellBytes)) {
      width = width * 10 + (templ[j++] - '0');
    }
    while (j < templ.size() && std::isdigit(static_cast<unsigned char>(templ[j]))) ++j;
    if (width >= static_cast<long>(kCellBytes) && j < templ.size() && (templ[j] == 's' || templ[j] == '[')) {
      return false;
    }
  }
  return true;
}

// The template with every assigned integer conversion read as long long, to
// tell values that do not fit their type (undefined in C) from the others.
// Only for templates that Kinds() accepts.
inline std::string WidenIntegers(const std::string& templ) {
  std::string wide;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] != '%') {
      wide += templ[i];
      continue;
    }
    const std::size_t start = i++;
    const bool suppressed = templ[i] == '*';
    if (suppressed) ++i;
    const std::size_t widthStart = i;
    while (std::isdigit(static_cast<unsigned char>(templ[i]))) ++i;
    const std::string width = templ.substr(widthStart, i - widthStart);
    if (templ[i] == 'l' || templ[i] == 'L') ++i;
    if (templ[i] == '[') {
      ++i;
      if (templ[i] == '^') ++i;
      if (templ[i] == ']') ++i;
      i = templ.find(']', i);
    } else if (templ[i] == 'd' && !suppressed) {
      wide += "%" + width + "lld";
      continue;
    }
    wide += templ.substr(start, i - start + 1);
  }
  return wide;
}

struct Cell {
  alignas(16) std::array<unsigned char, kCellBytes> bytes;
};

struct GlibcResult {
  int count = 0;
  std::vector<Cell> cells;
};

// glibc sscanf in whatever LC_NUMERIC is in force; `slots` <= kMaxSlots.
inline GlibcResult RunGlibc(const std::string& line, const std::string& templ, std::size_t slots) {
  static std::array<Cell, kMaxSlots> scratch;
  for (auto& cell : scratch) cell.bytes.fill(0xA5);
  auto p = [&](int i) { return static_cast<void*>(scratch[static_cast<std::size_t>(i)].bytes.data()); };
  GlibcResult r;
  r.count = std::sscanf(line.c_str(), templ.c_str(), p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), p(8), p(9),
                        p(10), p(11), p(12), p(13), p(14), p(15), p(16), p(17), p(18), p(19));
  r.cells.assign(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(slots));
  return r;
}

// Our results, in typed storage that starts with values the scanner must not touch.
struct OurResult {
  int count = 0;
  std::vector<int> ints;
  std::vector<long> longs;
  std::vector<float> floats;
  std::vector<double> doubles;
  std::vector<long double> longDoubles;
  std::vector<std::string> texts;
};

constexpr int kUntouchedInt = 0x5A5A5A5A;
constexpr double kUntouchedFloat = -12345.5;
inline const char* const kUntouchedText = "<untouched>";

inline OurResult RunOurs(const std::string& line, const std::string& templ, const std::vector<char>& kinds) {
  OurResult r;
  const std::size_t n = kinds.size();
  r.ints.assign(n, kUntouchedInt);
  r.longs.assign(n, kUntouchedInt);
  r.floats.assign(n, static_cast<float>(kUntouchedFloat));
  r.doubles.assign(n, kUntouchedFloat);
  r.longDoubles.assign(n, kUntouchedFloat);
  r.texts.assign(n, kUntouchedText);
  std::vector<ScanSlot> slots;
  for (std::size_t i = 0; i < n; ++i) {
    switch (kinds[i]) {
      case 'i': slots.emplace_back(&r.ints[i]); break;
      case 'l': slots.emplace_back(&r.longs[i]); break;
      case 'f': slots.emplace_back(&r.floats[i]); break;
      case 'd': slots.emplace_back(&r.doubles[i]); break;
      case 'L': slots.emplace_back(&r.longDoubles[i]); break;
      default: slots.emplace_back(&r.texts[i]); break;
    }
  }
  r.count = ScanTemplate(line, templ, slots);
  return r;
}

inline bool ContainsNonDecimalNumber(const std::string& line) {
  std::string lower;
  for (const char c : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("inf") != std::string::npos || lower.find("nan") != std::string::npos ||
         lower.find("0x") != std::string::npos;
}

// False where C leaves glibc's result undefined (a value that does not fit its
// type) or where the scanner differs by design (inf, nan and hex are not numbers).
inline bool Defined(const std::string& line, const std::string& templ, const std::vector<char>& kinds,
                    const GlibcResult& glibc) {
  if (ContainsNonDecimalNumber(line)) return false;
  for (int i = 0; i < glibc.count; ++i) {
    const auto* bytes = glibc.cells[static_cast<std::size_t>(i)].bytes.data();
    long double value = 0;
    switch (kinds[static_cast<std::size_t>(i)]) {
      case 'f': { float v; std::memcpy(&v, bytes, sizeof v); value = v; break; }
      case 'd': { double v; std::memcpy(&v, bytes, sizeof v); value = v; break; }
      case 'L': std::memcpy(&value, bytes, sizeof value); break;
      default: continue;
    }
    if (!std::isfinite(value)) return false;
  }
  const GlibcResult wide = RunGlibc(line, WidenIntegers(templ), kinds.size());
  for (int i = 0; i < wide.count; ++i) {
    const char kind = kinds[static_cast<std::size_t>(i)];
    if (kind != 'i' && kind != 'l') continue;
    long long v;
    std::memcpy(&v, wide.cells[static_cast<std::size_t>(i)].bytes.data(), sizeof v);
    const bool fits = kind == 'i' ? (v >= INT32_MIN && v <= INT32_MAX) : (v > LLONG_MIN && v < LLONG_MAX);
    if (!fits) return false;
  }
  return true;
}

template <typename T>
bool SameBits(const unsigned char* glibcBytes, const T& ours) {
  if constexpr (std::is_same_v<T, long double>) return std::memcmp(glibcBytes, &ours, 10) == 0;
  return std::memcmp(glibcBytes, &ours, sizeof(T)) == 0;
}

// Empty when the two agree, else a description of the first difference.
inline std::string Compare(const GlibcResult& glibc, const OurResult& ours, const std::vector<char>& kinds) {
  if (glibc.count != ours.count) {
    return "count " + std::to_string(ours.count) + ", glibc " + std::to_string(glibc.count);
  }
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const bool assigned = static_cast<int>(i) < glibc.count;
    const unsigned char* g = glibc.cells[i].bytes.data();
    bool same = true;
    switch (kinds[i]) {
      case 'i': same = assigned ? SameBits(g, ours.ints[i]) : ours.ints[i] == kUntouchedInt; break;
      case 'l': same = assigned ? SameBits(g, ours.longs[i]) : ours.longs[i] == kUntouchedInt; break;
      case 'f':
        same = assigned ? SameBits(g, ours.floats[i]) : ours.floats[i] == static_cast<float>(kUntouchedFloat);
        break;
      case 'd': same = assigned ? SameBits(g, ours.doubles[i]) : ours.doubles[i] == kUntouchedFloat; break;
      case 'L': same = assigned ? SameBits(g, ours.longDoubles[i]) : ours.longDoubles[i] == kUntouchedFloat; break;
      default:
        same = assigned ? ours.texts[i] == reinterpret_cast<const char*>(g) : ours.texts[i] == kUntouchedText;
        break;
    }
    if (!same) return "slot " + std::to_string(i) + (assigned ? " differs" : " was written");
  }
  return {};
}

// One to four random edits of a line (deletions, insertions and changes of
// characters that matter to the templates, repeated runs), for corpora.
inline std::string Mutate(std::string line, std::mt19937& random) {
  static const std::string alphabet = "0123456789.,-+eE \t;:ABCDMSTf$*]^[";
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = line.empty() ? 0 : random() % (line.size() + 1);
    const char c = alphabet[random() % alphabet.size()];
    switch (random() % 4) {
      case 0:
        if (at < line.size()) line.erase(at, 1);
        break;
      case 1:
        line.insert(at, 1, c);
        break;
      case 2:
        if (at < line.size()) line[at] = c;
        break;
      default:
        if (at < line.size()) line.insert(at, line.substr(at, random() % 8));
        break;
    }
  }
  return line;
}

}  // namespace scan_oracle
