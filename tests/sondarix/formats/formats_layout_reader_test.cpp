// The layout reader: files made by Python's zlib (compressed, plain,
// truncated, "VXN1" followed by no stream), the layer map, the pens, the
// defaults of short lines, polyline vertex lines and what keep does.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "LayoutTestSupport.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/LayoutCompression.h"
#include "sondarix/formats/LayoutReader.h"

using layout_test::Dump;
using layout_test::ReadBytes;
using layout_test::RunFixtureScript;
using layout_test::WriteBytes;

namespace {

// Applies a layout text the way a load does after reading its file.
void Apply(CanvasModel& c, std::string_view text, int keep = 0) {
  LayoutReader(c).Apply(text, keep);
}

template <typename Shape>
const Shape& ShapeAt(const CanvasModel& c, std::size_t index) {
  EXPECT_LT(index, c.Shapes.size());
  const auto* s = dynamic_cast<const Shape*>(c.Shapes[index]);
  EXPECT_NE(s, nullptr) << "shape " << index << " is of another class";
  return *s;
}

// A canvas with something on it, to see what a load keeps.
void Populate(CanvasModel& c) {
  c.LayerOpen(QStringLiteral("Survey"));
  c.DrawLine(0, 0, 1, 1, 1);
  c.DrawPoint(5, 5, 1);
  c.WorldLeft = -7, c.WorldRight = 7, c.WorldBottom = -3, c.WorldTop = 3;
}

class LayoutFixtures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    ASSERT_TRUE(RunFixtureScript({QStringLiteral("make"), dir_->path()}));
  }
  static void TearDownTestSuite() { dir_.reset(); }
  static QString Path(const QString& name) { return dir_->filePath(name); }

  // The canvas that the plain text `name` gives when applied to a new canvas.
  static std::vector<std::string> Expected(const QString& name) {
    CanvasModel c;
    Apply(c, ReadBytes(Path(name)));
    return Dump(c);
  }

  static std::unique_ptr<QTemporaryDir> dir_;
};
std::unique_ptr<QTemporaryDir> LayoutFixtures::dir_;

}  // namespace

TEST_F(LayoutFixtures, CompressedAndPlainFilesLoadTheSameDrawing) {
  const auto expected = Expected(QStringLiteral("layout_full.txt"));
  ASSERT_EQ(expected.size(), 1u + 3u + 11u + 5000u);
  for (const char* name : {"layout_compressed.vxn", "layout_plain.vxn"}) {
    CanvasModel c;
    Populate(c);
    QString message;
    EXPECT_EQ(LoadLayoutFile(c, Path(QString::fromLatin1(name)), 0, message), LayoutLoadComplete)
        << name;
    EXPECT_TRUE(message.isEmpty());
    EXPECT_EQ(Dump(c), expected) << name;
    EXPECT_EQ(c.CurrentLayer, 2);  // the last LAYER line: "Tavmor Grid"
  }
  // What the sample's records became.
  CanvasModel c;
  QString message;
  ASSERT_EQ(LoadLayoutFile(c, Path(QStringLiteral("layout_compressed.vxn")), 0, message),
            LayoutLoadComplete);
  const auto dump = Dump(c);
  const std::vector<std::string> head(dump.begin(), dump.begin() + 15);
  const std::vector<std::string> sample = {
      "world 450000 451000 4500000 4500800",
      "layer 0 [Default]",
      "layer 1 [Roads]",
      "layer 2 [Tavmor Grid]",
      "#1 type 3 on 1 pen 255/2 line 450010 4500010 450090.5 4500090.25",
      "#2 type 19 on 2 pen 65280/3 circle 450500 4500400 25",
      "#3 type 17 on 1 pen 16711680/2 point 450123.45678900002 4500765.4321090002 z "
      "-12.345000000000001",
      "#4 type 11 on 1 pen 33023/1 text 450200 4500300 font 0 Tahoma h 12 a 45 b1 i0 [Buoy 7 "
      "north]",
      "#5 type 5 on 1 pen 255/1 poly closed 0 (450000,4500000) (450050,4500050) (450100,4500000)",
      "#6 type 6 on 2 pen 128/2 poly closed 1 (450600,4500600) (450700,4500600) (450700,4500700) "
      "(450600,4500700)",
      "#7 type 8 on 1 pen 8421504/1 poly closed 0 (450300,4500300) (450350,4500320)",
      "#8 type 10 on 1 pen 32768/1 poly closed 0 (450400,4500400) (450420,4500420) "
      "(450440,4500400)",
      "#9 type 1 on 2 pen 255/1 rect 450800 4500100 450900 4500200 brush 65535/0 extra 2.5",
      "#10 type 20 on 1 pen 16776960/2 ellipse 450810 4500110 450890 4500190",
      "#11 type 10 on 2 pen 8388736/3 arc 450000 4500500 450050 4500550 450100 4500500",
  };
  EXPECT_EQ(head, sample);
}

