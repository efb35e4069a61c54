#include "sondarix/survey/Screenshots.h"

#include <map>

std::string MonitorPlaceName(const std::vector<MonitorRect>& monitors, size_t index) {
  if (monitors.size() == 1) return "Primary";
  const MonitorRect& self = monitors[index];
  int left = 0, right = 0, above = 0, below = 0;
  for (size_t i = 0; i < monitors.size(); ++i) {
    if (i == index) continue;
    const MonitorRect& other = monitors[i];
    if (other.left < self.left) ++left;
    if (other.left > self.left) ++right;
    if (other.top < self.top) ++above;
    if (other.top > self.top) ++below;
  }
  if (left == 0 && right > 0) return "Left";
  if (right == 0 && left > 0) return "Right";
  if (left > 0 && right > 0) return "Middle";
  if (above == 0 && below > 0) return "Top";
  if (below == 0 && above > 0) return "Bottom";
  return "Monitor" + std::to_string(index + 1);
}

std::vector<std::string> ScreenshotPlaceNames(const std::vector<MonitorRect>& monitors) {
  std::vector<std::string> names;
  std::map<std::string, int> seen;
  for (size_t i = 0; i < monitors.size(); ++i) {
    const std::string name = MonitorPlaceName(monitors, i);
    const int count = ++seen[name];
    names.push_back(count == 1 ? name : name + " " + std::to_string(count));
  }
  return names;
}

std::string ScreenshotFileName(const std::string& date, const std::string& time, const std::string& place) {
  return "VXB " + date + " " + time + " " + place + ".png";
}

bool ScreenshotFailures::ShouldReport(const std::string& kind) { return reported_.insert(kind).second; }
