#pragma once
// Reads the fields of one layout line as white-space-separated words (the
// C locale's white space: blank, tab, CR, LF, vertical tab, form feed).
// Reading stops at the first field that does not parse: that call and every
// later one fail and leave their targets as they were, so the targets keep
// their defaults: a record reads its fields in one sequence and checks
// Failed() once.
#include <cstdint>
#include <string_view>

class LayoutFields {
 public:
  explicit LayoutFields(std::string_view line) : line_(line) {}

  // The next word, or empty at the end of the line (which is a failure too).
  std::string_view Word();
  // A decimal integer with optional sign, within 32 bits.
  bool Int(int32_t& value);
  // A decimal real: sign, digits, point and exponent; no inf, nan or hex.
  bool Real(double& value);
  // Everything after the last word read, untouched.
  std::string_view Rest() const { return line_.substr(position_); }
  bool Failed() const { return failed_; }

  static bool IsSpace(char c);

 private:
  std::string_view line_;
  std::size_t position_ = 0;
  bool failed_ = false;
};
