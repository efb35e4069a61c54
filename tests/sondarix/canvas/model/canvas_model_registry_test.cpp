// Shape registry: construction defaults, creation calls, property accessors,
// fonts, the contrast rule and picking.
#include <gtest/gtest.h>

#include "tests/sondarix/canvas/model/CountingModel.h"

TEST(CanvasModelRegistry, NewCanvasHasOneDefaultLayerAndFont) {
  CanvasModel m;
  ASSERT_EQ(m.Layers.size(), 1u);
  EXPECT_EQ(m.Layers[0]->Name, "Default");
  EXPECT_EQ(m.Layers[0]->Id, 0);
  EXPECT_EQ(m.CurrentLayer, 0);
  EXPECT_EQ(m.NextLayerId, 1);
  EXPECT_TRUE(m.Shapes.empty());
  EXPECT_EQ(m.NextShapeId, 1);
  EXPECT_EQ(m.ShapeCount, 0);
  EXPECT_EQ(m.WorldLeft, 0);
  EXPECT_EQ(m.WorldRight, 1000);
  EXPECT_EQ(m.WorldBottom, 0);
  EXPECT_EQ(m.WorldTop, 1000);
  ASSERT_EQ(m.Fonts.size(), 1u);
  EXPECT_EQ(m.Fonts[0].Name, "Arial");
  EXPECT_EQ(m.Fonts[0].Size, 10);
  EXPECT_TRUE(m.Dirty);
  EXPECT_TRUE(m.HeadingValid);
  EXPECT_TRUE(m.FollowVessel);
  EXPECT_EQ(m.BackColor, clWhite);
  EXPECT_EQ(m.GridColor, clSilver);
}

TEST(CanvasModelRegistry, IdsGrowAndAreNotReused) {
  CountingModel m;
  EXPECT_EQ(m.DrawLine(0, 0, 1, 1, 0), 1);
  EXPECT_EQ(m.DrawPoint(5, 5, 0), 2);
  m.ShapeDelete(1);
  EXPECT_EQ(m.DrawCircle(0, 0, 3, 0), 3);
  EXPECT_EQ(m.ShapeCount, 2);
  EXPECT_EQ(m.FindShape(1), nullptr);
  EXPECT_EQ(m.FindShape(3)->TypeCode, stCircle);
}

TEST(CanvasModelRegistry, CreationOnMissingLayerFallsBackToDefault) {
  CountingModel m;
  m.LayerOpen("Other");
  ASSERT_EQ(m.CurrentLayer, 1);
  m.Settle();
  const int id = m.DrawLine(0, 0, 10, 0, 99);
  EXPECT_EQ(m.GetShapeOnLayer(id), 0);
  EXPECT_EQ(m.CurrentLayer, 0);
  EXPECT_TRUE(m.Dirty);
  EXPECT_EQ(m.Invalidations + m.Repaints, 0) << "creation leaves the refresh to the caller";
}

