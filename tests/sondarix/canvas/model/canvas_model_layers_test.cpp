// Layers: opening by exact name, attributes, layer-wide selection and the
// deletion of a layer's shapes.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/sondarix/canvas/model/CountingModel.h"

TEST(CanvasModelLayers, OpenFindsExactNameOrCreatesAndMakesCurrent) {
  CountingModel m;
  m.Settle();
  EXPECT_EQ(m.LayerOpen("Default"), 0);
  EXPECT_EQ(m.Layers.size(), 1u);
  EXPECT_EQ(m.LayerOpen("default"), 1) << "names compare case-sensitively";
  EXPECT_EQ(m.LayerOpen("Tavmor Grid"), 2);
  EXPECT_EQ(m.CurrentLayer, 2);
  EXPECT_EQ(m.LayerOpen("default"), 1);
  EXPECT_EQ(m.CurrentLayer, 1);
  EXPECT_EQ(m.NextLayerId, 3);
  EXPECT_FALSE(m.Dirty);
  EXPECT_EQ(m.LayerFindByName("Tavmor Grid"), 2);
  EXPECT_EQ(m.LayerFindByName("Tavmor  Grid"), -1);
  EXPECT_EQ(m.FindLayer(2)->Name, "Tavmor Grid");
  EXPECT_EQ(m.FindLayer(3), nullptr);
  const TKLayer& l = *m.FindLayer(1);
  EXPECT_TRUE(l.Visible);
  EXPECT_FALSE(l.Locked);
  EXPECT_EQ(l.PenColor, clBlack);
  EXPECT_EQ(l.PenWidth, 1);
  EXPECT_EQ(l.BrushColor, clWhite);
  EXPECT_EQ(l.BrushStyle, 1);
}

TEST(CanvasModelLayers, AccessorsOfMissingLayerGiveFallbacksWithoutDirty) {
  CountingModel m;
  m.Settle();
  const int missing = 7;
  EXPECT_EQ(m.GetLayerAction(missing), 0);
  EXPECT_EQ(m.GetLayerPenFg(missing), 0);
  EXPECT_EQ(m.GetLayerPenWidth(missing), 1);
  EXPECT_EQ(m.GetLayerPenStyle(missing), 0);
  EXPECT_EQ(m.GetLayerBrushFg(missing), clWhite);
  EXPECT_EQ(m.GetLayerBrushBg(missing), clWhite);
  EXPECT_EQ(m.GetLayerBrushStyle(missing), 1);
  EXPECT_EQ(m.GetLayerBrushMode(missing), 0);
  EXPECT_FALSE(m.GetLayerVisible(missing));
  m.SetLayerVisible(missing, false);
  m.SetLayerPenFg(missing, clRed);
  m.SetLayerPenWidth(missing, 3);
  m.SetLayerAction(missing, 3);
  EXPECT_FALSE(m.Dirty);
  EXPECT_EQ(m.Invalidations, 0);
}

TEST(CanvasModelLayers, PenSettersReachTheLayersShapes) {
  CountingModel m;
  const int a = m.LayerOpen("A");
  const int onA = m.DrawLine(0, 0, 1, 1, a);
  const int onDefault = m.DrawLine(0, 0, 1, 1, 0);
  m.Settle();
  m.SetLayerPenFg(a, clRed);
  m.SetLayerPenWidth(a, 3);
  EXPECT_EQ(m.GetShapePenFg(onA), clRed);
  EXPECT_EQ(m.GetShapePenWidth(onA), 3);
  EXPECT_EQ(m.GetShapePenFg(onDefault), clBlack);
  EXPECT_EQ(m.Invalidations, 2);
  // The brush setters change the layer alone.
  m.SetLayerBrushFg(a, clYellow);
  EXPECT_EQ(m.GetShapeBrushFg(onA), clWhite);
  EXPECT_EQ(m.GetLayerBrushFg(a), clYellow);
}

TEST(CanvasModelLayers, SelectAndDeselectByLayer) {
  CountingModel m;
  const int a = m.LayerOpen("A");
  const int s1 = m.DrawPoint(0, 0, a);
  const int s2 = m.DrawPoint(1, 1, 0);
  const int s3 = m.DrawPoint(2, 2, a);
  m.LayerSelectShapes(a, true);
  m.LayerSelectShapes(a, true);
  EXPECT_EQ(m.GetShapeSelectNumbers(), (std::vector<int32_t>{s1, s3, s1, s3}));
  m.ShapeSelect(s2, true);
  m.Selection.push_back(99);  // an id that names no shape stays listed
  m.LayerDeselectShapes(a);
  EXPECT_EQ(m.GetShapeSelectNumbers(), (std::vector<int32_t>{s2, 99}));
  EXPECT_FALSE(m.GetShapeIsSelected(s1));
  m.LayerSelectShapes(a, false);
  EXPECT_EQ(m.GetShapeSelectNumbers(), (std::vector<int32_t>{s1, s3}));
  EXPECT_FALSE(m.GetShapeIsSelected(s2));
}

