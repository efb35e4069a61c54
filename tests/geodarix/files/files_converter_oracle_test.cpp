// The whole-file converter against tools nobody here wrote, on seeded files:
// PROJ's cs2cs (Transverse Mercator forward and inverse) and cct pipelines
// (geocentric, coordinate-frame Helmert, geographic) for the datum and ECEF
// variants, and Python's fractions evaluating the planar formulas exactly.
// A point the core cannot convert is left out and not counted.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <random>

#include "geodarix/files/CoordinateFileConverter.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "tests/geodesy/OracleTool.h"

namespace {

// Datum 1 WGS 84, datum 2 International 1924 with its shift towards WGS 84.
const char* const kDatums =
    "6378137 0.0033528106647474805 0 0 0 0 0 0 0 6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 "
    "-102.315 -129.879";
const char* const kDatumsReversed =
    "6378388 0.003367003367003367 -1.32 0.41 -0.23 1.12 -84.003 -102.315 -129.879 6378137 0.0033528106647474805 "
    "0 0 0 0 0 0 0";
// International 1924 on both sides without a shift: the TM pair alone.
const char* const kIntlBoth =
    "6378388 0.003367003367003367 0 0 0 0 0 0 0 6378388 0.003367003367003367 0 0 0 0 0 0 0";
const char* const kIntlEllipsoids = "6378388 0.003367003367003367 6378388 0.003367003367003367";
const char* const kTm = "27 0 0.9996 500000 0";

const std::string kWgsCart = " +step +proj=cart +ellps=WGS84";
const std::string kIntlCart = " +step +proj=cart +a=6378388 +f=0.003367003367003367";
const std::string kHelmert =
    " +step +proj=helmert +convention=coordinate_frame +exact +x=-84.003 +y=-102.315 +z=-129.879 +rx=0.41 "
    "+ry=-0.23 +rz=1.12 +s=-1.32";
const std::string kInvHelmert =
    " +step +inv +proj=helmert +convention=coordinate_frame +exact +x=-84.003 +y=-102.315 +z=-129.879 +rx=0.41 "
    "+ry=-0.23 +rz=1.12 +s=-1.32";
const std::string kTmercArgs = "+proj=tmerc +lon_0=27 +lat_0=0 +k_0=0.9996 +x_0=500000 +y_0=0 +a=6378388 +rf=297";

struct Point {
  std::string name;
  std::vector<double> values;
};

class ConverterOracle : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

  // Converts `input` and returns the written points by name.
  std::map<std::string, std::vector<double>> Convert(FileConversion conversion, const std::string& datums,
                                                     const std::string& input, int64_t expectedPoints,
                                                     const std::string& ellipsoids = kIntlEllipsoids) {
    const std::string in = Path("in.txt"), out = Path("out.txt");
    EXPECT_TRUE(WriteFileAtomic(in, input));
    FileConversionJob job;
    job.conversion = conversion;
    job.inputPath = in;
    job.outputPath = out;
    job.params = {datums, kTm, ellipsoids};
    job.decimals = {4, 10, 6, 4};
    job.threads = 3;
    const FileConversionResult result = ConvertCoordinateFile(job);
    EXPECT_EQ(result.status, FileConversionStatus::kConverted);
    EXPECT_EQ(result.pointsWritten, expectedPoints);
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(out, bytes));
    std::map<std::string, std::vector<double>> points;
    for (const std::string& line : SplitLines(bytes)) {
      const size_t tab = line.find('\t');
      points[line.substr(0, tab)] = oracle::Numbers(line.substr(tab + 1));
    }
    EXPECT_EQ(static_cast<int64_t>(points.size()), expectedPoints);
    return points;
  }

  // Compares each point with the oracle's line of the same index; `order` maps
  // oracle columns to ours.
  void Expect(const std::vector<Point>& points, const std::map<std::string, std::vector<double>>& ours,
              const std::vector<std::string>& oracleLines, const std::vector<int>& order,
              const std::vector<double>& tolerances) {
    ASSERT_EQ(oracleLines.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      const auto found = ours.find(points[i].name);
      if (found == ours.end()) continue;  // a point left out (checked by the count)
      const std::vector<double> theirs = oracle::Numbers(oracleLines[i]);
      ASSERT_GE(theirs.size(), order.size()) << oracleLines[i];
      for (size_t k = 0; k < order.size(); ++k) {
        ASSERT_GT(found->second.size(), k);
        EXPECT_NEAR(found->second[k], theirs[static_cast<size_t>(order[k])], tolerances[k])
            << points[i].name << " value " << k;
      }
    }
  }

  QTemporaryDir dir_;
};

