// Degree/radian conversion and the integer text used as the failure result.
#include "geodesy/Constants.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"

long double ConvertAngle(long double value, std::string unit) {
  if (unit == "r" || unit == "R") return geodesy_detail::DegreesToRadians(value);
  if (unit == "d" || unit == "D") return geodesy_detail::RadiansToDegrees(value);
  return 0;
}

std::string IntegerText(int n) { return IntToStr(n); }
