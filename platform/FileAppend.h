#pragma once
// Appending raw bytes to a file by open-append-close, for records whose framing
// is not one line plus CRLF (an entry that begins with its own line break).
#include <string>
#include <string_view>

// Appends `bytes` as given in one write and closes the file; creates the file
// when missing. False (nothing written) when the file cannot be opened or written.
bool AppendBytes(const std::string& path, std::string_view bytes);
