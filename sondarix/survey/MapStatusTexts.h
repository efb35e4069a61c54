#pragma once
// Texts the map tick shows: the fix name, the status line of the canvas's
// position box and the two position panels of the status bar.
#include <string>

// 0 "No Fix", 1 "GPS", 2 "DGPS", 4 "RTK Fix", 5 "RTK Float", else "Fix:<n>".
std::string FixName(int fixQuality);

struct StatusLineValues {
  int fixQuality = 0;
  std::string speedCaption;  // the real-time window's speed text (knots)
  int satellites = 0;
  double antennaHeight = 0;
  std::string tideText;      // as the tide label shows it ("-" while the offsets window is open)
  bool echosounderEnabled = false;
  double trueDepthHi = 0;
  bool noValidPosition = false;
};

// "<fix> | Spd: <s> kn | SV: <n> | Ant: <a> m | Tide: <t> m[ | Depth: <d> m]",
// or "*** EMPTY GGA - NO POSITION ***" without a position.
std::string StatusLine(const StatusLineValues& values);

// Panel 0: "41°30'0.000\"S, 29°15'0.000\"E" (UTF-8 degree sign).
std::string GeographicPanelText(double latitude, double longitude);
// Panel 1: "E<easting>, N<northing>", two decimals.
std::string GridPanelText(double easting, double northing);
