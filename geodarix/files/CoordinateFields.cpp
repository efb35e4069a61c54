#include "geodarix/files/CoordinateFields.h"

#include <algorithm>
#include <array>

#include "platform/NumberParsing.h"
#include "platform/TemplateScanner.h"

namespace {

// "%s %lf %lf ..." (named) and "%lf %lf ..." with 0 .. kMaxLayoutNumbers numbers.
const std::string& LayoutTemplate(bool named, int numbers) {
  static const auto templates = [] {
    std::array<std::array<std::string, kMaxLayoutNumbers + 1>, 2> all;
    for (int k = 0; k <= kMaxLayoutNumbers; ++k) {
      for (int n = 0; n < k; ++n) all[0][k] += n == 0 ? "%lf" : " %lf";
      all[1][k] = "%s" + std::string(k > 0 ? " " : "") + all[0][k];
    }
    return all;
  }();
  return templates[named ? 1 : 0][static_cast<size_t>(numbers)];
}

// One reading: the name when asked for, then up to `numbers` numbers.
int ReadFields(std::string_view line, std::string* name, int numbers, double* values) {
  numbers = std::clamp(numbers, 0, kMaxLayoutNumbers);
  // Every slot starts as the first number's; the used ones are set below.
  std::array<ScanSlot, kMaxLayoutNumbers + 1> slots{
      &values[0], &values[0], &values[0], &values[0], &values[0], &values[0], &values[0], &values[0]};
  size_t used = 0;
  if (name != nullptr) slots[used++] = ScanSlot(name);
  for (int k = 0; k < numbers; ++k) slots[used++] = ScanSlot(&values[k]);
  const int read = ScanTemplate(line, LayoutTemplate(name != nullptr, numbers),
                                std::span<const ScanSlot>(slots.data(), used));
  return std::max(read, 0);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithWord(std::string_view field, std::string_view word) {
  if (field.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(field[i]) != word[i]) return false;
  return true;
}

bool IsRefusedNumber(std::string_view field) {
  if (!field.empty() && (field[0] == '+' || field[0] == '-')) field.remove_prefix(1);
  if (StartsWithWord(field, "nan") || StartsWithWord(field, "inf") || StartsWithWord(field, "0x")) return true;
  // A decimal number that the scanner refuses although it begins like one overflows.
  const bool numeric = !field.empty() && (IsDigit(field[0]) || (field[0] == '.' && field.size() > 1 && IsDigit(field[1])));
  if (!numeric) return false;
  // Without an exponent, fewer than 300 characters stay far inside a double's range.
  if (field.size() < 300 && field.find_first_of("eE") == std::string_view::npos) return false;
  double value = 0;
  return ScanTemplate(field, "%lf", {&value}) != 1;
}

}  // namespace

void BlankSeparators(std::string& line) { BlankSeparators(std::span<char>(line.data(), line.size())); }

void BlankSeparators(std::span<char> line) {
  std::replace_if(line.begin(), line.end(), [](char c) { return c == ',' || c == '\t'; }, ' ');
}

int ReadNamedFields(std::string_view line, int numbers, std::string& name, double* values) {
  return ReadFields(line, &name, numbers, values);
}

int ReadNumberFields(std::string_view line, int numbers, double* values) {
  return ReadFields(line, nullptr, numbers, values);
}

bool HasRefusedNumber(std::string_view line, int fields) {
  size_t at = 0;
  for (int index = 0; index <= fields; ++index) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) return false;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (index > 0 && IsRefusedNumber(line.substr(at, end - at))) return true;
    at = end;
  }
  return false;
}

namespace {

// The separators of a line: blanks, and the commas and TABs BlankSeparators turns into blanks.
bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }
// Bytes the scanner takes for white space, besides those.
bool IsOtherSpace(char c) { return c >= '\n' && c <= '\r'; }

// Reads the field that starts at `at` as a plain decimal number, as the
// scanner reads it ("%lf"), in one walk: true with `end` just past it when
// the field is one. Without an exponent and below 300 characters such a
// number never overflows, so the program never refuses it.
bool ReadPlainNumber(std::string_view line, size_t at, size_t& end, double& value) {
  DecimalParts parts;
  size_t i = at;
  if (line[i] == '-' || line[i] == '+') parts.negative = line[i++] == '-';
  int significant = 0;
  const size_t integerStart = i;
  i = AddMantissaDigits(parts, line, i, false, significant);
  bool digit = i > integerStart;
  if (i < line.size() && line[i] == '.') {
    const size_t fractionStart = ++i;
    i = AddMantissaDigits(parts, line, i, true, significant);
    digit = digit || i > fractionStart;
  }
  if (!digit || (i < line.size() && !IsSeparator(line[i])) || i - at >= 300) return false;
  end = i;
  return ConvertDecimal(line.substr(at, i - at), parts, value);
}

}  // namespace

int LineFields::NamedCount(int n) const {
  if (count == 0) return 0;
  int read = 1;
  while (read <= n && read < count && plain[static_cast<size_t>(read)]) ++read;
  return read;
}

int LineFields::NumberCount(int n) const {
  int read = 0;
  while (read < n && read < count && plain[static_cast<size_t>(read)]) ++read;
  return read;
}

bool SplitLineFields(std::string_view line, int numbers, LineFields& fields) {
  numbers = std::clamp(numbers, 0, kMaxLayoutNumbers);
  fields.count = 0;
  size_t at = 0;
  const size_t size = line.size();
  while (fields.count <= numbers) {
    while (at < size && IsSeparator(line[at])) ++at;
    if (at >= size) break;
    const auto index = static_cast<size_t>(fields.count);
    size_t end = at;
    fields.plain[index] = ReadPlainNumber(line, at, end, fields.values[index]);
    if (!fields.plain[index]) {
      // A word: the scanner's "%lf" takes none of it. After the name it must
      // not be one the check for refused numbers would look into.
      const char c = line[at];
      const bool mayBeNumber = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
      const bool mayBeRefused = c == 'n' || c == 'N' || c == 'i' || c == 'I';
      if (mayBeNumber || (index > 0 && mayBeRefused)) return false;
      for (end = at; end < size && !IsSeparator(line[end]); ++end) {
        if (IsOtherSpace(line[end])) return false;
      }
    }
    if (index == 0) fields.first = line.substr(at, end - at);
    ++fields.count;
    at = end;
  }
  return true;
}
