// The survey grid position computed as numbers gives, bit for bit, what the
// text chain gives: every step's text read back as the next step reads it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/NumberText.h"
#include "platform/TemplateScanner.h"
#include "sondarix/survey/projection/SurveyGeodesy.h"

namespace {

struct Survey {
  const char* name;
  std::string datums, tm, ellipsoids;
};

const std::string kWgs84 = "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 ";

const Survey kSurveys[] = {
    {"ED50, three shifts, TM 27", kWgs84 + "6378388 0.00336700336700337 0 0 0 0 -87 -98 -121",
     "27 0 0.9996 500000 0", "6378137.0 0.0033528106647474 6378388 0.00336700336700337"},
    {"seven parameters with rotations and scale, TM 30 at 40N",
     kWgs84 + "6378388 0.00336700336700337 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879",
     "30 40 0.9999 600000 200000", "6378137.0 0.0033528106647474 6378388 0.00336700336700337"},
    {"WGS 84 itself, UTM 35 south", kWgs84 + "6378137 0.0033528106647474 0 0 0 0 0 0 0",
     "27 0 0.9996 500000 10000000", "6378137.0 0.0033528106647474 6378137 0.0033528106647474"},
};

// The text chain as the map timer ran it.
bool TextChain(double lat, double lon, const Survey& survey, double& easting, double& northing) {
  const std::string grid = GeographicToGrid(FloatToStr(lat) + " " + FloatToStr(lon), survey.datums, survey.tm,
                                            survey.ellipsoids, SurveyGridSteps());
  return ScanTemplate(grid, "%lf %lf", {&easting, &northing}) == 2;
}

TEST(SurveyGridNumbers, EveryPositionHasTheTextChainsDigits) {
  std::vector<std::pair<double, double>> positions;
  for (double lat = -89.75; lat <= 90; lat += 2.5)
    for (double lon = -180; lon <= 180; lon += 7.5) positions.emplace_back(lat, lon);
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> latitude(35, 45), longitude(24, 34);
  for (int i = 0; i < 20000; ++i) positions.emplace_back(latitude(random), longitude(random));
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The poles, the antimeridian, numbers at the end of the 15 digits the
  // point text keeps, and no numbers at all.
  positions.insert(positions.end(), {{90, 0},
                                     {-90, 27},
                                     {89.999999999999, 27},
                                     {0, 180},
                                     {0, -180},
                                     {41.000000000000005, 29.123456789012345},
                                     {1e-7, 1e-9},
                                     {95, 27},
                                     {1e308, 27},
                                     {nan, 27},
                                     {41, inf}});
  for (const Survey& survey : kSurveys) {
    geodesy_detail::TmSetting setting;
    ASSERT_TRUE(ReadSurveyTmSetting(survey.tm, survey.ellipsoids, setting)) << survey.name;
    int compared = 0;
    for (const auto& [lat, lon] : positions) {
      double textE = 0, textN = 0, numberE = 0, numberN = 0;
      const bool text = TextChain(lat, lon, survey, textE, textN);
      const bool numbers = SurveyGeographicToGridValues(lat, lon, survey.datums, setting, numberE, numberN);
      ASSERT_EQ(numbers, text) << survey.name << " at " << FloatToStr(lat) << " " << FloatToStr(lon);
      if (!text) continue;
      ++compared;
      ASSERT_EQ(numberE, textE) << survey.name << " at " << FloatToStr(lat) << " " << FloatToStr(lon);
      ASSERT_EQ(numberN, textN) << survey.name << " at " << FloatToStr(lat) << " " << FloatToStr(lon);
    }
    EXPECT_GT(compared, 20000) << survey.name;
  }
}

TEST(SurveyGridNumbers, ASettingTheTmStepCannotReadIsRefusedAsTheTextChainRefusesIt) {
  geodesy_detail::TmSetting setting;
  EXPECT_FALSE(ReadSurveyTmSetting("27 0 0.9996 500000", "6378137.0 0.0033528106647474 6378388 0.00336700336700337",
                                   setting));
  EXPECT_FALSE(ReadSurveyTmSetting("27 0 0.9996 500000 0", "6378137.0 0.0033528106647474 6378388", setting));
  EXPECT_EQ(GeographicToTmSurvey("41 27", "27 0 0.9996 500000", "6378137.0 0.0033528106647474 6378388 0.00336700336700337"),
            "0");
}

}  // namespace