// Seeded geographic points within 2.5 degrees of the central meridian 27,
// with 8 decimals so that the converter's rounding to its decimals changes
// nothing the oracle does not see.
std::vector<Point> GeographicPoints(int count) {
  std::mt19937 random(20261212);
  std::uniform_real_distribution<double> lat(36, 42), lon(24.5, 29.5), h(-50, 500);
  std::vector<Point> points;
  for (int i = 0; i < count; ++i) {
    const double la = std::round(lat(random) * 1e8) / 1e8;
    const double lo = std::round(lon(random) * 1e8) / 1e8;
    const double he = std::round(h(random) * 1e3) / 1e3;
    points.push_back({"P" + std::to_string(i), {la, lo, he}});
  }
  return points;
}

std::string Text(double value, int decimals) { return FloatToStrF(value, ffFixed, 18, decimals); }

// The points as our named lines with `separator`, and as cct's "lon lat h t" lines.
void GeographicTexts(const std::vector<Point>& points, char separator, std::string& ours, std::string& lonLatH) {
  for (const Point& p : points) {
    ours += p.name + separator + Text(p.values[0], 8) + separator + Text(p.values[1], 8) + separator +
            Text(p.values[2], 3) + "\n";
    lonLatH += Text(p.values[1], 8) + " " + Text(p.values[0], 8) + " " + Text(p.values[2], 3) + " 0\n";
  }
}

TEST_F(ConverterOracle, TransverseMercatorPairAgainstCs2cs) {
  REQUIRE_ORACLE("cs2cs");
  const std::vector<Point> points = GeographicPoints(2000);
  std::string ours, lonLat;
  for (const Point& p : points) {
    ours += p.name + " " + Text(p.values[0], 8) + " " + Text(p.values[1], 8) + " " + Text(p.values[2], 3) + "\n";
    lonLat += Text(p.values[1], 8) + " " + Text(p.values[0], 8) + "\n";
  }
  const auto grid = Convert(FileConversion::kGeographicToGrid, kIntlBoth, ours, 2000);
  const std::string cs2cs = "cs2cs -f %.6f +proj=longlat +a=6378388 +rf=297 +no_defs +to " + kTmercArgs;
  Expect(points, grid, oracle::Run(cs2cs, lonLat), {0, 1}, {1e-3, 1e-3});
  for (const Point& p : points) EXPECT_EQ(grid.at(p.name).at(2), std::round(p.values[2] * 1e4) / 1e4);

  // Back from the grid: the oracle's own eastings and northings, 4 decimals.
  std::string gridText, en;
  std::vector<Point> gridPoints;
  for (const Point& p : points) {
    const std::vector<double>& v = grid.at(p.name);
    gridText += p.name + " " + Text(v[0], 4) + " " + Text(v[1], 4) + "\n";
    en += Text(v[0], 4) + " " + Text(v[1], 4) + "\n";
    gridPoints.push_back({p.name, {}});
  }
  gridText += "Z 0 0 5\n";  // 0,0 is skipped on this tab
  const auto geographic = Convert(FileConversion::kGridToGeographic, kIntlBoth, gridText, 2000);
  Expect(gridPoints, geographic, oracle::Run("cs2cs -I -f %.12f +proj=longlat +a=6378388 +rf=297 +no_defs +to " + kTmercArgs, en),
         {1, 0}, {2e-8, 2e-8});
}

TEST_F(ConverterOracle, DatumShiftBothWaysAgainstCct) {
  REQUIRE_ORACLE("cct");
  const std::vector<Point> points = GeographicPoints(2000);
  std::string ours, lonLatH;
  GeographicTexts(points, ',', ours, lonLatH);
  const auto forward = Convert(FileConversion::kGeographicToGeographic, kDatums, ours, 2000);
  Expect(points, forward,
         oracle::Run("cct -d 12 +proj=pipeline" + kWgsCart + kInvHelmert + " +step +inv" + kIntlCart.substr(6), lonLatH),
         {1, 0, 2}, {2e-8, 2e-8, 1e-3});
  const auto reverse = Convert(FileConversion::kGeographicToGeographic, kDatumsReversed, ours, 2000);
  Expect(points, reverse,
         oracle::Run("cct -d 12 +proj=pipeline" + kIntlCart + kHelmert + " +step +inv +proj=cart +ellps=WGS84", lonLatH),
         {1, 0, 2}, {2e-8, 2e-8, 1e-3});
}

