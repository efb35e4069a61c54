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
  DxfNameTable names;
  const std::pair<const char*, const char*> cases[] = {
      {"route=A.csv", "route_A.csv"},
      {"a<b>c/d\\e\"f:g;h?i*j|k=l`m", "a_b_c_d_e_f_g_h_i_j_k_l_m"},
      {"line\r\nbreak", "line__break"},
      {"", "_"},
      {"route_A.csv", "route_A.csv_2"},  // taken by the first name
      {"ROUTE=A.CSV", "ROUTE_A.CSV_3"},  // DXF names ignore case
      {"route=A.csv", "route_A.csv"},    // the same name, the same legal name
      {"Şamandıra 1", "Şamandıra 1"},
      {"0", "0"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(names.Legal(in), out) << in;
}
