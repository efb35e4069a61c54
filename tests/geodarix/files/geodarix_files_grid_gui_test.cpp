// The string grid and its helpers: header row, cell storage, column drags
// that move the data, clearing, header words and column fitting.
#include <QHeaderView>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "geodarix/files/GridColumns.h"
#include "geodarix/files/GridHelpers.h"
#include "geodarix/files/TStringGrid.h"

namespace {

void Fill(TStringGrid& grid) {
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c)
      grid.SetCell(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
}

TEST(GeodarixGrid, RowZeroIsTheHeaderAndDataRowsFollowIt) {
  TStringGrid grid(nullptr, 4, 10);
  Fill(grid);
  EXPECT_EQ(grid.model()->rowCount(), 9);
  EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "r0c2");
  EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "r1c1");
  EXPECT_TRUE(grid.model()->setData(grid.model()->index(3, 2), "typed", Qt::EditRole));
  EXPECT_EQ(grid.Cell(2, 4), "typed");
  EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
  // Writes outside the grid are ignored; reads outside give the empty text.
  grid.SetCell(4, 1, "x");
  grid.SetCell(0, 10, "x");
  EXPECT_EQ(grid.Cell(4, 1), "");
  EXPECT_EQ(grid.Cell(0, 10), "");
  grid.SetRowCount(3);
  EXPECT_EQ(grid.Cell(3, 2), "r2c3");
  grid.SetRowCount(5);
  EXPECT_EQ(grid.Cell(3, 4), "");
  grid.SetColCount(6);
  EXPECT_EQ(grid.Cell(3, 2), "r2c3");
  EXPECT_EQ(grid.Cell(5, 2), "");
}

TEST(GeodarixGrid, ColumnDragMovesTheDataAndRaisesColumnMoved) {
  TStringGrid grid(nullptr, 4, 4);
  Fill(grid);
  QSignalSpy moved(&grid, &TStringGrid::ColumnMoved);
  grid.horizontalHeader()->moveSection(1, 2);  // what a drag of column 1 behind column 2 does
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved.at(0).at(0).toInt(), 1);
  EXPECT_EQ(moved.at(0).at(1).toInt(), 2);
  // The view keeps its natural order; the data moved, header cell included.
  EXPECT_EQ(grid.horizontalHeader()->visualIndex(1), 1);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(grid.Cell(1, r), "r" + std::to_string(r) + "c2");
    EXPECT_EQ(grid.Cell(2, r), "r" + std::to_string(r) + "c1");
  }
  grid.horizontalHeader()->moveSection(3, 0);
  EXPECT_EQ(grid.Cell(0, 2), "r2c3");
  EXPECT_EQ(grid.Cell(1, 2), "r2c0");
  EXPECT_EQ(grid.Cell(3, 2), "r2c1");
}

TEST(GeodarixGrid, ClearGridRowsKeepsTheHeaderAndLeavesNineRows) {
  for (int rows : {1, 5, 9, 250}) {
    TStringGrid grid(nullptr, 4, rows);
    Fill(grid);
    ClearGridRows(&grid);
    EXPECT_EQ(grid.RowCount(), 9);
    EXPECT_EQ(grid.Cell(1, 0), "r0c1");
    for (int r = 1; r < 9; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.Cell(c, r), "") << rows << " " << r;
  }
}

TEST(GeodarixGrid, SetGridHeadersWritesWordsUpToTheColumnCount) {
  struct Case {
    const char* text;
    int cols;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"No Latitude  Longitude Height", 4, {"No", "Latitude", "Longitude", "Height"}},
      {"No Easting Northing", 4, {"No", "Easting", "Northing", "old"}},
      {"No Xwgs Ywgs Zwgs Xloc Yloc Zloc", 4, {"No", "Xwgs", "Ywgs", "Zwgs"}},
      {"  lead  Verylongheaderword x", 3, {"lead", "Verylonghea", "x"}},
      {"", 2, {"old", "old"}},
  };
  for (const Case& test : cases) {
    TStringGrid grid(nullptr, test.cols, 3);
    for (int c = 0; c < test.cols; ++c) grid.SetCell(c, 0, "old");
    EXPECT_EQ(SetGridHeaders(&grid, test.text), 0);
    for (int c = 0; c < test.cols; ++c) EXPECT_EQ(grid.Cell(c, 0), test.expected[static_cast<size_t>(c)]) << test.text;
  }
}

TEST(GeodarixGrid, FitGridColumnsSharesTheWidth) {
  TStringGrid grid(nullptr, 4, 10);
  for (const auto& [width, expected] : {std::pair{410, 100}, {413, 100}, {10, 0}, {961, 237}}) {
    grid.resize(width, 200);
    FitGridColumns(&grid);
    EXPECT_EQ(grid.DefaultColWidth(), expected) << width;
  }
  TStringGrid seven(nullptr, 7, 4);
  seven.resize(717, 100);
  FitGridColumns(&seven);
  EXPECT_EQ(seven.DefaultColWidth(), 101);
}

TEST(GeodarixGrid, ColumnsAreReadAndWrittenInOnePass) {
  TStringGrid grid(nullptr, 4, 3);
  Fill(grid);
  GridColumns columns = ReadGridColumns(&grid);
  ASSERT_EQ(columns.Rows(), 2u);
  EXPECT_EQ(columns.c3[1], "r2c3");
  columns.Resize(4);
  columns.c0[3] = "last";
  TStringGrid target(nullptr, 4, 10);
  target.SetCell(0, 0, "No");
  WriteGridColumns(&target, columns);
  EXPECT_EQ(target.RowCount(), 5);
  EXPECT_EQ(target.Cell(0, 0), "No");
  EXPECT_EQ(target.Cell(0, 4), "last");
  EXPECT_EQ(target.Cell(2, 1), "r1c2");
}

TEST(GeodarixGrid, HalfAMillionRowsFitAndConvertColumns) {
  TStringGrid grid(nullptr, 4, 500001);
  grid.BeginUpdate();
  for (int r = 1; r <= 500000; ++r) grid.SetCell(1, r, "4512345.678");
  grid.EndUpdate();
  EXPECT_EQ(grid.model()->rowCount(), 500000);
  EXPECT_EQ(ReadGridColumns(&grid).c1.back(), "4512345.678");
}

}  // namespace
