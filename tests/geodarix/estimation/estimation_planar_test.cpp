// Two-dimensional affine and similarity estimation: parameters, report texts
// byte for byte, singular control points and unreadable cells.
#include <gtest/gtest.h>

#include <cmath>

#include "estimation_test_support.h"
#include "geodarix/estimation/AffineEstimation.h"
#include "geodarix/estimation/SimilarityEstimation.h"
#include "platform/NumberText.h"

namespace {

const std::vector<std::string> kHeader{"No", "X(E)old", "Y(N)old", "X(E)new", "Y(N)new"};

// Control points that fit X' = 1000 + 2 X + 0.5 Y, Y' = 2000 - 0.5 X + 2 Y exactly.
Rows AffinePoints(int count) {
  Rows rows{kHeader};
  for (int i = 0; i < count; ++i) {
    const long double x = (i % 4) * 100.0L + i * 7;
    const long double y = (i / 4) * 100.0L + (i % 3) * 11;
    rows.push_back({"P" + IntToStr(i + 1), FloatToStrF(x, ffFixed, 18, 3), FloatToStrF(y, ffFixed, 18, 3),
                    FloatToStrF(1000 + 2 * x + 0.5L * y, ffFixed, 18, 3),
                    FloatToStrF(2000 - 0.5L * x + 2 * y, ffFixed, 18, 3)});
  }
  return rows;
}

TEST(AffineEstimation, ThreePointsGiveTheReportWithoutAdjustmentSections) {
  StringGridModel grid(5, 1);
  FillGrid(grid, {kHeader,
                  {"P1", "0.000", "0.000", "1000.000", "2000.000"},
                  {"P2", "100.000", "0.000", "1200.000", "1950.000"},
                  {"P3", "0.000", "100.000", "1050.000", "2200.000"}});
  const PlanarFit fit = EstimateAffine(grid);
  EXPECT_EQ(AffineReport(grid, fit),
            "SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT\n"
            "\n"
            "INPUT DATA; IDENTICAL CONTROL POINTS IN BOTH SYSTEM\n"
            "\n"
            "No\tX(E)old\tY(N)old\tX(E)new\tY(N)new\t\n"
            "P1\t0.000\t0.000\t1000.000\t2000.000\t\n"
            "P2\t100.000\t0.000\t1200.000\t1950.000\t\n"
            "P3\t0.000\t100.000\t1050.000\t2200.000\t\n"
            "\n"
            "TRANSFORMATION PARAMETERS\n"
            "\n"
            "A0:\t1000\n"
            "A1:\t2\n"
            "A2:\t0.5\n"
            "B0:\t2000\n"
            "B1:\t-0.5\n"
            "B2:\t2");
  const auto texts = AffineParameterTexts(fit);
  EXPECT_EQ(texts, (std::array<std::string, 6>{"1000", "2", "0.5", "2000", "-0.5", "2"}));
}

TEST(AffineEstimation, TenPointsListAdjustedCoordinatesAndZeroResiduals) {
  StringGridModel grid(5, 1);
  const Rows rows = AffinePoints(10);
  FillGrid(grid, rows);
  const std::string report = AffineReport(grid, EstimateAffine(grid));

  std::vector<std::string> expected{"SIX PARAMETER 2-D GENERAL AFFINE TRANSFORMATION CALCULATION REPORT", "",
                                    "INPUT DATA; IDENTICAL CONTROL POINTS IN BOTH SYSTEM", ""};
  for (const auto& row : rows) {
    std::string line;
    for (const auto& cell : row) line += cell + "\t";
    expected.push_back(line);
  }
  expected.insert(expected.end(), {"", "ADJUSTED COORDINATES", ""});
  for (size_t i = 1; i < rows.size(); ++i) expected.push_back(rows[i][0] + "\t" + rows[i][3] + "\t" + rows[i][4]);
  expected.insert(expected.end(), {"", "RESIDUALS OF TARGET COORDINATES", ""});
  for (size_t i = 1; i < rows.size(); ++i) expected.push_back(rows[i][0] + "\t0.000\t0.000");
  expected.insert(expected.end(), {"", "TRANSFORMATION PARAMETERS", "", "A0:\t1000", "A1:\t2", "A2:\t0.5",
                                   "B0:\t2000", "B1:\t-0.5", "B2:\t2"});
  EXPECT_EQ(report, JoinLines(expected));
}

TEST(AffineEstimation, DistanceDecimalsShapeAdjustedValuesButNotParameters) {
  const FixedPrecision five(5, 8, 4);
  ScopedPrecisionProvider scoped(five);
  StringGridModel grid(5, 1);
  FillGrid(grid, AffinePoints(4));
  const std::vector<std::string> lines = ReportLines(AffineReport(grid, EstimateAffine(grid)));
  EXPECT_EQ(lines[12], "P1\t1000.00000\t2000.00000");
  EXPECT_EQ(lines[19], "P1\t0.00000\t0.00000");
  EXPECT_EQ(lines.back(), "B2:\t2");
}

TEST(AffineEstimation, SourcePointsThatDoNotSpanThePlaneAreSingular) {
  const Rows cases[] = {
      // on one line, exact binary numbers
      {kHeader, {"1", "0", "0", "5", "5"}, {"2", "1", "1", "6", "6"}, {"3", "2", "2", "7", "7"},
       {"4", "3", "3", "8", "8"}},
      // on one line, decimal fractions that binary numbers only approximate
      {kHeader, {"1", "0.1", "0.2", "5", "5"}, {"2", "0.3", "0.6", "6", "6"}, {"3", "0.7", "1.4", "7", "7"},
       {"4", "1.1", "2.2", "8", "8"}},
      // coincident
      {kHeader, {"1", "512.25", "440.5", "5", "5"}, {"2", "512.25", "440.5", "6", "6"},
       {"3", "512.25", "440.5", "7", "7"}},
  };
  for (const Rows& rows : cases) {
    StringGridModel grid(5, 1);
    FillGrid(grid, rows);
    EXPECT_THROW(EstimateAffine(grid), SingularNormalMatrix);
  }
}

TEST(AffineEstimation, EmptyOrTextCellsAreConversionErrors) {
  StringGridModel empty(5, 9);  // the grid as it is before any load
  EXPECT_THROW(EstimateAffine(empty), ConversionError);
  StringGridModel grid(5, 1);
  FillGrid(grid, {kHeader, {"1", "0", "0", "5", "5"}, {"2", "1", "x", "6", "6"}, {"3", "2", "0", "7", "7"}});
  EXPECT_THROW(EstimateAffine(grid), ConversionError);
}

TEST(SimilarityEstimation, RotationAndScaleFromTheLinearUnknowns) {
  struct Case {
    long double a, b;
    const char* degrees;
    const char* scale;
  } cases[] = {
      {0, 2, "90", "2"},
      {0, -2, "90", "-2"},
      {0.9996L, 0, "0", "0.9996"},
      {-1, 1, "-45", "-1.4142135623731"},
      {1, 0, "0", "1"},
  };
  for (const Case& c : cases) {
    const SimilarityRotation r = SimilarityRotationOf(c.a, c.b);
    EXPECT_EQ(FloatToStr(r.degrees), c.degrees) << c.a << " " << c.b;
    EXPECT_EQ(FloatToStr(r.scale), c.scale) << c.a << " " << c.b;
  }
}

TEST(SimilarityEstimation, TwoPointsOfAPureShiftGiveTheShiftAndNoAdjustment) {
  StringGridModel grid(5, 1);
  FillGrid(grid, {kHeader, {"A", "0.000", "0.000", "100.000", "200.000"},
                  {"B", "100.000", "50.000", "200.000", "250.000"}});
  const PlanarFit fit = EstimateSimilarity(grid);
  EXPECT_NEAR(static_cast<double>(fit.x[0]), 100, 1e-12);
  EXPECT_NEAR(static_cast<double>(fit.x[1]), 200, 1e-12);
  EXPECT_NEAR(static_cast<double>(fit.x[2]), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.x[3]), 0, 1e-15);
  const std::vector<std::string> lines = ReportLines(SimilarityReport(grid, fit));
  EXPECT_EQ(lines.size(), 4u + 3u + 3u + 4u);
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "TRANSFORMATION PARAMETERS");
  EXPECT_EQ(lines[10], "X Origin:\t100");
  EXPECT_EQ(lines[11], "Y origin:\t200");
  EXPECT_EQ(lines[12].substr(0, 10), "Rotation:\t");
  EXPECT_EQ(lines[13].substr(0, 11), "Scl. Fact:\t");
}

