#pragma once
// Grid text files: the cells of a string grid as delimited 8-bit text, one
// line per row from the header row on (empty rows too), the cells of every
// column joined by the delimiter, each line ending with CR LF. Cells are
// written literally: no quoting, so a cell holding the delimiter splits its
// field when read back. Text is Windows-1254; a character the code page lacks
// becomes '?'.
#include <string>

class StringGridModel;

// The field separator of a written coordinate file: 0 TAB, 1 comma, 2 blank.
using DelimiterCode = int;

// The save dialog's filter index (1 TAB, 2 comma, 3 blank) as a DelimiterCode:
// 2 gives 1, 3 gives 2, anything else 0.
DelimiterCode DelimiterFromFilterIndex(int filterIndex);
// 1 ",", 2 " ", anything else TAB.
char DelimiterChar(DelimiterCode code);

// The file's bytes.
std::string GridText(const StringGridModel& grid, DelimiterCode code);

// Writes the grid's text to `path`, replacing the file as a whole (a failed
// write leaves an existing file as it was). False when it cannot be written.
bool SaveGridText(const StringGridModel& grid, const std::string& path, DelimiterCode code);

// The filter of the save dialog, in DelimiterCode order.
extern const char* const kGridTextFilter;
