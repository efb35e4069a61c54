// Coordinate files against writers and readers nobody here wrote: Python's
// csv module reads our comma files back cell for cell; our readers take in the
// CSV files of GDAL's ogr2ogr and the TAB-and-blank output of PROJ's cs2cs.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "geodarix/files/CoordinateReaders.h"
#include "geodarix/files/GridText.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "tests/geodarix/estimation/estimation_test_support.h"
#include "tests/geodesy/OracleTool.h"

namespace {

using Reader = CoordinateFileLoad (*)(const std::string&, StringGridModel&, std::string*);

class ExchangeOracle : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }
  // The data rows a reader gives for the file, on a grid of nine empty rows.
  Rows Load(Reader reader, const std::string& path, CoordinateFileLoad expected = CoordinateFileLoad::kLoaded) {
    StringGridModel grid(4, 9);
    EXPECT_EQ(reader(path, grid, nullptr), expected);
    Rows rows = GridRows(grid);
    rows.erase(rows.begin());
    return rows;
  }
  QTemporaryDir dir_;
};

TEST_F(ExchangeOracle, PythonCsvReadsOurCommaFilesCellForCell) {
  REQUIRE_ORACLE("python3");
  const Rows rows = {{"ID", "Latitude", "Longitude", "Height"},
                     {"P1", "41 0 30.50000000", "29 12 15.25000000", "100.000"},
                     {"\xC5\x9E" "i\xC5\x9F" "li", "-0 30 0.00000000", "-29.25000000", ""},
                     {"", "", "", ""},
                     {"10%", "41 30.25000000", "x y", "-0.500"}};
  StringGridModel grid(1, 1);
  FillGrid(grid, rows);
  const std::string path = Path("grid.csv");
  ASSERT_TRUE(SaveGridText(grid, path, DelimiterFromFilterIndex(2)));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  // Python prints each row's cells as UTF-8, separated by unit separators.
  const std::vector<std::string> lines = oracle::Run(
      "python3 -c \"import csv,io,sys\n"
      "text = sys.stdin.buffer.read().decode('cp1254')\n"
      "for row in csv.reader(io.StringIO(text, newline=''), strict=True):\n"
      "    sys.stdout.buffer.write(('\\x1f'.join(row) + '\\n').encode('utf-8'))\"",
      bytes);
  Rows read;
  for (const std::string& line : lines) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t end; (end = line.find('\x1f', start)) != std::string::npos; start = end + 1)
      cells.push_back(line.substr(start, end - start));
    cells.push_back(line.substr(start));
    read.push_back(cells);
  }
  EXPECT_EQ(read, rows);
}

TEST_F(ExchangeOracle, OurReadersTakeInOgr2ogrCsvFiles) {
  REQUIRE_ORACLE("ogr2ogr");
  const std::string source = Path("points.geojson");
  ASSERT_TRUE(WriteFileAtomic(source,
                              R"({"type":"FeatureCollection","features":[)"
                              R"({"type":"Feature","properties":{"name":"P1"},"geometry":{"type":"Point","coordinates":[29.25,41.5,100.125]}},)"
                              R"({"type":"Feature","properties":{"name":"P2"},"geometry":{"type":"Point","coordinates":[-3.75,-12.125,-5.5]}},)"
                              R"({"type":"Feature","properties":{"name":"P3"},"geometry":{"type":"Point","coordinates":[512345.678,4412345.25,12]}}]})"));
  const std::string yx = Path("yx.csv");
  const std::string xyz = Path("xyz.csv");
  ASSERT_EQ(std::system(("LC_ALL=C ogr2ogr -f CSV '" + yx + "' '" + source + "' -lco GEOMETRY=AS_YX").c_str()), 0);
  ASSERT_EQ(std::system(("LC_ALL=C ogr2ogr -f CSV '" + xyz + "' '" + source + "' -lco GEOMETRY=AS_XYZ").c_str()), 0);
  // Latitude first; the header fits no layout and the name after the numbers
  // is not read. The projected point P3 is no position (latitude 4412345)
  // and fills no row, yet draws the warning.
  EXPECT_EQ(Load(LoadGeographicFile, yx, CoordinateFileLoad::kLooksNotGeographic),
            (Rows{{"", "41.50000000", "29.25000000", ""}, {"", "-12.12500000", "-3.75000000", ""}}));
  EXPECT_EQ(Load(LoadGridFile, xyz), (Rows{{"", "29.250", "41.500", "100.125"},
                                           {"", "-3.750", "-12.125", "-5.500"},
                                           {"", "512345.678", "4412345.250", "12.000"}}));
}

TEST_F(ExchangeOracle, OurReadersTakeInCs2csOutput) {
  REQUIRE_ORACLE("cs2cs");
  // Two coordinates, a height and a name; cs2cs writes x TAB y blank z and
  // passes the name through. EPSG:4326 takes and gives latitude first.
  const std::vector<std::string> utm =
      oracle::Run("cs2cs -f %.8f +proj=longlat +datum=WGS84 +to +proj=utm +zone=35 +datum=WGS84",
                  "29.25 41.5 100 P1\n33.123456 39.987654 -20.5 P2\n");
  const std::vector<std::string> geographic =
      oracle::Run("cs2cs -f %.8f EPSG:4326 EPSG:4326", "41.5 29.25 100 P1\n39.987654 33.123456 -20.5 P2\n");
  ASSERT_EQ(utm.size(), 2u);
  ASSERT_EQ(geographic.size(), 2u);
  ASSERT_NE(utm[0].find('\t'), std::string::npos);
  ASSERT_NE(utm[0].find(' '), std::string::npos);

  auto write = [&](const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    const std::string path = Path(name);
    EXPECT_TRUE(WriteFileAtomic(path, bytes));
    return path;
  };
  // The tool's own numbers, as the reader writes them with the default decimals.
  auto cells = [](const std::string& line, int decimals12, int decimals3) {
    const std::vector<double> v = oracle::Numbers(line);
    return std::vector<std::string>{"", FloatToStrF(v.at(0), ffFixed, 18, decimals12),
                                    FloatToStrF(v.at(1), ffFixed, 18, decimals12),
                                    FloatToStrF(v.at(2), ffFixed, 18, decimals3)};
  };
  EXPECT_EQ(Load(LoadGridFile, write("utm.txt", utm)), (Rows{cells(utm[0], 3, 3), cells(utm[1], 3, 3)}));
  const Rows latLon = Load(LoadGeographicFile, write("geo.txt", geographic));
  EXPECT_EQ(latLon, (Rows{cells(geographic[0], 8, 3), cells(geographic[1], 8, 3)}));
  EXPECT_EQ(latLon.at(1), (std::vector<std::string>{"", "39.98765400", "33.12345600", "-20.500"}));
}

}  // namespace
