// Overlay state: distance measure, depth and event labels, current depth and
// speed, box corners. Changing it asks for a paint without re-rendering shapes.
#include <cmath>
#include <cstdint>

#include "sondarix/canvas/model/CanvasModel.h"

void CanvasModel::StartDistanceMeasure(double x, double y) {
  Measuring = true;
  MeasureStartX = MeasureEndX = x;
  MeasureStartY = MeasureEndY = y;
  MeasureDistance = 0;
  InvalidateView();
}

void CanvasModel::UpdateDistanceMeasure(double x, double y, double distance, double bearing) {
  if (!Measuring) return;
  MeasureEndX = x;
  MeasureEndY = y;
  MeasureDistance = distance;
  MeasureBearing = bearing;
  InvalidateView();
}

void CanvasModel::EndDistanceMeasure() {
  Measuring = false;
  InvalidateView();
}

void CanvasModel::AddDepthLabel(double x, double y, double depth) {
  for (const DepthLabel& label : DepthLabels)
    if (std::sqrt((x - label.X) * (x - label.X) + (y - label.Y) * (y - label.Y)) < DepthLabelSpacing)
      return;
  DepthLabels.push_back(DepthLabel{x, y, depth});
  if (DepthLabels.size() > 10000) DepthLabels.erase(DepthLabels.begin(), DepthLabels.begin() + 1000);
  InvalidateView();
}

void CanvasModel::ClearDepthLabels() {
  DepthLabels.clear();
  InvalidateView();
}

void CanvasModel::SetDepthLabelSettings(bool show, double spacing, const QString& fontName,
                                        int32_t fontSize, TColor color) {
  DepthLabelShow = show;
  DepthLabelSpacing = spacing;
  DepthLabelFontName = fontName;
  DepthLabelFontSize = fontSize;
  DepthLabelColor = color;
  InvalidateView();
}

void CanvasModel::AddEventLabel(double x, double y, int32_t number) {
  EventLabels.push_back(EventLabel{x, y, number});
  InvalidateView();
}

void CanvasModel::ClearEventLabels() {
  EventLabels.clear();
  InvalidateView();
}

void CanvasModel::SetCurrentDepth(double depthHi, double depthLo, bool show) {
  CurrentDepthHi = depthHi;
  CurrentDepthLo = depthLo;
  ShowCurrentDepth = show;
  InvalidateView();
}

void CanvasModel::SetCurrentSpeed(double knots, bool show) {
  CurrentSpeed = knots;
  ShowCurrentSpeed = show;
  InvalidateView();
}

namespace {
// The corner after `corner`, 0..3; widened first, since the stored value comes
// from the settings file unchecked and may be the largest integer.
int32_t NextCorner(int32_t corner) { return static_cast<int32_t>((int64_t{corner} + 1) % 4); }
}  // namespace

void CanvasModel::ToggleDepthSpeedDisplayMode() {
  DepthSpeedDisplayMode = NextCorner(DepthSpeedDisplayMode);
  InvalidateView();
}

void CanvasModel::ToggleGGAOverlayPosition() {
  GGAOverlayPosition = NextCorner(GGAOverlayPosition);
  InvalidateView();
}

void CanvasModel::SetHeadingValid(bool valid) {
  HeadingValid = valid;
  InvalidateView();
}
