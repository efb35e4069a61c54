// The layout writer: the text line by line for every record kind, the reals as
// printf writes them, and the file on disk (read back with Python's zlib),
// which replaces an older layout only when it is complete.
#include <gtest/gtest.h>

#include <QDir>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "LayoutTestSupport.h"
#include "platform/Clock.h"
#include "platform/FixedPointText.h"
#include "platform/TextFiles.h"
#include "sondarix/canvas/model/CanvasModel.h"
#include "sondarix/formats/LayoutWriter.h"

using layout_test::Add;
using layout_test::InflatedLines;
using layout_test::May6th;
using layout_test::ReadBytes;
using layout_test::TextLines;
using layout_test::WriteBytes;

namespace {

// The records after the four comment lines, the WORLD line and the LAYER lines.
std::vector<std::string> Records(const CanvasModel& c) {
  const auto lines = TextLines(BuildLayoutText(c, May6th()));
  const std::size_t skip = 5 + c.Layers.size();
  return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(skip, lines.size())), lines.end()};
}

}  // namespace

TEST(LayoutWriter, NewCanvasGivesHeaderWorldAndDefaultLayer) {
  CanvasModel c;
  const std::string text = BuildLayoutText(c, May6th());
  ASSERT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\r'), std::string::npos);
  const auto lines = TextLines(text);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "# Sondarix - VXN");
  EXPECT_EQ(lines[1].rfind("# ", 0), 0u);
  EXPECT_NE(lines[1].find(" | "), std::string::npos);
  EXPECT_EQ(lines[2], "# Created on: 2024-05-06 09:05:07.04");
  EXPECT_EQ(lines[3], "#");
  EXPECT_EQ(lines[4], "WORLD 0.000000 1000.000000 0.000000 1000.000000");
  EXPECT_EQ(lines[5], "LAYER 0 Default");
}

TEST(LayoutWriter, CreationStampHundredths) {
  const struct {
    TDateTime when;
    const char* line;
  } cases[] = {
      {EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 999),
       "# Created on: 2024-12-31 23:59:59.99"},
      {EncodeDate(987, 1, 2) + EncodeTime(0, 0, 0, 0), "# Created on: 987-01-02 00:00:00.00"},
      {EncodeDate(2026, 7, 8) + EncodeTime(1, 2, 3, 10), "# Created on: 2026-07-08 01:02:03.01"},
      {EncodeDate(2026, 7, 8) + EncodeTime(1, 2, 3, 9), "# Created on: 2026-07-08 01:02:03.00"},
  };
  CanvasModel c;
  for (const auto& k : cases) EXPECT_EQ(TextLines(BuildLayoutText(c, k.when))[2], k.line);
}

TEST(LayoutWriter, LayerLinesKeepNamesWholeOnOneLine) {
  CanvasModel c;
  c.LayerOpen(QStringLiteral("Tavmor Grid"));
  c.LayerOpen(QString());
  c.LayerOpen(QStringLiteral("Line\r\nBreak"));
  c.LayerOpen(
      QStringLiteral("\u015Eamand\u0131ra \u03A9"));  // Ş and ı are in Windows-1254, Ω is not
  c.WorldLeft = -0.5, c.WorldRight = 1e20, c.WorldBottom = 4500000.1234566, c.WorldTop = -0.0000004;
  const auto lines = TextLines(BuildLayoutText(c, May6th()));
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[4], "WORLD -0.500000 100000000000000000000.000000 4500000.123457 -0.000000");
  EXPECT_EQ(lines[5], "LAYER 0 Default");
  EXPECT_EQ(lines[6], "LAYER 1 Tavmor Grid");
  EXPECT_EQ(lines[7], "LAYER 2 ");
  EXPECT_EQ(lines[8], "LAYER 3 Line  Break");
  EXPECT_EQ(lines[9],
            "LAYER 4 \xDE"
            "amand\xFD"
            "ra ?");
}

