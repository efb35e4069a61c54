#pragma once
// Text files byte-identical to the Windows programs': CRLF line ends,
// records appended by open-append-close, whole-file rewrites through a
// temporary file and rename. 8-bit contents are Windows-1254.
#include <string>
#include <string_view>
#include <vector>

// Appends `line` + CRLF (bytes as given) and closes the file. False when the
// file cannot be opened or written.
bool AppendLine(const std::string& path, std::string_view line);

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it
// over `path`. False (old file untouched) on any failure.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// A string list: lines split at CRLF, LF or CR; saved with CRLF after every
// line, the last included, atomically.
bool LoadStringList(const std::string& path, std::vector<std::string>& lines);
bool SaveStringList(const std::string& path, const std::vector<std::string>& lines);

std::string Cp1254ToUtf8(std::string_view bytes);
// Characters without a Windows-1254 byte become '?'.
std::string Utf8ToCp1254(std::string_view text);
