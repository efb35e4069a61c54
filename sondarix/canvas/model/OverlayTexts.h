#pragma once
// The texts the canvas writes over its drawing: grid labels, the scale-bar
// label and the current depth and speed box.
#include <QString>

// A grid label: "0.#" for steps of 1 or more, "0.###" below, with more
// decimals for steps below a millimetre so that neighbouring labels differ.
QString GridLabel(double value, double step);

// "2.0 km", "100 m", "50 cm", "5 mm", "0.2 mm" for a scale-bar length in metres.
QString ScaleBarLabel(double length);

// The four parts of the current depth and speed box, left to right: the depth
// without its centimetre digit (large), that digit with "m" and an optional
// second depth (small), the speed (large) and its unit (small). Empty parts
// take no room.
struct DepthBoxTexts {
  QString Large, Small, Speed, Unit;
};
DepthBoxTexts CurrentDepthTexts(double depthHi, double depthLo, bool showDepth, double speed,
                                bool showSpeed);
