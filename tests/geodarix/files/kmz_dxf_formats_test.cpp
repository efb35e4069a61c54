// The window-free formats of the KMZ DXF tools: the DXF pair reader, the
// placemark scan and its CSV, the simple DXF, the two KML documents, the KMZ
// archive and hostile inputs for each.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

#include "exchange/KmzArchive.h"
#include "geodarix/files/CadGeometryLists.h"
#include "geodarix/files/DrawingKml.h"
#include "geodarix/files/DxfPairReader.h"
#include "geodarix/files/PlacemarkCsv.h"
#include "geodarix/files/PlacemarkFile.h"
#include "geodarix/files/PlacemarkScan.h"
#include "geodarix/files/PointKml.h"
#include "geodarix/files/SimpleDxf.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/TextFiles.h"
#include "tests/exchange/ZipFixture.h"
#include "tests/geodarix/estimation/estimation_test_support.h"

namespace {

std::vector<std::string> Pairs(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  std::vector<std::string> lines;
  for (const auto& [code, value] : pairs) {
    lines.emplace_back(code);
    lines.emplace_back(value);
  }
  return lines;
}

size_t ReadDxfLines(const std::vector<std::string>& lines, CadGeometryLists& model, const char* end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return ReadDxfEntities(text, model);
}

// Each vertex as "x y type feature".
std::vector<std::string> Vertices(const CadGeometryLists& model) {
  std::vector<std::string> out;
  for (size_t i = 0; i < model.Count(); ++i)
    out.push_back(model.CadX[i] + " " + model.CadY[i] + " " + model.CadType[i] + " " + model.CadFeatureId[i]);
  return out;
}

std::vector<std::string> Entities(std::initializer_list<std::pair<const char*, const char*>> entities) {
  std::vector<std::string> lines = Pairs({{"0", "SECTION"}, {"2", "ENTITIES"}});
  const std::vector<std::string> body = Pairs(entities);
  lines.insert(lines.end(), body.begin(), body.end());
  const std::vector<std::string> tail = Pairs({{"0", "ENDSEC"}, {"0", "EOF"}});
  lines.insert(lines.end(), tail.begin(), tail.end());
  return lines;
}

TEST(DxfPairReader, ReadsPointsLinesAndPolylinesOfTheEntitiesSectionOnly) {
  CadGeometryLists model;
  const std::vector<std::string> lines = [] {
    std::vector<std::string> all = Pairs({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"0", "POINT"},
                                          {"8", "0"}, {"10", "99"}, {"20", "99"}, {"0", "ENDBLK"}, {"0", "ENDSEC"}});
    const std::vector<std::string> entities = Entities({
        {"0", "POINT"}, {"8", "0"}, {"10", "1.25"}, {"20", "2.5"}, {"30", "7"},
        {"0", "LINE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"11", "10"}, {"21", "-5"},
        {"0", "POLYLINE"}, {"8", "Parcels"}, {"66", "1"}, {"70", "1"},
        {"0", "VERTEX"}, {"8", "Parcels"}, {"10", "1"}, {"20", "1"},
        {"0", "VERTEX"}, {"8", "Parcels"}, {"10", "2"}, {"20", "1"},
        {"0", "SEQEND"},
        {"0", "POLYLINE"}, {"8", "my_polygons"}, {"66", "1"}, {"70", "1"},
        {"0", "VERTEX"}, {"8", "my_polygons"}, {"10", "5"}, {"20", "5"},
        {"0", "POINT"}, {"10", "50"}, {"20", "50"},  // inside a polyline: ignored
        {"0", "VERTEX"}, {"8", "my_polygons"}, {"10", "6"}, {"20", "5"},
        {"0", "SEQEND"},
        {"0", "INSERT"}, {"2", "B"}, {"10", "3"}, {"20", "3"},
        {"0", "CIRCLE"}, {"10", "4"}, {"20", "4"}, {"40", "1"},
        {"0", "POINT"}, {"10", "-3"}, {"20", "400.0006"},  // last before ENDSEC
    });
    all.insert(all.end(), entities.begin(), entities.end());
    return all;
  }();
  // Lines end as the class library reads them: a drawing saved with bare CR
  // ends used to load nothing.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(end[0] == '\n' ? "LF" : end[1] == '\n' ? "CR LF" : "CR");
    EXPECT_EQ(ReadDxfLines(lines, model, end), 8u);
    EXPECT_EQ(Vertices(model), (std::vector<std::string>{
                                   "1.250 2.500 POINT 0", "0.000 0.000 LINE 1", "10.000 -5.000 LINE 1",
                                   "1.000 1.000 LINE 2", "2.000 1.000 LINE 2", "5.000 5.000 POLYGON 3",
                                   "6.000 5.000 POLYGON 3", "-3.000 400.001 POINT 4"}));
    EXPECT_EQ(model.CadMinX, -3);
    EXPECT_EQ(model.CadMaxX, 10);
    EXPECT_EQ(model.CadMinY, -5);
    EXPECT_EQ(model.CadMaxY, 400.0006);
  }
}

