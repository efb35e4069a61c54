#pragma once
// One line of a text-point file as the Import command reads it: "x y z" or
// "number x y z", separated by blanks, tabs or commas, leading blanks allowed.
#include <optional>
#include <string>
#include <string_view>

struct TextPoint {
  double x = 0, y = 0, z = 0;
};

// A line that writes its decimals with commas ("500000,5 4500000,25 12,75"):
// a comma between two digits while blanks or tabs separate the fields. With
// its commas read as separators it would give a shifted point.
bool CommaDecimalLine(std::string_view line);

struct TextPointLine {
  // kIgnored: blank, too short, a comment ("#", "/") or a point at grid
  // (0, 0); kUnreadable: any other line that gives no point.
  enum Kind { kPoint, kIgnored, kUnreadable } kind = kIgnored;
  TextPoint point;
};

TextPointLine ParseTextPointLine(std::string line);
