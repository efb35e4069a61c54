// The KMZ DXF tools' files against tools nobody here wrote: unzip and xmllint
// check our archives and documents, GDAL reads them (both KML drivers) and
// writes the KML and KMZ files we import, ezdxf audits our DXF and writes the
// drawings we read, and PROJ's cs2cs checks every projected position.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <sstream>

#include "exchange/KmzArchive.h"
#include "geodarix/files/CadGeometryLists.h"
#include "geodarix/files/DrawingKml.h"
#include "geodarix/files/DxfPairReader.h"
#include "geodarix/files/PlacemarkFile.h"
#include "geodarix/files/PlacemarkScan.h"
#include "geodarix/files/PointKml.h"
#include "geodarix/files/SimpleDxf.h"
#include "geodarix/files/StringGridModel.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "tests/geodarix/estimation/estimation_test_support.h"
#include "tests/geodesy/OracleTool.h"

namespace {

// Debian's ezdxf lives with the system interpreter, whatever python3 comes first on PATH.
constexpr const char* kPython = "/usr/bin/python3";

#define REQUIRE_EZDXF()                                                                      \
  do {                                                                                       \
    if (oracle::Run(std::string(kPython) + " -c 'import ezdxf; print(1)'", "") !=            \
        std::vector<std::string>{"1"}) {                                                     \
      if (oracle::InCi()) FAIL() << "python3-ezdxf is not installed";                        \
      GTEST_SKIP() << "python3-ezdxf is not installed";                                      \
    }                                                                                        \
  } while (0)

// International 1924 on both sides with no shift, so the datum step is the
// identity and cs2cs needs only the projection.
const std::string kDatums = "6378388 " + FloatToStr(1.0L / 297) + " 0 0 0 0 0 0 0 6378388 " +
                            FloatToStr(1.0L / 297) + " 0 0 0 0 0 0 0";
const std::string kEllipsoids = "6378388 " + FloatToStr(1.0L / 297) + " 6378388 " + FloatToStr(1.0L / 297);
const std::string kTm = "27 0 0.9996 500000 0";
const std::string kCs2csTm = "+proj=tmerc +ellps=intl +lon_0=27 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0";

std::optional<std::pair<double, double>> TwoNumbers(const std::string& text) {
  const std::vector<double> values = oracle::Numbers(text);
  if (values.size() < 2) return std::nullopt;
  return std::pair{values[0], values[1]};
}

std::optional<std::pair<double, double>> Project(double lat, double lon) {
  return TwoNumbers(GeographicToGrid(FloatToStr(lat) + " " + FloatToStr(lon), kDatums, kTm, kEllipsoids));
}

std::optional<std::pair<double, double>> Unproject(double x, double y) {
  return TwoNumbers(GridToGeographic(FloatToStr(x) + " " + FloatToStr(y), kDatums, kTm, kEllipsoids));
}

// A feature as ogrinfo lists it: its name and its vertices' numbers.
struct OgrFeature {
  std::string layer;
  std::string name;
  std::string geometry;  // POINT, LINESTRING, POLYGON
  std::vector<std::vector<double>> vertices;
};

std::vector<OgrFeature> OgrFeatures(const std::vector<std::string>& lines) {
  std::vector<OgrFeature> features;
  std::string layer;
  for (const std::string& line : lines) {
    if (line.rfind("Layer name: ", 0) == 0) layer = line.substr(12);
    if (line.rfind("OGRFeature(", 0) == 0) features.push_back({layer, {}, {}, {}});
    if (features.empty()) continue;
    const std::string text = line.size() > 2 ? line.substr(2) : std::string();
    if (text.rfind("Name (String) = ", 0) == 0) features.back().name = text.substr(16);
    for (const char* kind : {"POINT", "LINESTRING", "POLYGON"}) {
      if (text.rfind(kind, 0) != 0 || text.find('(') == std::string::npos) continue;
      features.back().geometry = kind;
      std::string inner = text.substr(text.find('('));
      for (char& c : inner)
        if (c == '(' || c == ')') c = ' ';
      std::stringstream tuples(inner);
      std::string tuple;
      while (std::getline(tuples, tuple, ',')) features.back().vertices.push_back(oracle::Numbers(tuple));
    }
  }
  return features;
}

// The shell's exit status of a command, with its output.
int RunStatus(const std::string& command, std::vector<std::string>* output = nullptr) {
  std::vector<std::string> lines = oracle::Run(command + " 2>&1; echo \"status=$?\"", "");
  const int status = lines.empty() ? -1 : std::stoi(lines.back().substr(7));
  if (!lines.empty()) lines.pop_back();
  if (output != nullptr) *output = lines;
  return status;
}

class KmzDxfOracle : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
  QTemporaryDir dir_;
};

