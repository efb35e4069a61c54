#pragma once
// What the program reads from <exe>.INI before any window exists: the visual
// style and the look of the canvas's depth and speed overlay.
#include <string>

class IniFile;

// The built-in look; a style of this name is not applied.
inline constexpr const char* kBuiltInStyleName = "Sondarix - Default";

// Reads the overlay values into DisplaySettings and returns the style name
// ("Light" when the key is missing).
std::string ReadStartupSettings(const IniFile& ini);

// Whether start-up applies the named style (a case-sensitive comparison).
bool StyleNeedsApplying(const std::string& styleName);
