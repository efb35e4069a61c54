#pragma once
// Turns the echosounder's raw depths into true depths: scaled by the sound
// velocity against the sounder's own 1500 m/s and deepened by the
// transducer draft. The velocity is one value for the whole water column, or
// per metre from a sound-velocity profile column (line k holds the velocity
// at k metres).
#include <string>
#include <vector>

struct CorrectedDepths {
  double trueHi = 0;
  double trueLo = 0;
  double velocityUsed = 0;  // the velocity of the high-frequency correction
};

// The velocity for a depth from a profile column: the line nearest to the
// depth (rounded half up). A depth outside the profile (negative, beyond its
// last line, or not a number) and a line that is no number raise
// ConversionError, so a depth is never corrected with a made-up velocity.
double ProfileVelocity(const std::vector<std::string>& profile, double depth);

// profile: nullptr for the single velocity. Throws ConversionError from the
// profile lookup; then nothing is corrected.
CorrectedDepths CorrectDepths(double rawHi, double rawLo, double draft, double soundVelocity,
                              const std::vector<std::string>* profile);
