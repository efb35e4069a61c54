#pragma once
// The least-squares fit shared by the two-dimensional estimations: n control
// points, each giving two observations (target X', Y'), unknowns solved from
// the normal equations, and the adjusted targets and residuals per point.
#include <string>
#include <vector>

#include "geodarix/estimation/NormalEquations.h"
#include "geodarix/estimation/ReportWriter.h"

class StringGridModel;

struct PlanarControlPoint {
  long double x, y;            // source (old) easting, northing
  long double xNew, yNew;      // target (new) easting, northing
};

struct PlanarFit {
  UnknownVector x{};                  // the unknowns in the model's order
  std::vector<long double> adjusted;  // X'1, Y'1, X'2, Y'2, ...: l + v
  std::vector<long double> residuals; // adjusted - l
};

// Fills the two design rows of one point (each `unknowns` values).
using PlanarDesignRows = void (*)(const PlanarControlPoint& p, long double* rowX, long double* rowY);

// Rows 1 .. RowCount-1 of a control-point grid: name, X old, Y old, X new,
// Y new by column position. Throws ConversionError for a cell that is not a number.
std::vector<PlanarControlPoint> ReadPlanarControlPoints(const StringGridModel& grid);

// Throws SingularNormalMatrix when the points do not determine the unknowns.
PlanarFit FitPlanar(const std::vector<PlanarControlPoint>& points, int unknowns, PlanarDesignRows design);

// Report parts shared by both pages: the title block with the input section,
// and the adjusted-coordinates and residual sections.
void WritePlanarReportHead(ReportWriter& report, const std::string& title, const StringGridModel& grid);
void WritePlanarFitSections(ReportWriter& report, const StringGridModel& grid, const PlanarFit& fit);
