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

}  // namespace

std::string PlacemarkCsvText(const StringGridModel& grid) {
  std::string out;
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
  return Utf8ToCp1254(out);
}
