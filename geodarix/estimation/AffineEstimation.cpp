#include "geodarix/estimation/AffineEstimation.h"

#include "geodarix/files/StringGridModel.h"
#include "platform/NumberText.h"

namespace {

void AffineDesignRows(const PlanarControlPoint& p, long double* rowX, long double* rowY) {
  const long double x[kAffineUnknowns] = {1, p.x, p.y, 0, 0, 0};
  const long double y[kAffineUnknowns] = {0, 0, 0, 1, p.x, p.y};
  for (int k = 0; k < kAffineUnknowns; ++k) {
    rowX[k] = x[k];
    rowY[k] = y[k];
  }
}

}  // namespace

PlanarFit EstimateAffine(const StringGridModel& controlPoints) {
  return FitPlanar(ReadPlanarControlPoints(controlPoints), kAffineUnknowns, AffineDesignRows);
}

std::array<std::string, kAffineUnknowns> AffineParameterTexts(const PlanarFit& fit) {
  std::array<std::string, kAffineUnknowns> texts;
  for (int k = 0; k < kAffineUnknowns; ++k) texts[k] = FloatToStr(fit.x[k]);
  return texts;
}

std::string AffineReport(const StringGridModel& controlPoints, const PlanarFit& fit) {
  ReportWriter report;
  WritePlanarReportHead(report, "SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT", controlPoints);
  // Adjusted values and residuals mean something only with redundancy (m - 6 > 0).
  if (fit.adjusted.size() > kAffineUnknowns) WritePlanarFitSections(report, controlPoints, fit);
  for (const char* line : {"", "TRANSFORMATION PARAMETERS", ""}) report.Line(line);
  const char* names[kAffineUnknowns] = {"A0:\t", "A1:\t", "A2:\t", "B0:\t", "B1:\t", "B2:\t"};
  const auto texts = AffineParameterTexts(fit);
  for (int k = 0; k < kAffineUnknowns; ++k) report.Begin().Add(names[k]).Add(texts[k]);
  return report.Take();
}