TEST_F(ConverterOracle, EcefVariantsAgainstCct) {
  REQUIRE_ORACLE("cct");
  const std::vector<Point> points = GeographicPoints(1500);
  std::string ours, lonLatH;
  GeographicTexts(points, '\t', ours, lonLatH);
  const auto ecef = Convert(FileConversion::kGeographicToEcef, kDatums, ours, 1500);
  Expect(points, ecef, oracle::Run("cct -d 6 +proj=pipeline" + kWgsCart + kInvHelmert, lonLatH), {0, 1, 2},
         {1e-3, 1e-3, 1e-3});

  // ECEF of datum 2 back to geographic and to ECEF of datum 1; the centre of
  // the earth has no geographic position and is left out.
  std::string xyzOurs, xyz;
  std::vector<Point> xyzPoints;
  for (const Point& p : points) {
    const std::vector<double>& v = ecef.at(p.name);
    xyzOurs += p.name + " " + Text(v[0], 4) + " " + Text(v[1], 4) + " " + Text(v[2], 4) + "\n";
    xyz += Text(v[0], 4) + " " + Text(v[1], 4) + " " + Text(v[2], 4) + " 0\n";
    xyzPoints.push_back({p.name, {}});
  }
  const auto geographic = Convert(FileConversion::kEcefToGeographic, kDatums, xyzOurs, 1500);
  Expect(xyzPoints, geographic,
         oracle::Run("cct -d 12 +proj=pipeline" + kHelmert + " +step +inv +proj=cart +ellps=WGS84", xyz), {1, 0, 2},
         {2e-8, 2e-8, 1e-3});
  const auto back = Convert(FileConversion::kEcefToEcef, kDatums, xyzOurs, 1500);
  Expect(xyzPoints, back, oracle::Run("cct -d 6 +proj=pipeline" + kHelmert, xyz), {0, 1, 2}, {1e-3, 1e-3, 1e-3});

  // Without a shift the centre of the earth stays the centre, which has no
  // geographic position: that point is left out and not counted.
  const std::string wgs = std::string(kDatums).substr(0, std::string(kDatums).find(" 6378388")) + " " +
                          std::string(kDatums).substr(0, std::string(kDatums).find(" 6378388"));
  const auto plain = Convert(FileConversion::kEcefToGeographic, wgs, xyzOurs + "C 0 0 0\n", 1500);
  EXPECT_EQ(plain.count("C"), 0u);
  Expect(xyzPoints, plain, oracle::Run("cct -d 12 +proj=pipeline +step +inv +proj=cart +ellps=WGS84", xyz), {1, 0, 2},
         {2e-8, 2e-8, 1e-3});
}

// cct takes whole turns off a longitude of +-400 and refuses longitudes too
// large to reduce ("Invalid coordinate"); the converter does the same. (PROJ
// refuses from 10 radians, about 573 degrees, on; the converter reduces
// whatever keeps its digits, so the two part between there and 2^19 degrees.)
TEST_F(ConverterOracle, LongitudesBeyondATurnAgainstCct) {
  REQUIRE_ORACLE("cct");
  const char* const longitudes[] = {"400", "-400", "29.25", "1e15", "1e20", "-1e20", "1e308", "-1e308"};
  std::string ours;
  std::vector<Point> points;
  std::vector<std::string> cct;
  int64_t converted = 0;
  for (const char* longitude : longitudes) {
    const std::string name = "L" + std::string(longitude);
    ours += name + " 41.5 " + longitude + " 10\n";
    points.push_back({name, {}});
    const std::vector<std::string> lines = oracle::Run(
        "cct -d 6 +proj=pipeline" + kWgsCart + kInvHelmert + " 2>/dev/null", std::string(longitude) + " 41.5 10 0\n");
    const bool refused = lines.empty() || lines[0].find("TRANSFORMATION ERROR") != std::string::npos;
    cct.push_back(refused ? "" : lines[0]);
    converted += refused ? 0 : 1;
  }
  EXPECT_EQ(converted, 3);  // what cct makes of the table
  const auto ecef = Convert(FileConversion::kGeographicToEcef, kDatums, ours, converted);
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_EQ(ecef.count(points[i].name), cct[i].empty() ? 0u : 1u) << points[i].name;
  std::vector<Point> both;
  std::vector<std::string> bothCct;
  for (size_t i = 0; i < points.size(); ++i) {
    if (cct[i].empty()) continue;
    both.push_back(points[i]);
    bothCct.push_back(cct[i]);
  }
  Expect(both, ecef, bothCct, {0, 1, 2}, {1e-3, 1e-3, 1e-3});
}

