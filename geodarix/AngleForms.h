#pragma once
// The three text forms of an angle (D, DM, DMS) and the toggles that rewrite
// a pair of angles or two grid columns into the next form of the cycle
// D -> DM -> DMS -> D.
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Number of leading numbers (0 to 3) of the text: 1 D, 2 DM, 3 DMS.
int AngleTextForm(const std::string& text);

enum class AngleForm { D, DM, DMS };

// The form the toggle writes when the judged texts have these counts of
// numbers; nullopt when neither holds a number.
std::optional<AngleForm> NextAngleForm(int formA, int formB);

// The angle of `text` rewritten in `form`: D with `decimals` decimals, DM and
// DMS through FormatDms (minutes and seconds decimals of the precision).
std::string WriteAngle(const std::string& text, AngleForm form, int decimals);

// A pair of edits (latitude, longitude): both end in the same form; an edit
// without a number reads as 0. nullopt when neither holds a number.
std::optional<std::pair<std::string, std::string>> ToggleAnglePair(const std::string& latitude,
                                                                   const std::string& longitude,
                                                                   int degDecimals);

// Two grid columns (data rows, row 1 first): row 1 decides the form, every
// filled cell is rewritten in it (D with 9 decimals), empty cells stay empty.
// False when there is no data row or row 1 holds no number.
bool ToggleAngleColumns(std::vector<std::string>& latitudes, std::vector<std::string>& longitudes);
