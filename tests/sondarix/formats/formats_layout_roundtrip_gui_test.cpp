// Every shape class through the canvas's own CadSave and CadLoad: what the
// file keeps comes back unchanged, in the same order, on the same layers.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "LayoutTestSupport.h"
#include "platform/TextFiles.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/LayoutReader.h"

using layout_test::Dump;
using layout_test::WriteBytes;

namespace {

// One shape of every class and kind, on layers whose names need care.
void DrawSurvey(TTavmorCanvas& c) {
  const int32_t roads = c.LayerOpen(QStringLiteral("Roads"));
  const int32_t grid = c.LayerOpen(QStringLiteral("Tavmor Grid"));
  const int32_t buoys = c.LayerOpen(QStringLiteral("\u015Eamand\u0131ra  \u0130skele"));
  c.WorldLeft = 449900.25, c.WorldRight = 451100.75, c.WorldBottom = 4499900.5,
  c.WorldTop = 4500900.125;

  const int32_t line = c.DrawLine(450000.123456, 4500000.654321, 450100, 4500100, roads);
  c.SetShapePenFg(line, clRed);
  c.SetShapePenWidth(line, 3);
  c.SetShapePenFg(c.DrawCircle(450500, 4500500, 12.5, grid), clBlue);
  const int32_t point = c.DrawPoint(450123.456789, 4500987.654321, buoys);
  c.SetShapePenFg(point, clGreen);
  dynamic_cast<TKPoint&>(*c.FindShape(point)).Z = -14.375;
  const int32_t text = c.TextAdd(buoys, QStringLiteral("  Buoy 7 \u00C7"), 450200, 4500300, 0);
  c.SetShapePenFg(text, clNavy);
  auto& t = dynamic_cast<TKText&>(*c.FindShape(text));
  t.Height = 14, t.Angle = -30.5, t.Bold = true, t.Italic = true,
  t.FontName = QStringLiteral("Tahoma");
  const int32_t open =
      c.DrawPolyline({{450000, 4500000}, {450010.5, 4500020.25}, {450030, 4500000}}, roads, false);
  const int32_t closed =
      c.DrawPolyline({{450600, 4500600}, {450700, 4500600}, {450650, 4500700}}, grid, true);
  c.SetShapePenFg(open, clMaroon);
  c.SetShapePenFg(closed, clTeal);
  c.SetShapePenWidth(closed, 2);
  const int32_t rect = c.DrawRectangle(450800, 4500100, 450900, 4500200, grid);
  c.SetShapePenFg(rect, clPurple);
  auto& r = dynamic_cast<TKRectangle&>(*c.FindShape(rect));
  r.BrushColor = clYellow, r.BrushStyle = 4, r.ExtraValue = 3.25;
  c.SetShapePenFg(c.DrawTwoPointEllipse(450810, 4500110, 450890, 4500190, roads), clOlive);
  c.SetShapePenFg(c.DrawThreePointArc(450000, 4500500, 450050, 4500550, 450100, 4500500, roads),
                  clGray);
  for (const int32_t type : {stSpline, stArc}) {
    auto p = std::make_unique<TKPolyline>();
    p->TypeCode = type;
    p->LayerId = grid;
    p->PenColor = clFuchsia;
    p->PenWidth = 4;
    p->Vertices = {{450300, 4500300}, {450350.125, 4500320.875}, {4194304.5, 8388607.75}};
    p->UpdateBounds();
    p->Id = c.NextShapeId++;
    c.AppendShape(std::move(p));
  }
}

class LayoutRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

}  // namespace