TEST(DxfPairReader, HostileFilesGiveNoCrashAndNoHang) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> vertices;
  };
  const std::vector<Case> cases = {
      // The last line has no partner, so the point is never completed.
      {"odd line count", {"0", "SECTION", "2", "ENTITIES", "0", "POINT", "10", "1", "20", "2", "0"}, {}},
      {"ENDSEC as a value of another code", Entities({{"0", "POINT"}, {"8", "ENDSEC"}, {"10", "1"}, {"20", "1"}}),
       {"1.000 1.000 POINT 0"}},
      {"not numbers count as 0", Entities({{"0", "POINT"}, {"10", "nan"}, {"20", "inf"}, {"0", "POINT"}, {"10", "1e999"}}),
       {"0.000 0.000 POINT 0", "0.000 0.000 POINT 1"}},
      {"no ENTITIES section", Pairs({{"0", "SECTION"}, {"2", "HEADER"}, {"0", "ENDSEC"}}), {}},
      {"empty file", {}, {}},
      {"VERTEX and SEQEND outside a polyline", Entities({{"0", "VERTEX"}, {"10", "1"}, {"0", "SEQEND"}}), {}},
  };
  for (const Case& c : cases) {
    CadGeometryLists model;
    model.AddVertex(7, 7, "POINT", "9");
    ReadDxfLines(c.lines, model);
    EXPECT_EQ(Vertices(model), c.vertices) << c.what;
  }
  CadGeometryLists huge;
  ReadDxfLines(Entities({{"0", "POINT"}, {"10", "1e308"}, {"20", "-1e308"}}), huge);
  ASSERT_EQ(huge.Count(), 1u);
  EXPECT_EQ(huge.CadMaxX, 1e308);
  EXPECT_EQ(huge.CadX[0].size(), 309u + 4u);
}

TEST(PlacemarkScan, OneRowPerTupleWithTheFirstGeometryOfEachPlacemark) {
  const std::string kml =
      "<kml><Document><name>doc</name>\n"
      "<Placemark id=\"a\"><name> P &amp; Q </name><Point id=\"p\"><coordinates>29.1,41.2</coordinates></Point>"
      "</Placemark>\n"
      "<Placemark><name><![CDATA[<Şile> & \"Ağva\"]]></name><Point><coordinates> 29.1,41.2,15,7 </coordinates>"
      "</Point></Placemark>\n"
      "<Placemark><description>none</description></Placemark>\n"
      "<Placemark><name>road</name><LineString><tessellate>1</tessellate><coordinates>\r\n"
      "\t1,2,3\t4,5\r\n 42 \n 6 , 7 </coordinates></LineString></Placemark>\n"
      "<Placemark><name>both</name><MultiGeometry><LineString><coordinates>9,9</coordinates></LineString>"
      "<Polygon><outerBoundaryIs><LinearRing><coordinates>0,0 1,0 1,1 0,0</coordinates></LinearRing>"
      "</outerBoundaryIs></Polygon></MultiGeometry></Placemark>\n"
      "<Placemark><name>empty</name><Point><coordinates>5</coordinates></Point></Placemark>\n"
      "<Placemark><name>last</name><Point/><Point><coordinates>1,2</coordinates></Point></Placemark>\n"
      "</Document></kml>";
  const PlacemarkTable table = ScanPlacemarks(kml);
  const Rows expected = {
      {"POINT", "P & Q", "1", "29.1", "41.2", "0"},
      {"POINT", "<Şile> & \"Ağva\"", "2", "29.1", "41.2", "15"},
      {"LINE", "road", "3", "1", "2", "3"},
      {"LINE", "road", "3", "4", "5", "0"},
      {"LINE", "road", "3", "", "", "0"},  // "6 , 7": tokens "6", "," and "7"
      {"POLYGON", "both", "4", "0", "0", "0"},
      {"POLYGON", "both", "4", "1", "0", "0"},
      {"POLYGON", "both", "4", "1", "1", "0"},
      {"POLYGON", "both", "4", "0", "0", "0"},
      {"POINT", "last", "6", "1", "2", "0"},
  };
  Rows rows;
  for (const PlacemarkRow& r : table.rows) rows.push_back({r.type, r.name, r.feature, r.longitude, r.latitude, r.altitude});
  EXPECT_EQ(rows, expected);
  // "empty" takes number 5 without a row; "both" counts as a line and a polygon.
  EXPECT_EQ(table.points, 4);
  EXPECT_EQ(table.lines, 2);
  EXPECT_EQ(table.polygons, 1);
}