TEST(CanvasModelLayers, LayerCopyMovesOnlyInModeOne) {
  CountingModel m;
  const int a = m.LayerOpen("A");
  const int s = m.DrawPoint(0, 0, a);
  m.Settle();
  m.LayerCopy(a, 0, 0);
  EXPECT_EQ(m.GetShapeOnLayer(s), a);
  EXPECT_TRUE(m.Dirty);
  m.LayerCopy(a, 55, 1);
  EXPECT_EQ(m.GetShapeOnLayer(s), 55);
}

TEST(CanvasModelLayers, ClearShapesOfOneLayerKeepsOrderAndIds) {
  CountingModel m;
  const int a = m.LayerOpen("A");
  for (int i = 0; i < 6; ++i) m.DrawPoint(i, i, i % 2 ? a : 0);
  m.ShapeSelect(2, true);
  m.ShapeSelect(3, true);
  m.ShapeSelect(2, true);
  m.Settle();
  m.CadClearShapes(a);
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{1, 3, 5}));
  EXPECT_EQ(m.GetShapeSelectNumbers(), (std::vector<int32_t>{3}));
  EXPECT_EQ(m.ShapeCount, 3);
  EXPECT_TRUE(m.Dirty);
  EXPECT_EQ(m.Repaints, 1);
  EXPECT_EQ(m.DrawPoint(0, 0, 0), 7) << "ids continue";
  m.LayerClear(0);
  EXPECT_TRUE(m.Shapes.empty());
  EXPECT_EQ(m.Layers.size(), 2u) << "layers stay";
}

TEST(CanvasModelLayers, ClearAllShapesRestartsIds) {
  CountingModel m;
  m.DrawPoint(0, 0, 0);
  m.DrawPoint(1, 1, 0);
  m.ShapeSelect(1, false);
  m.CadClearShapes(-1);
  EXPECT_TRUE(m.Shapes.empty());
  EXPECT_TRUE(m.Selection.empty());
  EXPECT_EQ(m.ShapeCount, 0);
  EXPECT_EQ(m.DrawPoint(0, 0, 0), 1);
  EXPECT_NE(m.FindShape(1), nullptr);
}

TEST(CanvasModelLayers, ClearAllShapesRenumbersAPolylineBeingDrawn) {
  CountingModel m;
  for (int i = 0; i < 4; ++i) m.DrawPoint(i, 0, 0);
  m.PendingPolyline = std::make_unique<TKPolyline>();
  m.PendingPolyline->Id = m.NextShapeId++;  // 5
  m.CadClearShapes(-1);
  EXPECT_EQ(m.PendingPolyline->Id, 1);
  for (int i = 0; i < 6; ++i) EXPECT_NE(m.DrawPoint(i, 0, 0), 1);
  m.PendingPolyline->AddPoint(0, 0);
  m.PendingPolyline->AddPoint(1, 1);
  m.AppendShape(std::move(m.PendingPolyline));
  std::vector<int32_t> ids = Ids(m);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids stay unique";
}

TEST(CanvasModelLayers, ClearByNameComparesUnicodeExactly) {
  CountingModel m;
  // Both names would become "Hat ?" in the 8-bit code page.
  const int chinese = m.LayerOpen(QString::fromUtf8("Hat \u8def"));
  const int other = m.LayerOpen(QString::fromUtf8("Hat \u9053"));
  const int upper = m.LayerOpen("HAT");
  const int s1 = m.DrawPoint(0, 0, chinese);
  const int s2 = m.DrawPoint(0, 0, other);
  const int s3 = m.DrawPoint(0, 0, upper);
  const int orphan = m.DrawPoint(0, 0, 0);
  m.ShapeToLayer(orphan, 77);
  m.Settle();
  m.CadClearShapesByLayerName(QString::fromUtf8("Hat \u8def"));
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{s2, s3, orphan}));
  m.CadClearShapesByLayerName("hat");
  EXPECT_EQ(Ids(m), (std::vector<int32_t>{s2, s3, orphan})) << "case counts";
  EXPECT_EQ(m.Repaints, 2);
  EXPECT_EQ(m.ShapeCount, 3);
  (void)s1;
}
