// The DXF reader on drawings that ezdxf wrote (R12, R2000, R2010), against
// the geometry ezdxf itself computes for them; and our R12 files as ezdxf
// reads and audits them.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DxfOracle.h"
#include "DxfTestSupport.h"
#include "exchange/DxfValues.h"
#include "platform/FixedPointText.h"
#include "platform/NumberText.h"
#include "sondarix/formats/AciColor.h"
#include "sondarix/formats/DxfWriter.h"

using dxf_oracle::Close;
using dxf_oracle::Fields;
using dxf_oracle::NumbersIn;
using dxf_test::ShapeAt;

namespace {

// The numbers of a shape in the order the expected lines give them.
std::vector<double> Geometry(const TKShape& shape) {
  if (const auto* l = dynamic_cast<const TKLine*>(&shape)) return {l->X1, l->Y1, l->X2, l->Y2};
  if (const auto* c = dynamic_cast<const TKCircle*>(&shape)) return {c->CenterX, c->CenterY, c->Radius};
  if (const auto* p = dynamic_cast<const TKPoint*>(&shape)) return {p->X, p->Y};
  if (const auto* t = dynamic_cast<const TKText*>(&shape)) return {t->X, t->Y, t->Height, t->Angle};
  std::vector<double> values;
  if (const auto* p = dynamic_cast<const TKPolyline*>(&shape))
    for (const QPointF& v : p->Vertices) values.insert(values.end(), {v.x(), v.y()});
  return values;
}

const char* KindOf(const TKShape& shape) {
  if (dynamic_cast<const TKLine*>(&shape)) return "LINE";
  if (dynamic_cast<const TKCircle*>(&shape)) return "CIRCLE";
  if (dynamic_cast<const TKPoint*>(&shape)) return "POINT";
  if (dynamic_cast<const TKText*>(&shape)) return "TEXT";
  if (dynamic_cast<const TKPolyline*>(&shape)) return "POLY";
  return "?";
}

void ExpectDrawing(const QString& dxf, const QString& expectedFile) {
  std::vector<std::string> expected;
  ASSERT_TRUE(LoadStringList(expectedFile.toStdString(), expected));
  CanvasModel canvas;
  const DxfLoadResult result = LoadDxfFile(canvas, dxf);
  ASSERT_TRUE(result.loaded) << result.message.toStdString();
  const TColor layerColor = canvas.FindLayer(canvas.CurrentDxfLayer)->PenColor;
  std::size_t index = 0;
  for (const std::string& line : expected) {
    const auto f = Fields(line);
    SCOPED_TRACE(line.substr(0, 120));
    ASSERT_GE(f.size(), 2u);
    if (f[0] == "LAYERCOLOR") {
      const int aci = std::stoi(f[1]);
      EXPECT_EQ(layerColor, aci ? AciToColor(aci) : clBlack);
      continue;
    }
    ASSERT_LT(index, canvas.Shapes.size());
    const TKShape& shape = *canvas.Shapes[index++];
    const std::string kind = f[0] == "ILINE" ? "LINE" : f[0];
    EXPECT_EQ(KindOf(shape), kind);
    const bool poly = kind == "POLY";
    const std::vector<double> want = NumbersIn(f[poly ? 3 : 2]);
    const std::vector<double> got = Geometry(shape);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_TRUE(Close(got[i], want[i])) << "value " << i;
    if (poly) {
      const bool closed = f[2] == "1";
      EXPECT_EQ(static_cast<const TKPolyline&>(shape).Closed, closed);
      EXPECT_EQ(shape.TypeCode, closed ? stPolygon : stPolyline);
    }
    if (kind == "TEXT") {
      EXPECT_EQ(static_cast<const TKText&>(shape).Content.toStdString(), f[3]);
    }
    // Colour: the entity's index; without one the layer's, or for insert lines the block line's (black).
    const int aci = f[1] == "-" ? -1 : std::stoi(f[1]);
    const TColor own = aci >= 1 && aci <= 255 ? AciToColor(aci) : -1;
    EXPECT_EQ(shape.PenColor, own != -1 ? own : f[0] == "ILINE" ? clBlack : layerColor);
    EXPECT_EQ(shape.LayerId, canvas.CurrentDxfLayer);
  }
  EXPECT_EQ(index, canvas.Shapes.size());
}

// The drawing's lines, ezdxf's LF ends replaced by `end`, written as `path`.
void WithLineEnds(const QString& source, const QString& path, const QByteArray& end) {
  QFile in(source);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray bytes = in.readAll();
  ASSERT_FALSE(bytes.contains('\r'));
  bytes.replace('\n', end);
  QFile out(path);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_EQ(out.write(bytes), bytes.size());
}

// Our number as it stands in the file.
double AsWritten(double value) { return static_cast<double>(StrToFloat(FixedPointText(value, 6))); }

}  // namespace

