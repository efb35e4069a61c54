#pragma once
// One line of a text-point file as the Import command reads it: "x y z" or
// "number x y z", separated by blanks, tabs or commas.
#include <optional>
#include <string>

struct TextPoint {
  double x = 0, y = 0, z = 0;
};

// The point of a line, or none when the line is a comment, too short, not
// three or four numbers, or at grid (0, 0).
std::optional<TextPoint> ParseTextPointLine(std::string line);
