// The echogram picture: scale, grid steps, columns and the current-depth box,
// probed pixel by pixel.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/widgets/Colors.h"
#include "sondarix/survey/EchogramPicture.h"

namespace {

QImage Render(EchogramHistory& history, int width, int height, int n) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  history.Draw(painter, width, height, n, 0.0, 50.0);
  return image;
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// A row of pixels holds a dark grid or text pixel somewhere in [x0, x1).
bool RowHasDark(const QImage& image, int y, int x0, int x1) {
  for (int x = x0; x < x1; ++x)
    if (At(image, x, y).lightness() < 160) return true;
  return false;
}

}  // namespace

TEST(NavEchogram, ScaleAndGridSteps) {
  EchogramHistory history;
  for (double d : {12.0, 13.0}) history.Push(d, 50);
  EchogramScale s = history.Scale(50, 0, 50);
  EXPECT_EQ(s.top, 0);
  EXPECT_EQ(s.bottom, 50);
  EXPECT_EQ(EchogramGridStep(50), 20);
  for (double d : {12.5, 14.0}) history.Push(d, 50);
  s = history.Scale(50, 0, 50);
  EXPECT_NEAR(s.top, 11.7, 1e-12);
  EXPECT_NEAR(s.bottom, 14.3, 1e-12);
  EXPECT_EQ(EchogramGridStep(s.range), 1);
  EXPECT_EQ(EchogramGridDecimals(1), 0);
  EXPECT_EQ(EchogramGridDecimals(0.5), 1);
  EXPECT_EQ(EchogramGridDecimals(0.05), 2);
  EchogramHistory constant;
  for (int i = 0; i < 10; ++i) constant.Push(7, 50);
  EXPECT_EQ(constant.Scale(50, 0, 50).bottom, 50);
}

TEST(NavEchogram, SampleCountsOutsideTheHistoryAreClamped) {
  EXPECT_EQ(ClampEchogramSampleCount(0), 1);
  EXPECT_EQ(ClampEchogramSampleCount(-5), 1);
  EXPECT_EQ(ClampEchogramSampleCount(500), 200);
  EchogramHistory history;
  history.Push(3, 100000);
  EXPECT_EQ(history.Depth(199), 3);
  history.Push(4, -3);
  EXPECT_EQ(history.Depth(0), 4);
}

TEST(NavEchogram, DefaultScalePicture) {
  // Three depths: scale 0..50 m, grid lines at 0, 20 and 40 m; columns of 8 px.
  EchogramHistory history;
  for (double d : {10.0, 25.0, 25.0}) history.Push(d, 50);
  const QImage image = Render(history, 400, 200, 50);
  // Background left of the samples (no grid row there).
  EXPECT_EQ(At(image, 100, 60), ToQColor(0xFFF8F0));
  // Sample 47 (10 m): x 376..383, bottom row 40; water above, bottom line red.
  EXPECT_EQ(At(image, 379, 20), ToQColor(0xFFB464));
  EXPECT_EQ(At(image, 377, 41), ToQColor(255));
  EXPECT_EQ(At(image, 379, 60), ToQColor(0xFFF8F0));
  // Grid at 20 m is row 80, at 40 m row 160; labelled at the left edge.
  EXPECT_TRUE(RowHasDark(image, 80, 40, 300));
  EXPECT_TRUE(RowHasDark(image, 160, 40, 300));
  EXPECT_FALSE(RowHasDark(image, 120, 40, 300));
  // The current-depth box (yellow) at the bottom right.
  EXPECT_EQ(At(image, 400 - 5, 200 - 5), ToQColor(0xFFFF));
}

TEST(NavEchogram, GapWithoutBottomAndNoBoxForZero) {
  EchogramHistory history;
  for (double d : {12.0, 12.5, 13.0, 14.0, 0.0}) history.Push(d, 50);
  const QImage image = Render(history, 400, 200, 50);
  // The newest sample (x 392..399) has no bottom: no water column, no box.
  EXPECT_NE(At(image, 395, 10), ToQColor(0xFFB464));
  EXPECT_NE(At(image, 400 - 5, 200 - 5), ToQColor(0xFFFF));
  // Sample 48 (14 m) at scale 11.7..14.3: its bottom is row trunc(2.3 * 200 / 2.6) = 176.
  EXPECT_EQ(At(image, 387, 100), ToQColor(0xFFB464));
  EXPECT_EQ(At(image, 387, 177), ToQColor(255));
}