TEST(PlacemarkScan, BrokenDocumentsEndTheScanQuietly) {
  for (const char* kml : {"<Placemark><name>x</name><Point><coordinates>1,2</coordinates></Point>",
                          "<Placemark", "</Placemark><Placemark>", "<Placemarks><Point><coordinates>1,2</coordinates>"
                          "</Point></Placemarks>", "<Placemark><name>a</Placemark>", ""}) {
    EXPECT_TRUE(ScanPlacemarks(kml).rows.empty()) << kml;
  }
}

TEST(PlacemarkCsv, QuotesCommasQuotesAndLineBreaks) {
  StringGridModel grid(6, 4);
  FillGrid(grid, {{"Type", "Name", "FeatureID", "Longitude", "Latitude", "Altitude"},
                  {"POINT", "a,b", "1", "29", "41", "0"},
                  {"POINT", "say \"hi\"", "2", "29", "41", "0"},
                  {"POINT", "two\r\nlines", "3", "29", "41", "Ş"}});
  EXPECT_EQ(PlacemarkCsvText(grid),
            "Type,Name,FeatureID,Longitude,Latitude,Altitude\r\n"
            "POINT,\"a,b\",1,29,41,0\r\n"
            "POINT,\"say \"\"hi\"\"\",2,29,41,0\r\n"
            "POINT,\"two\r\nlines\",3,29,41,\xDE\r\n");
}

SimpleDxf Export(const Rows& rows, CadGeometryLists& model) {
  std::vector<PlacemarkRow> placemarks;
  for (const auto& r : rows) placemarks.push_back({r[0], r[1], r[2], r[3], r[4], r[5]});
  // A stand-in projection: easting = 1000 * longitude, northing = 1000 * latitude.
  return BuildSimpleDxf(placemarks,
                        [](double lat, double lon) { return std::optional(std::pair{lon * 1000, lat * 1000}); },
                        model);
}

