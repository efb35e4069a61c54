// The graph editor window: loading, dragging with the mouse up to exactly
// 1700 m/s, the lasso and its button, the grid rows, and what "Save && Close"
// hands back.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "platform/NumberText.h"
#include "sondarix/windows/TfSVPGraph.h"
#include "tests/support/WaitLimit.h"

namespace {

using Lines = std::vector<std::string>;

struct GraphTest : ::testing::Test {
  TfSVPGraph graph;
  void SetUp() override {
    graph.resize(900, 550);
    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph, kWaitLimitMs));
  }
  // The view as the paint box's current size maps it.
  SvpGraphView View() const {
    SvpGraphView v = graph.View;
    v.Width = graph.PaintBox1->width();
    v.Height = graph.PaintBox1->height();
    return v;
  }
  std::string Cell(int row, int column) const {
    const QTableWidgetItem* item = graph.StringGrid1->item(row, column);
    return item ? item->text().toStdString() : "";
  }
};

}  // namespace

TEST_F(GraphTest, LoadSkipsWhatDoesNotScanAndSavesWithTwoDecimals) {
  graph.LoadFromStrings({"12,1500.5", "12.5,1500", "", "13,1501.256,4", "x,1"});
  ASSERT_EQ(graph.Points.size(), 2u);
  EXPECT_EQ(graph.Points[0].Hits, 1);
  EXPECT_EQ(graph.StringGrid1->rowCount(), 2);
  EXPECT_EQ(Cell(1, 1), "1501.26");
  EXPECT_FALSE(graph.Modified);
  graph.bSaveAndClose->click();
  EXPECT_EQ(graph.result(), QDialog::Accepted);
  EXPECT_TRUE(graph.Modified);
  Lines lines;
  int dropped = -1;
  graph.SaveToStrings(lines, 13, dropped);
  EXPECT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[12], "12,1500.50,1");
  EXPECT_EQ(lines[13], "13,1501.26,4");
  EXPECT_EQ(dropped, 0);
}

TEST_F(GraphTest, DragFollowsTheCursorUpTo1700) {
  graph.LoadFromStrings({"0,1300.00,1", "10,1500.00,1", "20,1700.00,1"});
  SvpGraphView v = View();
  QWidget* box = graph.PaintBox1;
  const QPoint grab(v.SVToX(1500), v.DepthToY(10));
  QTest::mousePress(box, Qt::LeftButton, {}, grab + QPoint(5, -5));
  EXPECT_TRUE(graph.Dragging);
  EXPECT_EQ(graph.DragIndex, 1);
  // The pixel worth the most SV that is still at most 1700.
  int x = v.SVToX(1700) + 3;
  while (v.XToSV(x) > 1700) --x;
  QTest::mouseMove(box, QPoint(x, grab.y()));
  EXPECT_DOUBLE_EQ(graph.Points[1].SV, v.XToSV(x));
  EXPECT_TRUE(graph.Modified);
  const double kept = graph.Points[1].SV;
  QTest::mouseMove(box, QPoint(x + 1, grab.y()));
  EXPECT_DOUBLE_EQ(graph.Points[1].SV, kept);
  EXPECT_EQ(graph.Points[1].Depth, 10);
  EXPECT_EQ(Cell(1, 1), FloatToStrF(kept, ffFixed, 10, 2));
  EXPECT_TRUE(graph.Label1->text().startsWith("SV: "));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(x + 1, grab.y()));
  EXPECT_FALSE(graph.Dragging);
  EXPECT_EQ(graph.DragIndex, -1);
}

TEST_F(GraphTest, LassoSelectsAndDeletes) {
  graph.LoadFromStrings({"0,1500.00,1", "1,1501.00,1", "2,1590.00,1", "3,1502.00,1"});
  SvpGraphView v = View();
  QWidget* box = graph.PaintBox1;
  const QPoint spike(v.SVToX(1590), v.DepthToY(2));
  // A plain click on empty space (one lasso point) changes nothing.
  QTest::mouseClick(box, Qt::LeftButton, {}, spike - QPoint(60, 0));
  EXPECT_FALSE(graph.bDeleteSelected->isEnabled());
  QTest::mousePress(box, Qt::LeftButton, {}, spike + QPoint(-20, -20));
  QTest::mouseMove(box, spike + QPoint(20, -20));
  QTest::mouseMove(box, spike + QPoint(20, 20));
  QTest::mouseRelease(box, Qt::LeftButton, {}, spike + QPoint(20, 20));
  EXPECT_EQ(graph.Lasso.size(), 3u);
  EXPECT_TRUE(graph.Points[2].Selected);
  EXPECT_EQ(graph.bDeleteSelected->text(), "Delete Selected (1)");
  graph.bDeleteSelected->click();
  EXPECT_EQ(graph.Points.size(), 3u);
  EXPECT_TRUE(graph.Lasso.empty());
  EXPECT_EQ(graph.bDeleteSelected->text(), "Delete Selected (0)");
  EXPECT_FALSE(graph.bDeleteSelected->isEnabled());
  EXPECT_EQ(graph.StringGrid1->rowCount(), 3);
}

TEST_F(GraphTest, GridRows) {
  graph.LoadFromStrings({});
  graph.bAddRow->click();
  EXPECT_EQ(Cell(0, 0) + "," + Cell(0, 1) + "," + Cell(0, 2), "0,1500.00,0");
  ASSERT_EQ(graph.Points.size(), 1u);
  EXPECT_EQ(graph.Points[0].Hits, 0);
  graph.bAddRow->click();
  EXPECT_EQ(Cell(1, 0) + "," + Cell(1, 1), "1,1500.00");

  // A typed cell counts at the next row command; a row that does not convert stays in the grid.
  graph.StringGrid1->item(1, 1)->setText("1510.5");
  graph.StringGrid1->item(0, 0)->setText("zero");
  graph.bAddRow->click();
  EXPECT_EQ(graph.StringGrid1->rowCount(), 3);
  ASSERT_EQ(graph.Points.size(), 2u);
  EXPECT_EQ(graph.Points[0].SV, 1510.5);

  graph.StringGrid1->setCurrentCell(1, 0);
  graph.StringGrid1Click();
  EXPECT_TRUE(graph.Points[1].Selected);
  EXPECT_FALSE(graph.Points[0].Selected);

  graph.StringGrid1->setCurrentCell(0, 0);
  graph.bDeleteRow->click();
  graph.StringGrid1->setCurrentCell(0, 0);
  graph.bDeleteRow->click();
  EXPECT_EQ(graph.StringGrid1->rowCount(), 1);
  graph.StringGrid1->setCurrentCell(0, 0);
  graph.bDeleteRow->click();  // the last data row stays with its text
  EXPECT_EQ(graph.StringGrid1->rowCount(), 1);
  EXPECT_EQ(Cell(0, 0), "2");
}
