#include "geodarix/estimation/ReportText.h"

#include "geodarix/files/StringGridModel.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"

std::string FixedText(long double value, int decimals) { return FloatToStrF(value, ffFixed, 18, decimals); }

int DistanceDecimals() { return CurrentPrecision().UDist(); }
int SecondsDecimals() { return CurrentPrecision().USec(); }

std::string GridRowLine(const StringGridModel& grid, int row) {
  std::string line;
  for (int col = 0; col < grid.ColCount(); ++col) {
    line += grid.Cell(col, row);
    line += '\t';
  }
  return line;
}

long double CellNumber(const StringGridModel& grid, int col, int row) { return StrToFloat(grid.Cell(col, row)); }
