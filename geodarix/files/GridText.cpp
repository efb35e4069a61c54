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
  std::string text;
  bool ascii = true;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::string& cell = grid.Cell(c, r);
      ascii = ascii && std::all_of(cell.begin(), cell.end(), [](char ch) { return (ch & 0x80) == 0; });
      text += cell;
      if (c + 1 < cols) text += delimiter;
    }
    text += "\r\n";
  }
  // Cells are UTF-8; plain ASCII is the same in Windows-1254.
  return ascii ? text : Utf8ToCp1254(text);
}

bool SaveGridText(const StringGridModel& grid, const std::string& path, DelimiterCode code) {
  return WriteFileAtomic(path, GridText(grid, code));
}
