// The R12 writer: the exact text of small drawings, what is left out, the
// failure paths of the file write, and drawings read back by our reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DxfTestSupport.h"
#include "platform/AtomicFileWriter.h"
#include "sondarix/formats/DxfWriter.h"

using dxf_test::Lines;
using dxf_test::ShapeAt;

namespace {

std::string Crlf(std::initializer_list<std::string_view> lines) { return Lines(lines, "\r\n"); }

const std::string kHeader = Crlf({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "9",
                                  "$DWGCODEPAGE", "3", "ANSI_1254", "9", "$INSBASE", "10", "0.0", "20",
                                  "0.0", "30", "0.0"});

// The ENTITIES section of a written drawing, without its SECTION and ENDSEC pairs.
std::string Entities(const std::string& text) {
  const std::string open = "2\r\nENTITIES\r\n";
  const std::size_t start = text.find(open);
  const std::size_t end = text.rfind("0\r\nENDSEC\r\n0\r\nEOF\r\n");
  if (start == std::string::npos || end == std::string::npos) return "(no ENTITIES)";
  return text.substr(start + open.size(), end - start - open.size());
}

}  // namespace

TEST(DxfWriter, EmptyCanvasText) {
  CanvasModel canvas;
  EXPECT_EQ(BuildDxfText(canvas),
            kHeader + Crlf({"9", "$EXTMIN", "10", "0.000000", "20", "0.000000", "30", "0.0", "9", "$EXTMAX",
                            "10", "1000.000000", "20", "1000.000000", "30", "0.0", "0", "ENDSEC",  //
                            "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "0", "0",
                            "ENDTAB", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0",
                            "EOF"}));
}

TEST(DxfWriter, EntitiesOfEveryKind) {
  CanvasModel canvas;
  const int32_t survey = canvas.LayerOpen("Survey Lines");
  const int32_t hidden = canvas.LayerOpen("hidden");
  canvas.WorldSet(-12.5, 2000000.25, 4500000.125, -3);
  canvas.DrawLine(-0.5, 2.5, 450000.1234565, 4500000, survey);
  canvas.DrawCircle(1, 2, 3, survey);
  const int32_t point = canvas.DrawPoint(4, 5, survey);
  static_cast<TKPoint*>(canvas.FindShape(point))->Z = 9;
  canvas.TextAdd(survey, "Depth\r\n12 m", 6, 7, -1);
  const int32_t text = canvas.TextAdd(survey, "tilted", 8, 9, -1);
  auto* tilted = static_cast<TKText*>(canvas.FindShape(text));
  tilted->Height = 0;
  tilted->Angle = 30;
  canvas.DrawRectangle(0, 0, 2, 1, survey);
  canvas.DrawTwoPointEllipse(0, 0, 4, 2, survey);
  canvas.DrawPolyline({{0, 0}, {1, 1}, {2, 0}}, survey, false);
  canvas.DrawPolyline({{0, 0}, {1, 1}, {2, 0}}, survey, true);
  canvas.DrawLine(0, 0, 1, 1, hidden);
  canvas.Shapes.back()->Visible = false;
  canvas.DrawLine(0, 0, 1, 1, 77);  // "Default" is opened for it
  canvas.Shapes.back()->LayerId = 99;  // a layer since deleted

  const std::string text12 = BuildDxfText(canvas);
  EXPECT_NE(text12.find(Crlf({"9", "$EXTMIN", "10", "-12.500000", "20", "-3.000000", "30", "0.0", "9",
                              "$EXTMAX", "10", "4500000.125000", "20", "2000000.250000"})),
            std::string::npos);
  // Layers in the order shapes first use them, the hidden one too; 70 counts the entries.
  EXPECT_NE(text12.find(Crlf({"2", "LAYER", "70", "2", "0", "LAYER", "2", "Survey Lines", "70", "0", "62",
                              "7", "6", "CONTINUOUS", "0", "LAYER", "2", "hidden", "70", "0", "62", "7", "6",
                              "CONTINUOUS", "0", "ENDTAB"})),
            std::string::npos);
  const std::string polyline = Crlf({"8", "Survey Lines", "66", "1", "70", "0", "0", "VERTEX", "8",
                                     "Survey Lines", "10", "0.000000", "20", "0.000000", "30", "0.0", "0",
                                     "VERTEX", "8", "Survey Lines", "10", "1.000000", "20", "1.000000", "30",
                                     "0.0", "0", "VERTEX", "8", "Survey Lines", "10", "2.000000", "20",
                                     "0.000000", "30", "0.0", "0", "SEQEND", "8", "Survey Lines"});
  std::string closed = polyline;
  closed.replace(closed.find("70\r\n0"), 5, "70\r\n1");
  EXPECT_EQ(Entities(text12),
            Crlf({"0", "LINE", "8", "Survey Lines", "10", "-0.500000", "20", "2.500000", "30", "0.0", "11",
                  "450000.123457", "21", "4500000.000000", "31", "0.0",                                     //
                  "0", "CIRCLE", "8", "Survey Lines", "10", "1.000000", "20", "2.000000", "30", "0.0", "40",
                  "3.000000",                                                                                //
                  "0", "POINT", "8", "Survey Lines", "10", "4.000000", "20", "5.000000", "30", "0.0",       //
                  "0", "TEXT", "8", "Survey Lines", "10", "6.000000", "20", "7.000000", "30", "0.0", "40",
                  "10.000000", "1", "Depth  12 m",                                                           //
                  "0", "TEXT", "8", "Survey Lines", "10", "8.000000", "20", "9.000000", "30", "0.0", "40",
                  "2.500000", "1", "tilted", "50", "30.000000",                                              //
                  "0", "POLYLINE", "8", "Survey Lines", "66", "1", "70", "1", "0", "VERTEX", "8",
                  "Survey Lines", "10", "0.000000", "20", "0.000000", "30", "0.0", "0", "VERTEX", "8",
                  "Survey Lines", "10", "2.000000", "20", "0.000000", "30", "0.0", "0", "VERTEX", "8",
                  "Survey Lines", "10", "2.000000", "20", "1.000000", "30", "0.0", "0", "VERTEX", "8",
                  "Survey Lines", "10", "0.000000", "20", "1.000000", "30", "0.0", "0", "SEQEND", "8",
                  "Survey Lines",                                                                            //
                  "0", "CIRCLE", "8", "Survey Lines", "10", "2.000000", "20", "1.000000", "30", "0.0", "40",
                  "1.500000",                                                                                //
                  "0", "POLYLINE"}) +
                polyline + Crlf({"0", "POLYLINE"}) + closed +
                Crlf({"0", "LINE", "8", "0", "10", "0.000000", "20", "0.000000", "30", "0.0", "11", "1.000000",
                      "21", "1.000000", "31", "0.0"}));
}

