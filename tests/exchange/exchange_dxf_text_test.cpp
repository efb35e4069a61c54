// The shared DXF text rules: "\U+XXXX" escapes and the names a DXF table may hold.
#include <gtest/gtest.h>

#include "exchange/DxfText.h"

TEST(DxfEscapes, UnicodeEscapesBecomeTheirCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      // What GDAL and ezdxf write for "Şamandıra 1".
      {"\\U+015eamand\\U+0131ra 1", "\xC5\x9E" "amand\xC4\xB1ra 1"},
      {"\\U+015E\\U+00B0", "\xC5\x9E\xC2\xB0"},
      {"\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},  // a surrogate pair
      {"\\U+D83D alone", "\\U+D83D alone"},
      {"\\U+DE00", "\\U+DE00"},
      {"\\U+0000", "\\U+0000"},
      {"\\U+12", "\\U+12"},
      {"\\U+12G4", "\\U+12G4"},
      {"\\u+0041 \\U0041", "\\u+0041 \\U0041"},
      {"already \xC5\x9E", "already \xC5\x9E"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DecodeDxfEscapes(in), out) << in;
}

TEST(DxfNames, ForbiddenCharactersReplacedAndNamesKeptApart) {
  const std::pair<const char*, const char*> cases[] = {
      {"route=A.csv", "route_A.csv_2"},  // changed: the legal name below keeps its spelling
      {"a<b>c/d\\e\"f:g;h?i*j|k=l`m", "a_b_c_d_e_f_g_h_i_j_k_l_m"},
      {"line\r\nbreak", "line__break"},
      {"", "_"},
      {"route_A.csv", "route_A.csv"},
      {"ROUTE=A.CSV", "ROUTE_A.CSV_3"},  // DXF names ignore case
      {"route=A.csv", "route_A.csv_2"},  // the same name, the same legal name
      {"Route_A.csv", "Route_A.csv_4"},  // legal, but one differing only in case came first
      {"y=", "y__3"},                    // legal names written later keep theirs:
      {"y_", "y_"},                      // the changed name's spelling
      {"y__2", "y__2"},                  // and its first suffix
      {"\xC5\x9E" "amand\xC4\xB1ra 1", "\xC5\x9E" "amand\xC4\xB1ra 1"},
      {"0", "0"},
  };
  std::vector<std::string> names;
  for (const auto& [in, out] : cases) names.emplace_back(in);
  const std::vector<std::string> legal = LegalDxfNames(names);
  ASSERT_EQ(legal.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(legal[i], cases[i].second) << names[i];
}
