// Coordinate file readers: the layouts of each reader, the cells they write,
// the lines they skip, and lines that are long, broken or hold numbers the
// program refuses.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "geodarix/files/ControlPoints.h"
#include "geodarix/files/CoordinateFields.h"
#include "geodarix/files/CoordinateLineReader.h"
#include "geodarix/files/CoordinateReaders.h"
#include "geodesy/geodesy.h"
#include "platform/TextFiles.h"
#include "tests/geodarix/estimation/estimation_test_support.h"

namespace {

using Reader = CoordinateFileLoad (*)(const std::string&, StringGridModel&, std::string*);

class CoordinateReaders : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) {
    const std::string path = dir_.filePath(QString("f%1.txt").arg(++files_)).toStdString();
    EXPECT_TRUE(WriteFileAtomic(path, bytes));
    return path;
  }
  // The data rows a reader gives for `bytes` on a grid cleared as the file
  // buttons clear it (header "H", nine rows).
  Rows Load(Reader reader, const std::string& bytes, CoordinateFileLoad expected = CoordinateFileLoad::kLoaded) {
    StringGridModel grid(4, 9);
    grid.SetCell(0, 0, "H");
    EXPECT_EQ(reader(Write(bytes), grid, nullptr), expected) << bytes;
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.Cell(0, 0), "H");
    Rows rows = GridRows(grid);
    rows.erase(rows.begin());
    return rows;
  }
  QTemporaryDir dir_;
  int files_ = 0;
};

struct Case {
  const char* line;
  Rows rows;  // the data rows; {} when the line is skipped
};

