#pragma once
// The fields of one line of a coordinate text: any run of blanks, TABs and
// commas separates them, "." is the decimal mark. A line is read first as a
// name and numbers and, for some layouts, again as numbers only; the number
// of fields read picks the layout. Reading stops at the first field that does
// not begin with a number.
#include <string>
#include <string_view>

// The most numbers a layout reads after its name.
constexpr int kMaxLayoutNumbers = 7;

// Replaces every comma and TAB of the line by a blank, in place.
void BlankSeparators(std::string& line);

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
