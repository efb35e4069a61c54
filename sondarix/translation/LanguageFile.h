#pragma once
// Language files: one JSON object per language whose member names are the
// English captions (the keys) and whose member values are the captions in that
// language. Keys and texts are held as Windows-1254 text; the files are UTF-8.
//
// The reader takes a member value "as written": a number keeps its exact text
// (a JSON library would turn it into a double), true/false/null their names,
// an object or array the empty text. A later member of the same name counts.
#include <map>
#include <string>
#include <string_view>

// Keys in unsigned byte order, a prefix before the longer text.
using TranslationMap = std::map<std::string, std::string>;

// Nesting deeper than this counts as a file that does not parse, so a hostile
// file cannot exhaust the reader's stack.
constexpr int kLanguageFileMaxDepth = 64;

// Parses the UTF-8 text of a language file (a leading byte-order mark is
// skipped) into `pairs` (emptied first). False, with `pairs` empty, when the
// text is no JSON value, has text after it, nests too deep, or is not an object.
// Characters without a Windows-1254 byte become '?'.
bool ParseLanguageFile(std::string_view utf8, TranslationMap& pairs);

// The file text of `pairs`: byte-order mark, "{", one line per pair indented by
// two blanks with ": " between name and value and "," after all but the last,
// "}", CR LF after every line. Quote, backslash and the five named control
// characters are escaped by name, other control characters as \u00XX.
std::string LanguageFileText(const TranslationMap& pairs);
