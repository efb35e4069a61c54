#pragma once
// Six-parameter two-dimensional affine transformation estimated from control
// points: X' = A0 + A1 X + A2 Y, Y' = B0 + B1 X + B2 Y.
#include <array>
#include <string>
#include <vector>

#include "geodarix/estimation/PlanarFit.h"

class StringGridModel;

constexpr int kAffineUnknowns = 6;

// Reads the control-point grid and fits the model; x holds A0, A1, A2, B0, B1, B2.
// Throws ConversionError for a cell that is not a number and
// SingularNormalMatrix when the source points do not span the plane.
PlanarFit EstimateAffine(const StringGridModel& controlPoints);

// A0 .. B2 in the general number format, as the labels and the report show them.
std::array<std::string, kAffineUnknowns> AffineParameterTexts(const PlanarFit& fit);

// The calculation report, its lines separated by line feeds.
std::string AffineReport(const StringGridModel& controlPoints, const PlanarFit& fit);
