#pragma once
// The depth tab's records: ODC lines of an echosounder that carries position
// and depth in one line, turned into points of latitude, longitude and reduced
// depth for the geographic grid of the TM tab.
#include <optional>
#include <string>
#include <vector>

class StringGridModel;

// One ODC record as a conversion line "latDeg latMin lonDeg lonMin tide-depth"
// (the degrees field carries the hemisphere's sign, "-0" included); nothing
// when the line does not read whole.
std::optional<std::string> OdcConversionLine(const std::string& record, long double tide);

// The conversion lines of all records that read, in order.
std::vector<std::string> OdcConversionLines(const std::vector<std::string>& records, long double tide);

// Each line read as "deg min deg min value" becomes a grid row from row 1:
// columns 1 and 2 "deg min" (minutes with `degDecimals`), column 3 the value
// with `distDecimals`; column 0 is left as it is. ColCount 4, RowCount =
// line count + 1. Returns true.
bool LoadDegMinMemo(const std::vector<std::string>& lines, StringGridModel& grid, int degDecimals,
                    int distDecimals);