TEST(DxfWriter, LeftOutShapes) {
  CanvasModel canvas;
  const int32_t layer = canvas.LayerOpen("L");
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  canvas.DrawLine(0, nan, 1, 1, layer);
  canvas.DrawCircle(0, 0, inf, layer);
  canvas.DrawPoint(nan, 0, layer);
  canvas.TextAdd(layer, "t", inf, 0, -1);
  canvas.DrawPolyline({{0, 0}, {nan, 1}}, layer, false);
  canvas.DrawPolyline({}, layer, false);
  canvas.DrawPolyline({{0, 0}, {1, 1}}, layer, false);
  canvas.Shapes.back()->TypeCode = stSpline;
  canvas.DrawTwoPointEllipse(0, 0, 1, 1, layer);
  canvas.Shapes.back()->TypeCode = 4;  // the older ellipse code
  canvas.DrawLine(0, 0, 1, 1, layer);
  canvas.Shapes.back()->TypeCode = stCircle;  // class and code disagree
  EXPECT_EQ(Entities(BuildDxfText(canvas)), "");
}

TEST(DxfWriter, ThreePointArcsBecomeArcs) {
  CanvasModel canvas;
  const int32_t layer = canvas.LayerOpen("arcs");
  canvas.DrawThreePointArc(10, 0, 0, 10, -10, 0, layer);   // counter-clockwise, upper half
  canvas.DrawThreePointArc(-10, 0, 0, 10, 10, 0, layer);   // clockwise: the same arc
  canvas.DrawThreePointArc(3, -4, 5, 0, 3, 4, layer);      // through angle 0
  canvas.DrawThreePointArc(0, 0, 1, 1, 2, 2, layer);       // on one line: a polyline
  const std::string arc = Crlf({"10", "0.000000", "20", "0.000000", "30", "0.0", "40", "10.000000", "50",
                                "0.000000", "51", "180.000000"});
  const std::string text = Entities(BuildDxfText(canvas));
  EXPECT_EQ(text.find(Crlf({"0", "ARC", "8", "arcs"}) + arc), 0u);
  // The centre of the clockwise one comes out as -0, which "%.6f" writes with its sign.
  EXPECT_NE(text.find(Crlf({"0", "ARC", "8", "arcs", "10", "-0.000000", "20", "-0.000000", "30", "0.0", "40",
                            "10.000000", "50", "0.000000", "51", "180.000000"})),
            std::string::npos);
  EXPECT_NE(text.find(Crlf({"40", "5.000000", "50", "306.869898", "51", "53.130102"})), std::string::npos);
  EXPECT_NE(text.find(Crlf({"0", "POLYLINE", "8", "arcs", "66", "1", "70", "0"})), std::string::npos);

  // Read back: 21 vertices from the start counter-clockwise to the end.
  dxf_test::Folder folder;
  const QString path = folder.Path("arcs.dxf");
  ASSERT_TRUE(WriteDxfFile(canvas, path));
  CanvasModel back;
  ASSERT_TRUE(LoadDxfFile(back, path).loaded);
  ASSERT_EQ(back.Shapes.size(), 4u);
  for (const std::size_t i : {0u, 1u}) {
    const auto& upper = ShapeAt<TKPolyline>(back, i);
    ASSERT_EQ(upper.PointCount(), 21);
    EXPECT_NEAR(upper.PointX(0), 10, 1e-5);
    EXPECT_NEAR(upper.PointY(10), 10, 1e-5);
    EXPECT_NEAR(upper.PointX(20), -10, 1e-5);
  }
  EXPECT_NEAR(ShapeAt<TKPolyline>(back, 2).PointX(10), 5, 1e-5);
}