// Python evaluates the planar formulas on the same numbers in exact
// fractions (the sine and cosine to 50 digits), rounds half away from zero and
// marks each text whose exact value lies within 1e-15 (relative) of a rounding
// tie, where extended precision may round either way.
const char* const kPlanarScript = R"PY(
import sys
from fractions import Fraction as F
import mpmath
mpmath.mp.dps = 50
model, direction = sys.argv[1], sys.argv[2]
p = [F(t) for t in sys.argv[3:]]
def text(v, d=4):
    scaled = abs(v) * 10**d
    whole = int(scaled)
    frac = scaled - whole
    tie = abs(frac - F(1, 2)) < F(1, 10**15) * max(scaled, 1)
    n = whole + (1 if frac >= F(1, 2) else 0)
    s = str(n).rjust(d + 1, '0')
    s = s[:-d] + '.' + s[-d:]
    if v < 0 and n != 0: s = '-' + s
    return s + ('~' if tie else '')
if model == 'affine':
    A0, A1, A2, B0, B1, B2 = p
    if direction == 'forward':
        f = lambda x, y: (A1*x + A0 + A2*y, B1*x + B0 + B2*y)
    else:
        det = A1*B2 - A2*B1
        c0, c1, c2 = (A2*B0 - B2*A0)/det, B2/det, -A2/det
        d0, d1, d2 = (B1*A0 - A1*B0)/det, -B1/det, A1/det
        f = lambda x, y: (c1*x + c0 + c2*y, d1*x + d0 + d2*y)
else:
    tx, ty, deg, k = p
    t = deg * F(3.141592653589793) / 180
    tm = mpmath.mpf(t.numerator) / t.denominator
    c, s = F(str(mpmath.cos(tm))), F(str(mpmath.sin(tm)))
    if direction == 'forward':
        f = lambda x, y: (k*(c*x + s*y) + tx, k*(-s*x + c*y) + ty)
    else:
        f = lambda x, y: ((c*(x-tx) - s*(y-ty)) / k, (s*(x-tx) + c*(y-ty)) / k)
for line in sys.stdin:
    name, x, y, h = line.split()
    X, Y = f(F(float(x)), F(float(y)))
    print(name, text(X), text(Y), text(F(float(h))))
)PY";

TEST_F(ConverterOracle, PlanarFormulasAgainstPythonFractions) {
  REQUIRE_ORACLE("python3");
  std::mt19937 random(7);
  std::uniform_real_distribution<double> e(400000, 600000), n(4000000, 4600000), h(-20, 300);
  std::string input;
  for (int i = 0; i < 3000; ++i)
    input += "Q" + std::to_string(i) + " " + Text(e(random), 3) + " " + Text(n(random), 3) + " " + Text(h(random), 3) + "\n";
  struct Case {
    const char* model;
    std::vector<std::string> labels;
  };
  const Case cases[] = {{"affine", {"1234.5678", "0.99987654", "0.0123456", "-987.654", "-0.0123789", "1.00012345"}},
                        {"similarity", {"-123.456", "789.012", "1.2345678", "0.9998765"}},
                        {"similarity", {"10", "-20", "90", "1"}}};
  const std::string in = Path("planar.txt");
  ASSERT_TRUE(WriteFileAtomic(in, input));
  for (const Case& c : cases) {
    for (const GridDirection direction : {kForward, kInverse}) {
      SCOPED_TRACE(std::string(c.model) + (direction == kForward ? " forward" : " reverse"));
      FileConversionJob job;
      job.conversion = FileConversion::kPlanar;
      job.inputPath = in;
      job.outputPath = Path("planar_out.txt");
      job.decimals.dist = 4;
      job.separator = ' ';
      job.planar = std::string(c.model) == "affine"
                       ? PlanarFileMap::Affine({c.labels[0], c.labels[1], c.labels[2], c.labels[3], c.labels[4], c.labels[5]},
                                               direction)
                       : PlanarFileMap::Similarity({c.labels[0], c.labels[1], c.labels[2], c.labels[3]}, direction);
      ASSERT_EQ(ConvertCoordinateFile(job).status, FileConversionStatus::kConverted);
      std::string bytes;
      ASSERT_TRUE(ReadWholeFile(job.outputPath, bytes));
      const std::vector<std::string> ours = SplitLines(bytes);
      std::string command = "python3 -c \"$(cat <<'EOF'\n" + std::string(kPlanarScript) + "\nEOF\n)\" " + c.model +
                            (direction == kForward ? " forward" : " reverse");
      for (const std::string& label : c.labels) command += " " + label;
      const std::vector<std::string> exact = oracle::Run(command, input);
      ASSERT_EQ(exact.size(), ours.size());
      int ties = 0;
      for (size_t i = 0; i < ours.size(); ++i) {
        std::istringstream a(ours[i]), b(exact[i]);
        for (std::string x, y; a >> x && b >> y;) {
          if (!y.empty() && y.back() == '~') {
            ++ties;
            continue;
          }
          EXPECT_EQ(x, y) << ours[i] << " | " << exact[i];
        }
      }
      EXPECT_LT(ties, 50);
    }
  }
}

}  // namespace
