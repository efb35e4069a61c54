#pragma once
// Columns 0..3 of the data rows of a grid (grid row 1 is index 0): the copy a
// batch converts, so that the grid is read once and written once.
#include <string>
#include <vector>

class TStringGrid;

struct GridColumns {
  std::vector<std::string> c0, c1, c2, c3;
  size_t Rows() const { return c0.size(); }
  void Resize(size_t rows) {
    c0.resize(rows);
    c1.resize(rows);
    c2.resize(rows);
    c3.resize(rows);
  }
};

GridColumns ReadGridColumns(const TStringGrid* grid);
// Sets RowCount to rows + 1 and writes columns 0..3 with repainting suspended.
void WriteGridColumns(TStringGrid* grid, GridColumns columns);