TEST(LayoutWriter, RecordOfEveryKind) {
  CanvasModel c;
  auto& line = Add<TKLine>(c, stLine, 1, clRed, 2);
  line.X1 = 1.5, line.Y1 = -2.25, line.X2 = 4500000.123456, line.Y2 = 0;
  auto& circle = Add<TKCircle>(c, stCircle, 0, clBtnFace, 1);
  circle.CenterX = 10, circle.CenterY = 20, circle.Radius = 5;
  auto& point = Add<TKPoint>(c, stPoint, 1, clBlack, 0);
  point.X = 1, point.Y = 2, point.Z = -3.5;
  auto& text = Add<TKText>(c, stText, 1, 128, 7);
  text.X = 5, text.Y = 6, text.FontIndex = 2, text.Height = 12, text.Angle = 30, text.Bold = true;
  text.FontName = QStringLiteral("Tahoma");
  text.Content = QStringLiteral("  two blanks and trailing ");
  auto& empty = Add<TKText>(c, stText, 0, 0, 1);
  empty.FontIndex = -1, empty.Italic = true, empty.FontName = QStringLiteral("Times New Roman");
  auto& broken = Add<TKText>(c, stText, 0, 0, 1);
  broken.FontName = QString(), broken.Content = QStringLiteral("a\nb\rc\r\n");
  auto& polygon = Add<TKPolyline>(c, stPolyline, 1, 0, 1);
  polygon.Closed = true;
  polygon.Vertices = {{0, 0}, {50, 50}, {100, 0}};
  Add<TKPolyline>(c, stPolygon, 1, 0, 1);  // open despite its code, and without vertices
  auto& spline = Add<TKPolyline>(c, stSpline, 2, 255, 3);
  spline.Vertices = {{4500000.1234567, -1}, {0.0078125, 1e-7}};
  auto& arc3p = Add<TKPolyline>(c, stArc, 2, 65280, 1);
  arc3p.Closed = true;
  arc3p.Vertices = {{0, 0}, {1, 1}, {2, 0}};
  auto& arc = Add<TKArc>(c, stArc, 3, 8388736, 3);
  arc.X1 = 0, arc.Y1 = 5, arc.X2 = 5, arc.Y2 = 10, arc.X3 = 10, arc.Y3 = 5;
  auto& rect = Add<TKRectangle>(c, stRectangle, 0, clRed, 1);
  rect.X2 = 10, rect.Y2 = 5, rect.BrushColor = 65535, rect.BrushStyle = 6, rect.ExtraValue = 2.5;
  rect.Rounded = true;
  auto& oldEllipse = Add<TKEllipse>(c, 4, 1, 16776960, 2);
  oldEllipse.X1 = -1, oldEllipse.Y1 = -2, oldEllipse.X2 = 3, oldEllipse.Y2 = 4;
  auto& ellipse = Add<TKEllipse>(c, stEllipse, 1, 0, 1);
  ellipse.X2 = 8, ellipse.Y2 = 6;
  // No record: codes outside the table, or a class that the code's kind does not name.
  Add<TKLine>(c, 2, 0, 0, 1);
  Add<TKPolyline>(c, 7, 0, 0, 1);
  Add<TKPoint>(c, 9, 0, 0, 1);
  Add<TKLine>(c, stText, 0, 0, 1);
  Add<TKRectangle>(c, stEllipse, 0, 0, 1);
  Add<TKEllipse>(c, stRectangle, 0, 0, 1);
  auto& last = Add<TKPoint>(c, stPoint, 0, 0, 1);
  last.X = -0.0000005, last.Y = 123456789012.5;

  const std::vector<std::string> expected = {
      "LINE 1.500000 -2.250000 4500000.123456 0.000000 1 255 2",
      "CIRCLE 10.000000 20.000000 5.000000 0 -16777201 1",
      "POINT 1.000000 2.000000 1 0 0 -3.500000",
      "TEXT 5.000000 6.000000 1 2 128 12.000000 30.000000 1 0 Tahoma   two blanks and trailing ",
      "TEXT 0.000000 0.000000 0 -1 0 10.000000 0.000000 0 1 0 ",
      "TEXT 0.000000 0.000000 0 0 0 10.000000 0.000000 0 0 0 a b c  ",
      "POLYGON 1 3 0 1",
      "0.000000 0.000000",
      "50.000000 50.000000",
      "100.000000 0.000000",
      "POLYLINE 1 0 0 1",
      "SPLINE 2 2 255 3",
      "4500000.123457 -1.000000",
      "0.007812 0.000000",
      "ARC3P 2 3 65280 1",
      "0.000000 0.000000",
      "1.000000 1.000000",
      "2.000000 0.000000",
      "ARC 0.000000 5.000000 5.000000 10.000000 10.000000 5.000000 3 8388736 3",
      "RECTANGLE 0.000000 0.000000 10.000000 5.000000 0 255 1 65535 6 2.500000",
      "ELLIPSE -1.000000 -2.000000 3.000000 4.000000 1 16776960 2",
      "ELLIPSE 0.000000 0.000000 8.000000 6.000000 1 0 1",
      "POINT -0.000000 123456789012.500000 0 0 1 0.000000",
  };
  EXPECT_EQ(Records(c), expected);
}

