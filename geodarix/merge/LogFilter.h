#pragma once
// The line filter of the log tools: a log file's lines, and the lines that
// hold (or do not hold) a search text.
#include <string>
#include <string_view>
#include <vector>

// The text's lines: a NUL byte ends the text, every CR and LF ends a line and
// empty lines vanish.
std::vector<std::string> LogLines(std::string_view bytes);

// LogLines of a whole file; false (and `lines` untouched) when it cannot be read.
bool ReadLogFile(const std::string& path, std::vector<std::string>& lines);

// The lines that hold `text` (case-sensitive) when `keep`, else those that do
// not, in order. An empty text is held by every line.
std::vector<std::string> LinesHolding(const std::vector<std::string>& lines, std::string_view text,
                                      bool keep = true);

// The same, taking the kept lines over from `lines`.
std::vector<std::string> LinesHolding(std::vector<std::string>&& lines, std::string_view text, bool keep = true);

// Each line followed by CR LF.
std::string JoinCrLf(const std::vector<std::string>& lines);
