#include "geodarix/files/GridHelpers.h"

#include <sstream>

#include "geodarix/files/StringGridModel.h"
#include "geodarix/files/TStringGrid.h"

void FitGridColumns(TStringGrid* grid) {
  if (grid == nullptr || grid->ColCount() <= 0) return;
  grid->SetDefaultColWidth((grid->width() - 10) / grid->ColCount());
}

namespace {
// The header row and eight empty rows: what a grid keeps of its points when cleared.
constexpr int kClearedRows = 9;
}  // namespace

void ClearGridRows(TStringGrid* grid) {
  if (grid == nullptr) return;
  grid->BeginUpdate();
  for (int r = 1; r < grid->RowCount(); ++r)
    for (int c = 0; c < grid->ColCount(); ++c) grid->SetCell(c, r, std::string());
  grid->SetRowCount(kClearedRows);
  grid->EndUpdate();
}

std::shared_ptr<StringGridModel> ClearedGridCopy(const StringGridModel& grid) {
  auto copy = std::make_shared<StringGridModel>(grid.ColCount(), kClearedRows);
  for (int c = 0; c < grid.ColCount(); ++c) copy->SetCell(c, 0, grid.Cell(c, 0));
  return copy;
}

int SetGridHeaders(TStringGrid* grid, const std::string& headers) {
  if (grid == nullptr) return 0;
  constexpr int kMaxWords = 12;
  constexpr size_t kMaxWordLength = 11;
  std::istringstream words(headers);
  std::string word;
  int column = 0;
  while (column < kMaxWords && column < grid->ColCount() && words >> word) {
    grid->SetCell(column, 0, word.substr(0, kMaxWordLength));
    ++column;
  }
  return 0;
}

TStringGrid* CreateConversionGrid(QWidget* owner) {
  auto* grid = new TStringGrid(owner, 4, 10);
  // A grid made after its page was laid out gets no page resize, so it fits
  // its columns whenever it is itself resized.
  QObject::connect(grid, &TStringGrid::Resized, grid, [grid] { FitGridColumns(grid); });
  FitGridColumns(grid);
  return grid;
}

void RenumberGridRows(StringGridModel& grid) {
  grid.BeginUpdate();
  for (int r = 1; r < grid.RowCount(); ++r) grid.SetCell(0, r, std::to_string(r));
  grid.EndUpdate();
}