TEST(SimpleDxf, PointsWithLabelsPolylinesAndLeftOutTuples) {
  CadGeometryLists model;
  model.CadZoom = 3;
  const SimpleDxf dxf = Export({{" POINT ", " P1 ", "1", "29.5", "41", "x"},
                                {"POINT", "", "2", "1", "2", "3"},
                                {"POINT", "", "2", "9", "9", "9"},
                                {"LINE", "L", "3", "0.0015", "0", "0"},
                                {"LINE", "L", "3", "", "5", "0"},
                                {"LINE", "L", "3", "29.1, 41.2", "1", "0"},
                                {"POLYGON", "", "4", "0", "0", "1"},
                                {"POLYGON", "", "4", "1", "0", "1"},
                                {"LINE", "only bad", "5", "a", "b", "0"},
                                {"OTHER", "", "6", "1", "1", "1"}},
                               model);
  EXPECT_EQ(dxf.text,
            "0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nENDSEC\r\n"
            "0\r\nSECTION\r\n2\r\nENTITIES\r\n"
            "0\r\nPOINT\r\n8\r\nPOINTS\r\n10\r\n29500.000\r\n20\r\n41000.000\r\n30\r\n0.000\r\n"
            "0\r\nTEXT\r\n8\r\nLABELS\r\n10\r\n29500.000\r\n20\r\n41000.000\r\n30\r\n0.000\r\n40\r\n2.0\r\n1\r\nP1\r\n"
            "0\r\nPOINT\r\n8\r\nPOINTS\r\n10\r\n1000.000\r\n20\r\n2000.000\r\n30\r\n3.000\r\n"
            "0\r\nPOLYLINE\r\n8\r\nLINES\r\n66\r\n1\r\n70\r\n0\r\n"
            "0\r\nVERTEX\r\n8\r\nLINES\r\n10\r\n1.500\r\n20\r\n0.000\r\n30\r\n0.000\r\n"
            "0\r\nSEQEND\r\n8\r\nLINES\r\n"
            "0\r\nTEXT\r\n8\r\nLABELS\r\n10\r\n1.500\r\n20\r\n0.000\r\n30\r\n0.000\r\n40\r\n2.0\r\n1\r\nL\r\n"
            "0\r\nPOLYLINE\r\n8\r\nPOLYGONS\r\n66\r\n1\r\n70\r\n1\r\n"
            "0\r\nVERTEX\r\n8\r\nPOLYGONS\r\n10\r\n0.000\r\n20\r\n0.000\r\n30\r\n1.000\r\n"
            "0\r\nVERTEX\r\n8\r\nPOLYGONS\r\n10\r\n1000.000\r\n20\r\n0.000\r\n30\r\n1.000\r\n"
            "0\r\nSEQEND\r\n8\r\nPOLYGONS\r\n"
            "0\r\nENDSEC\r\n0\r\nEOF\r\n");
  EXPECT_EQ(dxf.points, 2);
  EXPECT_EQ(dxf.lines, 1);
  EXPECT_EQ(dxf.polygons, 1);
  // The model holds every projected tuple, the point's second tuple too; the view stays.
  EXPECT_EQ(Vertices(model), (std::vector<std::string>{
                                 "29500.000 41000.000 POINT 1", "1000.000 2000.000 POINT 2",
                                 "9000.000 9000.000 POINT 2", "1.500 0.000 LINE 3", "0.000 0.000 POLYGON 4",
                                 "1000.000 0.000 POLYGON 4"}));
  EXPECT_EQ(model.CadZoom, 3);
}

TEST(SimpleDxf, ALabelWithALineBreakStaysOneValueLine) {
  CadGeometryLists model;
  const SimpleDxf dxf = Export({{"POINT", "a\r\n0\nb", "1", "1", "1", "0"}}, model);
  EXPECT_NE(dxf.text.find("\r\n1\r\na  0 b\r\n"), std::string::npos);
  CadGeometryLists back;
  EXPECT_EQ(ReadDxfEntities(dxf.text, back), 1u);
}

TEST(DrawingKml, OnePlacemarkPerFeaturePolygonsClosedOnce) {
  CadGeometryLists model;
  const auto add = [&](double x, double y, const char* type, const char* id) { model.AddVertex(x, y, type, id); };
  add(1, 2, "POINT", "0");
  add(0, 0, "LINE", "1");
  add(3, 4, "LINE", "1");
  add(0, 0, "POLYGON", "2");
  add(1, 0, "POLYGON", "2");
  add(0, 0, "POLYGON", "2");
  add(5, 5, "POLYGON", "3");
  add(6, 5, "POLYGON", "3");
  add(99, 99, "POINT", "4");  // refused by the conversion
  add(7, 7, "CIRCLE", "5");
  const DrawingKml kml = BuildDrawingKml(model, "plan & co.kml", [](double x, double y) {
    if (x == 99) return std::optional<std::pair<double, double>>();
    return std::optional(std::pair{41 + y / 3, 29 + x / 3});
  });
  EXPECT_EQ(kml.text,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n"
            "<Document>\r\n<name>plan &amp; co.kml</name>\r\n"
            "<Placemark>\r\n<name>Point_1</name>\r\n<Point>\r\n"
            "<coordinates>29.33333333,41.66666667,0</coordinates>\r\n</Point>\r\n</Placemark>\r\n"
            "<Placemark>\r\n<name>Line_1</name>\r\n<LineString>\r\n<coordinates>\r\n"
            "29.00000000,41.00000000,0\r\n30.00000000,42.33333333,0\r\n</coordinates>\r\n</LineString>\r\n</Placemark>\r\n"
            "<Placemark>\r\n<name>Polygon_1</name>\r\n<Polygon>\r\n<outerBoundaryIs>\r\n<LinearRing>\r\n<coordinates>\r\n"
            "29.00000000,41.00000000,0\r\n29.33333333,41.00000000,0\r\n29.00000000,41.00000000,0\r\n"
            "</coordinates>\r\n</LinearRing>\r\n</outerBoundaryIs>\r\n</Polygon>\r\n</Placemark>\r\n"
            "<Placemark>\r\n<name>Polygon_2</name>\r\n<Polygon>\r\n<outerBoundaryIs>\r\n<LinearRing>\r\n<coordinates>\r\n"
            "30.66666667,42.66666667,0\r\n31.00000000,42.66666667,0\r\n30.66666667,42.66666667,0\r\n"
            "</coordinates>\r\n</LinearRing>\r\n</outerBoundaryIs>\r\n</Polygon>\r\n</Placemark>\r\n"
            "</Document>\r\n</kml>\r\n");
  EXPECT_EQ(kml.points, 1);
  EXPECT_EQ(kml.lines, 1);
  EXPECT_EQ(kml.polygons, 2);
}

