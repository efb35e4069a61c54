// Layer operations work from each layer's own list of shapes. On a drawing
// with shapes on many layers (and on a layer id no layer has), in an order
// shuffled by moves to front and back and to other layers, each operation
// must leave the shapes, the selection and the ids exactly as a scan of every
// shape would; and a pen setter that changes nothing must not ask for a repaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "tests/sondarix/canvas/model/CountingModel.h"

namespace {

struct ShapeRecord {
  int32_t Id, Layer;
  TColor Pen;
  int32_t Width;
  bool Selected;
  bool operator==(const ShapeRecord&) const = default;
};

// What the model holds, in drawing order, written down field by field.
struct Snapshot {
  std::vector<ShapeRecord> Shapes;
  std::vector<int32_t> Selection;
  int32_t NextShapeId = 0, ShapeCount = 0;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const CanvasModel& m) {
  Snapshot s;
  for (const auto& shape : m.Shapes)
    s.Shapes.push_back({shape->Id, shape->LayerId, shape->PenColor, shape->PenWidth, shape->Selected});
  s.Selection = m.Selection;
  s.NextShapeId = m.NextShapeId;
  s.ShapeCount = m.ShapeCount;
  return s;
}

void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << s.Shapes.size() << " shapes, selection";
  for (int32_t id : s.Selection) *os << ' ' << id;
}

constexpr int32_t kMissingLayer = 42;

// Seven layers, 400 shapes spread over them and over a layer id no layer has,
// a few pens changed one by one, a selection with a repeated id, and an order
// shuffled by moves to front and back and to other layers.
struct Drawing {
  CountingModel Model;
  std::vector<int32_t> LayerIds;

  Drawing() {
    for (const char* name : {"track_fix", "track_float", "track_nofix", "~~Tavmor Vessel", "_dxf_a",
                             "_dxf_b"})
      LayerIds.push_back(Model.LayerOpen(name));
    LayerIds.push_back(0);
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
      const int32_t layer = LayerIds[rng() % LayerIds.size()];
      const double x = i, y = i % 17;
      switch (i % 4) {
        case 0: Model.DrawPoint(x, y, layer); break;
        case 1: Model.DrawLine(x, y, x + 1, y, layer); break;
        case 2: Model.TextAdd(layer, "t", x, y, 0); break;
        default: Model.DrawPolyline({{x, y}, {x + 2, y + 1}}, layer, false); break;
      }
    }
    for (int32_t id = 3; id < 400; id += 37) Model.ShapeToLayer(id, kMissingLayer);
    for (int32_t id = 5; id < 400; id += 29) Model.SetShapePenFg(id, clRed);
    for (int32_t id = 9; id < 400; id += 31) Model.SetShapePenWidth(id, 4);
    for (int32_t id = 11; id < 400; id += 23) Model.ShapeToFront(id);
    for (int32_t id = 13; id < 400; id += 19) Model.ShapeToBack(id);
    for (int32_t id = 17; id < 400; id += 13) Model.ShapeToLayer(id, LayerIds[static_cast<size_t>(id) % 3]);
    for (int32_t id = 2; id < 400; id += 11) Model.ShapeSelect(id, true);
    Model.ShapeSelect(2, true);  // listed twice
    Model.Selection.push_back(9999);  // an id no shape has
    Model.Settle();
  }
};

// The operations as a scan of every shape does them.
using Reference = std::function<void(Snapshot&, const CanvasModel&)>;

void RemoveLayers(Snapshot& s, const std::vector<int32_t>& layers) {
  std::vector<int32_t> gone;
  std::erase_if(s.Shapes, [&](const ShapeRecord& r) {
    const bool doomed = std::find(layers.begin(), layers.end(), r.Layer) != layers.end();
    if (doomed) gone.push_back(r.Id);
    return doomed;
  });
  std::erase_if(s.Selection, [&](int32_t id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); });
  s.ShapeCount = static_cast<int32_t>(s.Shapes.size());
}

void SelectLayer(Snapshot& s, int32_t layer, bool add) {
  if (!add) {
    for (ShapeRecord& r : s.Shapes) r.Selected = false;
    s.Selection.clear();
  }
  for (ShapeRecord& r : s.Shapes)
    if (r.Layer == layer) r.Selected = true, s.Selection.push_back(r.Id);
}

void DeselectLayer(Snapshot& s, int32_t layer) {
  for (ShapeRecord& r : s.Shapes)
    if (r.Layer == layer) r.Selected = false;
  std::erase_if(s.Selection, [&](int32_t id) {
    return std::any_of(s.Shapes.begin(), s.Shapes.end(),
                       [&](const ShapeRecord& r) { return r.Id == id && r.Layer == layer; });
  });
}

