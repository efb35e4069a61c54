#include "geodarix/estimation/SimilarityEstimation.h"

#include <cmath>

#include "geodarix/files/StringGridModel.h"
#include "platform/NumberText.h"

namespace {

// The double-precision pi widened, as every angle conversion of the suite uses.
constexpr long double kPi = 3.141592653589793;

void SimilarityDesignRows(const PlanarControlPoint& p, long double* rowX, long double* rowY) {
  rowX[0] = 1;
  rowX[1] = 0;
  rowX[2] = p.x;
  rowX[3] = p.y;
  rowY[0] = 0;
  rowY[1] = 1;
  rowY[2] = p.y;
  rowY[3] = -p.x;
}

}  // namespace

PlanarFit EstimateSimilarity(const StringGridModel& controlPoints) {
  return FitPlanar(ReadPlanarControlPoints(controlPoints), kSimilarityUnknowns, SimilarityDesignRows);
}

SimilarityRotation SimilarityRotationOf(long double a, long double b) {
  const long double t = a == 0 ? kPi / 2 : std::atan(b / a);
  const long double k = b != 0 ? b / std::sin(t) : a;
  return {t * 180 / kPi, k};
}

std::array<std::string, kSimilarityUnknowns> SimilarityParameterTexts(const PlanarFit& fit) {
  const SimilarityRotation r = SimilarityRotationOf(fit.x[2], fit.x[3]);
  return {FloatToStr(fit.x[0]), FloatToStr(fit.x[1]), FloatToStr(r.degrees), FloatToStr(r.scale)};
}

std::string SimilarityReport(const StringGridModel& controlPoints, const PlanarFit& fit) {
  ReportWriter report;
  WritePlanarReportHead(report, "4 PARAMETERS 2-D SIMILARITY TRANSFORMATION CALCULATION REPORT", controlPoints);
  if (fit.adjusted.size() > kSimilarityUnknowns) WritePlanarFitSections(report, controlPoints, fit);
  for (const char* line : {"", "TRANSFORMATION PARAMETERS", ""}) report.Line(line);
  const char* names[kSimilarityUnknowns] = {"X Origin:\t", "Y origin:\t", "Rotation:\t", "Scl. Fact:\t"};
  const auto texts = SimilarityParameterTexts(fit);
  for (int k = 0; k < kSimilarityUnknowns; ++k) report.Begin().Add(names[k]).Add(texts[k]);
  return report.Take();
}