TEST(CanvasModelRegistry, CreationCopiesTheLayerAttributesEachClassTakes) {
  CanvasModel m;
  const int layer = m.LayerOpen("Styled");
  m.SetLayerPenFg(layer, clBlue);
  m.SetLayerPenWidth(layer, 4);
  m.SetLayerPenStyle(layer, 2);
  m.SetLayerBrushFg(layer, clYellow);
  m.SetLayerBrushStyle(layer, 0);
  struct Case {
    const char* what;
    int id;
    bool brush;
    bool penStyle;
  };
  const Case cases[] = {
      {"line", m.DrawLine(0, 0, 1, 1, layer), false, false},
      {"circle", m.DrawCircle(0, 0, 1, layer), true, false},
      {"rectangle", m.DrawRectangle(0, 0, 1, 1, layer), true, false},
      {"point", m.DrawPoint(0, 0, layer), false, false},
      {"ellipse", m.DrawTwoPointEllipse(0, 0, 2, 1, layer), false, false},
      {"arc", m.DrawThreePointArc(0, 0, 1, 1, 2, 0, layer), false, false},
      {"polyline", m.DrawPolyline({{0, 0}, {1, 1}}, layer, false), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(m.GetShapePenFg(c.id), clBlue);
    EXPECT_EQ(m.GetShapePenWidth(c.id), 4);
    EXPECT_EQ(m.GetShapeBrushFg(c.id), c.brush ? clYellow : clWhite);
    EXPECT_EQ(m.GetShapeBrushStyle(c.id), c.brush ? 0 : 1);
    EXPECT_EQ(m.GetShapePenStyle(c.id), c.penStyle ? 2 : 0);
  }
  const int text = m.TextAdd(layer, "T", 0, 0, 0);
  EXPECT_EQ(m.GetShapePenFg(text), clBlue);
  EXPECT_EQ(m.GetShapePenWidth(text), 1);
}

TEST(CanvasModelRegistry, PolylineNeedsTwoPointsAndKeepsDoublePrecision) {
  CanvasModel m;
  EXPECT_EQ(m.DrawPolyline({{1, 2}}, 0, false), -1);
  EXPECT_EQ(m.NextShapeId, 1);
  const int open = m.DrawPolyline({{500123.456, 4500000.123}, {500124.789, 4500001.987}}, 0, false);
  const int closed = m.DrawPolyline({{0, 0}, {1, 0}, {1, 1}}, 0, true);
  EXPECT_EQ(m.GetShapeType(open), stPolyline);
  EXPECT_EQ(m.GetShapeType(closed), stPolygon);
  // A float would round the northing to 0.25 m steps.
  EXPECT_DOUBLE_EQ(m.ShapePointGetY(open, 0), 4500000.123);
  EXPECT_DOUBLE_EQ(m.ShapePointGetX(open, 1), 500124.789);
  const TKShape* s = m.FindShape(open);
  EXPECT_DOUBLE_EQ(s->MinY, 4500000.123);
  EXPECT_DOUBLE_EQ(s->MaxY, 4500001.987);
}

TEST(CanvasModelRegistry, TextTakesFontTableEntryOrDefaults) {
  CanvasModel m;
  const int f = m.FontOpen("Courier New,12,bi");
  EXPECT_EQ(f, 1);
  EXPECT_EQ(m.CurrentFont, 1);
  m.DefaultTextAlign = 2;
  m.DefaultTextJustify = 1;
  const int t1 = m.TextAdd(0, "Hello", 5, 5, f);
  const auto* text = dynamic_cast<TKText*>(m.FindShape(t1));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->FontName, "Courier New");
  EXPECT_EQ(text->Height, 12);
  EXPECT_TRUE(text->Bold);
  EXPECT_TRUE(text->Italic);
  EXPECT_EQ(text->Align, 2);
  EXPECT_EQ(text->Justify, 1);
  EXPECT_EQ(m.GetShapeText(t1), "Hello");
  // Bounds come from the default height 10, before the font was applied.
  EXPECT_DOUBLE_EQ(text->MaxX, 5 + 5 * 10 * 0.6 + 10);

  const int t2 = m.TextAdd(0, "X", 5, 5, 7);
  const auto* other = dynamic_cast<TKText*>(m.FindShape(t2));
  EXPECT_EQ(other->FontName, "Arial");
  EXPECT_EQ(other->Height, 10);
  EXPECT_EQ(other->FontIndex, 7);

  m.SetShapeText(t1, "Changed");
  EXPECT_EQ(m.GetShapeText(t1), "Changed");
  EXPECT_EQ(text->Content, "Hello") << "the drawn content stays";
}

TEST(CanvasModelRegistry, FontOpenParsesNameSizeAndStyles) {
  struct Case {
    const char* description;
    const char* name;
    int size;
    bool bold, italic;
  } cases[] = {
      {"Courier New,12,bi", "Courier New", 12, true, true},
      {"txt", "Arial", 10, false, false},
      {"TXT,14", "Arial", 14, false, false},
      {"Tahoma,x", "Tahoma", 10, false, false},
      {"Tahoma,9,b", "Tahoma", 9, true, false},
      {"Tahoma,zz,I", "Tahoma", 10, false, true},
      {"Consolas", "Consolas", 10, false, false},
  };
  CanvasModel m;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const int index = m.FontOpen(c.description);
    EXPECT_EQ(index, static_cast<int>(m.Fonts.size()) - 1);
    const TKFont& f = m.Fonts.back();
    EXPECT_EQ(f.Name, c.name);
    EXPECT_EQ(f.Size, c.size);
    EXPECT_EQ(f.Bold, c.bold);
    EXPECT_EQ(f.Italic, c.italic);
  }
}