TEST_F(LayoutFixtures, TruncatedBodyLoadsItsWholeLinesAndSaysSo) {
  const auto expected = Expected(QStringLiteral("layout_truncated_expected.txt"));
  ASSERT_GT(expected.size(), 100u);
  CanvasModel c;
  QString message;
  EXPECT_EQ(LoadLayoutFile(c, Path(QStringLiteral("layout_truncated.vxn")), 0, message),
            LayoutLoadPartial);
  EXPECT_TRUE(message.contains(QStringLiteral("layout_truncated.vxn"))) << message.toStdString();
  EXPECT_EQ(Dump(c), expected);
}

TEST_F(LayoutFixtures, UnreadableFilesFailAndChangeNothing) {
  const QString files[] = {Path(QStringLiteral("layout_garbage.vxn")),
                           Path(QStringLiteral("layout_magic_only.vxn")),
                           Path(QStringLiteral("layout_damaged.vxn")),
                           Path(QStringLiteral("no such file.vxn")),
                           QString(),
                           dir_->path()};
  for (const QString& file : files) {
    CanvasModel c;
    Populate(c);
    const auto before = Dump(c);
    QString message;
    EXPECT_EQ(LoadLayoutFile(c, file, 0, message), LayoutLoadFailed) << file.toStdString();
    EXPECT_FALSE(message.isEmpty()) << file.toStdString();
    EXPECT_EQ(Dump(c), before) << file.toStdString();
    EXPECT_EQ(c.NextShapeId, 3);
  }
}

// A few kilobytes of stream can inflate without end: past the limit the file
// counts as damaged, and the text inflated so far is let go.
TEST(LayoutCompression, TextPastTheLimitIsADamagedBody) {
  std::string text;
  while (text.size() < (std::size_t{3} << 20)) text += "LINE 0 0 10 10 1 255 2\n";
  const std::string body = DeflateLayoutText(text);
  ASSERT_LT(body.size(), text.size() / 100);
  std::string out;
  EXPECT_EQ(InflateLayoutBody(body, out, text.size()), InflateOutcome::Complete);
  EXPECT_EQ(out, text);
  EXPECT_EQ(InflateLayoutBody(body, out, text.size() - 1), InflateOutcome::Invalid);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(InflateLayoutBody(body.substr(0, body.size() / 2), out, 4096), InflateOutcome::Invalid);
  EXPECT_GT(LayoutTextLimit(), std::size_t{0});
  EXPECT_LE(LayoutTextLimit(), std::size_t{1} << 30);
}

TEST(LayoutReader, CommentsOnlyWithKeepZeroLeavesAnEmptyDefaultLayer) {
  CanvasModel c;
  Populate(c);
  c.CurrentDxfLayer = 1;
  Apply(c, "# Sondarix - VXN\n#\n\n# no data\n");
  EXPECT_EQ(Dump(c), (std::vector<std::string>{"world -7 7 -3 3", "layer 0 [Default]"}));
  EXPECT_EQ(c.CurrentLayer, 0);
  EXPECT_EQ(c.NextLayerId, 1);
  EXPECT_EQ(c.NextShapeId, 1);
  EXPECT_EQ(c.ShapeCount, 0);
  EXPECT_EQ(c.Fonts.size(), 1u);
}

