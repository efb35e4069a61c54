#pragma once
// The two directions of XML character data for the KML files: escaping what
// we write, decoding what the placemark scan takes out of a document.
#include <string>
#include <string_view>

// & < > " ' as the five predefined entities; everything else as it stands.
std::string XmlEscape(std::string_view text);
// CDATA sections as their content, the five predefined entities and decimal
// or hexadecimal character references as their characters (UTF-8). Anything
// that is not a well-formed reference stays as written.
std::string XmlDecode(std::string_view text);
