#pragma once
// Turns the echosounder's raw depths into true depths: scaled by the sound
// velocity against the sounder's own 1500 m/s and deepened by the
// transducer draft. The velocity is one value for the whole water column, or
// per metre from a sound-velocity profile column (line k holds the velocity
// at k metres).
#include <string>
#include <vector>

#include "platform/NumberText.h"

struct CorrectedDepths {
  double trueHi = 0;
  double trueLo = 0;
  double velocityUsed = 0;  // the velocity of the high-frequency correction
};

// A depth the profile column does not reach, told in the surveyor's terms:
// the depth and the profile's deepest entry.
class ProfileDepthError : public ConversionError {
 public:
  ProfileDepthError(double depth, size_t profileLines);
};

// The velocity for a depth from a profile column: the line nearest to the
// depth (rounded half up). A depth outside the profile (negative, beyond its
// last line, or not a number) raises ProfileDepthError and a line that is no
// number ConversionError, so a depth is never corrected with a made-up
// velocity.
double ProfileVelocity(const std::vector<std::string>& profile, double depth);

// profile: nullptr for the single velocity. Throws ProfileDepthError or
// ConversionError from the profile lookup; then nothing is corrected.
CorrectedDepths CorrectDepths(double rawHi, double rawLo, double draft, double soundVelocity,
                              const std::vector<std::string>* profile);
