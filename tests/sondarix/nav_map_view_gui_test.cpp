// What the map shows as the surveyor works it: grid labels and the scale bar
// all the way down Zoom In, and the vessel symbol at every paint.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>
#include <set>

#include "ProgramWindowsTest.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/canvas/model/NiceStep.h"
#include "sondarix/canvas/model/OverlayTexts.h"

namespace {

using sondarix_test::ProgramWindowsTest;
using sondarix_test::ShapesOnLayer;
using sondarix_test::WgsTmSettings;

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

// Notes, at every paint of the map, how many shapes the vessel layer holds:
// what the surveyor (and a screenshot) sees of the symbol at that moment.
class VesselAtEachPaint : public QObject {
 public:
  explicit VesselAtEachPaint(QWidget* map) { map->installEventFilter(this); }
  std::vector<int> counts;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) counts.push_back(ShapesOnLayer("~~Tavmor Vessel"));
    return false;
  }
};

// The vessel layer is emptied and drawn again at every tick. Emptying it
// repainted the map at once, so until the paint after the tick the map showed
// no vessel; with a hundred circles that lasted about half the time between
// ticks. Every paint must show the whole symbol.
TEST_F(MapView, EveryPaintOfTheMapShowsTheWholeVesselSymbol) {
  StartWindows();
  WgsTmSettings();
  FNav->Nav.GridPositionSinceStart = true;
  for (const int circles : {2, 7, 100}) {
    SCOPED_TRACE(circles);
    FShape->edAmount->setText(QString::number(circles));
    VesselAtEachPaint paints(FNav->fcad);
    for (int tick = 0; tick < 5; ++tick) {
      FNav->Nav.CurrentLatitude = 41 + tick * 3 / 111000.0;
      FNav->Nav.CurrentLongitude = 27;
      FNav->Nav.CurrentHeading = 30 * tick;
      FNav->tMapTimer();
      QApplication::processEvents();
    }
    ASSERT_FALSE(paints.counts.empty());
    for (const int shapes : paints.counts) EXPECT_EQ(shapes, 5 + circles);
  }
}

}  // namespace
