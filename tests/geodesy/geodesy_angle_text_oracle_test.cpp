// ParseAngleText against GeoConvert -g on texts that both accept.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "tests/geodesy/OracleTool.h"

namespace {

std::u16string Utf16FromAsciiAndDegree(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (static_cast<unsigned char>(utf8[i]) == 0xC2 && i + 1 < utf8.size() &&
        static_cast<unsigned char>(utf8[i + 1]) == 0xB0) {
      out.push_back(u'\u00B0');
      ++i;
    } else {
      out.push_back(static_cast<char16_t>(utf8[i]));
    }
  }
  return out;
}

// One angle in one of the notations both readers take: colon-separated or
// with degree, minute and second marks, with or without a hemisphere letter or sign.
std::string AngleText(std::mt19937_64& random, int maxDegrees, const char* positive, const char* negative) {
  std::uniform_int_distribution<int> degrees(0, maxDegrees - 1), minutes(0, 59), style(0, 5);
  std::uniform_real_distribution<double> seconds(0, 59.999);
  const int d = degrees(random), m = minutes(random);
  const std::string s = FloatToStrF(static_cast<long double>(seconds(random)), ffFixed, 18, 3);
  const bool south = random() % 2 == 0;
  const std::string letter = south ? negative : positive;
  switch (style(random)) {
    case 0: return IntToStr(d) + ":" + IntToStr(m) + ":" + s + letter;
    case 1: return IntToStr(d) + "\xC2\xB0" + IntToStr(m) + "'" + s + "\"" + letter;
    case 2: return (south ? "-" : "") + IntToStr(d) + ":" + IntToStr(m) + ":" + s;
    case 3: return IntToStr(d) + ":" + FloatToStrF(m + 0.25L, ffFixed, 18, 2) + letter;
    case 4: return (south ? "-" : "") + IntToStr(d) + "\xC2\xB0" + IntToStr(m) + "'";
    default: return FloatToStrF(d + 0.123456L, ffFixed, 18, 6) + letter;
  }
}

}  // namespace

TEST(GeodesyAngleTextOracle, MatchesGeoConvert) {
  REQUIRE_ORACLE("GeoConvert");
  std::mt19937_64 random(1852);
  std::vector<std::pair<std::string, std::string>> texts;
  std::string input;
  for (int i = 0; i < 3000; ++i) {
    texts.emplace_back(AngleText(random, 90, "N", "S"), AngleText(random, 180, "E", "W"));
    input += texts.back().first + " " + texts.back().second + "\n";
  }
  const auto lines = oracle::Run("GeoConvert -g -p 9", input);
  ASSERT_EQ(lines.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const auto expected = oracle::Numbers(lines[i]);
    ASSERT_EQ(expected.size(), 2u) << texts[i].first << " " << texts[i].second << " -> " << lines[i];
    ASSERT_NEAR(static_cast<double>(ParseAngleText(Utf16FromAsciiAndDegree(texts[i].first))), expected[0], 1e-11)
        << texts[i].first;
    ASSERT_NEAR(static_cast<double>(ParseAngleText(Utf16FromAsciiAndDegree(texts[i].second))), expected[1], 1e-11)
        << texts[i].second;
  }
}
