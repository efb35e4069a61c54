#include "geodarix/files/PlacemarkCsv.h"

#include "geodarix/files/PlacemarkScan.h"
#include "geodarix/files/StringGridModel.h"
#include "platform/TextFiles.h"

namespace {

void AppendCell(std::string& out, const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) {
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

void AppendRow(std::string& out, const std::string* const cells[6]) {
  for (int col = 0; col < 6; ++col) {
    if (col > 0) out += ',';
    AppendCell(out, *cells[col]);
  }
  out += "\r\n";
}

std::string HeaderLine() {
  std::string out;
  for (int col = 0; col < 6; ++col) {
    if (col > 0) out += ',';
    out += kPlacemarkHeader[col];
  }
  return out + "\r\n";
}

}  // namespace

std::string PlacemarkCsvText(const StringGridModel& grid) {
  std::string out = HeaderLine();
  for (int row = 1; row < grid.RowCount(); ++row) {
    const std::string* const cells[6] = {&grid.Cell(0, row), &grid.Cell(1, row), &grid.Cell(2, row),
                                         &grid.Cell(3, row), &grid.Cell(4, row), &grid.Cell(5, row)};
    AppendRow(out, cells);
  }
  return Utf8ToCp1254(out);
}
