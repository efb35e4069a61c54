#pragma once
// The Helmert result boxes show the negated unknowns (WGS 84 to local), but a
// datum's seven parameters take that datum to WGS 84. The forward value is the
// box value with the opposite sign; since fixed notation rounds half away from
// zero, negating the text gives exactly the text of the negated number with
// the same decimals, and a text that rounded to zero stays unsigned.
#include <string>

std::string ForwardParameterText(const std::string& boxText);
