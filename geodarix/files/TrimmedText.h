#pragma once
// The class library's Trim: characters with codes up to 32 (blanks, tabs,
// line breaks and other controls) removed from both ends.
#include <string_view>

inline std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}
