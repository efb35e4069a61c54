#pragma once
// The fields of one line of a coordinate text: any run of blanks, TABs and
// commas separates them, "." is the decimal mark. A line is read first as a
// name and numbers and, for some layouts, again as numbers only; the number
// of fields read picks the layout. Reading stops at the first field that does
// not begin with a number.
#include <array>
#include <span>
#include <string>
#include <string_view>

// The most numbers a layout reads after its name.
constexpr int kMaxLayoutNumbers = 7;

// Replaces every comma and TAB of the line by a blank, in place.
void BlankSeparators(std::string& line);
void BlankSeparators(std::span<char> line);

// The first reading: the first field as the name, then up to `numbers` numbers
// (at most kMaxLayoutNumbers) into `values`. Returns the count of fields read,
// the name included; 0 for an empty line.
int ReadNamedFields(std::string_view line, int numbers, std::string& name, double* values);

// The second reading: up to `numbers` numbers from the first field on.
int ReadNumberFields(std::string_view line, int numbers, double* values);

// True when one of the fields 1 .. `fields` (field 0 is the name) is a number
// the C library would read but this program refuses: "nan", "inf",
// hexadecimal ("0x10") or out of the range of a double. Reading would stop at
// such a field, or read only its "0", and take the line for a layout it does
// not hold, so such a line is skipped instead.
bool HasRefusedNumber(std::string_view line, int fields);

// The first 1 + `numbers` fields of a line taken in one pass, for the common
// line whose fields are each a plain decimal number (optional sign, digits
// with at most one ".", no exponent) or a word: a field that cannot begin a
// number, and after the first field none beginning with "n" or "i" either,
// which might be "nan" or "inf". The two readings above and the check for
// refused numbers then follow from it without scanning again.
struct LineFields {
  int count = 0;  // fields present, at most 1 + numbers
  std::string_view first;
  std::array<bool, kMaxLayoutNumbers + 1> plain{};  // field i is a plain number
  std::array<double, kMaxLayoutNumbers + 1> values{};

  // What ReadNamedFields(line, n, ...) returns, and ReadNumberFields(line, n, ...), for n <= numbers.
  int NamedCount(int n) const;
  int NumberCount(int n) const;
};

// Commas and TABs count as blanks, so the line need not be blanked first.
// False when one of those fields might read otherwise ("1e5", "0x1", "12a",
// "-nan"), or when the line holds other white space: then only the readings
// above tell what the (blanked) line holds.
bool SplitLineFields(std::string_view line, int numbers, LineFields& fields);
