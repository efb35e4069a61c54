#pragma once
// The placemark grid as a CSV file: the header line, then every data row's
// six cells; cells holding a comma, a double quote or a line break are quoted
// with inner quotes doubled. CR LF lines, 8-bit (Windows-1254).
#include <string>

class StringGridModel;

std::string PlacemarkCsvText(const StringGridModel& grid);
