#pragma once
// What the canvas's position status box reads of the main window's navigation
// state at every paint. The main window implements it; the canvas never writes.
#include <string>

class NavigationSource {
 public:
  virtual ~NavigationSource() = default;
  // The status line as composed by the map timer (8-bit, Windows-1254).
  virtual std::string GGAStatusText() const = 0;
  // The last GGA sentence carried no position.
  virtual bool NoValidPosition() const = 0;
  // GGA fix quality (0 invalid, 1 GPS, 2 DGPS, 4 RTK fixed, 5 RTK float, ...).
  virtual int GGAFixQuality() const = 0;
};
