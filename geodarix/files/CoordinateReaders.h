#pragma once
// Readers of plain coordinate files (one point a line) into the conversion
// grids: geographic (latitude, longitude, height in decimal degrees, d m or
// d m s form), grid (easting, northing, height) and ECEF (X, Y, Z).
// Lines that fit no layout (headers, empty lines, comments) are skipped
// without a message, as are lines holding "nan", "inf", hexadecimal or
// out-of-range numbers or a CR, geographic lines that are no position
// (a latitude beyond the poles, a longitude too large to reduce), and lines
// longer than the line reader takes
// (CoordinatePoint.h gives the layouts). Lines are
// read whole and names may be of any length.
//
// Every reader sets 4 columns, writes point r into row r from row 1 (row 0,
// the header, is not touched) and leaves RowCount = points + 1. Cells a
// layout does not fill keep their text, so callers clear the grid first.
// Numbers are written in fixed notation with the decimals of the output
// precision (UDist for metres, UDeg for degrees), read when the reader runs.
#include <functional>
#include <string>

class StringGridModel;
enum class CoordinateKind;

enum class CoordinateFileLoad {
  kNotOpened,           // the file could not be opened; the grid is untouched
  kNotRead,             // a read failed: no half file in the grid (no data rows)
  kLoaded,
  kLooksNotGeographic,  // geographic reader: the last point's second number is over 60
};

// Told now and then how many of the file's lines have been read and how many it holds.
using CoordinateLoadProgress = std::function<void(long read, long lines)>;

// kNotRead sets `readError` (when given) to the path and the system's text.
CoordinateFileLoad LoadGeographicFile(const std::string& path, StringGridModel& grid,
                                      std::string* readError = nullptr);
CoordinateFileLoad LoadGridFile(const std::string& path, StringGridModel& grid, std::string* readError = nullptr);
CoordinateFileLoad LoadEcefFile(const std::string& path, StringGridModel& grid, std::string* readError = nullptr);
// The reader of `kind` (one of the three above), telling `progress` how far it has come.
CoordinateFileLoad LoadCoordinateFile(CoordinateKind kind, const std::string& path, StringGridModel& grid,
                                      std::string* readError, const CoordinateLoadProgress& progress);

// The geographic reader's warning.
extern const char* const kNotGeographicWarning;

