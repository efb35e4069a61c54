// The DXF reader on a drawing GDAL wrote (ogr2ogr -f DXF) against what
// ogrinfo reads from the same file; and our R12 file as GDAL reads it
// (ogr2ogr -f CSV with the geometry as WKT and the feature style).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <numbers>

#include "DxfOracle.h"
#include "DxfTestSupport.h"
#include "platform/FixedPointText.h"
#include "platform/NumberText.h"
#include "sondarix/formats/DxfWriter.h"

using dxf_oracle::Close;
using dxf_oracle::NumbersIn;
using dxf_oracle::Quote;
using dxf_test::ShapeAt;

namespace {

// One feature as GDAL reports it.
struct Feature {
  std::string wkt, layer, text, style;
  std::vector<double> Xy() const {
    // WKT "Z" coordinates come in threes; keep x and y.
    const std::vector<double> all = NumbersIn(wkt.substr(wkt.find('(')));
    const bool z = wkt.find(" Z ") != std::string::npos;
    std::vector<double> xy;
    for (std::size_t i = 0; i < all.size(); i += z ? 3 : 2) xy.insert(xy.end(), {all[i], all[i + 1]});
    return xy;
  }
  bool Is(const char* kind) const { return wkt.rfind(kind, 0) == 0; }
  // A number of the style string, e.g. "a" in LABEL(...,a:30,...).
  double Style(const std::string& key) const {
    const std::size_t at = style.find("," + key + ":");
    return at == std::string::npos ? 0 : NumbersIn(style.substr(at + key.size() + 2, 20)).at(0);
  }
};

// The features of ogrinfo -al: each block's geometry line, Text and Style.
std::vector<Feature> OgrinfoFeatures(const QString& file) {
  std::vector<Feature> features;
  for (const std::string& line : oracle::Run("ogrinfo -al " + Quote(file), "")) {
    if (line.rfind("OGRFeature(", 0) == 0) features.emplace_back();
    if (features.empty() || line.size() < 3) continue;
    Feature& f = features.back();
    const std::string body = line.substr(2);
    if (body.rfind("Text (String) = ", 0) == 0) f.text = body.substr(16);
    if (body.rfind("Style = ", 0) == 0) f.style = body.substr(8);
    if (body.rfind("POINT", 0) == 0 || body.rfind("LINESTRING", 0) == 0 || body.rfind("POLYGON", 0) == 0)
      f.wkt = body;
  }
  return features;
}

// Fields of one CSV record ("" inside quotes is one quote).
std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<Feature> CsvFeatures(const QString& file) {
  const auto lines = oracle::Run(
      "ogr2ogr -f CSV -lco GEOMETRY=AS_WKT -sql 'SELECT *, OGR_STYLE FROM entities' /vsistdout/ " + Quote(file), "");
  std::vector<Feature> features;
  if (lines.empty()) return features;
  std::map<std::string, std::size_t> column;
  const auto header = CsvFields(lines[0]);
  for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const auto f = CsvFields(lines[n]);
    if (f.size() != header.size()) {
      ADD_FAILURE() << "CSV record: " << lines[n];
      continue;
    }
    features.push_back({f[column["WKT"]], f[column["Layer"]], f[column["Text"]], f[column["OGR_STYLE"]]});
  }
  return features;
}

double AsWritten(double value) { return static_cast<double>(StrToFloat(FixedPointText(value, 6))); }

}  // namespace

TEST(DxfGdalOracle, GdalDrawingReadAsOgrinfoReadsIt) {
  REQUIRE_ORACLE("ogr2ogr");
  REQUIRE_ORACLE("ogrinfo");
  QTemporaryDir dir;
  const std::string geojson = R"json({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[450000.25,4500000.5]}},
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[1.5,2.5],[3.25,4.75],[10,-2]]}},
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[0,0],[4,0],[4,3],[0,0]]}},
{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[0,0],[10,0],[10,10],[0,0]]]}},
{"type":"Feature","properties":{"OGR_STYLE":"LABEL(f:\"Arial\",t:\"Buoy 7\",a:30,s:2.5g)"},
 "geometry":{"type":"Point","coordinates":[5,6]}},
{"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[-12.125,7.5]}}]})json";
  ASSERT_TRUE(WriteFileAtomic(dir.filePath("in.geojson").toStdString(), geojson));
  const QString dxf = dir.filePath("gdal.dxf");
  oracle::Run("ogr2ogr -f DXF " + Quote(dxf) + " " + Quote(dir.filePath("in.geojson")) + " 2>/dev/null", "");
  const std::vector<Feature> features = OgrinfoFeatures(dxf);
  ASSERT_EQ(features.size(), 6u);

  CanvasModel canvas;
  const DxfLoadResult result = LoadDxfFile(canvas, dxf);
  ASSERT_TRUE(result.loaded) << result.message.toStdString();
  std::size_t index = 0;
  for (const Feature& f : features) {
    SCOPED_TRACE(f.wkt + " " + f.style);
    // Polygons become hatches, which the reader does not take.
    if (f.Is("POLYGON")) continue;
    ASSERT_LT(index, canvas.Shapes.size());
    const TKShape& shape = *canvas.Shapes[index++];
    std::vector<double> xy = f.Xy();
    if (!f.text.empty()) {
      const auto* text = dynamic_cast<const TKText*>(&shape);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->Content.toStdString(), f.text);
      EXPECT_TRUE(Close(text->X, xy[0]) && Close(text->Y, xy[1]));
      EXPECT_TRUE(Close(text->Angle, f.Style("a")));
      EXPECT_TRUE(Close(text->Height, f.Style("s")));
    } else if (f.Is("POINT")) {
      const auto* point = dynamic_cast<const TKPoint*>(&shape);
      ASSERT_NE(point, nullptr);
      EXPECT_TRUE(Close(point->X, xy[0]) && Close(point->Y, xy[1]));
    } else {
      const auto* line = dynamic_cast<const TKPolyline*>(&shape);
      ASSERT_NE(line, nullptr);
      // GDAL repeats the first vertex of a closed polyline.
      if (line->Closed) xy.resize(xy.size() - 2);
      ASSERT_EQ(static_cast<std::size_t>(line->PointCount()) * 2, xy.size());
      for (int i = 0; i < line->PointCount(); ++i)
        EXPECT_TRUE(Close(line->PointX(i), xy[2 * i]) && Close(line->PointY(i), xy[2 * i + 1])) << i;
    }
  }
  EXPECT_EQ(index, canvas.Shapes.size());
}

