// Where a window goes that must leave the main window's menu and tool bars
// free: a place that covers none of them is kept, the default 0,0 included;
// one that covers them moves beside the main window, in line after the
// windows already there, or over the lower part of the map.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "sondarix/ClearPlace.h"

// Positions in failure messages.
void PrintTo(const QPoint& point, std::ostream* out) { *out << "(" << point.x() << ", " << point.y() << ")"; }

namespace {

// A main window of 990 x 590 with its frame's corner at `corner`, a 20-pixel
// title bar, a menu bar and two tool bars across its width, and the map below
// them down to its status bar; on a screen of `screen`.
MainWindowArea Main(QPoint corner, QSize screen) {
  const QPoint client = corner + QPoint(1, 20);
  return {QRect(corner, QSize(990, 590)),
          {QRect(client, QSize(988, 22)), QRect(client + QPoint(0, 22), QSize(988, 30)),
           QRect(client + QPoint(0, 52), QSize(988, 30))},
          QRect(client + QPoint(0, 82), QSize(988, 460)),
          QRect(QPoint(0, 0), screen)};
}

struct Case {
  const char* name;
  QRect frame;  // where the window would go
  QPoint mainCorner;
  QSize screen;
  std::vector<QRect> others;
  QPoint expected;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const QSize kLarge(1600, 1000), kSmall(1280, 800);

const Case kCases[] = {
    {"a stored place over the menu bar moves right of the main window", QRect(300, 25, 185, 316), {0, 0}, kLarge,
     {}, {990, 0}},
    {"a stored place over a tool bar's far end moves too", QRect(900, 80, 185, 316), {0, 0}, kLarge, {}, {990, 0}},
    {"0,0 over the menus moves", QRect(0, 0, 185, 316), {0, 0}, kLarge, {}, {990, 0}},
    {"a stored place below the bars is kept", QRect(40, 300, 185, 316), {0, 0}, kLarge, {}, {40, 300}},
    {"a stored place on the main window's title bar covers no bar and is kept", QRect(400, 0, 133, 15), {0, 0},
     kLarge, {}, {400, 0}},
    {"0,0 is kept where the main window lies elsewhere", QRect(0, 0, 622, 260), {600, 300}, kLarge, {}, {0, 0}},
    {"too wide for the right of the main window: below it", QRect(0, 0, 622, 260), {0, 0}, kLarge, {}, {0, 590}},
    {"in line below a window already right of the main window", QRect(0, 0, 133, 64), {0, 0}, kLarge,
     {QRect(990, 0, 185, 316)}, {990, 316}},
    {"in line right of a window already below the main window", QRect(0, 0, 622, 260), {0, 0}, kLarge,
     {QRect(0, 590, 622, 260)}, {622, 590}},
    {"no room beside the main window: over the lower part of the map", QRect(0, 0, 622, 260), {0, 0}, kSmall,
     {}, {1, 562 - 260}},
    {"covering another window rather than the bars", QRect(0, 0, 622, 260), {0, 0}, kSmall,
     {QRect(1, 302, 988, 260)}, {1, 302}},
    {"taller than the map: just below the bars", QRect(0, 0, 300, 700), {0, 0}, kSmall, {}, {1, 102}},
};

class ClearPlaceTable : public testing::TestWithParam<Case> {};

TEST_P(ClearPlaceTable, LeavesTheBarsFree) {
  const Case& c = GetParam();
  const MainWindowArea main = Main(c.mainCorner, c.screen);
  const QPoint corner = ClearPlace(c.frame, main, c.others);
  EXPECT_EQ(corner, c.expected);
  for (const QRect& bar : main.bars) EXPECT_FALSE(bar.intersects(QRect(corner, c.frame.size())));
}

INSTANTIATE_TEST_SUITE_P(Places, ClearPlaceTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

}  // namespace
