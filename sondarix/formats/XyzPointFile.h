#pragma once
// x, y, z text files onto a canvas layer, each point coloured by its z on a
// red-yellow-green-cyan-blue ramp. Points on a regular grid become filled
// cells of the grid's steps; other points single-pixel points.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/widgets/Colors.h"

class CanvasModel;

struct XyzTriples {
  std::vector<double> x, y, z;
};

// The colour of z on the ramp from min (red) to max (blue).
TColor DepthColor(double z, double min, double max);

// The triples of the file's usable lines; none when it cannot be opened.
std::optional<XyzTriples> ReadXyzTriples(const QString& file);

struct XyzGridSteps {
  double sx = 0, sy = 0;
};
// The steps of the grid the first points lie on, or none. Looks at the
// first 1000 points at most, so its cost does not grow with the file.
std::optional<XyzGridSteps> DetectXyzGrid(const XyzTriples& triples);

// Adds the shapes to `layer`; true when at least one was added. With min and
// max both 0 the ramp spans the z values read.
bool LoadXyzPoints(CanvasModel& canvas, const QString& file, int32_t layer, double min, double max);
