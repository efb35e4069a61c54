#pragma once
// The texts of DXF TEXT and MTEXT entities: inline format codes removed and
// the bytes decoded for the canvas.
#include <QString>
#include <string>
#include <string_view>

// Removes MTEXT format codes in one pass over the bytes: \A \C \F \H \Q \S \T
// \W \f \p drop everything up to and including the next ";" or blank; \L \O
// \K are dropped; \P (a paragraph break) and \~ (a non-breaking space, as
// GDAL writes every blank of a label) become a blank; "\\" gives one
// backslash; any other backslash is an ordinary byte. Braces stay.
std::string StripMtextCodes(std::string_view text);

// The text as UTF-8 when the bytes are valid UTF-8, else as Windows-1254
// (the code page the suite writes its own drawings in); "\U+XXXX" escapes,
// which writers use for characters outside the drawing's code page, as their
// characters.
QString DecodeDxfText(std::string_view bytes);
// A block or layer name: Windows-1254, escapes decoded.
QString DecodeDxfName(std::string_view bytes);
