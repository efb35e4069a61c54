#include "sondarix/survey/DepthCorrection.h"

#include <cmath>

#include "platform/NumberText.h"

namespace {

std::string ProfileDepthMessage(double depth, size_t profileLines) {
  const std::string told = "Echosounder depth " + FloatToStr(depth) + " m ";
  const std::string consequence = ": the depth cannot be corrected and no sounding is recorded.";
  if (profileLines == 0)
    return told + "cannot be corrected: the sound-velocity profile's column is empty. No sounding is recorded.";
  const std::string deepest = IntToStr(static_cast<int>(profileLines - 1));
  if (depth > 0)
    return told + "is beyond the sound-velocity profile's deepest entry (" + deepest + " m)" + consequence +
           " Raise Max Depth in the Sound Velocity window and build the SV column again.";
  return told + "is outside the sound-velocity profile (0 to " + deepest + " m)" + consequence;
}

}  // namespace

ProfileDepthError::ProfileDepthError(double depth, size_t profileLines)
    : ConversionError(ProfileDepthMessage(depth, profileLines)) {}

double ProfileVelocity(const std::vector<std::string>& profile, double depth) {
  const double line = std::trunc(depth + 0.5);
  // Checked as a real number first: a cast of an out-of-range double to an
  // index is undefined.
  if (!(line >= 0) || line >= static_cast<double>(profile.size())) throw ProfileDepthError(depth, profile.size());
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
