// Overlay state: depth-label spacing and bound, event labels, box corners and
// the measure; none of it asks for a re-render of the shapes.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/sondarix/canvas/model/CountingModel.h"

TEST(CanvasModelOverlay, DepthLabelSpacing) {
  CountingModel m;
  m.AddDepthLabel(0, 0, 1.5);
  m.Settle();
  m.AddDepthLabel(3, 4, 2);  // 5 away
  EXPECT_EQ(m.DepthLabels.size(), 1u);
  EXPECT_EQ(m.Invalidations, 0) << "a rejected label does not repaint";
  m.AddDepthLabel(6, 8, 2);  // exactly 10 away
  EXPECT_EQ(m.DepthLabels.size(), 2u);
  EXPECT_EQ(m.Invalidations, 1);
  EXPECT_FALSE(m.Dirty);
}

TEST(CanvasModelOverlay, DepthLabelsAreBounded) {
  CanvasModel m;
  m.SetDepthLabelSettings(true, 0, "Arial", 12, clBlack);
  for (int i = 0; i < 10000; ++i) m.AddDepthLabel(i * 20.0, 0, i);
  EXPECT_EQ(m.DepthLabels.size(), 10000u);
  m.AddDepthLabel(-20, 0, -1);
  ASSERT_EQ(m.DepthLabels.size(), 9001u);
  EXPECT_EQ(m.DepthLabels.front().Depth, 1000);
  EXPECT_EQ(m.DepthLabels.back().Depth, -1);
}

TEST(CanvasModelOverlay, CornersCycleAndValuesAreStored) {
  CountingModel m;
  m.Settle();
  for (int i = 0; i < 4; ++i) m.ToggleGGAOverlayPosition();
  EXPECT_EQ(m.GGAOverlayPosition, 0);
  m.GGAOverlayPosition = 7;
  m.ToggleGGAOverlayPosition();
  EXPECT_EQ(m.GGAOverlayPosition, 0);
  m.ToggleDepthSpeedDisplayMode();
  EXPECT_EQ(m.DepthSpeedDisplayMode, 1);
  // Stored values come from the settings file unchecked.
  m.GGAOverlayPosition = INT32_MAX;
  m.ToggleGGAOverlayPosition();
  EXPECT_EQ(m.GGAOverlayPosition, 0);
  m.DepthSpeedDisplayMode = INT32_MAX;
  m.ToggleDepthSpeedDisplayMode();
  EXPECT_EQ(m.DepthSpeedDisplayMode, 0);
  m.DepthSpeedDisplayMode = 1;
  m.SetCurrentDepth(12.34, 12.56, true);
  m.SetCurrentSpeed(4.5, true);
  m.SetHeadingValid(false);
  m.AddEventLabel(1, 2, 17);
  m.StartDistanceMeasure(1, 1);
  m.UpdateDistanceMeasure(4, 5, 5, 36.87);
  m.EndDistanceMeasure();
  m.UpdateDistanceMeasure(9, 9, 9, 9);  // ignored once measuring ended
  EXPECT_EQ(m.MeasureEndX, 4);
  EXPECT_EQ(m.MeasureBearing, 36.87);
  m.StartDistanceMeasure(2, 2);
  EXPECT_EQ(m.MeasureBearing, 36.87) << "the bearing is kept";
  EXPECT_EQ(m.MeasureDistance, 0);
  EXPECT_EQ(m.EventLabels.size(), 1u);
  EXPECT_FALSE(m.Dirty);
  EXPECT_GT(m.Invalidations, 10);
}