// Each drawing also with its lines ended by CR or CR LF instead of ezdxf's
// LF: the same shapes, as Geodarix reads it.
TEST(DxfEzdxfOracle, DrawingsOfEveryReleaseAndLineEndMatchEzdxfGeometry) {
  REQUIRE_EZDXF();
  QTemporaryDir dir;
  const auto output = dxf_oracle::RunScript("make " + dxf_oracle::Quote(dir.path()));
  ASSERT_TRUE(output.empty()) << output.front();
  for (const char* name : {"drawing_r12", "drawing_r2000", "drawing_r2010"}) {
    for (const char* end : {"\n", "\r", "\r\n"}) {
      SCOPED_TRACE(std::string(name) + (end[0] == '\n' ? " LF" : end[1] == '\n' ? " CR LF" : " CR"));
      const QString path = dir.filePath(QStringLiteral("ends.dxf"));
      WithLineEnds(dir.filePath(QString(name) + ".dxf"), path, end);
      ExpectDrawing(path, dir.filePath(QString(name) + ".expected"));
    }
  }
}

TEST(DxfEzdxfOracle, OurR12FileAsEzdxfReadsIt) {
  REQUIRE_EZDXF();
  CanvasModel canvas;
  const int32_t track = canvas.LayerOpen("track_fix");
  const int32_t user = canvas.LayerOpen("tavmor_usershape");
  const int32_t vessel = canvas.LayerOpen("~~Tavmor Vessel");
  canvas.DrawLine(450123.4567891, 4500321.9876543, 450200.5, 4500400.25, track);
  canvas.DrawPoint(450150.125, 4500350.0625, track);
  canvas.DrawCircle(450160, 4500360, 12.3456789, user);
  canvas.TextAdd(user, QStringLiteral("Şamandıra 7"), 450170.5, 4500370.5, -1);
  static_cast<TKText*>(canvas.Shapes.back())->Angle = 32.5;
  static_cast<TKText*>(canvas.Shapes.back())->Height = 4;
  canvas.DrawRectangle(450100, 4500300, 450110, 4500305, user);
  canvas.DrawTwoPointEllipse(0, 0, 4, 2, user);
  canvas.DrawThreePointArc(10, 0, 0, 10, -10, 0, user);
  canvas.DrawPolyline({{450000.1, 4500000.2}, {450010.3, 4500010.4}, {450020.5, 4500000.6}}, vessel, true);
  canvas.DrawPolyline({{1, 2}, {3, 4}}, user, false);
  QTemporaryDir dir;
  const QString path = dir.filePath("survey map.dxf");
  ASSERT_TRUE(WriteDxfFile(canvas, path));

  const auto lines = dxf_oracle::RunScript("dump " + dxf_oracle::Quote(path));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "AUDIT\t0");
  EXPECT_EQ(lines[1], "VERSION\tAC1009");
  struct Want {
    std::string kind, layer, closed;
    std::vector<double> numbers;
    std::string text;
  };
  const std::vector<Want> want = {
      {"LINE", "track_fix", "", {450123.4567891, 4500321.9876543, 450200.5, 4500400.25}, ""},
      {"POINT", "track_fix", "", {450150.125, 4500350.0625}, ""},
      {"CIRCLE", "tavmor_usershape", "", {450160, 4500360, 12.3456789}, ""},
      {"TEXT", "tavmor_usershape", "", {450170.5, 4500370.5, 4, 32.5}, "Şamandıra 7"},
      {"POLYLINE", "tavmor_usershape", "1", {450100, 4500300, 450110, 4500300, 450110, 4500305, 450100, 4500305}, ""},
      {"CIRCLE", "tavmor_usershape", "", {2, 1, 1.5}, ""},
      {"ARC", "tavmor_usershape", "", {0, 0, 10, 0, 180}, ""},
      {"POLYLINE", "~~Tavmor Vessel", "1", {450000.1, 4500000.2, 450010.3, 4500010.4, 450020.5, 4500000.6}, ""},
      {"POLYLINE", "tavmor_usershape", "0", {1, 2, 3, 4}, ""},
  };
  ASSERT_EQ(lines.size(), want.size() + 2);
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(lines[i + 2]);
    const auto f = Fields(lines[i + 2]);
    ASSERT_GE(f.size(), 3u);
    EXPECT_EQ(f[0], want[i].kind);
    EXPECT_EQ(f[1], want[i].layer);
    const bool polyline = f[0] == "POLYLINE";
    if (polyline) {
      EXPECT_EQ(f[2], want[i].closed);
    }
    const auto numbers = NumbersIn(f[polyline ? 3 : 2]);
    ASSERT_EQ(numbers.size(), want[i].numbers.size());
    for (std::size_t k = 0; k < numbers.size(); ++k)
      EXPECT_EQ(numbers[k], AsWritten(want[i].numbers[k])) << "value " << k;
    if (f[0] == "TEXT") {
      EXPECT_EQ(f.at(3), want[i].text);
    }
  }
}