TEST_F(KmzDxfOracle, OurKmzPassesUnzipXmllintAndBothGdalDrivers) {
  REQUIRE_ORACLE("unzip");
  REQUIRE_ORACLE("xmllint");
  REQUIRE_ORACLE("ogrinfo");
  StringGridModel grid(4, 5);
  FillGrid(grid, {{"No", "Latitude", "Longitude", "Height"},
                  {"A&B <c> \"d\"", "41 0 30.5", "29 12 15.25", "12.5"},
                  {"Şile Ağva ığüşöç", "-0.123456789", "-29.5", "h<1> & m"},
                  {"", "41:00:30.5N", "29:30:00W", ""},
                  {"bad", "", "29", "1"}});
  const std::vector<KmlPoint> points = UsableKmlPoints(grid);
  ASSERT_EQ(points.size(), 3u);
  const std::string archive = Path("points.vxg.kmz");
  ASSERT_TRUE(WriteFileAtomic(archive, BuildKmzArchive("points.vxg.kml", BuildPointKml("points.vxg.kmz", points))));

  std::vector<std::string> out;
  EXPECT_EQ(RunStatus("unzip -t '" + archive + "'", &out), 0);
  EXPECT_NE(out.back().find("No errors detected"), std::string::npos) << out.back();
  EXPECT_EQ(oracle::Run("unzip -Z -1 '" + archive + "'", ""), std::vector<std::string>{"points.vxg.kml"});
  EXPECT_EQ(RunStatus("unzip -p '" + archive + "' | xmllint --noout -", &out), 0) << (out.empty() ? "" : out[0]);

  // What we wrote, by layer: names and the %.8f coordinate texts.
  struct Expected {
    std::string name;
    std::string lon, lat;
    double height;
  };
  const std::vector<Expected> written = {{"A&B <c> \"d\"", "29.20423611", "41.00847222", 12.5},
                                         {"Şile Ağva ığüşöç", "-29.50000000", "-0.12345679", 0},
                                         {"", "-29.50000000", "41.00847222", 0}};
  const std::vector<std::string> elevationNames = {"12.5 m", "h<1> & m m", " m"};
  for (const std::string& command : {"ogrinfo -ro -al -q '" + archive + "'",
                              "ogrinfo --config OGR_SKIP LIBKML -ro -al -q '/vsizip/" + archive + "/points.vxg.kml'"}) {
    SCOPED_TRACE(command);
    const std::vector<OgrFeature> features = OgrFeatures(oracle::Run(command, ""));
    ASSERT_EQ(features.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      const bool points = i < 3;
      const Expected& e = written[i % 3];
      EXPECT_EQ(features[i].layer, points ? "Points" : "Elevations");
      // GDAL's KML driver trims names.
      EXPECT_EQ(QString::fromStdString(features[i].name).trimmed().toStdString(),
                QString::fromStdString(points ? e.name : elevationNames[i % 3]).trimmed().toStdString());
      ASSERT_EQ(features[i].vertices.size(), 1u);
      ASSERT_GE(features[i].vertices[0].size(), 2u);
      EXPECT_EQ(features[i].vertices[0][0], std::stod(e.lon));
      EXPECT_EQ(features[i].vertices[0][1], std::stod(e.lat));
      if (features[i].vertices[0].size() > 2) {
        EXPECT_EQ(features[i].vertices[0][2], e.height);
      }
    }
  }
}

