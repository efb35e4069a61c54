#include "geodarix/files/GridColumns.h"

#include "geodarix/files/TStringGrid.h"

GridColumns ReadGridColumns(const TStringGrid* grid) {
  GridColumns columns;
  const int rows = grid->RowCount() - 1;
  if (rows <= 0) return columns;
  for (auto* column : {&columns.c0, &columns.c1, &columns.c2, &columns.c3})
    column->reserve(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r) {
    columns.c0.push_back(grid->Cell(0, r));
    columns.c1.push_back(grid->Cell(1, r));
    columns.c2.push_back(grid->Cell(2, r));
    columns.c3.push_back(grid->Cell(3, r));
  }
  return columns;
}

void WriteGridColumns(TStringGrid* grid, GridColumns columns) {
  const int rows = static_cast<int>(columns.Rows());
  grid->BeginUpdate();
  grid->SetRowCount(rows + 1);
  for (int r = 0; r < rows; ++r) {
    const size_t i = static_cast<size_t>(r);
    grid->SetCell(0, r + 1, std::move(columns.c0[i]));
    grid->SetCell(1, r + 1, std::move(columns.c1[i]));
    grid->SetCell(2, r + 1, std::move(columns.c2[i]));
    grid->SetCell(3, r + 1, std::move(columns.c3[i]));
  }
  grid->EndUpdate();
}
