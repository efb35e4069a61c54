#pragma once
// Display settings shared by the settings window (writer), the canvas overlays
// and the main window's map timer (readers). Window thread only.
#include <QString>

#include "platform/widgets/Colors.h"

struct TDisplaySettings {
  // Grid ([GRID_SETTINGS]); copied into the canvas's own grid fields.
  bool GridVisible = true;
  bool AutoGrid = false;
  double GridSpacingX = 100;
  double GridSpacingY = 100;
  TColor GridColor = clSilver;
  // Depth labels ([DEPTH_LABEL_SETTINGS]); handed to the canvas by the map timer.
  bool ShowDepthLabels = true;
  double DepthLabelSpacing = 10.0;
  QString DepthLabelFontName = QStringLiteral("Arial");
  int DepthLabelFontSize = 12;
  TColor DepthLabelColor = clBlack;
  // Event labels ([EVENT_LABEL_SETTINGS]); read by the canvas at every paint.
  int EventLabelFontSize = 24;
  TColor EventLabelColor = clRed;
  // Current depth and speed box ([OVERLAY_SETTINGS]); read at every paint.
  int OverlayFontSize = 40;
  TColor OverlayDepthColor = clNavy;
  TColor OverlaySpeedColor = clBlack;
};

// The process-wide values.
extern TDisplaySettings DisplaySettings;