TEST_F(KmzDxfOracle, PlacemarksOfGdalKmlAndKmzFilesAreTheRowsOgrinfoLists) {
  REQUIRE_ORACLE("ogr2ogr");
  const std::string source = Path("in.geojson");
  ASSERT_TRUE(WriteFileAtomic(source, R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"name":"P1 & <Şile> \"x\""},"geometry":{"type":"Point","coordinates":[29.1,41.2,15]}},
{"type":"Feature","properties":{"name":"road"},"geometry":{"type":"LineString","coordinates":[[29,41],[29.5,41.5],[30.123456789,41]]}},
{"type":"Feature","properties":{"name":"parcel"},"geometry":{"type":"Polygon","coordinates":[[[29,41],[29.1,41],[29.1,41.1],[29,41]]]}},
{"type":"Feature","properties":{"name":"low"},"geometry":{"type":"Point","coordinates":[-0.5,-10.25]}}
]})"));
  const std::string kml = Path("gdal.kml");
  const std::string kmz = Path("gdal.kmz");
  ASSERT_EQ(RunStatus("ogr2ogr -f KML '" + kml + "' '" + source + "'"), 0);
  // Without the index document, the layer is the archive's one KML entry.
  ASSERT_EQ(RunStatus("ogr2ogr --config LIBKML_USE_DOC.KML no -f LIBKML '" + kmz + "' '" + source + "'"), 0);
  // GDAL's usual KMZ: a doc.kml that only links to layers/in.kml, which used
  // to read as a file without placemarks.
  const std::string linked = Path("gdal_linked.kmz");
  ASSERT_EQ(RunStatus("ogr2ogr -f LIBKML '" + linked + "' '" + source + "'"), 0);

  for (const std::string& file : {kml, kmz, linked}) {
    SCOPED_TRACE(file);
    std::string text;
    if (file != kml) {
      ASSERT_EQ(ReadKmlText(file, text), KmlTextRead::kRead);
    } else {
      ASSERT_TRUE(ReadWholeFile(file, text));
    }
    const PlacemarkTable table = ScanPlacemarks(text);
    const std::vector<OgrFeature> features = OgrFeatures(oracle::Run("ogrinfo -ro -al -q '" + file + "'", ""));
    ASSERT_EQ(features.size(), 4u);
    EXPECT_EQ(table.points, 2);
    EXPECT_EQ(table.lines, 1);
    EXPECT_EQ(table.polygons, 1);
    size_t row = 0;
    for (size_t f = 0; f < features.size(); ++f) {
      const OgrFeature& feature = features[f];
      const std::string type = feature.geometry == "POINT" ? "POINT" : feature.geometry == "LINESTRING" ? "LINE" : "POLYGON";
      for (const std::vector<double>& vertex : feature.vertices) {
        ASSERT_LT(row, table.rows.size());
        const PlacemarkRow& r = table.rows[row++];
        EXPECT_EQ(r.type, type);
        EXPECT_EQ(r.name, feature.name);
        EXPECT_EQ(r.feature, std::to_string(f + 1));
        EXPECT_EQ(std::stod(r.longitude), vertex[0]);
        EXPECT_EQ(std::stod(r.latitude), vertex[1]);
        EXPECT_EQ(std::stod(r.altitude), vertex.size() > 2 ? vertex[2] : 0.0);
      }
    }
    EXPECT_EQ(row, table.rows.size());
  }
}

// The placemarks our export projects, with cs2cs's own projection of each tuple.
const Rows kPlacemarks = {{"POINT", "P1 & Şile", "1", "29.1", "41.2", "15"},
                          {"LINE", "road", "2", "26.5", "40.9", "0"},
                          {"LINE", "road", "2", "27.25", "41.05", "0"},
                          {"POLYGON", "", "3", "28", "40", "1"},
                          {"POLYGON", "", "3", "28.1", "40", "2"},
                          {"POLYGON", "", "3", "28.1", "40.1", "3"},
                          {"POLYGON", "", "3", "28", "40", "1"}};

SimpleDxf ExportPlacemarks(CadGeometryLists& model) {
  std::vector<PlacemarkRow> rows;
  for (const auto& r : kPlacemarks) rows.push_back({r[0], r[1], r[2], r[3], r[4], r[5]});
  return BuildSimpleDxf(rows, Project, model);
}

