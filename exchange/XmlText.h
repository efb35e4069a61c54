#pragma once
// XML character data and elements as the KML readers and writers of both
// programs need them, without building a tree: escaping what is written,
// decoding entities, character references and CDATA in what is read, and
// finding elements by their local name in a single forward scan.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// & < > " ' as the five predefined entities; everything else as it stands.
std::string XmlEscape(std::string_view text);

// CDATA sections as their content, the five predefined entities and decimal
// or hexadecimal character references as their characters (UTF-8). Anything
// that is not a well-formed reference to a character XML allows stays as
// written.
std::string XmlDecode(std::string_view text);

struct XmlElement {
  size_t contentBegin = 0;  // first character after the opening tag
  size_t contentEnd = 0;    // first character of the closing tag
  size_t end = 0;           // first character after the closing tag
};

// The first element named `localName` at or after `from`, or none when there
// is no such opening tag or it has no closing tag. The name is matched as a
// local name, so <Placemark id="p1"> and <kml:Placemark> are found as well as
// <Placemark>; a self-closing tag gives an empty content. Comments, CDATA
// sections and declarations are stepped over. A "<" that starts no tag (one
// in running text, "depth < 5 m") is text: it never hides what follows.
std::optional<XmlElement> FindXmlElement(std::string_view text, std::string_view localName, size_t from = 0);
