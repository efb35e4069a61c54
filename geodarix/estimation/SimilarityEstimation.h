#pragma once
// Four-parameter two-dimensional similarity transformation estimated from
// control points: X' = a0 + a X + b Y, Y' = b0 - b X + a Y, reported as the
// origin (a0, b0), a rotation t and a scale k with a = k cos t, b = k sin t.
#include <array>
#include <string>
#include <vector>

#include "geodarix/estimation/PlanarFit.h"

class StringGridModel;

constexpr int kSimilarityUnknowns = 4;

// x holds a0, b0, a, b. Throws ConversionError for a cell that is not a
// number and SingularNormalMatrix when the source points coincide.
PlanarFit EstimateSimilarity(const StringGridModel& controlPoints);

struct SimilarityRotation {
  long double degrees;  // t, between -90 and +90 degrees
  long double scale;    // k, negative when the rotation is t + 180 degrees
};

// t from the one-argument arc tangent of b / a (pi / 2 when a is exactly 0),
// k = b / sin t, or a when b is exactly 0. Stored values rely on this form.
SimilarityRotation SimilarityRotationOf(long double a, long double b);

// X origin, Y origin, rotation in degrees and scale in the general number
// format, as the labels aa0, aa1, bb0, bb1 and the report show them.
std::array<std::string, kSimilarityUnknowns> SimilarityParameterTexts(const PlanarFit& fit);

// The calculation report, its lines separated by line feeds.
std::string SimilarityReport(const StringGridModel& controlPoints, const PlanarFit& fit);