TEST_F(KmzDxfOracle, SimpleDxfPassesEzdxfAuditAndOgrinfoAtCs2csPositions) {
  REQUIRE_ORACLE("cs2cs");
  REQUIRE_ORACLE("ogrinfo");
  REQUIRE_EZDXF();
  CadGeometryLists model;
  const SimpleDxf dxf = ExportPlacemarks(model);
  const std::string path = Path("map.kmz.dxf");
  ASSERT_TRUE(WriteFileAtomic(path, dxf.text));

  std::string tuples;
  for (const auto& r : kPlacemarks) tuples += r[3] + " " + r[4] + "\n";
  const std::vector<std::string> projected =
      oracle::Run("cs2cs -f %.6f +proj=longlat +ellps=intl +to " + kCs2csTm, tuples);
  ASSERT_EQ(projected.size(), kPlacemarks.size());

  // Every vertex with its layer, as ezdxf reads it after its audit.
  const std::vector<std::string> lines = oracle::Run(
      std::string(kPython) + " -c \"import ezdxf,sys\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "print('errors', len(doc.audit().errors))\n"
      "for e in doc.modelspace():\n"
      "    t = e.dxftype()\n"
      "    if t == 'POLYLINE':\n"
      "        for v in e.vertices: print(t, e.dxf.layer, e.is_closed, v.dxf.location.x, v.dxf.location.y, v.dxf.location.z)\n"
      "    elif t == 'TEXT':\n"
      "        print(t, e.dxf.layer, e.dxf.text.encode(doc.encoding, 'surrogateescape').hex(), e.dxf.insert.x, e.dxf.insert.y)\n"
      "    else:\n"
      "        print(t, e.dxf.layer, e.dxf.location.x, e.dxf.location.y, e.dxf.location.z)\n\" '" + path + "'",
      "");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "errors 0");
  std::vector<std::string> kinds;
  std::vector<std::vector<double>> positions;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::stringstream fields(lines[i]);
    std::string kind, layer;
    fields >> kind >> layer;
    kinds.push_back(kind + " " + layer);
    if (kind != "TEXT") positions.push_back(oracle::Numbers(lines[i]));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"POINT POINTS", "TEXT LABELS", "POLYLINE LINES", "POLYLINE LINES",
                                             "TEXT LABELS", "POLYLINE POLYGONS", "POLYLINE POLYGONS",
                                             "POLYLINE POLYGONS", "POLYLINE POLYGONS"}));
  EXPECT_NE(lines[2].find(std::string("TEXT LABELS ") + "5031202620de696c65"), std::string::npos) << lines[2];
  ASSERT_EQ(positions.size(), projected.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    const std::vector<double> expected = oracle::Numbers(projected[i]);
    const std::vector<double>& got = positions[i];
    ASSERT_GE(got.size(), 3u);
    EXPECT_NEAR(got[got.size() - 3], expected[0], 0.003) << i;
    EXPECT_NEAR(got[got.size() - 2], expected[1], 0.003) << i;
    EXPECT_EQ(got.back(), std::stod(kPlacemarks[i][5])) << i;
  }

  std::vector<std::string> ogr;
  EXPECT_EQ(RunStatus("ogrinfo -ro -al -q '" + path + "'", &ogr), 0);
  const std::vector<OgrFeature> features = OgrFeatures(ogr);
  ASSERT_EQ(features.size(), 5u);  // point, its label, the line and its label, the polygon
  EXPECT_NEAR(features[0].vertices[0][0], oracle::Numbers(projected[0])[0], 0.003);
  EXPECT_EQ(features[2].geometry, "LINESTRING");
  EXPECT_EQ(features[4].vertices.size(), 4u);
}

