// Placemarks drawn in slices of any size make the same shapes, in the same
// order and with the same ids, as drawn at once.
#include <gtest/gtest.h>

#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/canvas/model/Shapes.h"
#include "sondarix/formats/KmlPlacemarkDrawing.h"
#include "sondarix/formats/TTavmorKMZLoader.h"

namespace {

// Named and unnamed placemarks with points, lines, a line with one placed
// vertex, and points the converter could not place (grid 0, 0).
TTavmorKMZLoader Loaded() {
  TTavmorKMZLoader loader;
  for (int i = 0; i < 40; ++i) {
    TKMLPlacemark& placemark = loader.Placemarks.emplace_back();
    if (i % 3) placemark.Name = "P" + std::to_string(i);
    TKMLGeometry& point = placemark.Geometries.emplace_back();
    point.Points.push_back({0, 0, 0, i % 7 ? 500000.0 + i : 0, i % 7 ? 4500000.0 + i : 0});
    TKMLGeometry& line = placemark.Geometries.emplace_back();
    line.Kind = 1 + i % 2;
    for (int j = 0; j < 1 + i % 4; ++j) line.Points.push_back({0, 0, 0, j == 1 && i % 5 == 0 ? 0 : 1.0 + i + j, 2.0 + j});
  }
  return loader;
}

struct Shape {
  int32_t id, type;
  QString text;
  bool operator==(const Shape&) const = default;
};

std::vector<Shape> Shapes(CanvasModel& canvas) {
  std::vector<Shape> shapes;
  for (int32_t id = 1; id < canvas.NextShapeId; ++id)
    if (canvas.FindShape(id)) shapes.push_back({id, canvas.GetShapeType(id), canvas.GetShapeText(id)});
  return shapes;
}

TEST(KmlPlacemarkDrawing, SlicesMakeTheShapesOfOneDrawing) {
  const TTavmorKMZLoader loader = Loaded();
  CanvasModel whole;
  const int32_t wholeLayer = whole.LayerOpen("Harbour");
  KmlPlacemarkDrawing once(loader);
  EXPECT_FALSE(once.DrawSome(whole, wholeLayer, once.Total()));
  const std::vector<Shape> expected = Shapes(whole);
  ASSERT_EQ(expected.size(), once.Total());
  ASSERT_GT(expected.size(), 60u);
  // The loader's own lists say which points and lines there are to draw.
  std::size_t points = 0, lines = 0;
  for (const TKMLPoint& point : loader.GetAllPoints()) points += point.X != 0 || point.Y != 0;
  for (const auto& line : loader.GetAllLines()) {
    std::size_t placed = 0;
    for (const TKMLPoint& point : line) placed += point.X != 0 || point.Y != 0;
    lines += placed >= 2;
  }
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(expected[i].type, i < points ? stPoint : i < points + lines ? stPolyline : stText) << i;

  for (const std::size_t slice : {1u, 7u, 64u}) {
    CanvasModel canvas;
    const int32_t layer = canvas.LayerOpen("Harbour");
    KmlPlacemarkDrawing drawing(loader);
    std::size_t calls = 0;
    while (drawing.DrawSome(canvas, layer, slice)) {
      ++calls;
      EXPECT_EQ(drawing.Drawn(), calls * slice);
    }
    EXPECT_EQ(drawing.Drawn(), drawing.Total());
    EXPECT_EQ(Shapes(canvas), expected) << "slices of " << slice;
  }
}

}  // namespace
