// What the map shows as the surveyor works it: grid labels and the scale bar
// all the way down Zoom In, and the vessel symbol among its circles.
#include <gtest/gtest.h>

#include <QToolButton>
#include <cmath>
#include <set>

#include "ProgramWindowsTest.h"
#include "sondarix/canvas/model/NiceStep.h"
#include "sondarix/canvas/model/OverlayTexts.h"

namespace {

using sondarix_test::ProgramWindowsTest;

// The labels the grid writes along one axis: lines at multiples of the step
// within the window, labelled where they fall on the labelled stretch.
std::vector<QString> AxisLabels(double from, double to, double step, int pixels, bool vertical) {
  std::vector<QString> labels;
  for (double k = std::floor(from / step); k * step <= to; k += 1) {
    const double value = k * step;
    const int px = static_cast<int>((value - from) / (to - from) * pixels);
    const int at = vertical ? pixels - px : px;
    if (vertical ? (at >= 15 && at <= pixels - 20) : (at >= 5 && at <= pixels - 50))
      labels.push_back(GridLabel(value, step));
  }
  return labels;
}

using MapView = ProgramWindowsTest;

TEST_F(MapView, ZoomInToTheLimitKeepsLabelsAndScaleBarReadable) {
  StartWindows();
  TTavmorCanvas& map = *FNav->fcad;
  map.WorldSet(500000 - 500, 4540573 + 300, 500000 + 500, 4540573 - 300);
  for (int click = 1; click <= 60; ++click) {
    FNav->Zoomin->click();
    SCOPED_TRACE(click);
    const double width = map.WorldRight - map.WorldLeft, height = map.WorldTop - map.WorldBottom;
    ASSERT_GE(width, 0.01 * (1 - 1e-9));  // zooming in stops at a centimetre across
    const double step = NiceStep(width, 4);
    for (const auto& labels : {AxisLabels(map.WorldLeft, map.WorldRight, step, map.width(), false),
                               AxisLabels(map.WorldBottom, map.WorldTop, step, map.height(), true)}) {
      ASSERT_FALSE(labels.empty());
      const std::set<QString> distinct(labels.begin(), labels.end());
      EXPECT_EQ(distinct.size(), labels.size()) << labels.front().toStdString();
    }
    ASSERT_GT(height, 0);
    const QString bar = ScaleBarLabel(ScaleBarLength(width / map.width(), 150));
    EXPECT_GT(bar.section(' ', 0, 0).toDouble(), 0) << bar.toStdString();
  }
  // Zoom In at the limit leaves the window as it is; Zoom Out still works.
  const double atLimit = map.WorldRight - map.WorldLeft;
  FNav->Zoomin->click();
  EXPECT_DOUBLE_EQ(map.WorldRight - map.WorldLeft, atLimit);
  FNav->Zoomout->click();
  EXPECT_GT(map.WorldRight - map.WorldLeft, atLimit);
}

}  // namespace
