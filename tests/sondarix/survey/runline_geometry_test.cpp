// Run-line geometry: the stations of perpendicular lines, the parallel
// copies, degenerate segments, the fall-back numbers and the line limit.
#include <gtest/gtest.h>

#include <vector>

#include "sondarix/survey/RunlineGeometry.h"

namespace {

using Route = std::vector<QPointF>;

void ExpectPoint(const QPointF& got, double x, double y) {
  EXPECT_NEAR(got.x(), x, 1e-9);
  EXPECT_NEAR(got.y(), y, 1e-9);
}

}  // namespace

TEST(RunlineGeometry, PerpendicularStationsRestartAtEverySegment) {
  // Spacing 10, length 5: lines at x = 0, 10, 20, left end first; none at 25.
  RunlinePlan plan = PerpendicularRunlines({{0, 0}, {25, 0}}, 10, 5);
  ASSERT_EQ(plan.lines.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(plan.lines[static_cast<size_t>(i)].size(), 2u);
    ExpectPoint(plan.lines[static_cast<size_t>(i)][0], 10.0 * i, 5);
    ExpectPoint(plan.lines[static_cast<size_t>(i)][1], 10.0 * i, -5);
  }
  // Spacing 5: the end vertex is reached exactly and gets its line.
  plan = PerpendicularRunlines({{0, 0}, {25, 0}}, 5, 5);
  ASSERT_EQ(plan.lines.size(), 6u);
  ExpectPoint(plan.lines[5][0], 25, 5);

  // An inner vertex at an exact multiple carries two coinciding lines.
  plan = PerpendicularRunlines({{0, 0}, {10, 0}, {20, 0}}, 10, 1);
  ASSERT_EQ(plan.lines.size(), 4u);
  ExpectPoint(plan.lines[1][0], 10, 1);
  ExpectPoint(plan.lines[2][0], 10, 1);
  // A segment shorter than 0.001 is skipped, one of exactly 0.001 is not.
  plan = PerpendicularRunlines({{0, 0}, {0, 0.0005}, {0, 5}}, 10, 1);
  ASSERT_EQ(plan.lines.size(), 1u);
  ExpectPoint(plan.lines[0][0], -1, 0.0005);  // the normal of a northward segment points west
  plan = PerpendicularRunlines({{0, 0}, {0.001, 0}}, 10, 1);
  EXPECT_EQ(plan.lines.size(), 1u);
}

TEST(RunlineGeometry, ParallelCopiesOnBothSides) {
  RunlinePlan plan = ParallelRunlines({{0, 0}, {100, 0}}, 30, 100);
  ASSERT_EQ(plan.lines.size(), 6u);
  for (int k = 1; k <= 3; ++k) {
    ExpectPoint(plan.lines[static_cast<size_t>(2 * k - 2)][0], 0, 30.0 * k);   // left copy first
    ExpectPoint(plan.lines[static_cast<size_t>(2 * k - 1)][1], 100, -30.0 * k);
  }
  EXPECT_TRUE(ParallelRunlines({{0, 0}, {100, 0}}, 30, 20).lines.empty());

  // A route doubling back: the normals cancel and every copy passes through that vertex.
  plan = ParallelRunlines({{0, 0}, {10, 0}, {0, 0}}, 5, 10);
  ASSERT_EQ(plan.lines.size(), 4u);
  for (const auto& copy : plan.lines) ExpectPoint(copy[1], 10, 0);

  // A right-angle corner: offset along the bisector without mitre lengthening.
  plan = ParallelRunlines({{0, 0}, {10, 0}, {10, 10}}, 1, 1);
  const double h = 1 / std::sqrt(2.0);
  ExpectPoint(plan.lines[0][1], 10 - h, h);
}

TEST(RunlineGeometry, FallbacksAndTheLineLimit) {
  EXPECT_EQ(RunlineSpacing("abc"), 10);
  EXPECT_EQ(RunlineSpacing("0"), 10);
  EXPECT_EQ(RunlineSpacing("-3"), 10);
  EXPECT_EQ(RunlineSpacing(" 2.5 "), 2.5);
  EXPECT_EQ(RunlineLength("1e999"), 100);
  EXPECT_EQ(RunlineLength(""), 100);
  EXPECT_EQ(RunlineLength("40"), 40);

  // 10,000 lines are drawn; one more is refused with nothing in the plan.
  EXPECT_EQ(PerpendicularRunlines({{0, 0}, {9999, 0}}, 1, 5).lines.size(), 10000u);
  RunlinePlan refused = PerpendicularRunlines({{0, 0}, {10000, 0}}, 1, 5);
  EXPECT_TRUE(refused.tooMany);
  EXPECT_TRUE(refused.lines.empty());
  // A station step too small to move the distance on would never end.
  EXPECT_TRUE(PerpendicularRunlines({{0, 0}, {1e20, 0}}, 1, 5).tooMany);
  EXPECT_EQ(ParallelRunlines({{0, 0}, {1, 0}}, 1, 5000).lines.size(), 10000u);
  EXPECT_TRUE(ParallelRunlines({{0, 0}, {1, 0}}, 1, 5001).tooMany);
  EXPECT_TRUE(ParallelRunlines({{0, 0}, {1, 0}}, 1e-300, 1e300).tooMany);
}
