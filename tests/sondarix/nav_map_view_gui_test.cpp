// What the map shows as the surveyor works it: grid labels and the scale bar
// all the way down Zoom In, and the vessel symbol among its circles.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>
#include <set>

#include "ProgramWindowsTest.h"
#include "platform/widgets/Colors.h"
#include "sondarix/windows/TColorBox.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/windows/TNavset.h"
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

void SetTexts(std::initializer_list<std::pair<QLineEdit*, const char*>> edits) {
  for (const auto& [edit, text] : edits) edit->setText(text);
}

// WGS 84 as the local datum with TM zone 27, heading from the gyro.
void WgsTmSettings() {
  SetTexts({{FGPS->edSMA, "6378137"}, {FGPS->edIF, "0.0033528106647474"}, {FGPS->edPPM, "0"},
            {FGPS->edRX, "0"}, {FGPS->edRY, "0"}, {FGPS->edRZ, "0"}, {FGPS->edSX, "0"},
            {FGPS->edSY, "0"}, {FGPS->edSZ, "0"}, {FGPS->edCM, "27"}, {FGPS->edRL, "0"},
            {FGPS->edSF, "0.9996"}, {FGPS->edFE, "500000"}, {FGPS->edFN, "0"},
            {FGPS->eLCCSP1, "40"}, {FGPS->eLCCSP2, "42"}, {FGPS->eLCCCP, "40"},
            {FGPS->eLCCM, "27"}, {FGPS->eLCCSF, "1"}, {FGPS->eLCCFE, "500000"},
            {FGPS->eLCCFN, "0"}});
  FGPS->cbUseLCCProjection->setChecked(false);
  FGPS->GyroEnabled->setChecked(true);
}

// The narrowest run of map background between two vessel-coloured pixels
// along the ray from the vessel (at the map's centre) towards `bearing`.
int NarrowestGapAlong(const QImage& image, QColor vessel, double bearing) {
  const double a = bearing * M_PI / 180;
  const int cx = image.width() / 2, cy = image.height() / 2;
  const int reach = std::min(cx, cy) - 10;
  int narrowest = reach, run = -1;  // -1: no vessel pixel met yet
  for (int r = 12; r < reach; ++r) {
    const QPoint p(cx + static_cast<int>(std::lround(std::sin(a) * r)), cy - static_cast<int>(std::lround(std::cos(a) * r)));
    if (image.pixelColor(p) == vessel) {
      if (run > 0) narrowest = std::min(narrowest, run);
      run = 0;
    } else if (run >= 0) {
      ++run;
    }
  }
  return narrowest;
}

// A hundred circles (the most the shape window gives) a few pixels apart
// buried the arrow, drawn first in the same colour. The arrow now lies over
// the circles, and the circles keep gaps of background between them.
TEST_F(MapView, TheVesselArrowStandsOutAmongAHundredCircles) {
  StartWindows();
  WgsTmSettings();
  FNav->Nav.GridPositionSinceStart = true;
  FShape->edAmount->setText("100");
  TTavmorCanvas& map = *FNav->fcad;
  const QColor vessel = ToQColor(Navset->VesselColor->Selected());
  for (int tick = 0; tick < 12; ++tick) {
    SCOPED_TRACE(tick);
    FNav->Nav.CurrentLatitude = 41 + tick * 3 / 111000.0;
    FNav->Nav.CurrentLongitude = 27 + tick * 2 / 84000.0;
    FNav->Nav.CurrentHeading = 30 * tick + 7;
    FNav->tMapTimer();
    std::vector<int32_t> onVessel;
    for (int32_t id = 1; id < 100000; ++id)
      if (map.FindShape(id) && map.GetShapeOnLayer(id) == FNav->Nav.VesselLayerId) onVessel.push_back(id);
    ASSERT_GT(onVessel.size(), 5u);
    for (size_t i = onVessel.size() - 5; i < onVessel.size(); ++i)
      EXPECT_EQ(map.FindShape(onVessel[i])->TypeCode, stLine) << "the arrow is drawn last";
    const QImage image = map.grab().toImage();
    // Astern, where no arrow line runs: only circles.
    EXPECT_GE(NarrowestGapAlong(image, vessel, FNav->Nav.VesselHeading + 180), 5);
  }
}

}  // namespace
