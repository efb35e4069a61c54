#pragma once
// Text files whose byte-order mark, when present, selects their encoding.
#include <string>

enum class EightBitText { kUtf8, kCp1254 };

// The file's text as UTF-8: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark
// decides; without one the bytes are read as `fallback` says.
std::string DecodeBomText(std::string bytes, EightBitText fallback);