TEST(PointKml, UsableRowsAndTheirTwoPlacemarks) {
  StringGridModel grid(4, 8);
  FillGrid(grid, {{"No", "Latitude", "Longitude", "Height"},
                  {" A&B ", "41 0 30", "29 30 0", " 12.5 "},
                  {"", "-0.5", "29:30:00W", "abc"},
                  {"gone", "  ", "29", "1"},
                  {"gone too", "41", "", "1"},
                  {"C", "N", "29", "1"},
                  {"D", "41", "east", "1"},
                  {"E", "°", "29", "1"}});
  const std::vector<KmlPoint> points = UsableKmlPoints(grid);
  ASSERT_EQ(points.size(), 2u);  // a hemisphere letter, a word or a sign alone is no angle
  const std::string kml = BuildPointKml("pts.vxg.kmz", points);
  EXPECT_NE(kml.find("<Document>\r\n  <name>pts.vxg.kmz</name>\r\n  <Style id=\"whitePoint\">\r\n"), std::string::npos);
  EXPECT_NE(kml.find("    <Placemark>\r\n      <name>A&amp;B</name>\r\n      <styleUrl>#whitePoint</styleUrl>\r\n"
                     "      <Point>\r\n        <coordinates>29.50000000,41.00833333,12.5</coordinates>\r\n"),
            std::string::npos);
  // No name line for the unnamed point; its height is no number, so 0 in the coordinates.
  EXPECT_NE(kml.find("    <Placemark>\r\n      <styleUrl>#whitePoint</styleUrl>\r\n      <Point>\r\n"
                     "        <coordinates>-29.50000000,-0.50000000,0</coordinates>"),
            std::string::npos);
  EXPECT_NE(kml.find("      <name>abc m</name>\r\n      <styleUrl>#yellowPoint</styleUrl>"), std::string::npos);
  EXPECT_NE(kml.find("      <name>12.5 m</name>"), std::string::npos);

  StringGridModel three(3, 2);
  FillGrid(three, {{"No", "Lat", "Lon"}, {"P", "41", "29"}});
  const std::string noHeight = BuildPointKml("x", UsableKmlPoints(three));
  EXPECT_NE(noHeight.find("<coordinates>29.00000000,41.00000000,0</coordinates>"), std::string::npos);
  EXPECT_NE(noHeight.find("<name>0 m</name>"), std::string::npos);
}

TEST(PointKml, ExtensionsAreReplacedInTheFileNameOnly) {
  EXPECT_EQ(ReplaceFileExtension("/survey/points.txt", ".vxg.kmz"), "/survey/points.vxg.kmz");
  EXPECT_EQ(ReplaceFileExtension("/data/pts", ".vxg.kmz"), "/data/pts.vxg.kmz");
  EXPECT_EQ(ReplaceFileExtension("/my.dir/pts", ".kml"), "/my.dir/pts.kml");
  EXPECT_EQ(ReplaceFileExtension("map.kmz", ".kml"), "map.kml");
}

class KmzFiles : public zip_fixture::ZipFolder {};

