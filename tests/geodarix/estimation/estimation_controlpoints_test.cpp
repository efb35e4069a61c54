// Control-point file readers: loose separators, skipped lines, names of any
// length, long lines read whole, and files that cannot be opened.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "estimation_test_support.h"
#include "geodarix/files/ControlPoints.h"
#include "platform/TextFiles.h"
#include "tests/support/TestFolderFiles.h"

namespace {

class ControlPointFiles : public ::testing::Test, protected TestFolderFiles {};

TEST_F(ControlPointFiles, TwoDimensionalFileWithLooseSeparators) {
  const std::string longName(120, 'N');
  const std::string path = Write("cp2.txt",
                                 "No X(E)old Y(N)old X(E)new Y(N)new\r\n"
                                 "P1, 512.4\t440.9 , 612.4,540.9\r\n"
                                 "\r\n"
                                 "1 2 3 4\r\n"
                                 "P2 1 2 3 4 extra fields 5 6\n"
                                 "P3 1e2 -2.5 +3 .5\n" +
                                     longName + " 1 2 3 4 " + std::string(300, ' ') + "\n"
                                 "P5 1 2 3\n");
  StringGridModel grid(5, 9);
  grid.SetCell(0, 0, "No");
  EXPECT_EQ(LoadControlPoints2D(path, grid), ControlPointLoad::kLoaded);
  EXPECT_EQ(GridRows(grid), (Rows{{"No", "", "", "", ""},
                                  {"P1", "512.400", "440.900", "612.400", "540.900"},
                                  {"P2", "1.000", "2.000", "3.000", "4.000"},
                                  {"P3", "100.000", "-2.500", "3.000", "0.500"},
                                  {longName, "1.000", "2.000", "3.000", "4.000"}}));
}

TEST_F(ControlPointFiles, ThreeDimensionalFileAndTheDistanceDecimals) {
  const FixedPrecision two(2, 8, 4);
  ScopedPrecisionProvider scoped(two);
  const std::string path = Write("cp3.txt",
                                 "A 4208830.1234 2334850.5 4171267.0 4208915.0 2334764.0 4171345.0\n"
                                 "B,1,2,3,4,5,6\n"
                                 "C 1 2 3 4 5\n");
  StringGridModel grid(7, 9);
  EXPECT_EQ(LoadControlPoints3D(path, grid), ControlPointLoad::kTooFewPoints);
  EXPECT_EQ(grid.ColCount(), 7);
  EXPECT_EQ(GridRows(grid),
            (Rows{{"", "", "", "", "", "", ""},
                  {"A", "4208830.12", "2334850.50", "4171267.00", "4208915.00", "2334764.00", "4171345.00"},
                  {"B", "1.00", "2.00", "3.00", "4.00", "5.00", "6.00"}}));
}

TEST_F(ControlPointFiles, AFileThatCannotBeOpenedLeavesTheGridUntouched) {
  StringGridModel grid(5, 9);
  grid.SetCell(1, 3, "kept");
  EXPECT_EQ(LoadControlPoints2D(dir_.filePath("missing.txt").toStdString(), grid), ControlPointLoad::kNotOpened);
  EXPECT_EQ(LoadControlPoints3D(dir_.path().toStdString(), grid), ControlPointLoad::kNotOpened);
  EXPECT_EQ(grid.RowCount(), 9);
  EXPECT_EQ(grid.Cell(1, 3), "kept");
}

TEST_F(ControlPointFiles, NamesInTheWindowsCodePageBecomeUnicode) {
  const std::string path = Write("tr.txt", "\xDE\x69\xFE\x6C\x69 1 2 3 4\n");  // "Şişli" in Windows-1254
  StringGridModel grid(5, 9);
  EXPECT_EQ(LoadControlPoints2D(path, grid), ControlPointLoad::kTooFewPoints);
  EXPECT_EQ(grid.Cell(0, 1), "\xC5\x9E" "i\xC5\x9F" "li");
}

}  // namespace
