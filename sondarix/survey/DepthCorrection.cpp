#include "sondarix/survey/DepthCorrection.h"

#include <cmath>

#include "platform/NumberText.h"

double ProfileVelocity(const std::vector<std::string>& profile, double depth) {
  const double line = std::trunc(depth + 0.5);
  // Checked as a real number first: a cast of an out-of-range double to an
  // index is undefined.
  if (!(line >= 0) || line >= static_cast<double>(profile.size())) return static_cast<double>(StrToFloat(""));
  return static_cast<double>(StrToFloat(profile[static_cast<size_t>(line)]));
}

CorrectedDepths CorrectDepths(double rawHi, double rawLo, double draft, double soundVelocity,
                              const std::vector<std::string>* profile) {
  CorrectedDepths out;
  if (!profile) {
    out.trueHi = rawHi * soundVelocity / 1500 + draft;
    out.trueLo = rawLo * soundVelocity / 1500 + draft;
    out.velocityUsed = soundVelocity;
    return out;
  }
  const double velocityLo = ProfileVelocity(*profile, rawLo);
  const double velocityHi = ProfileVelocity(*profile, rawHi);
  out.trueLo = rawLo * velocityLo / 1500 + draft;
  out.trueHi = rawHi * velocityHi / 1500 + draft;
  out.velocityUsed = velocityHi;
  return out;
}