TEST_F(CoordinateReaders, GeographicLayouts) {
  const Case cases[] = {
      {"P1, 41 0 30.5, 29 12 15.25, 100", {{"P1", "41 0 30.50000000", "29 12 15.25000000", "100.000"}}},
      {"P2 41 30.25 29 15.5 12", {{"P2", "41 30.25000000", "29 15.50000000", "12.000"}}},
      {"P1 45 30 12", {{"P1", "45.00000000", "30.00000000", "12.000"}}},
      {"41.5 29.25", {{"", "41.50000000", "29.25000000", ""}}},
      {"41.5\t29.25\t7", {{"", "41.50000000", "29.25000000", "7.000"}}},
      {"41 0 30 29 12 15 100", {{"", "41 0 30.00000000", "29 12 15.00000000", "100.000"}}},
      {"-41 30 29 15 5", {{"", "-41 30.00000000", "29 15.00000000", "5.000"}}},
      // The sign of the degrees field is the sign of the angle, also for -0.
      {"S -0 30 0 -0 15 0 1", {{"S", "-0 30 0.00000000", "-0 15 0.00000000", "1.000"}}},
      {"-0 30 -0 15 1", {{"", "-0 30.00000000", "-0 15.00000000", "1.000"}}},
      {"P1 45 30", {}},
      {"Name Latitude Longitude Height", {}},
      {"", {}},
      {"41.5", {}},
      {"P1 41.5 29.25 100 trailing text", {{"P1", "41.50000000", "29.25000000", "100.000"}}},
      {"P1 nan 29 100", {}},
      {"41.5 29.25 inf", {}},
      {"P1 41.5 -INFINITY 3", {}},
      {"41.5 0x10", {}},
      {"P1 41.5 29 1e999", {}},
      // A latitude beyond the poles is no position, in every angle form.
      {"P1 90 29.25 1", {{"P1", "90.00000000", "29.25000000", "1.000"}}},
      {"-90 29.25 1", {{"", "-90.00000000", "29.25000000", "1.000"}}},
      {"P1 91 29.25 1", {}},
      {"-90.000001 29.25", {}},
      {"1e308 29.25 1", {}},
      {"P1 89 59 60.5 29 0 0 1", {}},
      {"-90 0.5 29 15 5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(LoadGeographicFile, std::string(c.line) + "\r\n"), c.rows) << c.line;
  // The grid's own angle reading takes a negative-zero degrees cell south or west.
  EXPECT_DOUBLE_EQ(static_cast<double>(ParseDms("-0 30 0.00000000")), -0.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(ParseDms("-0 15.00000000")), -0.25);
}

TEST_F(CoordinateReaders, GridLayouts) {
  const Case cases[] = {
      {"P7 512.4 440.9", {{"P7", "512.400", "440.900", ""}}},
      {"512.4 440.9 12", {{"", "512.400", "440.900", "12.000"}}},
      {"P7,512.4,440.9,12", {{"P7", "512.400", "440.900", "12.000"}}},
      {"512.4 440.9", {{"", "512.400", "440.900", ""}}},
      {"1 2 3 4", {{"1", "2.000", "3.000", "4.000"}}},
      // A name and one number define no point.
      {"P7 512.4", {}},
      {"No Easting Northing Elevation", {}},
      {"P7 512.4 nan 3", {}},
      {"512.4 440.9 0x10", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(LoadGridFile, std::string(c.line) + "\n"), c.rows) << c.line;
}

TEST_F(CoordinateReaders, EcefLayouts) {
  const Case cases[] = {
      {"1 2 3 4", {{"1", "2.000", "3.000", "4.000"}}},
      {"A 4208830.1234 2334850.5 4171267", {{"A", "4208830.123", "2334850.500", "4171267.000"}}},
      {"4208830 2334850 4171267", {{"", "4208830.000", "2334850.000", "4171267.000"}}},
      // A name and two numbers define no point.
      {"A 4208830 2334850", {}},
      {"4208830 2334850", {}},
      {"No X Y Z", {}},
      {"A 1 inf 3", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(LoadEcefFile, std::string(c.line) + "\n"), c.rows) << c.line;
}

TEST_F(CoordinateReaders, PointRowsFollowEachOtherAndCellsNotWrittenKeepTheirText) {
  StringGridModel grid(4, 9);
  for (int r = 1; r < 9; ++r)
    for (int c = 0; c < 4; ++c) grid.SetCell(c, r, "old");
  ASSERT_EQ(LoadGridFile(Write("header\n\n512.4 440.9\nP2 1 2 3\nnothing here\n7 8\n"), grid),
            CoordinateFileLoad::kLoaded);
  EXPECT_EQ(GridRows(grid), (Rows{{"", "", "", ""},
                                  {"old", "512.400", "440.900", "old"},
                                  {"P2", "1.000", "2.000", "3.000"},
                                  {"old", "7.000", "8.000", "old"}}));
}

TEST_F(CoordinateReaders, BrokenAndLongLines) {
  const std::string longName(5000, 'N');
  const std::string huge(70000, '1');
  std::string content = "A 1 2 3\r\nB 4 5";
  content += '\0';
  content += " 6\r\n" + longName + " 7 8 9\n" + huge + " 1 2 3\r\nC 10 11 12\nD 13 14 15";
  EXPECT_EQ(Load(LoadEcefFile, content), (Rows{{"A", "1.000", "2.000", "3.000"},
                                               {longName, "7.000", "8.000", "9.000"},
                                               {"C", "10.000", "11.000", "12.000"},
                                               {"D", "13.000", "14.000", "15.000"}}));
  // The NUL ends line B's text: B 4 5 is a name with two numbers, no point.
  EXPECT_EQ(Load(LoadGridFile, content).at(1), (std::vector<std::string>{"B", "4.000", "5.000", ""}));
}

TEST_F(CoordinateReaders, LineReaderCountsAndSplitsLines) {
  struct LineCase {
    std::string bytes;
    long count;
    std::vector<std::string> lines;
  };
  const LineCase cases[] = {
      {"", 0, {}},
      {"\n", 1, {""}},
      {"a\r\nb\nc", 3, {"a", "b", "c"}},
      {"a\n\r\nb\r\n", 3, {"a", "", "b"}},
      {"a\rb\n", 1, {"a\rb"}},
      // A UTF-8 byte-order mark before the first line is no part of it; elsewhere it stays.
      {"\xEF\xBB\xBF" "a\r\nb", 2, {"a", "b"}},
      {"\xEF\xBB\xBF", 0, {}},
      {"\xEF\xBB\xBF\n", 1, {""}},
      {"\xEF\xBB" "a\n", 1, {"\xEF\xBB" "a"}},
      {"a\n\xEF\xBB\xBF" "b\n", 2, {"a", "\xEF\xBB\xBF" "b"}},
      {std::string(CoordinateLineReader::kMaxLineLength, 'x') + "\r\n", 1,
       {std::string(CoordinateLineReader::kMaxLineLength, 'x')}},
      {std::string(CoordinateLineReader::kMaxLineLength + 1, 'x') + "\nz", 2, {"<too long>", "z"}},
      {std::string(300000, 'y') + "\n" + std::string(200000, 'z'), 2, {"<too long>", "<too long>"}},
  };
  for (const LineCase& c : cases) {
    CoordinateLineReader reader(Write(c.bytes));
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.CountLines(), c.count);
    std::vector<std::string> lines;
    std::string text;
    for (CoordinateLineReader::Line kind; (kind = reader.Next(text)) != CoordinateLineReader::Line::kEnd;)
      lines.push_back(kind == CoordinateLineReader::Line::kTooLong ? "<too long>" : text);
    EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
  }
  EXPECT_FALSE(CoordinateLineReader(dir_.path().toStdString()).IsOpen());
  EXPECT_FALSE(CoordinateLineReader(dir_.filePath("missing").toStdString()).IsOpen());
}

// A file saved by an editor with a UTF-8 mark: the mark used to become part of
// the first field, so an unnamed grid line became a point named after its
// easting, an unnamed geographic line was skipped and a name kept the mark.
TEST_F(CoordinateReaders, AByteOrderMarkIsNoPartOfTheFirstPoint) {
  const std::string mark = "\xEF\xBB\xBF";
  struct MarkCase {
    Reader reader;
    const char* line;
    Rows rows;
  };
  const MarkCase cases[] = {
      {LoadGridFile, "400000 700000 5", {{"", "400000.000", "700000.000", "5.000"}}},
      {LoadGridFile, "P1 400000 700000 5", {{"P1", "400000.000", "700000.000", "5.000"}}},
      {LoadGeographicFile, "41.5 29.25 7", {{"", "41.50000000", "29.25000000", "7.000"}}},
      {LoadGeographicFile, "P1 41.5 29.25 7", {{"P1", "41.50000000", "29.25000000", "7.000"}}},
      {LoadEcefFile, "4208830 2334850 4171267", {{"", "4208830.000", "2334850.000", "4171267.000"}}},
  };
  for (const MarkCase& c : cases) {
    Rows expected = c.rows;
    expected.push_back({"Q", "1.000", "2.000", "3.000"});
    if (c.reader == LoadGeographicFile) expected.back() = {"Q", "1.00000000", "2.00000000", "3.000"};
    EXPECT_EQ(Load(c.reader, mark + c.line + "\r\nQ 1 2 3\r\n"), expected) << c.line;
  }
  StringGridModel grid(5, 9);
  EXPECT_EQ(LoadControlPoints2D(Write(mark + "A 1 2 3 4\nB 1 2 3 4\nC 1 2 3 4\n"), grid), ControlPointLoad::kLoaded);
  EXPECT_EQ(grid.Cell(0, 1), "A");
}

TEST_F(CoordinateReaders, GeographicWarningFollowsTheLastPointLine) {
  EXPECT_EQ(Load(LoadGeographicFile, "A 41.5 29.2 1\nB 40.1 61.2 1\n", CoordinateFileLoad::kLooksNotGeographic).size(),
            2u);
  // The minutes of a d m s line are its second number.
  Load(LoadGeographicFile, "41 61 0 29 0 0 5\n", CoordinateFileLoad::kLooksNotGeographic);
  Load(LoadGeographicFile, "B 40.1 61.2 1\nA 41.5 29.2 1\nLatitude Longitude 99\n");
  Load(LoadGeographicFile, "no points 99\n");
}

TEST_F(CoordinateReaders, FilesThatCannotBeOpenedLeaveTheGridUntouched) {
  for (Reader reader : {LoadGeographicFile, LoadGridFile, LoadEcefFile}) {
    StringGridModel grid(3, 5);
    grid.SetCell(1, 2, "kept");
    EXPECT_EQ(reader(dir_.filePath("missing.txt").toStdString(), grid, nullptr), CoordinateFileLoad::kNotOpened);
    EXPECT_EQ(reader(dir_.path().toStdString(), grid, nullptr), CoordinateFileLoad::kNotOpened);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cell(1, 2), "kept");
  }
}

// Reading a process's memory at address 0 opens fine and then fails with
// EIO, for root too: a real failing read.
const char* const kFailingFile = "/proc/self/mem";

TEST_F(CoordinateReaders, AFailedReadIsReportedAndFillsNoRow) {
  CoordinateLineReader lines(kFailingFile);
  ASSERT_TRUE(lines.IsOpen());
  EXPECT_FALSE(lines.Failed());
  EXPECT_EQ(lines.CountLines(), 0);
  EXPECT_TRUE(lines.Failed());
  std::string text;
  EXPECT_EQ(lines.Next(text), CoordinateLineReader::Line::kEnd);
  EXPECT_TRUE(lines.Failed());
  const std::string message = std::string("Cannot read input file ") + kFailingFile + ": " + std::strerror(EIO);
  EXPECT_EQ(lines.ErrorText(), message);
  for (Reader reader : {LoadGeographicFile, LoadGridFile, LoadEcefFile}) {
    StringGridModel grid(3, 5);
    grid.SetCell(1, 2, "kept");
    std::string error;
    EXPECT_EQ(reader(kFailingFile, grid, &error), CoordinateFileLoad::kNotRead);
    EXPECT_EQ(error, message);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cell(1, 2), "kept");
  }
}

TEST_F(CoordinateReaders, DecimalsAreReadEachTimeAReaderRuns) {
  {
    const FixedPrecision precision(1, 3, 4);
    ScopedPrecisionProvider scoped(precision);
    EXPECT_EQ(Load(LoadGeographicFile, "P 41.12345 29 12\n"),
              (Rows{{"P", "41.123", "29.000", "12.0"}}));
    EXPECT_EQ(Load(LoadGeographicFile, "P 41 7 5.55 29 0 0.1236 12\n"),
              (Rows{{"P", "41 7 5.550", "29 0 0.124", "12.0"}}));
  }
  EXPECT_EQ(Load(LoadGridFile, "P 1.23456 2 3\n"), (Rows{{"P", "1.235", "2.000", "3.000"}}));
}

TEST_F(CoordinateReaders, NamesInTheWindowsCodePageBecomeUnicode) {
  EXPECT_EQ(Load(LoadGridFile, "\xDE\x69\xFE\x6C\x69 1 2 3\n").at(0).at(0), "\xC5\x9E" "i\xC5\x9F" "li");
}

TEST_F(CoordinateReaders, ControlPointFilesShareTheLineReading) {
  StringGridModel grid(5, 9);
  const std::string huge(70000, '9');
  EXPECT_EQ(LoadControlPoints2D(Write("A 1 2 3 4\nB 1 2 3 0x10\nC nan 2 3 4\n" + huge + " 1 2 3 4\nD 1 2 3 4\n"), grid),
            ControlPointLoad::kTooFewPoints);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cell(0, 2), "D");
}

TEST(CoordinateFields, BlankSeparatorsAndRefusedNumbers) {
  std::string line = "a,b\tc  d,,\t";
  BlankSeparators(line);
  EXPECT_EQ(line, "a b c  d   ");
  EXPECT_FALSE(HasRefusedNumber("nan 1 2", 2));  // a name may be anything
  EXPECT_TRUE(HasRefusedNumber("P -nan 2", 2));
  EXPECT_TRUE(HasRefusedNumber("P 1 +Inf", 2));
  EXPECT_TRUE(HasRefusedNumber("P 1 0X1p3", 2));
  EXPECT_TRUE(HasRefusedNumber("P 1 -1e400", 2));
  EXPECT_FALSE(HasRefusedNumber("P 1 2 nan", 2));  // beyond the fields read
  EXPECT_FALSE(HasRefusedNumber("P 1e-5 .5 -0", 3));
}

}  // namespace
