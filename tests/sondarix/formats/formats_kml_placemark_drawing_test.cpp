// Placemarks made into shapes on any number of threads and drawn in slices
// of any size make the shapes, in the same order, with the same ids and
// coordinates, that the canvas's own drawing functions make from the
// loader's lists of points and lines.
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
  // Enough placemarks for several runs of them, one thread a run.
  for (int i = 0; i < 9000; ++i) {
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
  int32_t id, type, layer;
  QString text;
  std::vector<QPointF> at;
  bool operator==(const Shape&) const = default;
};

std::vector<Shape> Shapes(CanvasModel& canvas) {
  std::vector<Shape> shapes;
  for (const auto& s : canvas.Shapes) {
    Shape shape{s->Id, s->TypeCode, s->LayerId, canvas.GetShapeText(s->Id), {}};
    if (const auto* point = dynamic_cast<const TKPoint*>(s.get())) shape.at = {{point->X, point->Y}};
    if (const auto* text = dynamic_cast<const TKText*>(s.get())) shape.at = {{text->X, text->Y}};
    if (const auto* line = dynamic_cast<const TKPolyline*>(s.get())) shape.at = line->Vertices;
    shapes.push_back(std::move(shape));
  }
  return shapes;
}

bool Placed(const TKMLPoint& point) { return point.X != 0 || point.Y != 0; }

// What the Import command draws, one canvas call a shape.
void DrawOneByOne(CanvasModel& canvas, const TTavmorKMZLoader& loader, int32_t layer) {
  for (const TKMLPoint& point : loader.GetAllPoints())
    if (Placed(point)) canvas.DrawPoint(point.X, point.Y, layer);
  for (const auto& line : loader.GetAllLines()) {
    std::vector<QPointF> vertices;
    for (const TKMLPoint& point : line)
      if (Placed(point)) vertices.emplace_back(point.X, point.Y);
    if (vertices.size() >= 2) canvas.DrawPolyline(vertices, layer, false);
  }
  for (const TKMLPlacemark& placemark : loader.Placemarks)
    for (const TKMLGeometry& geometry : placemark.Geometries)
      if (!placemark.Name.empty() && Placed(geometry.Points.front()))
        canvas.TextAdd(layer, QString::fromStdString(placemark.Name), geometry.Points.front().X,
                       geometry.Points.front().Y, 0);
}

TEST(KmlPlacemarkDrawing, SlicesMakeTheShapesOfOneDrawing) {
  const TTavmorKMZLoader loader = Loaded();
  CanvasModel whole;
  whole.LayerOpen("Other");
  const int32_t wholeLayer = whole.LayerOpen("Harbour");
  DrawOneByOne(whole, loader, wholeLayer);
  const std::vector<Shape> expected = Shapes(whole);
  ASSERT_GT(expected.size(), 60u);

  // Read from the loader, or handed over and freed as the shapes are made.
  for (const bool handed : {false, true})
  for (const unsigned threads : {1u, 3u, 0u})
    for (const std::size_t slice : {1u, 7u, 64u, 1000u}) {
      CanvasModel canvas;
      canvas.LayerOpen("Other");
      const int32_t layer = canvas.LayerOpen("Harbour");
      KmlPlacemarkDrawing drawing =
          handed ? KmlPlacemarkDrawing(std::vector<TKMLPlacemark>(loader.Placemarks), canvas.LookOfNewShapes(layer),
                                       threads)
                 : KmlPlacemarkDrawing(loader, canvas.LookOfNewShapes(layer), threads);
      EXPECT_EQ(drawing.Total(), expected.size());
      std::size_t calls = 0;
      while (drawing.DrawSome(canvas, slice)) {
        ++calls;
        EXPECT_EQ(drawing.Drawn(), calls * slice);
      }
      EXPECT_EQ(drawing.Drawn(), drawing.Total());
      EXPECT_EQ(Shapes(canvas), expected) << "slices of " << slice << " on " << threads << " threads"
                                          << (handed ? ", handed over" : "");
    }
}

}  // namespace