TEST(DxfWriter, FileReplacedOnlyWhenComplete) {
  CanvasModel canvas;
  canvas.DrawLine(0, 0, 1, 1, canvas.LayerOpen("a"));
  dxf_test::Folder folder;
  const QString path = folder.Write("map.dxf", "previous");
  SetAtomicWriteHook([](const std::string&) { return false; });  // as a full disk would fail
  EXPECT_FALSE(WriteDxfFile(canvas, path));
  SetAtomicWriteHook({});
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path.toStdString(), bytes));
  EXPECT_EQ(bytes, "previous");
  EXPECT_FALSE(WriteDxfFile(canvas, folder.Path("no folder/map.dxf")));
  EXPECT_FALSE(WriteDxfFile(canvas, {}));
  EXPECT_TRUE(WriteDxfFile(canvas, path));
  ASSERT_TRUE(ReadWholeFile(path.toStdString(), bytes));
  EXPECT_EQ(bytes, BuildDxfText(canvas));
}

// The export used to build the whole file in memory before writing it (445 MB
// at its peak for a 163 MB file): now the file goes out in bounded pieces
// while the drawing is walked, and a piece that fails leaves the old file.
TEST(DxfWriter, LargeDrawingWrittenInBoundedPiecesAsItGoes) {
  CanvasModel canvas;
  const int32_t layer = canvas.LayerOpen("track_fix");
  for (int i = 0; i < 20000; ++i)
    canvas.DrawPolyline({{450000.0 + i, 4500000.0}, {450001.0 + i, 4500002.0}, {450002.0 + i, 4500001.0}}, layer,
                        false);
  dxf_test::Folder folder;
  const QString path = folder.Write("map.dxf", "previous");
  struct Case {
    const char* what;
    int failAt;  // the write that fails, or 0 for none
  };
  for (const Case c : {Case{"a full disk half way", 3}, Case{"all written", 0}}) {
    SCOPED_TRACE(c.what);
    std::vector<std::size_t> pieces;
    SetAtomicWriteCheck([&](std::string_view bytes) {
      pieces.push_back(bytes.size());
      return static_cast<int>(pieces.size()) != c.failAt;
    });
    const bool written = WriteDxfFile(canvas, path);
    SetAtomicWriteCheck({});
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path.toStdString(), bytes));
    if (c.failAt) {
      EXPECT_FALSE(written);
      EXPECT_EQ(bytes, "previous");
      EXPECT_EQ(pieces.size(), static_cast<std::size_t>(c.failAt));  // stopped at the failure
      continue;
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(bytes, BuildDxfText(canvas));
    EXPECT_GT(bytes.size(), 4u << 20);
    EXPECT_GE(pieces.size(), bytes.size() / (512u << 10));
    for (const std::size_t piece : pieces) EXPECT_LE(piece, 512u << 10);
  }
}

