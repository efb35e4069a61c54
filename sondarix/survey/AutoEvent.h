#pragma once
// Entries of the day's event log Events.log. Each entry is a line break,
// "Auto Event:", TAB, the date and time ("2024-05-06 101530123"), TAB and the
// text, so every entry starts on a new line and the file ends without one.
#include <string>

// Appends one entry (text in UTF-8, stored as Windows-1254) to the file at
// path, opened and closed for this entry alone. When the file cannot be opened
// (a missing or read-only LOG folder) nothing is written and nothing is raised:
// the callers have no way to report it either.
void AppendAutoEvent(const std::string& text, const std::string& path);