template <class Field, class Value>
void SetOnLayer(Snapshot& s, int32_t layer, Field field, Value value) {
  for (ShapeRecord& r : s.Shapes)
    if (r.Layer == layer) r.*field = value;
}

struct LayerOperation {
  const char* Name;
  std::function<void(CanvasModel&)> Apply;
  Reference Expected;
};

std::vector<LayerOperation> Operations(int32_t fix, int32_t vessel, int32_t dxf) {
  return {
      {"CadClearShapes", [=](CanvasModel& m) { m.CadClearShapes(fix); },
       [=](Snapshot& s, const CanvasModel&) { RemoveLayers(s, {fix}); }},
      {"LayerClear of the missing layer id", [](CanvasModel& m) { m.LayerClear(kMissingLayer); },
       [](Snapshot& s, const CanvasModel&) { RemoveLayers(s, {kMissingLayer}); }},
      {"CadClearShapesByLayerName", [](CanvasModel& m) { m.CadClearShapesByLayerName("_dxf_a"); },
       [=](Snapshot& s, const CanvasModel&) { RemoveLayers(s, {dxf}); }},
      {"SetLayerPenFg", [=](CanvasModel& m) { m.SetLayerPenFg(vessel, clBlue); },
       [=](Snapshot& s, const CanvasModel&) { SetOnLayer(s, vessel, &ShapeRecord::Pen, clBlue); }},
      {"SetLayerPenFg of a layer with one pen changed", [=](CanvasModel& m) { m.SetLayerPenFg(fix, clBlack); },
       [=](Snapshot& s, const CanvasModel&) { SetOnLayer(s, fix, &ShapeRecord::Pen, clBlack); }},
      {"SetLayerPenWidth", [=](CanvasModel& m) { m.SetLayerPenWidth(fix, 1); },
       [=](Snapshot& s, const CanvasModel&) { SetOnLayer(s, fix, &ShapeRecord::Width, 1); }},
      {"SetLayerPenFg of the missing layer id", [](CanvasModel& m) { m.SetLayerPenFg(kMissingLayer, clBlue); },
       [](Snapshot&, const CanvasModel&) {}},
      {"LayerSelectShapes adding", [=](CanvasModel& m) { m.LayerSelectShapes(fix, true); },
       [=](Snapshot& s, const CanvasModel&) { SelectLayer(s, fix, true); }},
      {"LayerSelectShapes replacing", [=](CanvasModel& m) { m.LayerSelectShapes(kMissingLayer, false); },
       [=](Snapshot& s, const CanvasModel&) { SelectLayer(s, kMissingLayer, false); }},
      {"LayerDeselectShapes", [=](CanvasModel& m) { m.LayerDeselectShapes(fix); },
       [=](Snapshot& s, const CanvasModel&) { DeselectLayer(s, fix); }},
      {"LayerCopy mode 1", [=](CanvasModel& m) { m.LayerCopy(fix, vessel, 1); },
       [=](Snapshot& s, const CanvasModel&) { SetOnLayer(s, fix, &ShapeRecord::Layer, vessel); }},
      {"LayerCopy to a missing id", [=](CanvasModel& m) { m.LayerCopy(dxf, kMissingLayer, 1); },
       [=](Snapshot& s, const CanvasModel&) { SetOnLayer(s, dxf, &ShapeRecord::Layer, kMissingLayer); }},
      {"LayerCopy mode 0", [=](CanvasModel& m) { m.LayerCopy(fix, vessel, 0); },
       [](Snapshot&, const CanvasModel&) {}},
  };
}

// Each layer's own list holds exactly the shapes a scan finds on it, in list order.
void ExpectLayerListsMatchAScan(const CanvasModel& m, const std::vector<int32_t>& layers) {
  for (int32_t layer : layers) {
    std::vector<const TKShape*> scanned;
    for (const auto& s : m.Shapes)
      if (s->LayerId == layer) scanned.push_back(s.get());
    const std::vector<TKShape*>& listed = m.Shapes.OnLayer(layer);
    EXPECT_TRUE(std::equal(scanned.begin(), scanned.end(), listed.begin(), listed.end())) << "layer " << layer;
  }
}

}  // namespace

