// Grid text files: bytes of a saved grid for each delimiter, saves that
// cannot be written, the thinned point file, renumbering, and every grid kind
// read back by its reader after a save.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "geodarix/files/CoordinateReaders.h"
#include "geodarix/files/GridHelpers.h"
#include "geodarix/files/GridText.h"
#include "geodarix/files/PointThinning.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "tests/support/TestFolderFiles.h"
#include "tests/geodarix/estimation/estimation_test_support.h"

namespace {

class GridTextFiles : public ::testing::Test, protected TestFolderFiles {};

std::unique_ptr<StringGridModel> Grid(const Rows& rows) {
  auto grid = std::make_unique<StringGridModel>(1, 1);
  FillGrid(*grid, rows);
  return grid;
}

TEST(GridText, DelimiterFromFilterIndex) {
  const std::pair<int, DelimiterCode> cases[] = {{1, 0}, {2, 1}, {3, 2}, {0, 0}, {4, 0}, {-1, 0}};
  for (const auto& [index, code] : cases) EXPECT_EQ(DelimiterFromFilterIndex(index), code) << index;
  EXPECT_EQ(DelimiterChar(0), '\t');
  EXPECT_EQ(DelimiterChar(1), ',');
  EXPECT_EQ(DelimiterChar(2), ' ');
  EXPECT_EQ(DelimiterChar(7), '\t');
}

TEST(GridText, BytesOfSavedGrids) {
  struct Case {
    Rows rows;
    DelimiterCode code;
    std::string bytes;
  };
  const Case cases[] = {
      {{{"No", "E", "N", "H"}, {"1", "10", "20", "3"}, {"2", "11", "21", "4"}, {"3", "12", "22", "5"}},
       1,
       "No,E,N,H\r\n1,10,20,3\r\n2,11,21,4\r\n3,12,22,5\r\n"},
      {{{"No", "X", "Y", "Z"}, {"", "", "", ""}, {"P", "1", "2", "3"}}, 0, "No\tX\tY\tZ\r\n\t\t\t\r\nP\t1\t2\t3\r\n"},
      {{{"ID", "Lat"}, {"A", "41 0 30.50000000"}}, 2, "ID Lat\r\nA 41 0 30.50000000\r\n"},
      // Cells are written literally, delimiters and percent signs included.
      {{{"a,b", "10%"}}, 1, "a,b,10%\r\n"},
      {{{"only"}}, 0, "only\r\n"},
      // UTF-8 cells become Windows-1254; what the code page lacks becomes '?'.
      {{{"\xC5\x9E" "i\xC5\x9F" "li", "\xE2\x82\xAC", "\xE4\xB8\xAD"}}, 0, "\xDEi\xFEli\t\x80\t?\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(GridText(*Grid(c.rows), c.code), c.bytes) << c.bytes;
}

TEST_F(GridTextFiles, SaveReplacesTheFileOrSaysItCouldNot) {
  const auto grid = Grid({{"No", "X"}, {"1", "2"}});
  const std::string path = Path("grid.txt");
  ASSERT_TRUE(WriteFileAtomic(path, "an older and longer file\r\n"));
  EXPECT_TRUE(SaveGridText(*grid, path, 0));
  EXPECT_EQ(Read(path), "No\tX\r\n1\t2\r\n");
  EXPECT_FALSE(SaveGridText(*grid, Path("missing/grid.txt"), 0));
  EXPECT_FALSE(SaveGridText(*grid, dir_.path().toStdString(), 0));
}

TEST(PointThinning, ThinnedFilePath) {
  const std::tuple<const char*, double, const char*> cases[] = {
      {"/data/points.txt", 5, "/data/points.spaced.5.0m.txt"},
      {"/data/run.csv", 2.5, "/data/run.spaced.2.5m.txt"},
      {"/data/run", 0.25, "/data/run.spaced.0.3m.txt"},
      {"/da.ta/run", 10, "/da.ta/run.spaced.10.0m.txt"},
      {"/data/a.b.txt", 1, "/data/a.b.spaced.1.0m.txt"},
      {"C:\\data\\run.csv", 2.5, "C:\\data\\run.spaced.2.5m.txt"},
  };
  for (const auto& [saved, spacing, thinned] : cases) EXPECT_EQ(ThinnedFilePath(saved, spacing), thinned) << saved;
}

// A grid of points along the easting axis; "" leaves a cell empty.
std::unique_ptr<StringGridModel> Line(const std::vector<std::pair<std::string, std::string>>& eastNorth) {
  Rows rows{{"No", "Easting", "Northing", "Elevation"}};
  int number = 0;
  for (const auto& [e, n] : eastNorth) rows.push_back({"P" + std::to_string(++number), e, n, "1.5"});
  return Grid(rows);
}

TEST_F(GridTextFiles, ThinningKeepsPointsAtLeastTheSpacingApart) {
  struct Case {
    std::unique_ptr<StringGridModel> grid;
    double spacing;
    std::vector<std::string> kept;  // names of the kept points
  };
  Case cases[] = {
      {Line({{"0", "0"}, {"4", "0"}, {"9", "0"}, {"15", "0"}, {"18", "0"}, {"30", "0"}}), 10, {"P1", "P4", "P6"}},
      {Line({{"0", "0"}, {"12", "0"}, {"13", "0"}}), 10, {"P1", "P2", "P3"}},
      // Exactly one spacing away qualifies; the distance is planar.
      {Line({{"100", "200"}, {"103", "204"}, {"104", "204"}}), 5, {"P1", "P2", "P3"}},
      {Line({{"0", "0"}, {"3", "4"}, {"3.1", "4"}, {"6", "8"}}), 5, {"P1", "P2", "P4"}},
      // Empty cells are passed over, but a last row with an easting is added.
      {Line({{"0", "0"}, {"20", ""}, {"", "30"}, {"40", "0"}, {"41", ""}}), 10, {"P1", "P4", "P5"}},
      {Line({{"0", "0"}, {"1", "0"}, {"", ""}}), 10, {"P1"}},
  };
  for (Case& c : cases) {
    std::vector<std::string> lines;
    const std::string saved = Path("run.csv");
    ASSERT_EQ(ThinPointsBySpacing(c.spacing, *c.grid, saved, lines), Thinning::kSaved);
    std::string expected;
    std::vector<std::string> names;
    for (const std::string& line : lines) {
      names.push_back(line.substr(0, line.find('\t')));
      expected += line + "\r\n";
    }
    EXPECT_EQ(names, c.kept);
    EXPECT_EQ(Read(ThinnedFilePath(saved, c.spacing)), expected);
  }
  std::vector<std::string> lines;
  ThinPointsBySpacing(10, *Line({{"0", "0"}, {"4.5", "0"}}), Path("p.txt"), lines);
  EXPECT_EQ(Read(Path("p.spaced.10.0m.txt")), "P1\t0\t0\t1.5\r\nP2\t4.5\t0\t1.5\r\n");
}

TEST_F(GridTextFiles, ThinningThatCannotGoOn) {
  std::vector<std::string> lines{"old"};
  EXPECT_EQ(ThinPointsBySpacing(5, *Grid({{"No", "E", "N", "H"}}), Path("a.txt"), lines), Thinning::kNoPoints);
  EXPECT_TRUE(lines.empty());
  for (double spacing : {0.0, -1.0})
    EXPECT_EQ(ThinPointsBySpacing(spacing, *Line({{"0", "0"}}), Path("a.txt"), lines), Thinning::kBadSpacing);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("a.spaced.0.0m.txt"))));
  EXPECT_EQ(ThinPointsBySpacing(5, *Line({{"0", "0"}, {"9", "0"}}), Path("missing/a.txt"), lines),
            Thinning::kNotWritten);
  // A coordinate that is not a number ends the thinning; the lines so far stay.
  EXPECT_THROW(ThinPointsBySpacing(5, *Line({{"0", "0"}, {"9", "0"}, {"1,5", "0"}}), Path("b.txt"), lines),
               ConversionError);
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("b.spaced.5.0m.txt"))));
  EXPECT_THROW(ThinPointsBySpacing(5, *Line({{"", "0"}}), Path("c.txt"), lines), ConversionError);
}

