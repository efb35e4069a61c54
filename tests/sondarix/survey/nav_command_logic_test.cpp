// Window-free parts of the map commands and screenshots: the measure's
// distance and bearing, monitor place names, screenshot file names, the
// once-per-kind failure report and the layout-folder text.
#include <gtest/gtest.h>

#include <cmath>

#include "sondarix/survey/LayoutFolder.h"
#include "sondarix/survey/MapMeasure.h"
#include "sondarix/survey/Screenshots.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

TEST(NavMeasure, BearingFromGridNorthClockwiseInEveryQuadrant) {
  struct Case {
    double dN, dE, degrees;
  };
  const Case cases[] = {{1, 0, 0},     {1, 1, 45},     {0, 1, 90},   {-1, 1, 135},
                        {-1, 0, 180},  {-1, -1, 225},  {0, -1, 270}, {1, -1, 315}};
  for (const Case& c : cases) {
    const double bearing = GridBearing(4500000, 500000, 4500000 + c.dN, 500000 + c.dE);
    EXPECT_NEAR(bearing * 180 / kPi, c.degrees, 1e-9) << c.dN << "," << c.dE;
    EXPECT_GE(bearing, 0);
    EXPECT_LT(bearing, 2 * kPi);
  }
  // The same point: zero northing difference counted as 1e-16, no easting.
  EXPECT_EQ(GridBearing(1, 1, 1, 1), 0);
  EXPECT_DOUBLE_EQ(PlanarDistance(500000, 4500000, 500003, 4500004), 5);
  EXPECT_EQ(PlanarDistance(1, 2, 1, 2), 0);
}

TEST(NavScreenshots, MonitorPlaceNamesForEveryArrangement) {
  struct Case {
    const char* arrangement;
    std::vector<MonitorRect> monitors;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"single", {{0, 0, 1920, 1080}}, {"Primary"}},
      {"side by side", {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}, {"Left", "Right"}},
      {"stacked", {{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}}, {"Top", "Bottom"}},
      {"three in a row",
       {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {3840, 0, 1920, 1080}},
       {"Left", "Middle", "Right"}},
      {"three stacked",
       {{0, 0, 1920, 1080}, {0, 1080, 1920, 1080}, {0, 2160, 1920, 1080}},
       {"Top", "Monitor2", "Bottom"}},
      {"two by two",
       {{0, 0, 960, 540}, {960, 0, 960, 540}, {0, 540, 960, 540}, {960, 540, 960, 540}},
       {"Left", "Right", "Left", "Right"}},
      {"cloned", {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}}, {"Monitor1", "Monitor2"}},
      {"left of the primary", {{0, 0, 1920, 1080}, {-1280, -200, 1280, 1024}}, {"Right", "Left"}},
  };
  for (const Case& c : cases)
    for (size_t i = 0; i < c.monitors.size(); ++i)
      EXPECT_EQ(MonitorPlaceName(c.monitors, i), c.names[i]) << c.arrangement << " #" << i;
}

TEST(NavScreenshots, RepeatedPlaceNamesInOneTickStayApart) {
  const std::vector<MonitorRect> square = {
      {0, 0, 960, 540}, {960, 0, 960, 540}, {0, 540, 960, 540}, {960, 540, 960, 540}};
  EXPECT_EQ(ScreenshotPlaceNames(square), (std::vector<std::string>{"Left", "Right", "Left 2", "Right 2"}));
  const std::vector<MonitorRect> cloned = {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}};
  EXPECT_EQ(ScreenshotPlaceNames(cloned), (std::vector<std::string>{"Monitor1", "Monitor2"}));
  EXPECT_EQ(ScreenshotFileName("2024-05-06", "101530", "Primary"), "VXB 2024-05-06 101530 Primary.png");
}

TEST(NavScreenshots, EachFailureKindIsToldOnceUntilATickSucceeds) {
  ScreenshotFailures failures;
  EXPECT_TRUE(failures.ShouldReport("write"));
  EXPECT_FALSE(failures.ShouldReport("write"));
  EXPECT_TRUE(failures.ShouldReport("folder"));
  EXPECT_FALSE(failures.ShouldReport("write"));
  failures.Succeeded();
  EXPECT_TRUE(failures.ShouldReport("write"));
}

TEST(NavLayoutFolder, ShowsTheSessionFolderAboveTheLayoutFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/s/VXN/2024-05-06/VXN/2024-05-06 101530.vxn", "/home/s/VXN/2024-05-06/"},
      {"/data/drawing.dxf", "/"},
      {"/drawing.dxf", "/"},
      {"drawing.dxf", ""},
      {"", ""},
  };
  for (const auto& [path, shown] : cases) EXPECT_EQ(LayoutFolderText(path), shown) << path;
}
