// The graph editor's arithmetic: ranges, mappings, grid steps, the hit test,
// dragging, the lasso against Qt's own even-odd polygon test, the wheel zoom
// and the points written back by depth.
#include <gtest/gtest.h>

#include <QPolygon>
#include <cmath>
#include <limits>
#include <random>

#include "sondarix/survey/SoundVelocityProfile.h"
#include "sondarix/survey/SvpGraphModel.h"

namespace {

SvpGraphView View(int width = 480, int height = 460) {
  SvpGraphView view;
  view.Width = width;
  view.Height = height;
  return view;
}

// A 400 x 400 plot over 1300..1700 m/s and 0..200 m.
SvpGraphView FixedView() {
  SvpGraphView view = View(480, 460);
  view.MinSV = 1300;
  view.MaxSV = 1700;
  view.MinDepth = 0;
  view.MaxDepth = 200;
  return view;
}

std::vector<TSVPPoint> Points(std::initializer_list<std::pair<int, double>> list) {
  std::vector<TSVPPoint> points;
  for (const auto& [depth, sv] : list) points.push_back({depth, sv, 1, false});
  return points;
}

}  // namespace

TEST(SvpGraphModel, AutoRangeEdges) {
  struct Case {
    std::vector<TSVPPoint> points;
    double minSV, maxSV, minDepth, maxDepth;
  };
  const Case cases[] = {
      {Points({{3, 1500}}), 1499.5, 1500.5, 3, 3},
      {Points({{0, 1450}, {40, 1550}, {20, 1500}}), 1445, 1555, 0, 40},
      {Points({{5, 1620}, {9, 1640}}), 1598, 1642, 5, 9},
      {Points({{0, 1200}, {1, 1250}}), 1195, 1305, 0, 1},
  };
  for (const Case& c : cases) {
    SvpGraphView view = View();
    view.AutoRange(c.points);
    EXPECT_DOUBLE_EQ(view.MinSV, c.minSV);
    EXPECT_DOUBLE_EQ(view.MaxSV, c.maxSV);
    EXPECT_DOUBLE_EQ(view.MinDepth, c.minDepth);
    EXPECT_DOUBLE_EQ(view.MaxDepth, c.maxDepth);
  }
  // No points: the starting ranges stay and no grid line fits them.
  SvpGraphView empty = View();
  empty.AutoRange({});
  EXPECT_EQ(empty.MinSV, 1600);
  EXPECT_EQ(empty.MaxDepth, 0);
  EXPECT_TRUE(GridValues(std::floor(empty.MinDepth / 10) * 10, empty.MaxDepth, 10).empty());
  EXPECT_TRUE(GridValues(std::floor(empty.MinSV / 10) * 10, empty.MaxSV, 10).empty());

  // One point: one SV grid line at 1500.
  SvpGraphView one = View();
  one.AutoRange(Points({{3, 1500}}));
  std::vector<double> shown;
  for (double v : GridValues(std::floor(one.MinSV / 10) * 10, one.MaxSV, 10))
    if (one.SVToX(v) >= 60 && one.SVToX(v) <= one.Width - 20) shown.push_back(v);
  EXPECT_EQ(shown, std::vector<double>{1500});
}

TEST(SvpGraphModel, MappingsGridStepsAndFarValues) {
  SvpGraphView view = FixedView();
  EXPECT_EQ(view.SVToX(1500), 260);
  EXPECT_EQ(view.DepthToY(100), 220);
  EXPECT_DOUBLE_EQ(view.XToSV(460), 1700);
  EXPECT_DOUBLE_EQ(view.YToDepth(420), 200);
  EXPECT_EQ(view.DepthGridStep(), 10);
  view.MaxDepth = 201;
  EXPECT_EQ(view.DepthGridStep(), 50);
  view.MaxDepth = 500;
  EXPECT_EQ(view.DepthGridStep(), 50);
  view.MaxDepth = 501;
  EXPECT_EQ(view.DepthGridStep(), 100);

  // All points at one depth: no division, the top edge.
  view.MinDepth = view.MaxDepth = 7;
  EXPECT_EQ(view.DepthToY(7), 20);
  EXPECT_EQ(view.YToDepth(300), 7);  // zero span: every pixel is that depth
  // Far and non-finite values stay inside an integer's range.
  view.MinSV = 1500;
  view.MaxSV = 1500.000001;
  EXPECT_GT(view.SVToX(1e300), 0);
  EXPECT_LT(view.SVToX(-1e300), 0);
  EXPECT_LT(view.SVToX(std::numeric_limits<double>::quiet_NaN()), 0);
  SvpGraphView flat = View(80, 60);  // no plot area at all
  EXPECT_EQ(flat.XToSV(100), flat.MinSV);
  EXPECT_EQ(GridValues(0, 1e300, 1).size(), 2000u);
}

