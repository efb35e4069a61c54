// Applying two-dimensional parameters to grids: forward, inverse, the exact
// similarity inverse at a quarter turn, empty rows and unreadable cells.
#include <gtest/gtest.h>

#include <string>

#include "estimation_test_support.h"
#include "geodarix/estimation/GridTransformation.h"

namespace {

const std::vector<std::string> kHeader{"No", "Easting", "Northing", "Elevation"};

struct GridPair {
  StringGridModel source{4, 1};
  StringGridModel target{4, 9};
};

TEST(GridTransformation, AffineShiftForwardCopiesNamesAndElevationsAsText) {
  GridPair g;
  FillGrid(g.source, {kHeader, {"P1", "1", "2", "12.5"}, {"P2", "100.25", "-3", ""}, {"P3", "0", "0", "n/a"},
                      {"P4", "5", "5", "1"}, {"P5", "6", "7", "2"}});
  std::vector<std::pair<int, int>> progress;
  ApplyAffineToGrid(kForward, [&](int pos, int max) { progress.emplace_back(pos, max); }, g.source, g.target,
                    {"10", "1", "0", "20", "0", "1"});
  EXPECT_EQ(g.target.RowCount(), 6);
  EXPECT_EQ(GridRows(g.target)[1], (std::vector<std::string>{"P1", "11.000", "22.000", "12.5"}));
  EXPECT_EQ(GridRows(g.target)[2], (std::vector<std::string>{"P2", "110.250", "17.000", ""}));
  EXPECT_EQ(GridRows(g.target)[3], (std::vector<std::string>{"P3", "10.000", "20.000", "n/a"}));
  EXPECT_EQ(progress.back(), std::make_pair(0, 6));
  EXPECT_EQ(progress[progress.size() - 2], std::make_pair(5, 6));
}

// Forward then inverse reproduces eastings and northings within the rounding
// of the target to the distance decimals (scaled up by 1 / k on the way back).
void ExpectRoundTrip(const Rows& source, const StringGridModel& back, double tolerance, const std::string& what) {
  ASSERT_EQ(back.RowCount(), static_cast<int>(source.size())) << what;
  for (size_t r = 1; r < source.size(); ++r) {
    const int row = static_cast<int>(r);
    EXPECT_EQ(back.Cell(0, row), source[r][0]) << what;
    EXPECT_EQ(back.Cell(3, row), source[r][3]) << what;
    for (int c = 1; c <= 2; ++c)
      EXPECT_NEAR(std::stod(back.Cell(c, row)), std::stod(source[r][static_cast<size_t>(c)]), tolerance)
          << what << " row " << r;
  }
}

TEST(GridTransformation, ForwardThenInverseGivesTheSourceBack) {
  const Rows points{kHeader, {"A", "512345.678", "4412345.123", "10"}, {"B", "-12.500", "0.001", "11"},
                    {"C", "1000000.000", "9999999.999", "12"}};
  const std::array<std::string, 6> affine{"-1234.5", "0.99987", "0.0123", "987.25", "-0.0123", "1.00021"};
  GridPair g;
  FillGrid(g.source, points);
  ApplyAffineToGrid(kForward, nullptr, g.source, g.target, affine);
  StringGridModel back(4, 9);
  ApplyAffineToGrid(kInverse, nullptr, back, g.target, affine);
  ExpectRoundTrip(points, back, 0.0011, "affine");

  const struct {
    std::array<std::string, 4> labels;
    double tolerance;
  } similarity[] = {{{"-1234.5", "987.25", "1.5", "1.0002"}, 0.0011},
                    {{"100", "200", "90", "1"}, 0.0011},
                    {{"100", "200", "-90", "0.5"}, 0.0021},
                    {{"0", "0", "-45", "-1.4142135623731"}, 0.0011}};
  for (const auto& c : similarity) {
    ApplySimilarityToGrid(kForward, nullptr, g.source, g.target, c.labels);
    StringGridModel again(4, 9);
    ApplySimilarityToGrid(kInverse, nullptr, again, g.target, c.labels);
    ExpectRoundTrip(points, again, c.tolerance, "similarity " + c.labels[2]);
  }
}

TEST(GridTransformation, SimilarityQuarterTurn) {
  GridPair g;
  FillGrid(g.source, {kHeader, {"1", "1", "0", ""}, {"2", "0", "1", ""}});
  ApplySimilarityToGrid(kForward, nullptr, g.source, g.target, {"0", "0", "90", "1"});
  EXPECT_EQ(GridRows(g.target)[1], (std::vector<std::string>{"1", "0.000", "-1.000", ""}));
  EXPECT_EQ(GridRows(g.target)[2], (std::vector<std::string>{"2", "1.000", "0.000", ""}));
  // The inverse divides by a^2 + b^2, not by a, so a quarter turn comes back exactly.
  StringGridModel back(4, 9);
  ApplySimilarityToGrid(kInverse, nullptr, back, g.target, {"0", "0", "90", "1"});
  EXPECT_EQ(GridRows(back)[1], (std::vector<std::string>{"1", "1.000", "0.000", ""}));
  EXPECT_EQ(GridRows(back)[2], (std::vector<std::string>{"2", "0.000", "1.000", ""}));
}

TEST(GridTransformation, EmptyRowsAreSkippedAndABadCellNamesItsRow) {
  GridPair g;
  FillGrid(g.source, {kHeader, {"", "", "", ""}, {"P2", "1", "2", "3"}, {"", " ", "", ""}, {"P4", "7", "x7", ""},
                      {"P5", "1", "1", ""}});
  try {
    ApplyAffineToGrid(kForward, nullptr, g.source, g.target, {"0", "1", "0", "0", "0", "1"});
    FAIL() << "a cell that is not a number must stop the run";
  } catch (const GridCellError& e) {
    EXPECT_EQ(e.row(), 4);
    EXPECT_STREQ(e.what(), "Row 4: 'x7' is not a valid floating point value");
  }
  const Rows rows = GridRows(g.target);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"P2", "1.000", "2.000", "3"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(rows[5], (std::vector<std::string>{"", "", "", ""}));
}

TEST(GridTransformation, MissingParametersAndUnknownDirectionsWriteNothing) {
  GridPair g;
  FillGrid(g.source, {kHeader, {"P1", "1", "2", "3"}});
  EXPECT_THROW(ApplyAffineToGrid(kForward, nullptr, g.source, g.target, {"", "", "", "", "", ""}),
               ParameterTextError);
  EXPECT_THROW(ApplySimilarityToGrid(kInverse, nullptr, g.source, g.target, {"1", "2", "abc", "1"}),
               ParameterTextError);
  ApplyAffineToGrid(13, nullptr, g.source, g.target, {"1", "1", "0", "1", "0", "1"});
  EXPECT_EQ(g.target.RowCount(), 9);
  EXPECT_EQ(g.target.Cell(1, 1), "");
}

}  // namespace