// The geodesy program's choice of document: the first entry in archive order
// whose name holds ".kml" in any case, sub-folders included.
TEST_F(KmzFiles, TheFirstEntryNamingKmlInAnyCaseIsRead) {
  const auto read = [](const std::string& path) {
    const KmzDocument document = ReadKmzDocument(path, FirstKmlEntry);
    return document.status == KmzDocument::kRead ? document.text : std::string("none");
  };
  EXPECT_EQ(read(Zip("a.kmz", {{"files/icon.png", "png"}, {"doc.KML", "upper"}, {"b.kml", "b"}})), "upper");
  EXPECT_EQ(read(Zip("b.kmz", {{"overlay.kml.bak", "bak"}, {"doc.kml", "doc"}})), "bak");
  EXPECT_EQ(read(Zip("c.kmz", {{"empty.kml", ""}, {"doc.kml", "doc"}})), "");
  EXPECT_EQ(read(Zip("d.kmz", {{"readme.txt", "x"}})), "none");
  EXPECT_EQ(read(Zip("e.kmz", {{"files/doc.kml", "sub"}})), "sub");
  // Names that would leave a folder are never read, whatever their order.
  EXPECT_EQ(read(Zip("f.kmz", {{"../x.kml", "evil"}, {"/abs.kml", "evil"}, {"ok.kml", "ok"}})), "ok");
}

// Asked before each piece, a reading ends at the first "no": a KML file
// between two pieces, a KMZ archive once its document is read. No text is
// kept then.
TEST_F(KmzFiles, AReadingEndsWhenItsCallerSaysStop) {
  std::string kml = "<kml><Document>";
  while (kml.size() < (size_t{10} << 20))
    kml += "<Placemark><Point><coordinates>27.1,40.2</coordinates></Point></Placemark>\n";
  kml += "</Document></kml>";
  const std::string plain = Path("big.kml");
  ASSERT_TRUE(WriteFileAtomic(plain, kml));
  const std::string archive = Zip("big.kmz", {{"doc.kml", kml}});
  const struct {
    std::string path;
    size_t stopFrom;  // bytes read when the reading is told to stop
    KmlTextRead read;
  } cases[] = {
      {plain, 0, KmlTextRead::kStopped},
      {plain, size_t{1} << 20, KmlTextRead::kStopped},
      {plain, SIZE_MAX, KmlTextRead::kRead},
      {archive, 0, KmlTextRead::kStopped},
      {archive, SIZE_MAX, KmlTextRead::kRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " stopped from " + std::to_string(c.stopFrom));
    std::string text = "old";
    size_t asked = 0, lastDone = 0;
    EXPECT_EQ(ReadKmlText(c.path, text,
                          [&](size_t done, size_t) {
                            ++asked;
                            lastDone = done;
                            return done < c.stopFrom;
                          }),
              c.read);
    EXPECT_GE(asked, 1u);
    if (c.read == KmlTextRead::kStopped) {
      EXPECT_TRUE(text.empty());
      if (c.stopFrom > 0) {
        EXPECT_LT(lastDone, kml.size());
      }
    } else {
      EXPECT_EQ(text, kml);
    }
  }
}

// Asked before each row, the filling ends at the first "no" with the rows
// made so far.
TEST(PlacemarkFile, FillingTheGridEndsWhenItsCallerSaysStop) {
  std::string kml;
  for (int i = 1; i <= 5; ++i)
    kml += "<Placemark><name>P" + std::to_string(i) + "</name><LineString><coordinates>1," + std::to_string(i) +
           " 2," + std::to_string(i) + "</coordinates></LineString></Placemark>";
  const PlacemarkIndex index = FindPlacemarks(kml);
  ASSERT_EQ(index.rows, 10u);
  for (const int rowsAllowed : {0, 3, 4, 10}) {
    SCOPED_TRACE(rowsAllowed);
    StringGridModel grid(6, 2);
    int asked = 0;
    const bool whole = FillPlacemarkGrid(grid, index, [&] { return asked++ < rowsAllowed; });
    EXPECT_EQ(whole, rowsAllowed == 10);
    EXPECT_EQ(asked, std::min(rowsAllowed + 1, 10));
    for (int row = 1; row <= 10; ++row)
      EXPECT_EQ(grid.Cell(0, row) == "LINE", row <= rowsAllowed) << "row " << row;
  }
}

}  // namespace
