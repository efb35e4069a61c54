// Inverse three-dimensional Helmert estimation: parameters for identity,
// shift, scale and rotation fixtures, the report layout, singular points.
#include <gtest/gtest.h>

#include <cmath>

#include "estimation_test_support.h"
#include "geodarix/estimation/ForwardParameterText.h"
#include "geodarix/estimation/HelmertEstimation.h"
#include "platform/NumberText.h"

namespace {

const std::vector<std::string> kHeader{"No", "Xwgs", "Ywgs", "Zwgs", "Xloc", "Yloc", "Zloc"};
const ReportEllipsoid kWgs84{6378137.0L, 1 / 298.257223563L};

// Local points around Istanbul and their WGS 84 counterparts under
// WGS = (1 + ppm 1e-6) R3(rz) local + shift (small-angle R3 is exact enough here).
Rows HelmertRows(long double ppm, long double rzSeconds, const long double shift[3], int count = 5) {
  const long double base[][3] = {{4208830.0L, 2334850.0L, 4171267.0L}, {4500000.0L, 2000000.0L, 3900000.0L},
                                 {3900000.0L, 2700000.0L, 4300000.0L}, {4400000.0L, 2600000.0L, 3800000.0L},
                                 {4000000.0L, 2100000.0L, 4450000.0L}};
  const long double rz = rzSeconds / 3600 * 3.141592653589793L / 180;
  const long double s = 1 + ppm * 1e-6L;
  Rows rows{kHeader};
  for (int i = 0; i < count; ++i) {
    const long double* p = base[i];
    const long double w[3] = {s * (std::cos(rz) * p[0] + std::sin(rz) * p[1]) + shift[0],
                              s * (-std::sin(rz) * p[0] + std::cos(rz) * p[1]) + shift[1], s * p[2] + shift[2]};
    std::vector<std::string> row{"H" + IntToStr(i + 1)};
    for (int k = 0; k < 3; ++k) row.push_back(FloatToStrF(w[k], ffFixed, 18, 3));
    for (int k = 0; k < 3; ++k) row.push_back(FloatToStrF(p[k], ffFixed, 18, 3));
    rows.push_back(row);
  }
  return rows;
}

struct Estimated {
  HelmertParameterTexts boxes;
  std::vector<std::string> report;
};

Estimated Estimate(const Rows& rows) {
  StringGridModel grid(7, 1);
  FillGrid(grid, rows);
  const auto points = ReadHelmertControlPoints(grid);
  const HelmertFit fit = FitHelmert(points);
  Estimated e{HelmertBoxTexts(fit), {}};
  e.report = ReportLines(HelmertReport(grid, points, fit, e.boxes, kWgs84));
  return e;
}

TEST(HelmertEstimation, BoxesShowTheNegatedUnknowns) {
  const long double none[3] = {0, 0, 0};
  const long double shift[3] = {-84.123, 102.5, -129.75};
  struct Case {
    Rows rows;
    HelmertParameterTexts expected;
  } cases[] = {
      {HelmertRows(0, 0, none), {"0.000", "0.0000", "0.0000", "0.0000", "0.000", "0.000", "0.000"}},
      {HelmertRows(0, 0, shift), {"0.000", "0.0000", "0.0000", "0.0000", "84.123", "-102.500", "129.750"}},
      {HelmertRows(10, 1, none), {"-10.000", "0.0000", "0.0000", "-1.0000", "0.000", "0.000", "0.000"}},
  };
  // Coordinates rounded to millimetres leave a little noise in the last decimals.
  auto near = [](const std::string& got, const std::string& expected, double tolerance) {
    EXPECT_NEAR(std::stod(got), std::stod(expected), tolerance) << got << " vs " << expected;
  };
  for (const Case& c : cases) {
    const HelmertParameterTexts b = Estimate(c.rows).boxes;
    near(b.scale, c.expected.scale, 0.01);
    near(b.rx, c.expected.rx, 0.001);
    near(b.ry, c.expected.ry, 0.001);
    near(b.rz, c.expected.rz, 0.001);
    near(b.dx, c.expected.dx, 0.01);
    near(b.dy, c.expected.dy, 0.01);
    near(b.dz, c.expected.dz, 0.01);
    EXPECT_EQ(b.scale.size() - b.scale.find('.'), 4u);  // distance decimals
    EXPECT_EQ(b.rz.size() - b.rz.find('.'), 5u);        // seconds decimals
  }
}

TEST(HelmertEstimation, ThreePointReportByteForByte) {
  const long double shift[3] = {1, 2, 3};
  const Rows rows = HelmertRows(0, 0, shift, 3);
  StringGridModel grid(7, 1);
  FillGrid(grid, rows);
  const auto points = ReadHelmertControlPoints(grid);
  const HelmertFit fit = FitHelmert(points);
  // Ellipsoidal coordinates from GeographicLib's CartConvert -r, rounded to
  // the default 8 and 3 decimals.
  EXPECT_EQ(HelmertReport(grid, points, fit, HelmertBoxTexts(fit), kWgs84),
            "INVERSE 3-D HELMERT SOLUTION WITH LEAST SQUARE CALCULATION REPORT\n"
            "\n"
            "INITIAL CONTROL POINTS IN CARTESIAN COORDINATE SYSTEM\n"
            "No\tXwgs\tYwgs\tZwgs\tXloc\tYloc\tZloc\t\n"
            "H1\t4208831.000\t2334852.000\t4171270.000\t4208830.000\t2334850.000\t4171267.000\t\n"
            "H2\t4500001.000\t2000002.000\t3900003.000\t4500000.000\t2000000.000\t3900000.000\t\n"
            "H3\t3900001.000\t2700002.000\t4300003.000\t3900000.000\t2700000.000\t4300000.000\t\n"
            "\n"
            "ADJUSTED WGS-84 ECEF COORDINATES\n"
            "H1\t4208831.000\t2334852.000\t4171270.000\n"
            "H2\t4500001.000\t2000002.000\t3900003.000\n"
            "H3\t3900001.000\t2700002.000\t4300003.000\n"
            "\n"
            "STANDARD DEVIATIONS OF ADJUSTED ECEF COORDINATES\n"
            "H1\t0.000\t0.000\t0.000\n"
            "H2\t0.000\t0.000\t0.000\n"
            "H3\t0.000\t0.000\t0.000\n"
            "\n"
            "RESIDUALS OF WGS-84 CARTESIAN COORDINATES\n"
            "H1\t0.000\t0.000\t0.000\t\n"
            "H2\t0.000\t0.000\t0.000\t\n"
            "H3\t0.000\t0.000\t0.000\t\n"
            "\n"
            "ADJUSTED WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)\n"
            "H1\t41.10445772\t29.01935396\t150.130\n"
            "H2\t38.56826386\t23.96250551\t-88145.452\n"
            "H3\t42.38348021\t34.69516652\t33882.609\n"
            "\n"
            "INITIAL WGS-84 ELLIPSOIDAL COORDINATES (DECIMAL DEGREES & METERS)\n"
            "H1\t41.10445772\t29.01935396\t150.130\n"
            "H2\t38.56826386\t23.96250551\t-88145.452\n"
            "H3\t42.38348021\t34.69516652\t33882.609\n"
            "\n"
            "RESIDUALS OF ELLIPSOIDAL COORDINATES (METERS)\n"
            "H1\t0.000\t0.000\t0.000\n"
            "H2\t0.000\t0.000\t0.000\n"
            "H3\t0.000\t0.000\t0.000\n"
            "\n"
            "ESTIMATED TRANSFORMATION PARAMETERS\n"
            "Scale Diff:\t0.000 ppm\n"
            "X Rotation:\t0.0000 ''\n"
            "Y Rotation:\t0.0000 ''\n"
            "Z Rotation:\t0.0000 ''\n"
            "X Shifting:\t-1.000 m\n"
            "Y Shifting:\t-2.000 m\n"
            "Z Shifting:\t-3.000 m\n"
            "PLEASE TEST THE PARAMETERS BEFORE USE");
}

TEST(HelmertEstimation, NoisyPointsGiveResidualsAndStandardDeviations) {
  const long double none[3] = {0, 0, 0};
  Rows rows = HelmertRows(0, 0, none);
  rows[2][1] = FloatToStrF(std::stold(rows[2][1]) + 0.05L, ffFixed, 18, 3);
  StringGridModel grid(7, 1);
  FillGrid(grid, rows);
  const HelmertFit fit = FitHelmert(ReadHelmertControlPoints(grid));
  // v = adjusted - observed for every coordinate, and the residuals sum to zero
  // per axis because the shifts are unknowns.
  long double sumX = 0;
  for (size_t i = 0; i < fit.residuals.size(); i += 3) sumX += fit.residuals[i];
  EXPECT_NEAR(static_cast<double>(sumX), 0, 1e-9);
  EXPECT_LT(fit.residuals[3], 0);
  for (long double s : fit.sigma) EXPECT_GT(s, 0);
}

TEST(HelmertEstimation, CollinearOrCoincidentPointsAreSingular) {
  const Rows cases[] = {
      {kHeader, {"1", "1", "1", "1", "0", "0", "0"}, {"2", "2", "2", "2", "1", "1", "1"},
       {"3", "3", "3", "3", "2", "2", "2"}, {"4", "4", "4", "4", "3", "3", "3"}},
      {kHeader, {"1", "4208830.1", "2334850.2", "4171267.3", "4208830.1", "2334850.2", "4171267.3"},
       {"2", "4208830.1", "2334850.2", "4171267.3", "4208830.1", "2334850.2", "4171267.3"},
       {"3", "4208830.1", "2334850.2", "4171267.3", "4208830.1", "2334850.2", "4171267.3"}},
  };
  for (const Rows& rows : cases) {
    StringGridModel grid(7, 1);
    FillGrid(grid, rows);
    EXPECT_THROW(FitHelmert(ReadHelmertControlPoints(grid)), SingularNormalMatrix);
  }
}

TEST(HelmertEstimation, ForwardParameterTextIsTheNegatedNumberWithTheSameDecimals) {
  const std::pair<const char*, const char*> cases[] = {
      {"84.123", "-84.123"}, {"-102.500", "102.500"}, {"0.000", "0.000"},  {"0.0000", "0.0000"},
      {"0.0001", "-0.0001"}, {"-10.000", "10.000"},   {"INF", "-INF"},     {"-INF", "INF"},
      {"NAN", "NAN"},        {"1.5E20", "-1.5E20"},   {"", ""},
  };
  for (const auto& [box, forward] : cases) EXPECT_EQ(ForwardParameterText(box), forward) << box;
  // The same text as formatting the forward value itself.
  for (long double v : {84.1234L, -0.00049L, 0.0005L, 12345.6785L})
    EXPECT_EQ(ForwardParameterText(FloatToStrF(-v, ffFixed, 18, 3)), FloatToStrF(v, ffFixed, 18, 3)) << v;
}

}  // namespace