TEST(SvpGraphModel, HitTestAndDrag) {
  SvpGraphView view = FixedView();
  std::vector<TSVPPoint> points = Points({{100, 1500}, {100, 1500}});
  const int x = view.SVToX(1500), y = view.DepthToY(100);
  EXPECT_EQ(FindPointAt(points, view, x + 7, y - 7), 0);  // the first in list order
  EXPECT_EQ(FindPointAt(points, view, x + 8, y), -1);
  EXPECT_EQ(FindPointAt(points, view, x, y - 8), -1);

  EXPECT_TRUE(DragPointTo(points[0], view.XToSV(460)));
  EXPECT_EQ(points[0].SV, 1700);
  EXPECT_FALSE(DragPointTo(points[0], view.XToSV(461)));
  EXPECT_EQ(points[0].SV, 1700);
  EXPECT_TRUE(DragPointTo(points[0], 1300));
  EXPECT_FALSE(DragPointTo(points[0], 1299.999));
  EXPECT_EQ(points[0].Depth, 100);
}

TEST(SvpGraphModel, LassoAgreesWithQtEvenOddFill) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(0, 400);
  int checked = 0;
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<QPoint> lasso;
    const int vertices = 3 + static_cast<int>(random() % 12);
    for (int i = 0; i < vertices; ++i) lasso.emplace_back(coordinate(random), coordinate(random));
    const QPolygon polygon(QList<QPoint>(lasso.begin(), lasso.end()));
    for (int p = 0; p < 100; ++p) {
      const QPoint point(coordinate(random), coordinate(random));
      // Points within 1 px of an edge are left out: there the two integer
      // roundings may differ.
      bool nearEdge = false;
      for (size_t i = 0, j = lasso.size() - 1; i < lasso.size(); j = i++) {
        const QPointF a = lasso[j], b = lasso[i], q = point;
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 == 0 ? 0 : std::clamp(QPointF::dotProduct(q - a, ab) / len2, 0.0, 1.0);
        const QPointF nearest = a + ab * t;
        if (std::hypot(q.x() - nearest.x(), q.y() - nearest.y()) <= 1) nearEdge = true;
      }
      if (nearEdge) continue;
      ++checked;
      EXPECT_EQ(PointInLasso(lasso, point.x(), point.y()), polygon.containsPoint(point, Qt::OddEvenFill))
          << "trial " << trial << " point " << point.x() << "," << point.y();
    }
  }
  EXPECT_GT(checked, 10000);

  // Two lasso points select nothing; a triangle selects what it holds.
  SvpGraphView view = FixedView();
  std::vector<TSVPPoint> points = Points({{100, 1500}, {10, 1400}});
  points[1].Selected = true;
  SelectInLasso(points, {{0, 0}, {500, 500}}, view);
  EXPECT_FALSE(points[0].Selected);
  EXPECT_FALSE(points[1].Selected);
  SelectInLasso(points, {{200, 150}, {320, 150}, {260, 300}}, view);
  EXPECT_TRUE(points[0].Selected);
  EXPECT_FALSE(points[1].Selected);
}

TEST(SvpGraphModel, WheelZoomKeepsTheValueUnderTheCursor) {
  SvpGraphView view = FixedView();
  view.WheelZoom(160, 120, 120);
  EXPECT_NEAR(view.MaxSV - view.MinSV, 360, 1e-9);
  EXPECT_NEAR(view.XToSV(160), 1400, 1e-9);
  EXPECT_NEAR(view.YToDepth(120), 50, 1e-9);
  view.WheelZoom(160, 120, -120);
  EXPECT_NEAR(view.MaxDepth - view.MinDepth, 198, 1e-9);

  // A zero span counts as 5: no division by zero, a 5 m span afterwards.
  view.MinDepth = view.MaxDepth = 12;
  view.WheelZoom(100, 200, 120);
  EXPECT_TRUE(std::isfinite(view.MinDepth));
  EXPECT_NEAR(view.MaxDepth - view.MinDepth, 5, 1e-9);
  EXPECT_NEAR(view.MinDepth, 12, 1e-9);
}

TEST(SvpGraphModel, PointsLoadAndGoBackByDepth) {
  const std::vector<std::string> averaged = {"0,1500.00,2", "", "2,1502.5", "3,1503.00,1", "12.5,1500", "x",
                                             "4,1504.00,0"};
  std::vector<TSVPPoint> points = LoadSvpPoints(averaged);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[1].Depth, 2);
  EXPECT_EQ(points[1].Hits, 1);
  EXPECT_EQ(SvpPointLine(points[1]), "2,1502.50,1");

  // Deleting the point at depth 2: every other depth keeps its line and its
  // column velocity is computed from its own depth's value.
  points.erase(points.begin() + 1);
  int dropped = -1;
  const std::vector<std::string> edited = SvpPointsByDepth(points, 4, dropped);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(edited, (std::vector<std::string>{"0,1500.00,2", "", "", "3,1503.00,1", "4,1504.00,0"}));
  const SvpColumnResult column = BuildSvpColumn(edited, 4);
  const SvpColumnResult reference = BuildSvpColumn({"0,1500.00,2", "", "", "3,1503.00,1", "4,1504.00,0"}, 4);
  EXPECT_EQ(column.column, reference.column);

  // A depth given twice keeps the later row; depths outside 0..max are dropped.
  std::vector<TSVPPoint> twice = Points({{1, 1500}, {1, 1510}, {5, 1500}, {-1, 1500}});
  EXPECT_EQ(SvpPointsByDepth(twice, 2, dropped), (std::vector<std::string>{"", "1,1510.00,1", ""}));
  EXPECT_EQ(dropped, 2);
}
