#pragma once
// Finds KML elements in a text without building a tree: an element is matched
// by its local name, so <Placemark id="p1"> and <kml:Placemark> are found as
// well as <Placemark>. Comments and CDATA sections are stepped over, so a tag
// written inside them is not taken for an element. Each search is a single
// forward scan.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct KmlElement {
  size_t contentBegin = 0;  // first character after the opening tag
  size_t contentEnd = 0;    // first character of the closing tag
  size_t end = 0;           // first character after the closing tag
};

// The first element named `localName` at or after `from`, or none when there
// is no such opening tag or it has no closing tag. A self-closing tag gives
// an empty content.
std::optional<KmlElement> FindKmlElement(std::string_view text, std::string_view localName,
                                         size_t from = 0);

// Element text as UTF-8: CDATA sections taken as written, the predefined
// entities and numeric character references decoded. A reference that is not
// well formed stays as written.
std::string DecodeKmlText(std::string_view text);
