// The back bitmap keeps what did not change from one render to the next. Two
// canvases go through the same scripted survey: map ticks (vessel redrawn,
// track laid, pens set), pans, zooms, layers hidden and shown, shapes deleted,
// selected and reordered, drawings imported, grid changes. After every step
// the one that keeps its lasting part must paint exactly, pixel for pixel,
// what the other paints by rendering everything afresh.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/sondarix/canvas/CanvasTestSupport.h"

namespace {

class WholeRenderCanvas : public TTavmorCanvas {
 protected:
  bool KeepsLastingPart() const override { return false; }
};

struct Survey {
  TTavmorCanvas& C;
  int32_t Vessel = 0, Fix = 0, Float = 0, Background = 0, Soundings = 0;
  double X = 300, Y = 200, LastX = 300, LastY = 200;

  // `wide` more background shapes spread over an area far larger than the
  // view, enough for the canvas to find shapes through its index.
  Survey(TTavmorCanvas& canvas, int wide) : C(canvas) {
    C.resize(640, 480);
    C.ResizeView(640, 480);
    C.WorldSet(0, 480, 640, 0);
    Background = C.LayerOpen("_dxf_harbour");
    Soundings = C.LayerOpen("soundings");
    C.SetLayerPenFg(Background, clNavy);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(-50, 690);
    for (int i = 0; i < 600; ++i) {
      const double x = at(rng), y = at(rng) * 0.75;
      switch (i % 6) {
        case 0: C.DrawLine(x, y, x + 40, y + 7, Background); break;
        case 1: C.DrawPolyline({{x, y}, {x + 12, y + 20}, {x + 30, y + 4}}, Background, i % 12 == 1); break;
        case 2: C.TextAdd(Background, QString("B%1").arg(i), x, y, 0); break;
        case 3: C.DrawCircle(x, y, 9, Background); break;
        default: C.DrawPoint(x, y, Soundings); break;
      }
    }
    std::uniform_real_distribution<double> far(-6000, 6000);
    for (int i = 0; i < wide; ++i) {
      const double x = far(rng), y = far(rng);
      switch (i % 4) {
        case 0: C.DrawLine(x, y, x + 30, y + 2, Background); break;
        case 1: C.TextAdd(Background, "W", x, y, 0); break;
        case 2: C.DrawCircle(x, y, 400, Background); break;
        default: C.DrawPoint(x, y, Soundings); break;
      }
    }
    // Dense soundings thin against each other and against the track points.
    for (int i = 0; i < 300; ++i) C.DrawPoint(250 + i * 0.7, 190 + (i % 5), Soundings);
    Vessel = C.LayerOpen("~~Tavmor Vessel");
    Fix = C.LayerOpen("track_fix");
    Float = C.LayerOpen("track_float");
  }