TEST(SimilarityEstimation, ThreePointsReportByteForByte) {
  // X' = 10 + 1.2 X + 1.6 Y, Y' = 20 - 1.6 X + 1.2 Y: scale 2, rotation atan(4/3).
  StringGridModel grid(5, 1);
  FillGrid(grid, {kHeader,
                  {"S1", "0.000", "0.000", "10.000", "20.000"},
                  {"S2", "1.000", "0.000", "11.200", "18.400"},
                  {"S3", "0.000", "1.000", "11.600", "21.200"}});
  EXPECT_EQ(SimilarityReport(grid, EstimateSimilarity(grid)),
            "4 PARAMETERS 2-D SIMILARITY TRANSFORMATION CALCULATION REPORT\n"
            "\n"
            "INPUT DATA; IDENTICAL CONTROL POINTS IN BOTH SYSTEM\n"
            "\n"
            "No\tX(E)old\tY(N)old\tX(E)new\tY(N)new\t\n"
            "S1\t0.000\t0.000\t10.000\t20.000\t\n"
            "S2\t1.000\t0.000\t11.200\t18.400\t\n"
            "S3\t0.000\t1.000\t11.600\t21.200\t\n"
            "\n"
            "ADJUSTED COORDINATES\n"
            "\n"
            "S1\t10.000\t20.000\n"
            "S2\t11.200\t18.400\n"
            "S3\t11.600\t21.200\n"
            "\n"
            "RESIDUALS OF TARGET COORDINATES\n"
            "\n"
            "S1\t0.000\t0.000\n"
            "S2\t0.000\t0.000\n"
            "S3\t0.000\t0.000\n"
            "\n"
            "TRANSFORMATION PARAMETERS\n"
            "\n"
            "X Origin:\t10\n"
            "Y origin:\t20\n"
            "Rotation:\t53.130102354156\n"
            "Scl. Fact:\t2");
}

TEST(SimilarityEstimation, CoincidentSourcePointsAreSingular) {
  StringGridModel grid(5, 1);
  FillGrid(grid, {kHeader, {"A", "5", "5", "100", "200"}, {"B", "5", "5", "101", "201"}});
  EXPECT_THROW(EstimateSimilarity(grid), SingularNormalMatrix);
}

}  // namespace
