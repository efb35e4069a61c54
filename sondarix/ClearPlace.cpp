#include "sondarix/ClearPlace.h"

#include <algorithm>

namespace {

bool CoversAny(const QRect& place, const std::vector<QRect>& areas) {
  return std::any_of(areas.begin(), areas.end(), [&](const QRect& area) { return area.intersects(place); });
}

// Where windows may start along an edge that begins at `first`: there, and
// just past each of `ends` beyond it.
std::vector<int> Starts(int first, std::vector<int> ends) {
  std::erase_if(ends, [&](int end) { return end <= first; });
  ends.push_back(first);
  std::sort(ends.begin(), ends.end());
  return ends;
}

}  // namespace

QPoint ClearPlace(const QRect& frame, const MainWindowArea& main, const std::vector<QRect>& others) {
  if (!CoversAny(frame, main.bars)) return frame.topLeft();
  const QSize size = frame.size();
  std::vector<int> bottoms, rights;
  for (const QRect& other : others) {
    bottoms.push_back(other.bottom() + 1);
    rights.push_back(other.right() + 1);
  }
  std::vector<QPoint> corners;
  for (int y : Starts(main.frame.top(), bottoms)) corners.emplace_back(main.frame.right() + 1, y);
  for (int x : Starts(main.frame.left(), rights)) corners.emplace_back(x, main.frame.bottom() + 1);
  for (int x : Starts(main.map.left(), rights)) corners.emplace_back(x, main.map.bottom() + 1 - size.height());
  for (const bool clearOfOthers : {true, false})
    for (const QPoint corner : corners) {
      const QRect place(corner, size);
      if (main.screen.contains(place) && !CoversAny(place, main.bars) &&
          !(clearOfOthers && CoversAny(place, others)))
        return corner;
    }
  // Too large for any of them: at the map's left, its top as low as the map
  // allows and never above the bars' bottom.
  int barsBottom = main.frame.top();
  for (const QRect& bar : main.bars) barsBottom = std::max(barsBottom, bar.bottom() + 1);
  return {main.map.left(), std::max(main.map.bottom() + 1 - size.height(), barsBottom)};
}