TEST(GridHelpers, RenumberGridRowsNumbersEveryRow) {
  StringGridModel grid(1, 1);
  FillGrid(grid, {{"No", "E"}, {"A", "1"}, {"", ""}, {"C", "3"}});
  grid.SetRowCount(10);
  RenumberGridRows(grid);
  EXPECT_EQ(grid.Cell(0, 0), "No");
  for (int r = 1; r < 10; ++r) EXPECT_EQ(grid.Cell(0, r), std::to_string(r));
  EXPECT_EQ(grid.Cell(1, 3), "3");
}

// Every grid kind saved with each delimiter and read back by its reader gives
// the same cells: the header line fits no layout, and d m s and d m cells,
// with blanks inside, give 8 and 6 fields.
TEST_F(GridTextFiles, RoundTripThroughEveryReaderAndDelimiter) {
  using Reader = CoordinateFileLoad (*)(const std::string&, StringGridModel&, std::string*);
  const std::tuple<const char*, Reader, Rows> kinds[] = {
      {"geographic", LoadGeographicFile,
       {{"ID", "Latitude", "Longitude", "Height"},
        {"P1", "41 0 30.50000000", "29 12 15.25000000", "100.000"},
        {"P2", "-0 30 0.00000000", "-0 15 0.00000000", "-3.250"},
        {"P3", "41 30.25000000", "-29 15.50000000", "12.000"},
        {"P4", "41.50000000", "29.25000000", "0.000"}}},
      {"grid", LoadGridFile,
       {{"No", "Easting", "Northing", "Elevation"},
        {"T1", "512.400", "440.900", "12.000"},
        {"7", "4512345.678", "-12.000", "-0.500"}}},
      {"ecef", LoadEcefFile,
       {{"No", "X", "Y", "Z"},
        {"\xC5\x9E" "i\xC5\x9F" "li", "4208830.123", "2334850.500", "4171267.000"},
        {"B", "-1.000", "0.000", "6378137.000"}}},
  };
  for (const auto& [kind, reader, rows] : kinds) {
    for (DelimiterCode code : {0, 1, 2}) {
      const std::string path = Path(std::string(kind) + std::to_string(code) + ".txt");
      ASSERT_TRUE(SaveGridText(*Grid(rows), path, code));
      StringGridModel loaded(4, 9);
      FillGrid(loaded, {rows.front()});
      loaded.SetRowCount(9);
      ASSERT_EQ(reader(path, loaded, nullptr), CoordinateFileLoad::kLoaded);
      EXPECT_EQ(GridRows(loaded), rows) << kind << " " << code;
    }
  }
}

}  // namespace