TEST_F(LayoutRoundTrip, EveryShapeClassComesBack) {
  TTavmorCanvas saved;
  DrawSurvey(saved);
  const QString file = Path(QStringLiteral("Layout 2024-05-06.vxn"));
  saved.CadFileMessage = QStringLiteral("stale");
  ASSERT_TRUE(saved.CadSave(file, -1)) << saved.CadFileMessage.toStdString();
  EXPECT_TRUE(saved.CadFileMessage.isEmpty());

  TTavmorCanvas loaded;
  loaded.LayerOpen(QStringLiteral("Something else"));
  loaded.DrawLine(1, 2, 3, 4, 1);
  ASSERT_EQ(loaded.CadLoad(file, -1, -1, 0), LayoutLoadComplete)
      << loaded.CadFileMessage.toStdString();
  EXPECT_TRUE(loaded.CadFileMessage.isEmpty());
  const auto expected = Dump(saved);
  EXPECT_EQ(Dump(loaded), expected);
  ASSERT_EQ(expected.size(), 1u + 4u + 11u);
  EXPECT_EQ(loaded.ShapeCount, 11);
  EXPECT_EQ(loaded.NextShapeId, 12);
  EXPECT_EQ(loaded.NextLayerId, 4);
  EXPECT_EQ(loaded.CurrentLayer, 3);

  // Loaded again with keep: the shapes are added after, the layers are not doubled.
  ASSERT_EQ(loaded.CadLoad(file, -1, -1, 2), LayoutLoadComplete);
  EXPECT_EQ(loaded.Layers.size(), 4u);
  ASSERT_EQ(loaded.Shapes.size(), 22u);
  for (std::size_t i = 0; i < 22; ++i) EXPECT_EQ(loaded.Shapes[i]->Id, static_cast<int32_t>(i + 1));
  EXPECT_EQ(loaded.Shapes[11]->TypeCode, stLine);
  EXPECT_EQ(loaded.Shapes[11]->LayerId, 1);
}

TEST_F(LayoutRoundTrip, WhatTheFileDoesNotKeep) {
  TTavmorCanvas saved;
  const int32_t layer = saved.LayerOpen(QStringLiteral("Line\nBreak"));
  const int32_t text = saved.TextAdd(layer, QStringLiteral("two\r\nlines"), 0, 0, 0);
  saved.SetShapePenFg(text, clRed);
  dynamic_cast<TKText&>(*saved.FindShape(text)).FontName = QStringLiteral("Courier New");
  const QString file = Path(QStringLiteral("lossy.vxn"));
  ASSERT_TRUE(saved.CadSave(file, -1));
  TTavmorCanvas loaded;
  loaded.Fonts[0].Name = QStringLiteral("Verdana");
  ASSERT_EQ(loaded.CadLoad(file, -1, -1, 0), LayoutLoadComplete);
  EXPECT_EQ(loaded.LayerFindByName(QStringLiteral("Line Break")), 1);
  ASSERT_EQ(loaded.Shapes.size(), 1u);
  const auto& t = dynamic_cast<const TKText&>(*loaded.Shapes[0]);
  EXPECT_EQ(t.Content, QStringLiteral("two  lines"));
  EXPECT_EQ(t.FontName,
            QStringLiteral("Verdana"));  // a font name with a blank falls back to the table's
  EXPECT_EQ(t.PenColor, clRed);
}

TEST_F(LayoutRoundTrip, FailuresAreReportedToTheCaller) {
  TTavmorCanvas canvas;
  DrawSurvey(canvas);
  const auto before = Dump(canvas);
  EXPECT_FALSE(canvas.CadSave(Path(QStringLiteral("missing folder/a.vxn")), -1));
  EXPECT_FALSE(canvas.CadFileMessage.isEmpty());

  const QString broken = Path(QStringLiteral("broken.vxn"));
  WriteBytes(broken, "VXN1 no stream");
  EXPECT_EQ(canvas.CadLoad(broken, -1, -1, 0), LayoutLoadFailed);
  EXPECT_TRUE(canvas.CadFileMessage.contains(broken));
  EXPECT_EQ(canvas.CadLoad(Path(QStringLiteral("absent.vxn")), -1, -1, 0), LayoutLoadFailed);
  EXPECT_TRUE(canvas.CadFileMessage.contains(QStringLiteral("absent.vxn")));
  EXPECT_EQ(Dump(canvas), before);

  // A saved file cut short loads its first part and says so.
  const QString whole = Path(QStringLiteral("whole.vxn"));
  ASSERT_TRUE(canvas.CadSave(whole, -1));
  std::string bytes = layout_test::ReadBytes(whole);
  bytes.resize(bytes.size() - 6);  // the checksum and the last deflate bytes
  const QString cut = Path(QStringLiteral("cut.vxn"));
  WriteBytes(cut, bytes);
  TTavmorCanvas partial;
  EXPECT_EQ(partial.CadLoad(cut, -1, -1, 0), LayoutLoadPartial);
  EXPECT_TRUE(partial.CadFileMessage.contains(cut));
  EXPECT_GT(partial.Shapes.size(), 0u);
  EXPECT_LE(partial.Shapes.size(), canvas.Shapes.size());
}
