// KML and KMZ written by GDAL (ogr2ogr -f KML and -f LIBKML) from a GeoJSON
// made here: the loader's latitudes and longitudes against ogrinfo's, and
// the import's grid positions against a PROJ cct pipeline (the datum shift,
// then tmerc or lcc), to a millimetre.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

#include "sondarix/formats/TTavmorKMZLoader.h"
#include "sondarix/survey/KmlGridConverter.h"
#include "tests/geodesy/OracleTool.h"
#include "tests/sondarix/survey/Ed50Settings.h"

namespace {

const char* const kGeoJson = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"Name":"Buoy & chain"},"geometry":{"type":"Point","coordinates":[29.0123456789,41.0234567891]}},
{"type":"Feature","properties":{"Name":"Pier \u0130skele"},"geometry":{"type":"LineString","coordinates":[[28.91,40.95],[29.13,41.12,5.5],[29.2,41.3]]}},
{"type":"Feature","properties":{"Name":"Basin"},"geometry":{"type":"Polygon","coordinates":[[[28.5,40.5],[28.6,40.5],[28.6,40.6],[28.5,40.5]]]}},
{"type":"Feature","properties":{"Name":"Anchorage"},"geometry":{"type":"MultiPoint","coordinates":[[27.9,39.8],[26.4,41.7]]}}
]})";

const char* const kShift =
    "+proj=pipeline +step +proj=cart +ellps=WGS84 "
    "+step +inv +proj=helmert +x=-87 +y=-98 +z=-121 +convention=coordinate_frame +exact "
    "+step +inv +proj=cart +ellps=intl +step ";

// Longitude and latitude of every vertex ogrinfo reads, feature by feature.
std::vector<std::pair<double, double>> OgrinfoVertices(const std::string& file) {
  std::vector<std::pair<double, double>> vertices;
  for (const std::string& line : oracle::Run("ogrinfo -al '" + file + "'", "")) {
    const size_t open = line.find('(');
    // Geometry lines are indented WKT; the layer's "Extent: (..)" is not.
    if (open == std::string::npos || !line.starts_with("  ") || line.find(" = ") != std::string::npos)
      continue;
    const bool z = line.find(" Z ") != std::string::npos;
    std::string numbers = line.substr(open);
    for (char& c : numbers)
      if (c == '(' || c == ')' || c == ',') c = ' ';
    const std::vector<double> values = oracle::Numbers(numbers);
    for (size_t i = 0; i + 1 < values.size(); i += z ? 3 : 2) vertices.push_back({values[i], values[i + 1]});
  }
  return vertices;
}

std::vector<TKMLPoint> LoadedVertices(const TTavmorKMZLoader& loader) {
  std::vector<TKMLPoint> vertices;
  for (const TKMLPlacemark& placemark : loader.Placemarks)
    for (const TKMLGeometry& geometry : placemark.Geometries)
      vertices.insert(vertices.end(), geometry.Points.begin(), geometry.Points.end());
  return vertices;
}

std::string Exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Easting and northing of each point through cct.
std::vector<std::pair<double, double>> Cct(const std::string& projection, const std::vector<TKMLPoint>& points) {
  std::string input;
  for (const TKMLPoint& p : points) input += Exact(p.Longitude) + " " + Exact(p.Latitude) + " 0\n";
  std::vector<std::pair<double, double>> out;
  for (const std::string& line : oracle::Run("cct -d 6 " + std::string(kShift) + projection, input)) {
    const std::vector<double> values = oracle::Numbers(line);
    if (values.size() >= 2) out.push_back({values[0], values[1]});
  }
  return out;
}

class KmlImportOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"ogr2ogr", "ogrinfo", "cct"})
      if (!oracle::ToolOnPath(tool)) {
        if (oracle::InCi()) FAIL() << tool << " is needed";
        GTEST_SKIP() << tool << " is not installed";
      }
    ASSERT_TRUE(dir.isValid());
    geojson = dir.filePath("harbour.geojson").toStdString();
    std::ofstream(geojson) << kGeoJson;
  }
  std::string Convert(const char* driver, const char* name) {
    const std::string out = dir.filePath(name).toStdString();
    oracle::Run(std::string("ogr2ogr -f ") + driver + " '" + out + "' '" + geojson + "' 2>&1", "");
    return out;
  }
  QTemporaryDir dir;
  std::string geojson;
};

}  // namespace

TEST_F(KmlImportOracle, GdalDocumentsReadAsOgrinfoReadsThem) {
  const std::vector<std::pair<const char*, const char*>> outputs = {
      {"KML", "kml.kml"}, {"LIBKML", "libkml.kml"}, {"LIBKML", "libkml.kmz"}};
  for (const auto& [driver, name] : outputs) {
    SCOPED_TRACE(name);
    const std::string file = Convert(driver, name);
    TTavmorKMZLoader loader;
    ASSERT_TRUE(loader.LoadFile(file)) << loader.LastError;
    ASSERT_EQ(loader.Placemarks.size(), 4u);
    EXPECT_EQ(loader.Placemarks[0].Name, "Buoy & chain");
    EXPECT_EQ(loader.Placemarks[1].Name, "Pier \xC4\xB0skele");
    EXPECT_EQ(loader.Placemarks[3].Geometries.size(), 2u);
    const auto expected = OgrinfoVertices(file);
    const auto loaded = LoadedVertices(loader);
    ASSERT_EQ(loaded.size(), expected.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
      EXPECT_EQ(loaded[i].Longitude, expected[i].first) << i;
      EXPECT_EQ(loaded[i].Latitude, expected[i].second) << i;
    }
  }
}

TEST_F(KmlImportOracle, GridPositionsMatchProjPipelines) {
  struct Case {
    const char* name;
    GridProjection projection;
    const char* proj;
  };
  const std::vector<Case> cases = {
      {"Transverse Mercator", GridProjection::TransverseMercator,
       "+proj=tmerc +lon_0=27 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0 +ellps=intl"},
      {"Lambert, two parallels", GridProjection::Lambert,
       "+proj=lcc +lat_1=39 +lat_2=42 +lat_0=40 +lon_0=28 +x_0=1000000 +y_0=200000 +ellps=intl"},
      {"Lambert, one parallel", GridProjection::LambertOneParallel,
       "+proj=lcc +lat_1=40 +lat_0=40 +lon_0=28 +k_0=0.9999 +x_0=1000000 +y_0=200000 +ellps=intl"},
  };
  const std::string file = Convert("LIBKML", "harbour.kmz");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KmlGridConverter grid(Ed50(), {}, c.projection);
    TTavmorKMZLoader loader;
    ASSERT_TRUE(loader.LoadFile(file)) << loader.LastError;
    loader.OnConvertCoordinates = [&grid](double lat, double lon, double* x, double* y) {
      grid.Convert(lat, lon, x, y);
    };
    loader.ConvertAllCoordinates();
    const auto loaded = LoadedVertices(loader);
    const auto expected = Cct(c.proj, loaded);
    ASSERT_EQ(expected.size(), loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
      EXPECT_NEAR(loaded[i].X, expected[i].first, 0.001) << i;
      EXPECT_NEAR(loaded[i].Y, expected[i].second, 0.001) << i;
    }
  }
}
