// Angle text forms and the toggles of the geographic panels and grids.
#include <gtest/gtest.h>

#include "geodarix/AngleForms.h"
#include "geodarix/PointConversion.h"

namespace {

TEST(GeodarixAngles, FormIsTheCountOfLeadingNumbers) {
  const std::pair<const char*, int> cases[] = {
      {"46  25  30.255", 3}, {"46 25.5", 2},       {"46.4", 1},    {"", 0},
      {"abc", 0},            {"41 30 0 N", 3},      {"46\xC2\xB0 25", 1}, {"-0 30", 2},
      {"1 2 3 4", 3},        {"  7", 1},
  };
  for (const auto& [text, form] : cases) EXPECT_EQ(AngleTextForm(text), form) << text;
}

TEST(GeodarixAngles, ThreePressesCycleThroughDDmDms) {
  std::string north = "46  25  30.255";
  std::string east = "-30  44  55.876";
  const std::pair<const char*, const char*> expected[] = {
      {"46.42507083", "-30.74885444"},
      {"46  25.504250", "-30  44.931266"},
      {"46  25  30.2550", "-30  44  55.8760"},
      {"46.42507083", "-30.74885444"},
  };
  for (const auto& [n, e] : expected) {
    const auto toggled = ToggleAnglePair(north, east, 8);
    ASSERT_TRUE(toggled);
    north = toggled->first;
    east = toggled->second;
    EXPECT_EQ(north, n);
    EXPECT_EQ(east, e);
  }
}

TEST(GeodarixAngles, PairEndsInOneFormChosenByTheRicherText) {
  auto toggled = ToggleAnglePair("46   12.123456789", "52   55   33.233", 8);
  ASSERT_TRUE(toggled);
  EXPECT_EQ(toggled->first, "46.20205761");
  EXPECT_EQ(toggled->second, "52.92589806");

  toggled = ToggleAnglePair("", "30.5", 8);
  ASSERT_TRUE(toggled);
  EXPECT_EQ(toggled->first, "0  0.000000");
  EXPECT_EQ(toggled->second, "30  30.000000");

  // A degree sign ends the scan: the text counts as D and reads as whole degrees.
  toggled = ToggleAnglePair("46\xC2\xB0 25'", "1", 8);
  ASSERT_TRUE(toggled);
  EXPECT_EQ(toggled->first, "46  0.000000");

  EXPECT_FALSE(ToggleAnglePair("", "", 8));
  EXPECT_FALSE(ToggleAnglePair("N", "abc", 8));

  toggled = ToggleAnglePair("46 25 30", "1", 0);
  EXPECT_EQ(toggled->first, "46");
}

TEST(GeodarixAngles, GridToggleFollowsRowOneAndKeepsEmptyCellsEmpty) {
  std::vector<std::string> lat = {"46  25  30.255", "", "10 30", "  "};
  std::vector<std::string> lon = {"-30  44  55.876", "", "-5", "7.25"};
  ASSERT_TRUE(ToggleAngleColumns(lat, lon));
  EXPECT_EQ(lat, (std::vector<std::string>{"46.425070833", "", "10.500000000", "  "}));
  EXPECT_EQ(lon, (std::vector<std::string>{"-30.748854444", "", "-5.000000000", "7.250000000"}));
  ASSERT_TRUE(ToggleAngleColumns(lat, lon));
  EXPECT_EQ(lat[0], "46  25.504250");
  EXPECT_EQ(lat[1], "");
  ASSERT_TRUE(ToggleAngleColumns(lat, lon));
  EXPECT_EQ(lon[3], "7  15  0.0000");
}

TEST(GeodarixAngles, GridWithEmptyFirstRowOrNoRowsDoesNotChange) {
  std::vector<std::string> lat = {"", "46 30"};
  std::vector<std::string> lon = {"", "12"};
  EXPECT_FALSE(ToggleAngleColumns(lat, lon));
  EXPECT_EQ(lat[1], "46 30");
  std::vector<std::string> none;
  EXPECT_FALSE(ToggleAngleColumns(none, none));
}

// Geographic grid cells in every form convert to the same point as their
// decimal-degree reading (the plain decimal cell is handed on as it stands).
TEST(GeodarixAngles, GridCellsInEveryFormGiveTheSamePoint) {
  const std::string datums =
      "6378137 0.00335281066474748 0 0 0 0 0 0 0 6378137 0.00335281066474748 0 0 0 0 0 0 0";
  GridColumns source;
  const std::pair<const char*, const char*> cells[] = {
      {"41.5", "29.25"},          {"41  30", "29  15"},         {"41 30 0", "29 15 0.0"},
      {"+41.50", "029.250000"},   {"4.15e1", "29.25"},          {"41.500000000000000001", "29.25"},
      {"41 30 N", "29.25"},       {"-0.0", "29.25"},            {"0", "29.25"}};
  for (const auto& [lat, lon] : cells) {
    source.c0.push_back("p");
    source.c1.push_back(lat);
    source.c2.push_back(lon);
    source.c3.push_back("10");
  }
  const GridColumns target = ConvertGridRows(CoreCall::GeographicToEcef, source, {datums, "", ""}, 4, 8);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(target.c1[i], target.c1[0]) << source.c1[i];
    EXPECT_EQ(target.c3[i], target.c3[0]) << source.c1[i];
  }
  EXPECT_EQ(target.c1[7], target.c1[8]);
  EXPECT_NE(target.c1[8], "");
}

// A row whose latitude lies beyond the poles, or whose longitude is not
// finite or too large to come back to -180..180 with its digits, is no
// position: it stays empty instead of coming out somewhere plausible.
TEST(GeodarixAngles, GridRowsBeyondThePolesOrWithGarbledLongitudesAreSkipped) {
  const std::string datums =
      "6378137 0.00335281066474748 0 0 0 0 0 0 0 6378137 0.00335281066474748 0 0 0 0 0 0 0";
  struct Row {
    const char* latitude;
    const char* longitude;
    bool converted;
  };
  const Row rows[] = {
      {"90", "29.25", true},        {"-90 0 0", "29.25", true}, {"91", "29.25", false},
      {"-90.0001", "29.25", false}, {"1e308", "29.25", false},  {"89 60 1", "29.25", false},
      {"1e999", "29.25", false},    {"41.5", "400", true},      {"41.5", "-400 0 0", true},
      {"41.5", "524287.5", true},   {"41.5", "524288", false},  {"41.5", "1e15", false},
      {"41.5", "1e20", false},      {"41.5", "-1e308", false},  {"41.5", "1e999", false},
  };
  GridColumns source;
  for (const Row& row : rows) {
    source.c0.push_back(row.latitude);
    source.c1.push_back(row.latitude);
    source.c2.push_back(row.longitude);
    source.c3.push_back("10");
  }
  const GridColumns target = ConvertGridRows(CoreCall::GeographicToEcef, source, {datums, "", ""}, 4, 8);
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(target.c1[i].empty(), !rows[i].converted) << rows[i].latitude << " " << rows[i].longitude;
  // Whole turns come off: 400 is 40 degrees east.
  source.c2[7] = "40";
  const GridColumns forty = ConvertGridRows(CoreCall::GeographicToEcef, source, {datums, "", ""}, 4, 8);
  EXPECT_EQ(forty.c1[7] + " " + forty.c2[7] + " " + forty.c3[7],
            target.c1[7] + " " + target.c2[7] + " " + target.c3[7]);
}

}  // namespace