  // One map tick as the main window makes it: vessel symbol, track point or line.
  void Tick(int n) {
    LastX = X, LastY = Y;
    X += 3.1;
    Y += n % 7 == 0 ? -2.5 : 1.3;
    C.CadClearShapes(Vessel);
    C.SetLayerPenFg(Vessel, clRed);
    C.SetLayerPenWidth(Vessel, 2);
    C.DrawLine(X, Y, X + 6, Y + 10, Vessel);
    C.DrawLine(X, Y, X - 6, Y + 10, Vessel);
    C.DrawLine(X + 6, Y + 10, X - 6, Y + 10, Vessel);
    C.DrawCircle(X, Y, 8, Vessel);
    const int32_t track = n % 5 == 0 ? Float : Fix;
    C.SetLayerPenFg(track, n % 5 == 0 ? clGreen : clBlue);
    C.SetLayerPenWidth(track, 1);
    if (n % 3 == 0)
      C.DrawLine(X, Y, LastX, LastY, track);
    else
      C.DrawPoint(X, Y, track);
    if (n % 4 == 0) C.TextAdd(Fix, QString("E%1").arg(n), X, Y + 3, 0);
    C.Refresh();
  }
};

using Step = std::function<void(Survey&)>;

// The id of the k-th shape of `layer` lying wholly inside the view.
int32_t InView(const Survey& s, int32_t layer, size_t k) {
  for (const TKShape* shape : s.C.Shapes.OnLayer(layer))
    if (shape->MinX > s.C.WorldLeft && shape->MaxX < s.C.WorldRight && shape->MinY > s.C.WorldBottom &&
        shape->MaxY < s.C.WorldTop && k-- == 0)
      return shape->Id;
  return -1;
}

std::vector<std::pair<const char*, Step>> Script() {
  std::vector<std::pair<const char*, Step>> steps;
  for (int n = 1; n <= 6; ++n) steps.emplace_back("tick", [n](Survey& s) { s.Tick(n); });
  steps.emplace_back("pan a fraction of the view", [](Survey& s) { s.C.WorldPan(37.3, -11.2); });
  for (int n = 7; n <= 9; ++n) steps.emplace_back("tick after pan", [n](Survey& s) { s.Tick(n); });
  steps.emplace_back("zoom in", [](Survey& s) { s.C.WorldZoom(0, 0.6, s.X, s.Y); });
  steps.emplace_back("tick after zoom", [](Survey& s) { s.Tick(10); });
  steps.emplace_back("hide the background", [](Survey& s) { s.C.SetLayerVisible(s.Background, false); });
  steps.emplace_back("tick while hidden", [](Survey& s) { s.Tick(11); });
  steps.emplace_back("show it again", [](Survey& s) { s.C.SetLayerVisible(s.Background, true); });
  steps.emplace_back("delete a background shape", [](Survey& s) { s.C.ShapeDelete(InView(s, s.Background, 0)); });
  steps.emplace_back("delete a track point", [](Survey& s) { s.C.ShapeDelete(s.C.Shapes.OnLayer(s.Fix).front()->Id); });
  steps.emplace_back("select a shape", [](Survey& s) { s.C.ShapeSelect(InView(s, s.Background, 3), false); });
  steps.emplace_back("tick with a selection", [](Survey& s) { s.Tick(12); });
  steps.emplace_back("delete the selection", [](Survey& s) {
    s.C.LayerSelectShapes(s.Soundings, true);
    s.C.DeleteSelectedShapes();
  });
  steps.emplace_back("import a drawing", [](Survey& s) {
    const int32_t layer = s.C.LayerOpen("_dxf_import");
    for (int i = 0; i < 80; ++i) {
      s.C.DrawLine(i * 8.0, 100, i * 8.0 + 5, 300, layer);
      s.C.TextAdd(layer, QString("I%1").arg(i), i * 8.0, 250, 0);
    }
    s.C.Refresh();
  });
  steps.emplace_back("tick after import", [](Survey& s) { s.Tick(13); });
  steps.emplace_back("tick", [](Survey& s) { s.Tick(14); });
  steps.emplace_back("recolour the whole track", [](Survey& s) { s.C.SetLayerPenFg(s.Fix, clFuchsia); });
  steps.emplace_back("move a shape to the back", [](Survey& s) { s.C.ShapeToBack(s.C.Shapes.back()->Id); });
  steps.emplace_back("move a background shape to the front", [](Survey& s) { s.C.ShapeToFront(InView(s, s.Background, 4)); });
  steps.emplace_back("move a shape to another layer", [](Survey& s) { s.C.ShapeToLayer(InView(s, s.Background, 5), s.Fix); });
  steps.emplace_back("translate a shape", [](Survey& s) { s.C.ShapeTranslate(InView(s, s.Background, 6), 20, 20); });
  steps.emplace_back("grid below", [](Survey& s) {
    s.C.ShowGrid = true;
    s.C.Refresh();
  });
  steps.emplace_back("tick with grid", [](Survey& s) { s.Tick(15); });
  steps.emplace_back("grid on top", [](Survey& s) {
    s.C.GridOnTop = 1;
    s.C.Refresh();
  });
  steps.emplace_back("tick with grid on top", [](Survey& s) { s.Tick(16); });
  steps.emplace_back("background colour", [](Survey& s) { s.C.SetBackColor(clBlack); });
  steps.emplace_back("tick on black", [](Survey& s) { s.Tick(17); });
  steps.emplace_back("clear the track", [](Survey& s) { s.C.CadClearShapes(s.Fix); });
  steps.emplace_back("resize", [](Survey& s) { s.C.resize(500, 420); });
  steps.emplace_back("tick after resize", [](Survey& s) { s.Tick(18); });
  steps.emplace_back("clear everything", [](Survey& s) { s.C.CadClearShapes(-1); });
  steps.emplace_back("tick on an empty map", [](Survey& s) { s.Tick(19); });
  return steps;
}

}  // namespace

class CanvasLastingPart : public testing::TestWithParam<int> {};

TEST_P(CanvasLastingPart, EveryRenderEqualsAWholeRenderOfTheSameDrawing) {
  TTavmorCanvas kept;
  WholeRenderCanvas whole;
  Survey keptSurvey(kept, GetParam()), wholeSurvey(whole, GetParam());
  ASSERT_EQ(Render(kept), Render(whole)) << "first render";
  for (const auto& [name, step] : Script()) {
    SCOPED_TRACE(name);
    step(keptSurvey);
    step(wholeSurvey);
    const QImage a = Render(kept), b = Render(whole);
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
    ASSERT_EQ(differing, 0);
  }
}

// A small drawing, and one large enough to be searched through the index.
INSTANTIATE_TEST_SUITE_P(Drawings, CanvasLastingPart, testing::Values(0, 40000));

TEST(CanvasLastingPartLimit, ShapesBeyondTheLimitOfARenderAreLeftOutAsInAWholeRender) {
  // More shapes in view than one render draws: what is drawn, and which texts
  // are, must not depend on where the lasting part ended.
  TTavmorCanvas kept;
  WholeRenderCanvas whole;
  for (TTavmorCanvas* c : {static_cast<TTavmorCanvas*>(&kept), static_cast<TTavmorCanvas*>(&whole)}) {
    c->resize(300, 200);
    c->ResizeView(300, 200);
    c->WorldSet(0, 200, 300, 0);
    const int32_t layer = c->LayerOpen("dense");
    c->TextAdd(layer, "first text", 150, 150, 0);
    c->TextAdd(layer, "second text", 10, 50, 0);
    for (int i = 0; i < ShapePass::kMaxDrawn + 10; ++i) c->DrawLine(i % 300, 10, i % 300, 190, layer);
    c->TextAdd(layer, "after the limit", 10, 100, 0);
    Render(*c);
    c->DrawLine(0, 5, 300, 5, c->LayerOpen("late"));
    c->Refresh();
  }
  EXPECT_EQ(Render(kept), Render(whole));
}
