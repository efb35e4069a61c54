#pragma once
// Where a window goes that must leave the main window's menu and tool bars
// free, reckoned on rectangles of the screen alone.
#include <QPoint>
#include <QRect>
#include <vector>

// The main window as it lies on the screen.
struct MainWindowArea {
  QRect frame;              // its frame, title bar included
  std::vector<QRect> bars;  // its menu and tool bars, which no other window may cover
  QRect map;                // its map
  QRect screen;             // the usable area of its screen
};

// The corner of a window whose frame would be `frame`: that frame's own when
// it covers none of the bars. Otherwise the first place beside the main
// window (right of it, then below it) or, failing room there, over the lower
// part of the map, that lies on the screen and covers no bar; one that covers
// none of `others` (the program's other windows on the screen) is preferred,
// so that windows placed one after another line up instead of piling up.
QPoint ClearPlace(const QRect& frame, const MainWindowArea& main, const std::vector<QRect>& others);
