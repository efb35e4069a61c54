#pragma once
// Window-free parts of the periodic screenshots: naming each monitor by its
// place among the others, the file names of one tick, and which failures the
// message window still has to hear about.
#include <set>
#include <string>
#include <vector>

struct MonitorRect {
  int left, top, width, height;
};

// "Primary" for a single monitor; otherwise "Left", "Right", "Middle", "Top",
// "Bottom" by the other monitors' Left and Top, else "Monitor" + (index + 1).
std::string MonitorPlaceName(const std::vector<MonitorRect>& monitors, size_t index);

// The place names of one tick's monitors; a name met again within the tick
// gets " 2", " 3"..., so no file of the tick replaces another.
std::vector<std::string> ScreenshotPlaceNames(const std::vector<MonitorRect>& monitors);

// "VXB <yyyy-mm-dd> <hhnnss> <place>.png".
std::string ScreenshotFileName(const std::string& date, const std::string& time, const std::string& place);

// A failing screenshot folder must not flood the surveyor with messages at
// every tick: each kind of failure is told once, until a tick succeeds.
class ScreenshotFailures {
 public:
  // True when this kind has not been told since the last success.
  bool ShouldReport(const std::string& kind);
  void Succeeded() { reported_.clear(); }

 private:
  std::set<std::string> reported_;
};
