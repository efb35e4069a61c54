#include "geodarix/files/GridText.h"

#include <algorithm>

#include "geodarix/files/StringGridModel.h"
#include "platform/TextFiles.h"

const char* const kGridTextFilter =
    "Tab Delimited [*.txt]|*.txt|CSV Comma Delimited [*.csv]|*.csv|Space Delimited [*.txt]|*.txt";

DelimiterCode DelimiterFromFilterIndex(int filterIndex) {
  if (filterIndex == 2) return 1;
  if (filterIndex == 3) return 2;
  return 0;
}

char DelimiterChar(DelimiterCode code) {
  if (code == 1) return ',';
  if (code == 2) return ' ';
  return '\t';
}

std::string GridText(const StringGridModel& grid, DelimiterCode code) {
  const char delimiter = DelimiterChar(code);
  const int rows = grid.RowCount();
  const int cols = grid.ColCount();
  // The size first (the UTF-8 size, an upper bound of the 8-bit one): a text
  // grown by doubling would hold up to twice the file beside the grid.
  size_t size = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) size += grid.Cell(c, r).size();
    size += static_cast<size_t>(cols - 1) + 2;
  }
  std::string text;
  text.reserve(size);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::string& cell = grid.Cell(c, r);
      // Cells are UTF-8; plain ASCII is the same in Windows-1254.
      if (std::all_of(cell.begin(), cell.end(), [](char ch) { return (ch & 0x80) == 0; }))
        text += cell;
      else
        text += Utf8ToCp1254(cell);
      if (c + 1 < cols) text += delimiter;
    }
    text += "\r\n";
  }
  return text;
}

bool SaveGridText(const StringGridModel& grid, const std::string& path, DelimiterCode code) {
  return WriteFileAtomic(path, GridText(grid, code));
}
