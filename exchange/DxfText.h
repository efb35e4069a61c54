#pragma once
// Texts and names of DXF files: the "\U+XXXX" escapes that writers use for
// characters outside the drawing's code page, and the names a DXF table may
// hold.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Every "\U+XXXX" (four hex digits, either case; a surrogate pair as two
// escapes) becomes its character in UTF-8; an escape that names no character
// stays as written. The rest of `utf8` is copied unchanged.
std::string DecodeDxfEscapes(std::string_view utf8);

// Layer (and other table) names as DXF allows them: each of < > / \ " : ; ? *
// | = and the backquote, and each control character, becomes "_", and an empty
// name becomes "_". Names that then collide (DXF compares names without
// regard to ASCII case) get "_2", "_3" ... so that distinct names stay
// distinct in the file; the same name always gets the same legal name.
class DxfNameTable {
 public:
  const std::string& Legal(const std::string& name);

 private:
  std::unordered_map<std::string, std::string> legal_;
  std::unordered_set<std::string> taken_;  // folded to lower case
};
