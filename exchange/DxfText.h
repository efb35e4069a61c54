#pragma once
// Texts and names of DXF files: the "\U+XXXX" escapes that writers use for
// characters outside the drawing's code page, and the names a DXF table may
// hold.
#include <string>
#include <string_view>
#include <vector>

// Every "\U+XXXX" (four hex digits, either case; a surrogate pair as two
// escapes) becomes its character in UTF-8; an escape that names no character
// stays as written. The rest of `utf8` is copied unchanged.
std::string DecodeDxfEscapes(std::string_view utf8);

// Layer (and other table) names as DXF allows them, one for each of `names`
// (the names a file holds, in the order they are written): each of < > / \ "
// : ; ? * | = and the backquote, and each control character, becomes "_", and
// an empty name becomes "_". Distinct names stay distinct in the file (DXF
// compares names without regard to ASCII case), and the same name always gets
// the same legal name: a name legal as it stands keeps its spelling, and one
// that had to change, or that differs from an earlier legal one only in case,
// gets "_2", "_3" ... where it would collide.
std::vector<std::string> LegalDxfNames(const std::vector<std::string>& names);
