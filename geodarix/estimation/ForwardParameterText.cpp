#include "geodarix/estimation/ForwardParameterText.h"

#include <algorithm>

std::string ForwardParameterText(const std::string& boxText) {
  if (!boxText.empty() && boxText.front() == '-') return boxText.substr(1);
  const bool hasNonZeroDigit =
      std::any_of(boxText.begin(), boxText.end(), [](char c) { return c >= '1' && c <= '9'; });
  const bool isInfinity = boxText == "INF";
  if (!hasNonZeroDigit && !isInfinity) return boxText;
  return "-" + boxText;
}