TEST(DxfGdalOracle, OurR12FileAsGdalReadsIt) {
  REQUIRE_ORACLE("ogr2ogr");
  CanvasModel canvas;
  const int32_t track = canvas.LayerOpen("track fix");
  const int32_t vessel = canvas.LayerOpen("~~Tavmor Vessel");
  canvas.DrawLine(450123.4567891, 4500321.9876543, 450200.5, 4500400.25, track);
  canvas.DrawPoint(-450150.125, 4500350.0625, track);
  canvas.TextAdd(vessel, QStringLiteral("Şamandıra 7"), 450170.5, 4500370.5, -1);
  static_cast<TKText*>(canvas.Shapes.back())->Angle = 32.5;
  static_cast<TKText*>(canvas.Shapes.back())->Height = 4;
  canvas.DrawPolyline({{450000.1, 4500000.2}, {450010.3, 4500010.4}, {450020.5, 4500000.6}}, vessel, true);
  canvas.DrawPolyline({{1, 2}, {3, 4}}, track, false);
  canvas.DrawCircle(100, 200, 7.5, track);
  canvas.DrawThreePointArc(10, 0, 0, 10, -10, 0, track);
  QTemporaryDir dir;
  const QString path = dir.filePath("survey.dxf");
  ASSERT_TRUE(WriteDxfFile(canvas, path));
  const std::vector<Feature> features = CsvFeatures(path);
  ASSERT_EQ(features.size(), 7u);

  const auto expectPoints = [](const Feature& f, std::vector<double> want) {
    const std::vector<double> got = f.Xy();
    ASSERT_EQ(got.size(), want.size()) << f.wkt;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], AsWritten(want[i])) << f.wkt << " " << i;
  };
  EXPECT_TRUE(features[0].Is("LINESTRING"));
  EXPECT_EQ(features[0].layer, "track fix");
  expectPoints(features[0], {450123.4567891, 4500321.9876543, 450200.5, 4500400.25});
  EXPECT_TRUE(features[1].Is("POINT"));
  expectPoints(features[1], {-450150.125, 4500350.0625});
  EXPECT_TRUE(features[2].Is("POINT"));
  EXPECT_EQ(features[2].layer, "~~Tavmor Vessel");
  EXPECT_EQ(features[2].text, "Şamandıra 7");
  EXPECT_EQ(features[2].Style("a"), 32.5);
  EXPECT_EQ(features[2].Style("s"), 4);
  expectPoints(features[2], {450170.5, 4500370.5});
  // Closed: GDAL closes the ring with the first vertex; open: it does not.
  expectPoints(features[3], {450000.1, 4500000.2, 450010.3, 4500010.4, 450020.5, 4500000.6, 450000.1, 4500000.2});
  expectPoints(features[4], {1, 2, 3, 4});
  // Circles and arcs come back as vertices on them.
  const std::vector<double> circle = features[5].Xy();
  ASSERT_GT(circle.size(), 16u);
  for (std::size_t i = 0; i < circle.size(); i += 2)
    EXPECT_NEAR(std::hypot(circle[i] - 100, circle[i + 1] - 200), 7.5, 1e-9);
  const std::vector<double> arc = features[6].Xy();
  ASSERT_GT(arc.size(), 8u);
  for (std::size_t i = 0; i < arc.size(); i += 2) {
    EXPECT_NEAR(std::hypot(arc[i], arc[i + 1]), 10, 1e-9);
    EXPECT_GE(arc[i + 1], -1e-9);  // the upper half, through (0, 10)
  }
  EXPECT_NEAR(std::fabs(arc.front()), 10, 1e-9);
  EXPECT_NEAR(std::fabs(arc[arc.size() - 2]), 10, 1e-9);
}
