// Arbitrary texts typed into cells and files reach every text routine: each
// must answer with its result, its failure text, or (for numbers that make no
// ellipsoid, such as a negative flattening) non-finite numbers that no caller
// reads as a position; never a crash, a hang or a partial result.
#include <gtest/gtest.h>

#include <random>

#include "geodesy/geodesy.h"
#include "platform/TemplateScanner.h"

namespace {

std::string RandomText(std::mt19937_64& random) {
  static const std::string alphabet = "0123456789012345678901234567890123456789 \t.-+eEnNsSwWx%:;,'\"\xC2\xB0\xFF";
  std::uniform_int_distribution<size_t> length(0, 60), pick(0, alphabet.size() - 1);
  std::string text(length(random), ' ');
  for (char& c : text) c = alphabet[pick(random)];
  return text;
}

int Count(const std::string& text) {
  long double a = 0, b = 0, c = 0;
  return ScanTemplate(text, "%Lf %Lf %Lf", {&a, &b, &c});
}

}  // namespace

TEST(GeodesyTextInput, RandomTextsGiveResultsOrFailureTexts) {
  std::mt19937_64 random(404);
  const std::string datums =
      "6378137 0.0033528106647474805 0 0 0 0 0 0 0 6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84 -102 -129";
  const std::string tm = "27 0 0.9996 500000 0";
  const std::string ellipsoids = "6378388 0.003367003367003367 6378137 0.0033528106647474805";
  for (int i = 0; i < 3000; ++i) {
    const std::string text = RandomText(random);
    SCOPED_TRACE(text);
    ParseDms(text);
    const std::u16string wide(text.begin(), text.end());
    ParseAngleText(wide);
    FormatDms(ParseDms(text), "DMS");
    for (const std::string& result :
         {SevenParameterTransform("WGS", text), SevenParameterTransform("Local", text),
          TransformGeographic("BLH", text, datums), TransformGeographic("XYZ", text, datums),
          TransformEcef("BLH", text, datums), TransformGeographic("BLH", "41 27 0", text),
          TransformEcef("XYZ", "4208830 2334850 4171267", text)}) {
      const int count = Count(result);
      EXPECT_TRUE(result == "0" || count == 3 || count <= 0) << result;
    }
    for (const std::string& result :
         {GeographicToTm(text, tm, ellipsoids), TmToGeographic(text, tm, ellipsoids),
          GeographicToTm("41 27", text, ellipsoids), GeographicToTm("41 27", tm, text),
          GeographicToGrid(text, datums, tm, ellipsoids), GridToGeographic(text, datums, tm, ellipsoids),
          GeographicToGrid("41 27", datums, text, ellipsoids)}) {
      const int count = Count(result);
      EXPECT_TRUE(result == "0" || count == 2 || count <= 0) << result;
    }
  }
}