TEST_F(KmzDxfOracle, EzdxfDrawingsLoadPointsLinesAndPolylinesButNotBlocks) {
  REQUIRE_EZDXF();
  const std::string path = Path("ezdxf.dxf");
  const std::vector<std::string> done = oracle::Run(
      std::string(kPython) + " -c \"import ezdxf,sys\n"
      "doc = ezdxf.new('R12')\n"
      "doc.layers.add('Parcels'); doc.layers.add('my_polygons')\n"
      "block = doc.blocks.new('B')\n"
      "block.add_point((500, 500)); block.add_line((0, 0), (600, 600))\n"
      "msp = doc.modelspace()\n"
      "msp.add_point((10.5, 20.25, 3))\n"
      "msp.add_line((0, 0), (100, -50))\n"
      "msp.add_polyline2d([(1, 1), (2, 1), (2, 2)], close=True, dxfattribs={'layer': 'Parcels'})\n"
      "msp.add_polyline2d([(5, 5), (6, 5), (6, 6)], close=True, dxfattribs={'layer': 'my_polygons'})\n"
      "msp.add_blockref('B', (1000, 1000))\n"
      "msp.add_circle((7, 7), 1)\n"
      "doc.saveas(sys.argv[1])\n"
      "print('saved')\" '" + path + "'",
      "");
  ASSERT_EQ(done, std::vector<std::string>{"saved"});
  std::string text;
  ASSERT_TRUE(ReadWholeFile(path, text));
  CadGeometryLists model;
  EXPECT_EQ(ReadDxfEntities(text, model), 9u);
  std::vector<std::string> vertices;
  for (size_t i = 0; i < model.Count(); ++i)
    vertices.push_back(model.CadX[i] + " " + model.CadY[i] + " " + model.CadType[i] + " " + model.CadFeatureId[i]);
  EXPECT_EQ(vertices, (std::vector<std::string>{"10.500 20.250 POINT 0", "0.000 0.000 LINE 1", "100.000 -50.000 LINE 1",
                                                "1.000 1.000 LINE 2", "2.000 1.000 LINE 2", "2.000 2.000 LINE 2",
                                                "5.000 5.000 POLYGON 3", "6.000 5.000 POLYGON 3",
                                                "6.000 6.000 POLYGON 3"}));
}

TEST_F(KmzDxfOracle, RoundTripKeepsTheDrawingAndTheKmlMatchesCs2csInverse) {
  REQUIRE_ORACLE("cs2cs");
  REQUIRE_ORACLE("xmllint");
  CadGeometryLists exported;
  const SimpleDxf dxf = ExportPlacemarks(exported);
  CadGeometryLists imported;
  ASSERT_EQ(ReadDxfEntities(dxf.text, imported), exported.Count());
  EXPECT_EQ(imported.CadX, exported.CadX);
  EXPECT_EQ(imported.CadY, exported.CadY);
  EXPECT_EQ(imported.CadType, exported.CadType);
  // Numbered from 0 on import, from 1 in the table: the grouping is the same.
  for (size_t i = 0; i < imported.Count(); ++i)
    EXPECT_EQ(StrToInt(imported.CadFeatureId[i]) + 1, StrToInt(exported.CadFeatureId[i])) << i;

  const DrawingKml kml = BuildDrawingKml(imported, "plan.kml", Unproject);
  EXPECT_EQ(kml.points, 1);
  EXPECT_EQ(kml.lines, 1);
  EXPECT_EQ(kml.polygons, 1);
  const std::string path = Path("plan.kml");
  ASSERT_TRUE(WriteFileAtomic(path, kml.text));
  EXPECT_EQ(RunStatus("xmllint --noout '" + path + "'"), 0);

  std::string grid;
  for (size_t i = 0; i < imported.Count(); ++i) grid += imported.CadX[i] + " " + imported.CadY[i] + "\n";
  const std::vector<std::string> geographic =
      oracle::Run("cs2cs -I -f %.10f +proj=longlat +ellps=intl +to " + kCs2csTm, grid);
  ASSERT_EQ(geographic.size(), imported.Count());
  // Our tuples in document order: the polygon's closing tuple comes from its first vertex.
  std::vector<std::vector<double>> tuples;
  std::stringstream text(kml.text);
  for (std::string line; std::getline(text, line);) {
    if (line.find(",0") == std::string::npos) continue;
    std::string numbers = line.substr(line.find_first_of("-0123456789"));
    for (char& c : numbers)
      if (c == ',' || c == '<') c = ' ';
    tuples.push_back(oracle::Numbers(numbers));
  }
  ASSERT_EQ(tuples.size(), imported.Count());
  for (size_t i = 0; i < tuples.size(); ++i) {
    const std::vector<double> expected = oracle::Numbers(geographic[i]);
    EXPECT_NEAR(tuples[i][0], expected[0], 2e-8) << i;
    EXPECT_NEAR(tuples[i][1], expected[1], 2e-8) << i;
  }
}

}  // namespace