// Reals are written as glibc's printf("%.6f") writes them: ties on the exact
// binary value, every integer digit, no exponent.
TEST(LayoutWriter, RealsMatchPrintf) {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                0.0078125,
                                2.5e-7,
                                1.0000005,
                                12.345,
                                1e20,
                                -1e300,
                                5e-324,
                                4194304.5,
                                8388607.75,
                                123456789.0000005,
                                1.7976931348623157e308};
  std::mt19937_64 random(20241212);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 24);
  for (int i = 0; i < 20000; ++i) values.push_back(std::ldexp(mantissa(random), exponent(random)));
  for (int i = 0; i < 2000; ++i)
    values.push_back(static_cast<double>(random() % 100000000) / 128.0);
  std::vector<char> buffer(400);
  for (const double v : values) {
    std::snprintf(buffer.data(), buffer.size(), "%.6f", v);
    ASSERT_EQ(FixedPointText(v, 6), buffer.data()) << std::hexfloat << v;
  }
}

class LayoutFile : public layout_test::LayoutFileTest {};

TEST_F(LayoutFile, MagicThenZlibStreamOfTheText) {
  CanvasModel c;
  c.LayerOpen(QStringLiteral("Roads"));
  for (int i = 0; i < 3000; ++i) c.DrawPoint(450000 + i * 0.25, 4500000 - i * 0.5, 1);
  QString error;
  const QString file = Path(QStringLiteral("survey.vxn"));
  ASSERT_TRUE(WriteLayoutFile(c, file, error)) << error.toStdString();
  EXPECT_TRUE(error.isEmpty());
  const std::string bytes = ReadBytes(file);
  ASSERT_GT(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(0, 4), "VXN1");
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0x78);  // zlib header of the default level
  EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0x9C);
  const auto inflated = InflatedLines(file);
  const auto expected = TextLines(BuildLayoutText(c, May6th()));
  ASSERT_EQ(inflated.size(), expected.size());
  EXPECT_EQ(inflated.size(), 5u + 2u + 3000u);
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(inflated[i], expected[i]) << "line " << i;
  EXPECT_EQ(inflated.back(), "POINT 450749.750000 4498500.500000 1 0 1 0.000000");
  // Nothing but the final file is left in the folder.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("survey.vxn")});
}

TEST_F(LayoutFile, ReplacesAnOlderLayout) {
  const QString file = Path(QStringLiteral("last.vxn"));
  WriteBytes(file, "an older layout");
  CanvasModel c;
  QString error;
  ASSERT_TRUE(WriteLayoutFile(c, file, error));
  EXPECT_EQ(InflatedLines(file).back(), "LAYER 0 Default");
}

TEST_F(LayoutFile, FailedWriteLeavesThePreviousLayoutAndSaysSo) {
  const QString file = Path(QStringLiteral("last.vxn"));
  WriteBytes(file, "the previous layout");
  // The writer is stopped after its temporary file is complete, as a crash before the rename would.
  SetAtomicWriteHook([](const std::string&) { return false; });
  CanvasModel c;
  QString error;
  EXPECT_FALSE(WriteLayoutFile(c, file, error));
  EXPECT_TRUE(error.contains(file)) << error.toStdString();
  EXPECT_EQ(ReadBytes(file), "the previous layout");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("last.vxn")});
}

TEST_F(LayoutFile, UnwritablePlacesFail) {
  CanvasModel c;
  const QString places[] = {Path(QStringLiteral("no such folder/layout.vxn")), QString(),
                            dir_.path()};
  for (const QString& file : places) {
    QString error;
    EXPECT_FALSE(WriteLayoutFile(c, file, error)) << file.toStdString();
    EXPECT_FALSE(error.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("no such folder"))));
}
