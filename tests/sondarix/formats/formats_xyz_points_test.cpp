// The XYZ point loader: the colour ramp, grid detection, the line rules and
// values that are not finite.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/XyzPointFile.h"

namespace {

TColor Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

class XyzFile : public ::testing::Test {
 protected:
  QString Write(const std::string& text) {
    const QString path = dir.filePath("points.xyz");
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    return path;
  }
  std::vector<const TKShape*> Shapes() const {
    std::vector<const TKShape*> shapes;
    for (int32_t id = 1; id < canvas.NextShapeId; ++id)
      if (const TKShape* shape = canvas.FindShape(id)) shapes.push_back(shape);
    return shapes;
  }
  QTemporaryDir dir;
  CanvasModel canvas;
};

std::string GridText(int columns, int rows, double sx, double sy, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += std::to_string((i % columns) * sx) + " " + std::to_string((i / columns % rows) * sy) + " " +
            std::to_string(i) + "\n";
  return text;
}

}  // namespace

TEST(XyzRamp, ColoursAlongTheRamp) {
  struct Case {
    double z, min, max;
    TColor expected;
  };
  const Case cases[] = {
      {5, 5, 25, Rgb(255, 0, 0)},   {10, 5, 25, Rgb(255, 255, 0)}, {15, 5, 25, Rgb(0, 255, 0)},
      {20, 5, 25, Rgb(0, 255, 255)}, {25, 5, 25, Rgb(0, 0, 255)},  {5, 10, 20, Rgb(255, 0, 0)},
      {30, 10, 20, Rgb(0, 0, 255)},  {7, 7, 7, Rgb(255, 0, 0)},    {8, 7, 7, Rgb(0, 0, 255)},
      {7.5, 7, 7, Rgb(0, 255, 0)},   {6.25, 5, 10, Rgb(255, 255, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(DepthColor(c.z, c.min, c.max), c.expected) << c.z << " in " << c.min;
}

TEST_F(XyzFile, GridDetection) {
  struct Case {
    const char* name;
    std::string text;
    bool cells;
    double width = 0, height = 0;
  };
  std::string scattered;
  for (int i = 0; i < 40; ++i)
    scattered += std::to_string(i * 1.37 + (i % 3) * 0.41) + " " + std::to_string(i * 0.73 + (i % 5) * 0.29) + " 1\n";
  std::string line;
  for (int i = 0; i < 20; ++i) line += "100 " + std::to_string(i * 2) + " 1\n";
  const std::vector<Case> cases = {
      {"ten points of a grid", GridText(4, 3, 1, 1, 10), false},
      {"eleven points of the same grid", GridText(4, 3, 1, 1, 11), true, 1, 1},
      {"steps 2 and 5", GridText(5, 5, 2, 5, 25), true, 2, 5},
      {"scattered", scattered, false},
      {"one survey line", line, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CanvasModel model;
    ASSERT_TRUE(LoadXyzPoints(model, Write(c.text), 4, 0, 0));
    const TKShape* first = model.FindShape(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LayerId, 4);
    EXPECT_EQ(first->PenWidth, 0);
    if (!c.cells) {
      EXPECT_EQ(first->TypeCode, stPoint);
      EXPECT_EQ(static_cast<const TKPoint*>(first)->PointSize, 1);
      continue;
    }
    ASSERT_EQ(first->TypeCode, stRectangle);
    const auto* cell = static_cast<const TKRectangle*>(first);
    EXPECT_DOUBLE_EQ(cell->X2 - cell->X1, c.width);
    EXPECT_DOUBLE_EQ(cell->Y2 - cell->Y1, c.height);
    EXPECT_DOUBLE_EQ((cell->X1 + cell->X2) / 2, 0);
    EXPECT_EQ(cell->BrushStyle, 0);
    EXPECT_EQ(cell->BrushColor, Rgb(255, 0, 0));
  }
}

TEST_F(XyzFile, LineRulesAndValuesThatAreNotFinite) {
  const QString path = Write(
      "# comment\n; comment\n\n1,2,3\r\n4;5;6\n #7 8 9\n\t10 11 12 trailing words\n"
      "nan 1 2\n1 inf 2\n1 2 1e999\n-0x10 1 2\n13 14\n");
  ASSERT_TRUE(LoadXyzPoints(canvas, path, 0, 0, 0));
  const auto shapes = Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  const auto* first = static_cast<const TKPoint*>(shapes[0]);
  const auto* second = static_cast<const TKPoint*>(shapes[1]);
  EXPECT_EQ(first->X, 1);
  EXPECT_EQ(first->Z, 3);
  EXPECT_EQ(second->X, 10);
  EXPECT_EQ(second->Z, 12);
  EXPECT_EQ(first->PenColor, Rgb(255, 0, 0));
  EXPECT_EQ(second->PenColor, Rgb(0, 0, 255));
}

// A byte-order mark lost the first triple; decimal commas gave shifted ones.
TEST_F(XyzFile, ByteOrderMarkAndDecimalCommas) {
  const QString path = Write("\xEF\xBB\xBF" "1 2 3\n500000,5 4500000,25 12,75\n  4 5 6\n");
  ASSERT_TRUE(LoadXyzPoints(canvas, path, 0, 0, 0));
  const auto shapes = Shapes();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(static_cast<const TKPoint*>(shapes[0])->X, 1);
  EXPECT_EQ(static_cast<const TKPoint*>(shapes[1])->X, 4);
}

TEST_F(XyzFile, NothingUsableAddsNothing) {
  EXPECT_FALSE(LoadXyzPoints(canvas, Write(""), 0, 0, 0));
  EXPECT_FALSE(LoadXyzPoints(canvas, Write("# only\nnan nan nan\n"), 0, 0, 0));
  EXPECT_FALSE(LoadXyzPoints(canvas, dir.filePath("missing.xyz"), 0, 0, 0));
  EXPECT_TRUE(Shapes().empty());
  EXPECT_EQ(canvas.NextShapeId, 1);
}