TEST(LayoutReader, KeepAddsToTheDrawingAndMapsLayersByName) {
  CanvasModel c;
  for (const char* name : {"A", "B", "C", "Roads"})
    c.LayerOpen(QString::fromLatin1(name));  // Roads is 4
  c.DrawLine(0, 0, 1, 1, 4);
  Apply(c,
        "LAYER 1 Roads\n"
        "LINE 0 0 10 10 1 255 2\n"
        "RECTANGLE 0 0 1 1 1 255 1\n"
        "ELLIPSE 0 0 1 1 1\n"
        "ARC 0 0 1 1 2 0 1\n"
        "LAYER 3 Tavmor Grid\n"
        "POINT 1 1 3\n",
        2);
  EXPECT_EQ(c.Layers.size(), 6u);
  EXPECT_EQ(c.LayerFindByName(QStringLiteral("Tavmor Grid")), 5);
  ASSERT_EQ(c.Shapes.size(), 6u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(c.Shapes[i]->LayerId, 4) << i;
  EXPECT_EQ(c.Shapes[5]->LayerId, 5);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(c.Shapes[i]->Id, static_cast<int32_t>(i + 1));
  EXPECT_EQ(c.NextShapeId, 7);
  EXPECT_EQ(c.ShapeCount, 6);
  EXPECT_EQ(c.CurrentLayer, 5);
}

TEST(LayoutReader, ShapesOnLayersWithoutALayerLine) {
  CanvasModel c;
  c.LayerOpen(QStringLiteral("Other"));  // current, id 1
  Apply(c,
        "LINE 0 0 1 1 7\nPOINT 0 0 7\nPOLYLINE 7 0\nRECTANGLE 0 0 1 1 7\nELLIPSE 0 0 1 1 7\nARC 0 "
        "0 1 1 2 0 7\n",
        2);
  ASSERT_EQ(c.Shapes.size(), 6u);
  EXPECT_EQ(c.Shapes[0]->LayerId, 0);  // the line went to "Default"
  EXPECT_EQ(c.CurrentLayer, 0);
  for (std::size_t i = 1; i < 6; ++i) EXPECT_EQ(c.Shapes[i]->LayerId, 7) << i;
  CanvasModel d;
  d.LayerOpen(QStringLiteral("Other"));
  Apply(d, "CIRCLE 0 0 1 7\nTEXT 0 0 7 0\n", 2);
  EXPECT_EQ(d.Shapes[0]->LayerId, 0);
  EXPECT_EQ(d.Shapes[1]->LayerId, 0);
  EXPECT_EQ(d.CurrentLayer, 0);
}

TEST(LayoutReader, PenRules) {
  CanvasModel c;
  Apply(c, "LAYER 1 Red\n");
  c.SetLayerPenFg(1, clRed);
  c.SetLayerPenWidth(1, 4);
  Apply(c,
        "LINE 0 0 1 1 1 0 3\n"
        "LINE 0 0 1 1 1 65280 3\n"
        "CIRCLE 0 0 1 1 0 3\n"
        "POINT 0 0 1 0 3\n"
        "POLYLINE 1 0 0 3\n"
        "POLYLINE 1 0 128 3\n"
        "RECTANGLE 0 0 1 1 1 0 3 255 263 1.5\n"
        "ELLIPSE 0 0 1 1 1 0 3\n"
        "ARC 0 0 1 1 2 0 1 -16777201 5\n"
        "TEXT 0 0 1 0 0 10 0 0 0 0 a\n"
        "TEXT 0 0 1 0 128 10 0 0 0 0 b\n",
        2);
  const std::vector<std::pair<TColor, int32_t>> pens = {
      {clRed, 4}, {65280, 3}, {clRed, 4},     {0, 3},     {0, 1},  {128, 3},
      {0, 3},     {0, 1},     {clBtnFace, 5}, {clRed, 1}, {128, 1}};
  ASSERT_EQ(c.Shapes.size(), pens.size());
  for (std::size_t i = 0; i < pens.size(); ++i) {
    EXPECT_EQ(c.Shapes[i]->PenColor, pens[i].first) << i;
    EXPECT_EQ(c.Shapes[i]->PenWidth, pens[i].second) << i;
  }
  const auto& rect = ShapeAt<TKRectangle>(c, 6);
  EXPECT_EQ(rect.BrushColor, 255);
  EXPECT_EQ(rect.BrushStyle, 7);  // the low 8 bits of 263
  EXPECT_EQ(rect.ExtraValue, 1.5);
  EXPECT_FALSE(rect.Rounded);
  EXPECT_EQ(rect.CornerRadius, 10);
}

TEST(LayoutReader, ShortLinesTakeDefaultsAndLinesWithoutGeometryAreSkipped) {
  CanvasModel c;
  c.WorldBottom = -9, c.WorldTop = 9;
  Apply(c,
        "WORLD 1 2\n"
        "LAYER 1\n"
        "RECTANGLE 0 0 4 2 0\n"
        "POINT 3 4 0 255 x 7\n"
        "TEXT 1 2 0 0 255 12 oops 1 1 Font text\n"
        "TEXT 1 2 0 0 255 12 15 1 1\n"
        "LINE 0 0 1 1 0 abc 9\n"
        "LINE 0 0 1\n"
        "CIRCLE 0 0 x 0\n"
        "POINT 1 2\n"
        "TEXT 1 2 0\n"
        "POLYGON 0\n"
        "RECTANGLE 0 0 1 1\n"
        "ELLIPSE 0 0 1 1 x\n"
        "ARC 0 0 1 1 2 0\n"
        "LAYER x Skipped\n"
        "line 0 0 1 1 0\n"
        "  \tCIRCLE 0 0 2 0 255 1 extra words\n"
        "HELLO 1 2 3\n");
  EXPECT_EQ(c.WorldLeft, 1);
  EXPECT_EQ(c.WorldRight, 2);
  EXPECT_EQ(c.WorldBottom, -9);
  EXPECT_EQ(c.WorldTop, 9);
  EXPECT_EQ(c.LayerFindByName(QString()), 1);
  EXPECT_EQ(c.LayerFindByName(QStringLiteral("Skipped")), -1);
  ASSERT_EQ(c.Shapes.size(), 6u);
  const auto& rect = ShapeAt<TKRectangle>(c, 0);
  EXPECT_EQ(rect.PenColor, 0);
  EXPECT_EQ(rect.PenWidth, 1);
  EXPECT_EQ(rect.BrushColor, 0);
  EXPECT_EQ(rect.BrushStyle, 0);
  EXPECT_EQ(rect.ExtraValue, 0);
  const auto& point = ShapeAt<TKPoint>(c, 1);
  EXPECT_EQ(point.PenColor, 255);
  EXPECT_EQ(point.PenWidth, 1);
  EXPECT_EQ(point.Z, 0);
  const auto& text = ShapeAt<TKText>(c, 2);
  EXPECT_EQ(text.Height, 12);
  EXPECT_EQ(text.Angle, 0);
  EXPECT_FALSE(text.Bold);
  EXPECT_EQ(text.FontName, QStringLiteral("Arial"));
  EXPECT_EQ(text.Content, QString());
  const auto& bare = ShapeAt<TKText>(c, 3);
  EXPECT_TRUE(bare.Bold && bare.Italic);
  EXPECT_EQ(bare.Angle, 15);
  EXPECT_EQ(bare.FontName, QStringLiteral("Arial"));
  EXPECT_EQ(bare.Content, QString());
  EXPECT_EQ(ShapeAt<TKLine>(c, 4).PenColor, 0);
  EXPECT_EQ(ShapeAt<TKCircle>(c, 5).Radius, 2);
  EXPECT_EQ(c.Shapes[5]->PenColor, 255);
}

TEST(LayoutReader, TextFontNamesAndTexts) {
  CanvasModel c;
  c.FontOpen(QStringLiteral("Courier New,14,B"));  // font 1
  Apply(c,
        "TEXT 0 0 0 1 0 9 0 0 0 0 from the table\n"
        "TEXT 0 0 0 5 0 9 0 0 0 0 no such entry\n"
        "TEXT 0 0 0 0 0 9 0 0 1 Verdana   leading blanks \n"
        "TEXT 0 0 0 0 0 9 0 0 0 Times New Roman\n"
        "TEXT 0 0 0 0 0 9 0 0 0 Tahoma \n"
        "TEXT 0 0 0 0 0 9 0 0 0 \xDE"
        "amand\xFD"
        "ra \xDE"
        "\n",
        2);
  ASSERT_EQ(c.Shapes.size(), 6u);
  EXPECT_EQ(ShapeAt<TKText>(c, 0).FontName, QStringLiteral("Courier New"));
  EXPECT_EQ(ShapeAt<TKText>(c, 0).Height, 9);
  EXPECT_FALSE(ShapeAt<TKText>(c, 0).Bold);
  EXPECT_EQ(ShapeAt<TKText>(c, 1).FontName, QStringLiteral("Arial"));
  EXPECT_EQ(ShapeAt<TKText>(c, 1).FontIndex, 5);
  EXPECT_EQ(ShapeAt<TKText>(c, 2).FontName, QStringLiteral("Verdana"));
  EXPECT_EQ(ShapeAt<TKText>(c, 2).Content, QStringLiteral("  leading blanks "));
  EXPECT_EQ(ShapeAt<TKText>(c, 2).Text.str(), QStringLiteral("  leading blanks "));
  EXPECT_TRUE(ShapeAt<TKText>(c, 2).Italic);
  EXPECT_EQ(ShapeAt<TKText>(c, 3).FontName, QStringLiteral("Times"));
  EXPECT_EQ(ShapeAt<TKText>(c, 3).Content, QStringLiteral("New Roman"));
  EXPECT_EQ(ShapeAt<TKText>(c, 4).Content, QString());
  EXPECT_EQ(ShapeAt<TKText>(c, 5).FontName, QStringLiteral("\u015Eamand\u0131ra"));
  EXPECT_EQ(ShapeAt<TKText>(c, 5).Content, QStringLiteral("\u015E"));
}

TEST(LayoutReader, PolylineVertexLines) {
  CanvasModel c;
  Apply(c,
        "POLYLINE 0 2\n"
        "# taken as a vertex line\n"
        "1.5 2.5\n"
        "LINE 0 0 1 1 0\n"
        "SPLINE 0 3 255 2\n"
        "4500000.123456 -0.5\n"
        "\n"
        "7 8 extra words\n"
        "POLYGON 0 -4\n"
        "ARC3P 0 0\n"
        "POLYGON 0 3 0 1\n"
        "0 0\n"
        "4194304.5 8388607.75\n");
  ASSERT_EQ(c.Shapes.size(), 6u);
  const auto& first = ShapeAt<TKPolyline>(c, 0);
  EXPECT_EQ(first.Vertices, (std::vector<QPointF>{{1.5, 2.5}}));  // the "#" line held no vertex
  EXPECT_EQ(first.TypeCode, stPolyline);
  EXPECT_FALSE(first.Closed);
  EXPECT_NE(dynamic_cast<const TKLine*>(c.Shapes[1]), nullptr);
  const auto& spline = ShapeAt<TKPolyline>(c, 2);
  EXPECT_EQ(spline.TypeCode, stSpline);
  EXPECT_EQ(spline.Vertices, (std::vector<QPointF>{{4500000.123456, -0.5}, {7, 8}}));
  EXPECT_EQ(spline.MinX, 7);
  EXPECT_EQ(spline.MaxX, 4500000.123456);
  EXPECT_EQ(spline.MinY, -0.5);
  EXPECT_EQ(spline.MaxY, 8);
  EXPECT_TRUE(ShapeAt<TKPolyline>(c, 3).Vertices.empty());
  EXPECT_EQ(ShapeAt<TKPolyline>(c, 3).TypeCode, stPolygon);
  EXPECT_TRUE(ShapeAt<TKPolyline>(c, 3).Closed);
  EXPECT_EQ(ShapeAt<TKPolyline>(c, 4).TypeCode, stArc);
  // A count beyond the end of the text takes the lines there are.
  const auto& last = ShapeAt<TKPolyline>(c, 5);
  EXPECT_EQ(last.Vertices, (std::vector<QPointF>{{0, 0}, {4194304.5, 8388607.75}}));
  EXPECT_EQ(c.NextShapeId, 7);
}

TEST(LayoutReader, HugeVertexCountIsCappedAtTheText) {
  CanvasModel c;
  Apply(c, "POLYLINE 0 2147483647\n1 1\n2 2\n");
  ASSERT_EQ(c.Shapes.size(), 1u);
  EXPECT_EQ(ShapeAt<TKPolyline>(c, 0).Vertices.size(), 2u);
}

TEST(LayoutReader, CarriageReturnsStayInNamesAndTexts) {
  CanvasModel c;
  Apply(c,
        "LAYER 1 Roads\r\nLINE 0 0 1 1 1 255 2\r\nTEXT 0 0 1 0 0 10 0 0 0 Arial Buoy\r\nLAYER 2 "
        "\r\n");
  EXPECT_EQ(c.LayerFindByName(QStringLiteral("Roads\r")), 1);
  EXPECT_EQ(c.LayerFindByName(QStringLiteral("\r")), 2);
  ASSERT_EQ(c.Shapes.size(), 2u);
  EXPECT_EQ(c.Shapes[0]->PenWidth, 2);
  EXPECT_EQ(ShapeAt<TKText>(c, 1).Content, QStringLiteral("Buoy\r"));
}

TEST(LayoutReader, LastLineWithoutLineFeedIsRead) {
  CanvasModel c;
  Apply(c, "LAYER 4 Last\nPOINT 1 2 4 255 1 3.5");
  ASSERT_EQ(c.Shapes.size(), 1u);
  EXPECT_EQ(ShapeAt<TKPoint>(c, 0).Z, 3.5);
  EXPECT_EQ(c.Shapes[0]->LayerId, 1);
}