// Layers named after imported files may hold characters DXF forbids in
// names; written as they were, ezdxf's audit reported errors and a polyline
// on such a layer made the file unreadable to it. Each name below holds a
// polyline and a line; the map keeps its own names, and a name that was
// legal keeps its spelling in the file: the changed names take the suffixes.
TEST(DxfEzdxfOracle, EveryKindOfLayerNameGivesAFilePeersOpen) {
  REQUIRE_EZDXF();
  REQUIRE_ORACLE("ogrinfo");
  struct Case {
    const char* canvasName;
    const char* fileName;
  };
  const Case cases[] = {
      {"route=A.csv", "route_A.csv_2"},     {"depth;tide:1", "depth_tide_1"},
      {"x`y", "x_y"},                       {"a<b>c", "a_b_c"},
      {"s/t\\u", "s_t_u"},                  {"\"quoted\"", "_quoted_"},
      {"what?*|", "what___"},               {"Route=A.csv", "Route_A.csv_3"},
      {"route_A.csv", "route_A.csv"},       {"\xC5\x9E" "amand\xC4\xB1ra 1", "\xC5\x9E" "amand\xC4\xB1ra 1"},
      {"track_fix", "track_fix"},
  };
  CanvasModel canvas;
  double y = 0;
  for (const Case& c : cases) {
    const int32_t layer = canvas.LayerOpen(QString::fromUtf8(c.canvasName));
    canvas.DrawPolyline({{0, y}, {10, y}, {10, y + 5}}, layer, false);
    canvas.DrawLine(0, y, 5, y + 1, layer);
    y += 10;
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("layers.dxf");
  ASSERT_TRUE(WriteDxfFile(canvas, path));
  for (const Case& c : cases)
    EXPECT_GE(canvas.LayerFindByName(QString::fromUtf8(c.canvasName)), 0) << c.canvasName;

  const auto lines = dxf_oracle::RunScript("dump " + dxf_oracle::Quote(path));
  ASSERT_EQ(lines.size(), 2 + 2 * std::size(cases)) << (lines.empty() ? "" : lines[0]);
  EXPECT_EQ(lines[0], "AUDIT\t0");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].canvasName);
    EXPECT_EQ(Fields(lines[2 + 2 * i]).at(1), cases[i].fileName);
    EXPECT_EQ(Fields(lines[3 + 2 * i]).at(1), cases[i].fileName);
  }
  // GDAL reads every feature, on the same layers.
  std::vector<std::string> layers;
  for (const std::string& line : oracle::Run("ogrinfo -ro -al " + dxf_oracle::Quote(path) + " 2>&1", ""))
    if (line.rfind("  Layer (String) = ", 0) == 0) layers.push_back(line.substr(19));
  ASSERT_EQ(layers.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(layers[2 * i], cases[i].fileName);
}

// Characters outside the drawing's code page are written by ezdxf and GDAL as
// "\U+XXXX"; they used to stay as that text on the map.
TEST(DxfEzdxfOracle, UnicodeEscapesOfEzdxfAndGdalBecomeTheirCharacters) {
  REQUIRE_EZDXF();
  REQUIRE_ORACLE("ogr2ogr");
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string name = "\xC5\x9E" "amand\xC4\xB1ra 1";  // Şamandıra 1
  // Each maker writes one drawing holding the text; the escapes are checked in the file first.
  struct Case {
    const char* what;
    std::string file, command;
  };
  const std::string python = std::string(dxf_oracle::kPython) + " -c \"import ezdxf, sys\n";
  const std::vector<Case> cases = {
      {"ezdxf R12 TEXT on an escaped layer", folder + "/r12.dxf",
       python + "d = ezdxf.new('R12'); d.layers.add('" + name.substr(0, 11) + "')\n"
                "d.modelspace().add_text('" + name + "', dxfattribs={'layer': '" + name.substr(0, 11) + "'})\n"
                "d.saveas(sys.argv[1])\" "},
      {"ezdxf R2000 MTEXT", folder + "/r2000.dxf",
       python + "d = ezdxf.new('R2000'); d.modelspace().add_mtext('" + name + "'); d.saveas(sys.argv[1])\" "},
      {"GDAL label", folder + "/gdal.dxf",
       "printf '%s' '{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":"
       "{\"OGR_STYLE\":\"LABEL(f:\\\"Arial\\\",t:\\\"" + name + "\\\",s:2g)\"},"
       "\"geometry\":{\"type\":\"Point\",\"coordinates\":[1,2]}}]}' > " + folder + "/p.geojson && "
       "ogr2ogr -f DXF "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = c.file.ends_with("gdal.dxf") ? " " + folder + "/p.geojson" : "";
    ASSERT_EQ(std::system((c.command + "'" + c.file + "'" + source + " >/dev/null 2>&1").c_str()), 0);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(c.file, bytes));
    ASSERT_NE(bytes.find("\\U+015"), std::string::npos) << "the maker wrote no escape";
    CanvasModel canvas;
    const DxfLoadResult result = LoadDxfFile(canvas, QString::fromStdString(c.file));
    ASSERT_TRUE(result.loaded) << result.message.toStdString();
    std::vector<std::string> texts;
    for (const auto& shape : canvas.Shapes)
      if (const auto* text = dynamic_cast<const TKText*>(shape.get())) texts.push_back(text->Content.toStdString());
    EXPECT_EQ(texts, std::vector<std::string>{name});
  }
}
