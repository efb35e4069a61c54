#pragma once
// Small helpers shared by every string grid of the geodesy program.
#include <memory>
#include <string>

class QWidget;
class StringGridModel;
class TStringGrid;

// Default column width = (grid width - 10) / column count, rounded toward zero.
void FitGridColumns(TStringGrid* grid);

// Empties every cell of rows 1 .. RowCount-1 and leaves 9 rows; row 0 keeps its headers.
void ClearGridRows(TStringGrid* grid);

// What ClearGridRows leaves of `grid`, as a grid of its own that no view
// shows: for work on a worker thread to fill, and for the window to take
// whole with StringGridModel::SwapCells.
std::shared_ptr<StringGridModel> ClearedGridCopy(const StringGridModel& grid);

// Writes the blank-separated words of `headers` (at most 12 words, at most 11
// characters each) into row 0, word i into column i, for i below both the word
// count and the column count. Returns 0.
int SetGridHeaders(TStringGrid* grid, const std::string& headers);

// A new conversion grid: 4 columns, 10 rows (header + 9), editable, columns
// movable, default width fitted to the owner. The caller places, colours and binds it.
TStringGrid* CreateConversionGrid(QWidget* owner);

// Writes the row number into column 0 of every row from 1 on, empty rows too.
void RenumberGridRows(StringGridModel& grid);
