#include "geodarix/files/PlacemarkCsv.h"

#include <algorithm>
#include <string_view>

#include "geodarix/files/PlacemarkScan.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/TextFiles.h"

namespace {

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void AppendQuoted(std::string& out, std::string_view cell) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += cell;
    return;
  }
  out += '"';
  for (const char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The cell in the file's code page, quoted when it must be. The code page
// keeps every ASCII byte, so a cell converted alone reads as it would in the
// whole text.
void AppendCell(std::string& out, const std::string& cell) {
  if (IsAscii(cell))
    AppendQuoted(out, cell);
  else
    AppendQuoted(out, Utf8ToCp1254(cell));
}

}  // namespace

std::string PlacemarkCsvText(const StringGridModel& grid) {
  // Room for the whole file, made once: a large table's file is tens of megabytes.
  size_t size = 0;
  for (int row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < 6; ++col) size += grid.Cell(col, row).size() + 1;
  std::string out;
  out.reserve(size + static_cast<size_t>(grid.RowCount()) + 64);
  AdviseHugePages(out.data(), out.capacity());
  for (int col = 0; col < 6; ++col) {
    if (col > 0) out += ',';
    out += kPlacemarkHeader[col];
  }
  out += "\r\n";
  for (int row = 1; row < grid.RowCount(); ++row) {
    for (int col = 0; col < 6; ++col) {
      if (col > 0) out += ',';
      AppendCell(out, grid.Cell(col, row));
    }
    out += "\r\n";
  }
  return out;
}