TEST(CanvasModelLayerIndex, EachLayerOperationDoesWhatAScanOfEveryShapeDoes) {
  const Drawing probe;
  const int32_t fix = probe.LayerIds[0], vessel = probe.LayerIds[3], dxf = probe.LayerIds[4];
  for (const LayerOperation& op : Operations(fix, vessel, dxf)) {
    SCOPED_TRACE(op.Name);
    Drawing d;
    Snapshot expected = Take(d.Model);
    op.Expected(expected, d.Model);
    op.Apply(d.Model);
    EXPECT_EQ(Take(d.Model), expected);
    std::vector<int32_t> layers = d.LayerIds;
    layers.push_back(kMissingLayer);
    ExpectLayerListsMatchAScan(d.Model, layers);
    // Shapes created afterwards continue the ids and join their layer's list.
    const int32_t next = d.Model.NextShapeId;
    EXPECT_EQ(d.Model.DrawPoint(1, 1, fix), next);
    ExpectLayerListsMatchAScan(d.Model, layers);
  }
}

TEST(CanvasModelLayerIndex, FindingLayersAgreesWithTheListAfterItChanges) {
  Drawing d;
  CanvasModel& m = d.Model;
  EXPECT_EQ(m.LayerFindByName("_dxf_b"), d.LayerIds[5]);
  EXPECT_EQ(m.FindLayer(d.LayerIds[5])->Name, "_dxf_b");
  EXPECT_EQ(m.LayerFindByName("_DXF_B"), -1);
  // The layout reader empties the list itself and opens layers afresh.
  m.Layers.clear();
  m.NextLayerId = 0;
  EXPECT_EQ(m.LayerFindByName("_dxf_b"), -1);
  EXPECT_EQ(m.FindLayer(1), nullptr);
  EXPECT_EQ(m.LayerOpen("Default"), 0);
  EXPECT_EQ(m.LayerOpen("_dxf_b"), 1);
  EXPECT_EQ(m.LayerFindByName("_dxf_b"), 1);
  EXPECT_EQ(m.FindLayer(1)->Name, "_dxf_b");
  // A name appended directly to the list, twice: the first in list order is found.
  for (int i = 0; i < 2; ++i) {
    auto layer = std::make_unique<TKLayer>();
    layer->Id = 7 + i;
    layer->Name = "manual";
    m.Layers.push_back(std::move(layer));
  }
  EXPECT_EQ(m.LayerFindByName("manual"), 7);
  EXPECT_EQ(m.FindLayer(8)->Name, "manual");
}

TEST(CanvasModelLayerIndex, PenSetterThatChangesNothingAsksForNoRepaint) {
  CountingModel m;
  const int32_t vessel = m.LayerOpen("~~Tavmor Vessel");
  // An empty layer: nothing to recolour, though the layer keeps the pen for new shapes.
  m.Settle();
  m.SetLayerPenFg(vessel, clBlue);
  m.SetLayerPenWidth(vessel, 3);
  EXPECT_FALSE(m.Dirty);
  EXPECT_EQ(m.Invalidations, 0);
  EXPECT_EQ(m.GetLayerPenFg(vessel), clBlue);
  EXPECT_EQ(m.GetLayerPenWidth(vessel), 3);
  const int32_t a = m.DrawLine(0, 0, 1, 1, vessel);
  const int32_t b = m.DrawLine(0, 0, 2, 2, vessel);
  m.Settle();
  m.SetLayerPenFg(vessel, clBlue);
  m.SetLayerPenWidth(vessel, 3);
  EXPECT_FALSE(m.Dirty) << "every shape already has that pen";
  EXPECT_EQ(m.Invalidations, 0);

  // Each way a shape of another pen comes onto the layer makes the setter work again.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"SetShapePenFg", [&] { m.SetShapePenFg(a, clRed); }},
      {"ShapeToLayer", [&] {
         const int32_t other = m.DrawLine(0, 0, 1, 1, 0);
         m.ShapeToLayer(other, vessel);
       }},
      {"LayerCopy", [&] {
         const int32_t other = m.LayerOpen("other");
         m.DrawLine(0, 0, 1, 1, other);
         m.LayerCopy(other, vessel, 1);
       }},
      {"AppendShape", [&] {
         auto line = std::make_unique<TKLine>();
         line->Id = m.NextShapeId++;
         line->LayerId = vessel;
         m.AppendShape(std::move(line));
       }},
  };
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    way();
    m.Settle();
    m.SetLayerPenFg(vessel, clBlue);
    EXPECT_TRUE(m.Dirty);
    EXPECT_EQ(m.Invalidations, 1);
    for (TKShape* s : m.Shapes.OnLayer(vessel)) EXPECT_EQ(s->PenColor, clBlue);
    m.SetShapePenWidth(b, 1);
    m.Settle();
    m.SetLayerPenWidth(vessel, 3);
    EXPECT_TRUE(m.Dirty);
    for (TKShape* s : m.Shapes.OnLayer(vessel)) EXPECT_EQ(s->PenWidth, 3);
  }
}