TEST(DxfWriter, ReadBackGivesTheSameShapes) {
  CanvasModel canvas;
  const int32_t layer = canvas.LayerOpen("Kıyı çizgisi");
  canvas.DrawLine(450000.125, 4500000.5, -1.25, 2.75, layer);
  canvas.DrawCircle(3, 4, 5.5, layer);
  canvas.DrawPoint(-7, 8, layer);
  canvas.TextAdd(layer, QStringLiteral("Şamandıra"), 1, 2, -1);
  static_cast<TKText*>(canvas.Shapes.back())->Height = 3.25;
  static_cast<TKText*>(canvas.Shapes.back())->Angle = -15;
  canvas.DrawPolyline({{0, 0}, {10, 0}, {10, 10}}, layer, true);
  canvas.DrawPolyline({{1, 1}, {2, 3}}, layer, false);
  dxf_test::Folder folder;
  const QString path = folder.Path("survey.dxf");
  ASSERT_TRUE(WriteDxfFile(canvas, path));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path.toStdString(), bytes));
  EXPECT_NE(bytes.find("\r\n\xDE" "amand\xFDra\r\n"), std::string::npos);  // Windows-1254
  EXPECT_NE(bytes.find("\r\nK\xFDy\xFD \xE7izgisi\r\n"), std::string::npos);

  CanvasModel back;
  ASSERT_TRUE(LoadDxfFile(back, path).loaded);
  ASSERT_EQ(back.Shapes.size(), 6u);
  const auto& line = ShapeAt<TKLine>(back, 0);
  EXPECT_EQ(line.X1, 450000.125);
  EXPECT_EQ(line.Y2, 2.75);
  EXPECT_EQ(ShapeAt<TKCircle>(back, 1).Radius, 5.5);
  EXPECT_EQ(ShapeAt<TKPoint>(back, 2).Y, 8);
  const auto& text = ShapeAt<TKText>(back, 3);
  EXPECT_EQ(text.Content, QStringLiteral("Şamandıra"));
  EXPECT_EQ(text.Height, 3.25);
  EXPECT_EQ(text.Angle, -15);
  const auto& polygon = ShapeAt<TKPolyline>(back, 4);
  EXPECT_TRUE(polygon.Closed);
  EXPECT_EQ(polygon.Vertices, (std::vector<QPointF>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_FALSE(ShapeAt<TKPolyline>(back, 5).Closed);
}

// Written in slices while the map timer goes on: the file holds the drawing
// as it stood at the start, under the header and layer table of the start,
// whatever leaves, moves or comes meanwhile.
TEST(DxfExport, ShapesChangedBetweenSlices) {
  CanvasModel canvas;
  const int32_t survey = canvas.LayerOpen("Survey");
  const int32_t vessel = canvas.LayerOpen("~~Tavmor Vessel");
  canvas.WorldSet(-10, 20, 30, -40);
  std::vector<int32_t> ids;
  for (int i = 0; i < 8; ++i) ids.push_back(canvas.DrawPoint(i, 10 * i, survey));
  canvas.DrawCircle(5, 5, 1, vessel);
  canvas.DrawLine(5, 5, 6, 6, vessel);
  const std::string atTheStart = BuildDxfText(canvas);
  std::string text;
  const ByteWriter sink = [&text](std::string_view piece) {
    text += piece;
    return true;
  };
  DxfExport writing(canvas, sink);
  EXPECT_EQ(writing.Total(), 10);
  EXPECT_TRUE(writing.WriteSome(3));
  canvas.ShapeDelete(ids[1]);  // written already
  canvas.ShapeDelete(ids[3]);  // the next to be written
  canvas.ShapeDelete(ids[6]);
  canvas.ShapeToFront(ids[4]);                              // its place in the drawing order taken anew
  canvas.ShapeSelect(ids[5], false);
  canvas.ShapeSelectDelete();
  canvas.DrawPoint(100, 100, survey);                       // at the back
  canvas.ShapeToBack(canvas.DrawPoint(200, 200, survey));   // at the front
  canvas.DrawLine(0, 0, 1, 1, canvas.LayerOpen("Tracks"));  // on a layer made meanwhile
  canvas.WorldSet(0, 1, 1, 0);
  EXPECT_TRUE(writing.WriteSome(2));
  // The map timer's tick: the vessel cleared and drawn again.
  canvas.CadClearShapes(vessel);
  canvas.DrawCircle(7, 7, 1, vessel);
  canvas.DrawLine(7, 7, 8, 8, vessel);
  canvas.ShapeDelete(ids[7]);  // the last of the survey's
  canvas.DrawPoint(300, 300, survey);
  EXPECT_FALSE(writing.WriteSome(10));
  EXPECT_EQ(writing.Done(), 10);
  EXPECT_FALSE(writing.WriteSome(10));
  ASSERT_TRUE(writing.Finish());
  EXPECT_EQ(text, atTheStart);
}

// A map cleared between slices gives its keys out anew: which shapes were
// there at the start can no longer be told, so the file is not finished.
TEST(DxfExport, MapClearedBetweenSlicesFails) {
  CanvasModel canvas;
  const int32_t layer = canvas.LayerOpen("Survey");
  for (int i = 0; i < 4; ++i) canvas.DrawPoint(i, i, layer);
  dxf_test::Folder folder;
  const QString path = folder.Write("map.dxf", "previous");
  EXPECT_FALSE(WriteDxfFile(canvas, path, [&](DxfExport& writing) {
    EXPECT_TRUE(writing.WriteSome(2));
    canvas.CadClearShapes(-1);
    for (int i = 0; i < 4; ++i) canvas.DrawPoint(i, i, layer);
    EXPECT_FALSE(writing.WriteSome(10));
  }));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path.toStdString(), bytes));
  EXPECT_EQ(bytes, "previous");
}