TEST(CanvasModelRegistry, GettersOfMissingIdsGiveFallbacksAndSettersDoNothing) {
  CountingModel m;
  const int line = m.DrawLine(0, 0, 1, 1, 0);
  m.Settle();
  for (int id : {0, -1, 999, line + 1}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(m.GetShapeType(id), 0);
    EXPECT_EQ(m.GetShapePenWidth(id), 1);
    EXPECT_EQ(m.GetShapePenFg(id), 0);
    EXPECT_EQ(m.GetShapePenStyle(id), 0);
    EXPECT_EQ(m.GetShapeBrushFg(id), clWhite);
    EXPECT_EQ(m.GetShapeBrushStyle(id), 0);
    EXPECT_EQ(m.GetShapeBrushMode(id), 0);
    EXPECT_EQ(m.GetShapeOnLayer(id), -1);
    EXPECT_FALSE(m.GetShapeIsSelected(id));
    EXPECT_EQ(m.GetShapeText(id), "");
    EXPECT_EQ(m.GetShapeNotes(id), "");
    EXPECT_EQ(m.GetShapeZOrder(id), 0);
    EXPECT_EQ(m.ShapePointCount(id), 0);
    m.SetShapePenWidth(id, 5);
    m.SetShapePenFg(id, 5);
    m.SetShapeBrushFg(id, 5);
    m.SetShapeText(id, "x");
    m.SetShapeZOrder(id, 5);
    m.ShapeTranslate(id, 1, 1);
    m.ShapeToLayer(id, 3);
    EXPECT_FALSE(m.Dirty);
  }
  // Class-specific accessors on the wrong class.
  EXPECT_EQ(m.GetShapeTextAlign(line), 0);
  m.SetShapeTextAlign(line, 2);
  m.SetShapePointSize(line, 9);
  EXPECT_EQ(m.GetShapePointSize(line), 0);
  EXPECT_FALSE(m.Dirty);
  m.SetShapeNotes(line, "note");
  EXPECT_EQ(m.GetShapeNotes(line), "note");
  EXPECT_FALSE(m.Dirty) << "notes are not drawn";
  EXPECT_EQ(m.ShapeAdd(1, 2), -1);
  EXPECT_EQ(m.Shapes.size(), 1u);
}

TEST(CanvasModelRegistry, ContrastColorRule) {
  struct Case {
    TColor shape, back, expected;
  } cases[] = {
      {clBlack, clBlack, clWhite},
      {clWhite, clWhite, clBlack},
      {clRed, 0x0A0AFF, clWhite},  // channel difference 20, background luminance 83
      {clGreen, clWhite, clGreen},
      {0x808080, 0x8A8A8A, clBlack},  // close greys, background luminance 138
      {0x303030, 0x404040, clWhite},  // close dark greys, background luminance 64
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    EXPECT_EQ(CanvasModel::ContrastColor(c.shape, c.back), c.expected);
  }
}

TEST(CanvasModelRegistry, SetBackColorRepaintsOnlyOnChange) {
  CountingModel m;
  m.Settle();
  m.SetBackColor(clWhite);
  EXPECT_FALSE(m.Dirty);
  EXPECT_EQ(m.Repaints, 0);
  m.SetBackColor(clRed);
  EXPECT_TRUE(m.Dirty);
  EXPECT_EQ(m.Repaints, 1);
  EXPECT_EQ(m.GetContrastColor(clRed), clWhite);
}

TEST(CanvasModelRegistry, GetShapeAtPicksTopmostShownShape) {
  CountingModel m;  // 400 px over 1000 world units: 2.5 units a pixel
  const int hidden = m.LayerOpen("Hidden");
  const int below = m.DrawLine(0, 500, 1000, 500, 0);
  const int above = m.DrawLine(0, 500, 1000, 500, 0);
  EXPECT_EQ(m.GetShapeAt(500, 505), above);
  EXPECT_EQ(m.GetShapeAt(500, 507.5), above) << "three pixels of tolerance";
  EXPECT_EQ(m.GetShapeAt(500, 508), -1);
  m.FindShape(above)->Visible = false;
  EXPECT_EQ(m.GetShapeAt(500, 505), below);
  // A shape on a hidden layer is not painted, so it cannot be picked either.
  const int onHidden = m.DrawCircle(200, 200, 50, hidden);
  EXPECT_EQ(m.GetShapeAt(250, 200), onHidden);
  m.SetLayerVisible(hidden, false);
  EXPECT_EQ(m.GetShapeAt(250, 200), -1);
  // Nor one on a layer that does not exist.
  m.ShapeToLayer(onHidden, 42);
  EXPECT_EQ(m.GetShapeAt(250, 200), -1);
  // A wide pen widens the pick.
  const int wide = m.DrawLine(0, 100, 1000, 100, 0);
  m.SetShapePenWidth(wide, 10);
  EXPECT_EQ(m.GetShapeAt(500, 124), wide);
}
