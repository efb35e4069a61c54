// Run lines checked by numpy: the perpendicular lines computed anew from the
// route (stations at multiples of the spacing from every segment start,
// perpendicular to the segment, 2 x length long), and on straight routes the
// signed distance of every parallel copy's vertices from the route line.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/NumberText.h"
#include "sondarix/survey/RunlineGeometry.h"
#include "tests/sondarix/survey/NumpyOracle.h"

namespace {

const char* const kPerpendicular = R"(
import sys, numpy as np
spacing, length = map(float, sys.stdin.readline().split())
route = np.array([list(map(float, l.split())) for l in sys.stdin if l.strip()])
for p0, p1 in zip(route[:-1], route[1:]):
    seg = np.linalg.norm(p1 - p0)
    if seg < 0.001: continue
    u = (p1 - p0) / seg
    n = np.array([-u[1], u[0]])
    for k in range(int(np.floor(seg / spacing)) + 1):
        s = p0 + u * k * spacing
        a, b = s + n * length, s - n * length
        print('%.12f %.12f %.12f %.12f' % (a[0], a[1], b[0], b[1]))
)";

// Each input line: a copy's vertices; output: the smallest and largest signed
// distance (left positive) of its vertices from the line through the route.
const char* const kParallel = R"(
import sys, numpy as np
route = np.array(list(map(float, sys.stdin.readline().split()))).reshape(-1, 2)
u = route[-1] - route[0]; u /= np.linalg.norm(u)
for l in sys.stdin:
    v = np.array(list(map(float, l.split()))).reshape(-1, 2) - route[0]
    d = u[0] * v[:, 1] - u[1] * v[:, 0]
    print('%.12f %.12f' % (d.min(), d.max()))
)";

std::string Text(double v) { return FloatToStrF(v, ffFixed, 18, 12); }

}  // namespace

TEST(RunlineNumpyOracle, PerpendicularLinesOnRandomRoutes) {
  REQUIRE_NUMPY();
  std::mt19937 random(111);
  std::uniform_real_distribution<double> coordinate(-500, 500), spacingOf(3, 40), lengthOf(1, 80);
  for (int trial = 0; trial < 20; ++trial) {
    std::vector<QPointF> route;
    const int vertices = 2 + static_cast<int>(random() % 6);
    for (int i = 0; i < vertices; ++i) route.emplace_back(coordinate(random), coordinate(random));
    const double spacing = spacingOf(random), length = lengthOf(random);
    std::string input = Text(spacing) + " " + Text(length) + "\n";
    for (const QPointF& p : route) input += Text(p.x()) + " " + Text(p.y()) + "\n";
    const auto expected = numpy_oracle::Run(kPerpendicular, {}, input);
    const RunlinePlan plan = PerpendicularRunlines(route, spacing, length);
    ASSERT_EQ(plan.lines.size(), expected.size()) << "trial " << trial;
    for (size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(plan.lines[i].size(), 2u);
      EXPECT_NEAR(plan.lines[i][0].x(), expected[i][0], 1e-6) << trial << " " << i;
      EXPECT_NEAR(plan.lines[i][0].y(), expected[i][1], 1e-6) << trial << " " << i;
      EXPECT_NEAR(plan.lines[i][1].x(), expected[i][2], 1e-6) << trial << " " << i;
      EXPECT_NEAR(plan.lines[i][1].y(), expected[i][3], 1e-6) << trial << " " << i;
    }
  }
}

TEST(RunlineNumpyOracle, ParallelCopiesOfStraightRoutesLieAtMultiplesOfTheSpacing) {
  REQUIRE_NUMPY();
  std::mt19937 random(222);
  std::uniform_real_distribution<double> coordinate(-1000, 1000), angle(0, 6.283185307179586), step(5, 200);
  for (int trial = 0; trial < 10; ++trial) {
    const QPointF start(coordinate(random), coordinate(random));
    const double a = angle(random);
    std::vector<QPointF> route{start};
    for (int i = 0; i < 4; ++i) route.push_back(route.back() + QPointF(std::cos(a), std::sin(a)) * step(random));
    const double spacing = 7 + trial, length = 60;
    const RunlinePlan plan = ParallelRunlines(route, spacing, length);
    const size_t copies = static_cast<size_t>(std::trunc(length / spacing));
    ASSERT_EQ(plan.lines.size(), 2 * copies);
    std::string input;
    for (const QPointF& p : route) input += Text(p.x()) + " " + Text(p.y()) + " ";
    input += "\n";
    for (const auto& copy : plan.lines) {
      ASSERT_EQ(copy.size(), route.size());
      for (const QPointF& p : copy) input += Text(p.x()) + " " + Text(p.y()) + " ";
      input += "\n";
    }
    const auto distances = numpy_oracle::Run(kParallel, {}, input);
    ASSERT_EQ(distances.size(), plan.lines.size());
    for (size_t i = 0; i < distances.size(); ++i) {
      const double wanted = (i % 2 == 0 ? 1 : -1) * spacing * static_cast<double>(i / 2 + 1);
      EXPECT_NEAR(distances[i][0], wanted, 1e-6) << trial << " copy " << i;
      EXPECT_NEAR(distances[i][1], wanted, 1e-6) << trial << " copy " << i;
    }
  }
}
