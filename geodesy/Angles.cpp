// Degree/radian conversion and the integer text used as the failure result.
#include "geodesy/Constants.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"

using geodesy_detail::kPi;

long double ConvertAngle(long double value, std::string unit) {
  if (unit == "r" || unit == "R") return value * kPi / 180;
  if (unit == "d" || unit == "D") return value * 180 / kPi;
  return 0;
}

std::string IntegerText(int n) { return IntToStr(n); }
