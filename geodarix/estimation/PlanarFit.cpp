#include "geodarix/estimation/PlanarFit.h"

#include "geodarix/estimation/ReportText.h"
#include "geodarix/files/StringGridModel.h"

std::vector<PlanarControlPoint> ReadPlanarControlPoints(const StringGridModel& grid) {
  std::vector<PlanarControlPoint> points;
  points.reserve(static_cast<size_t>(grid.RowCount() > 1 ? grid.RowCount() - 1 : 0));
  for (int row = 1; row < grid.RowCount(); ++row)
    points.push_back({CellNumber(grid, 1, row), CellNumber(grid, 2, row), CellNumber(grid, 3, row),
                      CellNumber(grid, 4, row)});
  return points;
}

PlanarFit FitPlanar(const std::vector<PlanarControlPoint>& points, int unknowns, PlanarDesignRows design) {
  NormalEquations normal(unknowns);
  long double rowX[kMaxUnknowns] = {};
  long double rowY[kMaxUnknowns] = {};
  for (const PlanarControlPoint& p : points) {
    design(p, rowX, rowY);
    normal.AddObservation(rowX, p.xNew);
    normal.AddObservation(rowY, p.yNew);
  }
  PlanarFit fit;
  fit.x = normal.Solve();
  fit.adjusted.reserve(points.size() * 2);
  fit.residuals.reserve(points.size() * 2);
  for (const PlanarControlPoint& p : points) {
    design(p, rowX, rowY);
    const long double observed[2] = {p.xNew, p.yNew};
    const long double* rows[2] = {rowX, rowY};
    for (int k = 0; k < 2; ++k) {
      const long double v = RowTimesVector(rows[k], fit.x, unknowns) - observed[k];
      const long double adjusted = observed[k] + v;
      fit.adjusted.push_back(adjusted);
      fit.residuals.push_back(adjusted - observed[k]);
    }
  }
  return fit;
}

void WritePlanarReportHead(ReportWriter& report, const std::string& title, const StringGridModel& grid) {
  report.Reserve(160 * static_cast<size_t>(grid.RowCount()) + 512);
  for (const char* line : {title.c_str(), "", "INPUT DATA; IDENTICAL CONTROL POINTS IN BOTH SYSTEM", ""})
    report.Line(line);
  for (int row = 0; row < grid.RowCount(); ++row) report.Line(GridRowLine(grid, row));
}

void WritePlanarFitSections(ReportWriter& report, const StringGridModel& grid, const PlanarFit& fit) {
  const std::vector<long double>* sections[2] = {&fit.adjusted, &fit.residuals};
  const char* headings[2] = {"ADJUSTED COORDINATES", "RESIDUALS OF TARGET COORDINATES"};
  for (int s = 0; s < 2; ++s) {
    report.Line();
    report.Line(headings[s]);
    report.Line();
    const int decimals = DistanceDecimals();
    const std::vector<long double>& values = *sections[s];
    for (size_t i = 0; i + 1 < values.size(); i += 2)
      report.Begin()
          .Add(grid.Cell(0, static_cast<int>(i / 2) + 1))
          .Add("\t")
          .Add(FixedText(values[i], decimals))
          .Add("\t")
          .Add(FixedText(values[i + 1], decimals));
  }
}
