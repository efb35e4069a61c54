// The eight single-point handlers and the eight grid batches against PROJ cct
// pipelines (cart, coordinate-frame Helmert with +exact, its inverse, inverse
// cart, tmerc with the TM window's parameters) on seeded points, and the angle
// toggles against GeographicLib's GeoConvert.
#include <QTemporaryFile>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>

#include "geodarix/AngleForms.h"
#include "geodarix/DatumBoxes.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TFormUnits.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/files/TStringGrid.h"
#include "geodarix_windows_fixture.h"
#include "geodesy/geodesy.h"
#include "platform/NumberText.h"
#include "tests/geodesy/OracleTool.h"

namespace {

// Runs `command` with `input` on its standard input; one vector of numbers per output line.
std::vector<std::vector<long double>> RunTool(const std::string& command, const std::string& input) {
  QTemporaryFile file;
  EXPECT_TRUE(file.open());
  file.write(input.data(), static_cast<qint64>(input.size()));
  file.flush();
  const std::string full = command + " < '" + file.fileName().toStdString() + "'";
  FILE* pipe = popen(full.c_str(), "r");
  std::vector<std::vector<long double>> lines;
  if (pipe == nullptr) return lines;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::istringstream words(buffer);
    std::vector<long double> numbers;
    std::string word;
    while (words >> word) {
      long double value = 0;
      if (TryStrToFloat(word, value)) numbers.push_back(value);
    }
    lines.push_back(numbers);
  }
  pclose(pipe);
  return lines;
}

struct Datum {
  const char* name;
  const char* a;
  const char* rf;
  const char* params[7];  // ds (ppm), rx, ry, rz (arc-seconds), dx, dy, dz (m)
};

const Datum kA = {
    "WGS84 LOCAL", "6378137", "298.257223563", {"0.8", "0.25", "-0.31", "0.42", "12.5", "-20.25", "31"}};
const Datum kB = {"ED50", "6378388", "297", {"-1.2", "0.15", "0.2", "-0.35", "-84", "-107", "-120"}};

std::string Cart(const Datum& d) { return std::string(" +step +proj=cart +a=") + d.a + " +rf=" + d.rf; }
std::string InvCart(const Datum& d) { return " +step +inv" + Cart(d).substr(6); }
std::string Helmert(const Datum& d, bool inverse) {
  return std::string(" +step") + (inverse ? " +inv" : "") + " +proj=helmert +x=" + d.params[4] +
         " +y=" + d.params[5] + " +z=" + d.params[6] + " +rx=" + d.params[1] + " +ry=" + d.params[2] +
         " +rz=" + d.params[3] + " +s=" + d.params[0] + " +convention=coordinate_frame +exact";
}
// Datum 1 -> WGS 84 -> datum 2 on ECEF coordinates.
std::string Shift(const Datum& from, const Datum& to) { return Helmert(from, false) + Helmert(to, true); }
std::string Pipeline(const std::string& steps) { return "cct -d 12 +proj=pipeline" + steps; }

constexpr const char* kCm = "33";
std::string Tmerc(const Datum& d) {
  return std::string(" +step +proj=tmerc +a=") + d.a + " +rf=" + d.rf + " +lon_0=" + kCm +
         " +lat_0=5 +k_0=0.9996 +x_0=500000 +y_0=100";
}

struct Point {
  long double lat, lon, h;
};

// Latitudes within +-latMax, longitudes within lonSpread of lonCentre.
std::vector<Point> SeededPoints(int count, double latMax, long double lonCentre, long double lonSpread) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> lat(-latMax, latMax), lon(-1, 1), h(-100, 3000);
  std::vector<Point> points;
  for (int i = 0; i < count; ++i)
    points.push_back({lat(random), lonCentre + lonSpread * lon(random), std::round(h(random) * 1000) / 1000});
  return points;
}

std::string Fixed(long double value, int decimals) { return FloatToStrF(value, ffFixed, 18, decimals); }

// Compares in extended precision (EXPECT_NEAR would round to double).
::testing::AssertionResult Near(long double value, long double expected, long double tolerance) {
  if (std::fabs(value - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << FloatToStr(value) << " differs from " << FloatToStr(expected) << " by "
         << FloatToStr(std::fabs(value - expected)) << ", more than " << FloatToStr(tolerance);
}

class GeodarixConversionOracle : public GeodarixWindowsTest {
 protected:
  void SetUp() override {
    GeodarixWindowsTest::SetUp();
    Start();
    Define(kA, true);
    Define(kB, false);
    fTMParameters->CM->setText(kCm);
    fTMParameters->RL->setText("5");
    fTMParameters->SF->setText("0.9996");
    fTMParameters->FE->setText("500000");
    fTMParameters->FN->setText("100");
    // Panel 1 on datum A, panel 2 on datum B, on every page.
    for (TClickableEdit* box : {form().Datum1, form().Datum3, form().Datum5, form().Datum7})
      Select(box, true);
    for (TClickableEdit* box : {form().Datum2, form().Datum4, form().Datum6, form().Datum8})
      Select(box, false);
  }
  void Define(const Datum& d, bool datumA) {
    const DatumEdits edits = datumA ? fd->DatumAEdits() : fd->DatumBEdits();
    (datumA ? fd->TargetDatumName : fd->SourceDatumName)->setText(d.name);
    const_cast<QLineEdit*>(edits[0])->setText(d.a);
    const_cast<QLineEdit*>(edits[1])->setText(d.rf);
    for (int i = 0; i < 7; ++i)
      const_cast<QLineEdit*>(edits[static_cast<size_t>(i) + 2])->setText(d.params[i]);
  }
  static long double Number(const QLineEdit* edit) { return StrToFloat(edit->text().toStdString()); }
  static long double Cell(const TStringGrid* grid, int col, int row) {
    return StrToFloat(grid->Cell(col, row));
  }
};

// Tolerances: ECEF and grid 1 mm, angles half a unit of the 8th decimal, heights of the 3rd.
constexpr long double kMetre = 1e-3L, kDegree = 0.5e-8L + 1e-12L, kHeight = 0.5e-3L + 1e-9L;

TEST_F(GeodarixConversionOracle, SinglePointHandlers) {
  REQUIRE_ORACLE("cct");
  // Within 3 degrees of the central meridian, where the grid must agree to 1 mm.
  const std::vector<Point> points = SeededPoints(60, 60, 33, 3);
  std::string geo, geoFlat;
  for (const Point& p : points) {
    geo += Fixed(p.lon, 12) + " " + Fixed(p.lat, 12) + " " + Fixed(p.h, 3) + "\n";
    geoFlat += Fixed(p.lon, 12) + " " + Fixed(p.lat, 12) + " 0\n";
  }
  const auto ecefB = RunTool(Pipeline(Cart(kA) + Shift(kA, kB)), geo);
  const auto geoB = RunTool(Pipeline(Cart(kA) + Shift(kA, kB) + InvCart(kB)), geo);
  const auto gridB = RunTool(Pipeline(Cart(kA) + Shift(kA, kB) + InvCart(kB) + Tmerc(kB)), geoFlat);
  ASSERT_EQ(ecefB.size(), points.size());
  ASSERT_EQ(gridB.size(), points.size());
  std::string ecefText, gridText;
  for (size_t i = 0; i < points.size(); ++i) {
    ecefText += Fixed(ecefB[i][0], 4) + " " + Fixed(ecefB[i][1], 4) + " " + Fixed(ecefB[i][2], 4) + "\n";
    gridText += Fixed(gridB[i][0], 4) + " " + Fixed(gridB[i][1], 4) + " 0\n";
  }
  const auto geoA = RunTool(Pipeline(Shift(kB, kA) + InvCart(kA)), ecefText);
  const auto ecefA = RunTool(Pipeline(Shift(kB, kA)), ecefText);
  const auto gridBack = RunTool(
      Pipeline(" +step +inv" + Tmerc(kB).substr(6) + Cart(kB) + Shift(kB, kA) + InvCart(kA)), gridText);
  ASSERT_EQ(gridBack.size(), points.size());

  auto setText = [](QLineEdit* edit, const std::string& text) { edit->setText(QString::fromStdString(text)); };
  auto enterPoint = [&](QLineEdit* north, QLineEdit* east, QLineEdit* height, const Point& p) {
    setText(north, Fixed(p.lat, 12));
    setText(east, Fixed(p.lon, 12));
    setText(height, Fixed(p.h, 3));
  };
  auto enterEcef = [&](QLineEdit* x, QLineEdit* y, QLineEdit* z, const auto& row) {
    setText(x, Fixed(row[0], 4));
    setText(y, Fixed(row[1], 4));
    setText(z, Fixed(row[2], 4));
  };
  auto expectEcef = [](const QLineEdit* x, const QLineEdit* y, const QLineEdit* z, const auto& row) {
    EXPECT_TRUE(Near(Number(x), row[0], kMetre));
    EXPECT_TRUE(Near(Number(y), row[1], kMetre));
    EXPECT_TRUE(Near(Number(z), row[2], kMetre));
  };
  // The oracle's geographic rows come longitude first.
  auto expectGeographic = [](const QLineEdit* north, const QLineEdit* east, const QLineEdit* height,
                             const auto& row) {
    EXPECT_TRUE(Near(Number(north), row[1], kDegree));
    EXPECT_TRUE(Near(Number(east), row[0], kDegree));
    EXPECT_TRUE(Near(Number(height), row[2], kHeight));
  };

  for (size_t i = 0; i < points.size(); ++i) {
    const Point& p = points[i];
    SCOPED_TRACE(i);
    // SpeedButton1: geographic on A -> ECEF on B.
    enterPoint(form().North, form().East, form().Height, p);
    form().SpeedButton1Click();
    expectEcef(form().ECEFX, form().ECEFY, form().ECEFZ, ecefB[i]);
    // SpeedButton2: ECEF on B -> geographic on A.
    enterEcef(form().ECEFX, form().ECEFY, form().ECEFZ, ecefB[i]);
    form().SpeedButton2Click();
    expectGeographic(form().North, form().East, form().Height, geoA[i]);
    // SpeedButton5 and 6: geographic A <-> B.
    enterPoint(form().North1, form().East1, form().Height1, p);
    form().SpeedButton5Click();
    expectGeographic(form().North2, form().East2, form().Height2, geoB[i]);
    setText(form().North2, Fixed(geoB[i][1], 12));
    setText(form().East2, Fixed(geoB[i][0], 12));
    setText(form().Height2, Fixed(geoB[i][2], 4));
    form().SpeedButton6Click();
    EXPECT_TRUE(Near(Number(form().North1), p.lat, kDegree + 1e-9L));
    EXPECT_TRUE(Near(Number(form().East1), p.lon, kDegree + 1e-9L));
    EXPECT_TRUE(Near(Number(form().Height1), p.h, kHeight + 1e-4L));
    // SpeedButton9 and 10: geographic on A <-> TM grid on B.
    setText(form().North3, Fixed(p.lat, 12));
    setText(form().East3, Fixed(p.lon, 12));
    // Grid values compared with six decimals, so that 1 mm measures the projection, not the rounding.
    FormUnits->UDist->setText("6");
    form().SpeedButton9Click();
    FormUnits->UDist->setText("3");
    EXPECT_TRUE(Near(Number(form().Easting), gridB[i][0], kMetre));
    EXPECT_TRUE(Near(Number(form().Northing), gridB[i][1], kMetre));
    setText(form().Easting, Fixed(gridB[i][0], 4));
    setText(form().Northing, Fixed(gridB[i][1], 4));
    form().SpeedButton10Click();
    // Angles from the grid: the written decimals plus the grid's 1 mm.
    const long double mm = 1e-3L / 111000;
    EXPECT_TRUE(Near(Number(form().North3), gridBack[i][1], kDegree + mm));
    EXPECT_TRUE(
        Near(Number(form().East3), gridBack[i][0], kDegree + mm / std::cos(p.lat * 3.14159265358979L / 180)));
    // SpeedButton13 and 14: ECEF on A <-> ECEF on B.
    enterEcef(form().ecefx3, form().ecefy3, form().ecefz3, ecefB[i]);
    form().SpeedButton14Click();
    expectEcef(form().ecefx2, form().ecefy2, form().ecefz2, ecefA[i]);
    form().SpeedButton13Click();
    expectEcef(form().ecefx3, form().ecefy3, form().ecefz3, ecefB[i]);
  }
}

TEST_F(GeodarixConversionOracle, GridBatchesWithFailedRowsInPlace) {
  REQUIRE_ORACLE("cct");
  const std::vector<Point> points = SeededPoints(400, 60, 33, 3);
  const size_t n = points.size();
  auto failing = [](size_t i) { return i % 37 == 5; };  // rows whose height is not a number
  std::string geo, geoFlat;
  for (const Point& p : points) {
    geo += Fixed(p.lon, 12) + " " + Fixed(p.lat, 12) + " " + Fixed(p.h, 3) + "\n";
    geoFlat += Fixed(p.lon, 12) + " " + Fixed(p.lat, 12) + " 0\n";
  }
  const auto ecefB = RunTool(Pipeline(Cart(kA) + Shift(kA, kB)), geo);
  const auto ecefA = RunTool(Pipeline(Cart(kA)), geo);
  const auto geoB = RunTool(Pipeline(Cart(kA) + Shift(kA, kB) + InvCart(kB)), geo);
  const auto geoBA = RunTool(Pipeline(Cart(kB) + Shift(kB, kA) + InvCart(kA)), geo);
  const auto gridB = RunTool(Pipeline(Cart(kA) + Shift(kA, kB) + InvCart(kB) + Tmerc(kB)), geoFlat);
  std::string gridText;
  for (const auto& g : gridB) gridText += Fixed(g[0], 4) + " " + Fixed(g[1], 4) + " 0\n";
  const auto gridBack = RunTool(
      Pipeline(" +step +inv" + Tmerc(kB).substr(6) + Cart(kB) + Shift(kB, kA) + InvCart(kA)), gridText);
  const auto ecefAtoB = RunTool(Pipeline(Shift(kA, kB)), [&] {
    std::string text;
    for (const auto& e : ecefA) text += Fixed(e[0], 4) + " " + Fixed(e[1], 4) + " " + Fixed(e[2], 4) + "\n";
    return text;
  }());
  ASSERT_EQ(gridBack.size(), n);
  ASSERT_EQ(ecefAtoB.size(), n);

  auto fillGeo = [&](TStringGrid* grid) {
    grid->SetRowCount(static_cast<int>(n) + 1);
    for (size_t i = 0; i < n; ++i) {
      const int r = static_cast<int>(i) + 1;
      grid->SetCell(0, r, "P" + std::to_string(i));
      // Every third point in DMS form, as typed by a surveyor.
      const std::string lat = Fixed(points[i].lat, 12), lon = Fixed(points[i].lon, 12);
      grid->SetCell(1, r, i % 3 == 0 ? WriteAngle(lat, AngleForm::DMS, 8) : lat);
      grid->SetCell(2, r, i % 3 == 0 ? WriteAngle(lon, AngleForm::DMS, 8) : lon);
      grid->SetCell(3, r, failing(i) ? "n/a" : Fixed(points[i].h, 3));
    }
  };
  FormUnits->USec->setText("6");
  auto expectEmpty = [](const TStringGrid* grid, int r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(grid->Cell(c, r), "") << r;
  };
  // DMS cells carry 6 decimals of seconds: at most 0.15e-9 degrees (0.02 mm) from the exact value.
  constexpr long double kAngle = kDegree + 2e-10L, kGrid = kMetre + 2e-5L;
  // A converted grid: rows that failed stay empty, `check` sees the others.
  auto expectRows = [&](const TStringGrid* grid, const auto& check) {
    SCOPED_TRACE(grid->objectName().toStdString());
    for (size_t i = 0; i < n; ++i) {
      const int r = static_cast<int>(i) + 1;
      if (failing(i))
        expectEmpty(grid, r);
      else
        check(i, r);
    }
  };
  // The oracle's geographic rows come longitude first.
  auto expectGeographic = [&](const TStringGrid* grid, const auto& expected, long double heightTolerance) {
    expectRows(grid, [&](size_t i, int r) {
      EXPECT_TRUE(Near(Cell(grid, 1, r), expected[i][1], kAngle));
      EXPECT_TRUE(Near(Cell(grid, 2, r), expected[i][0], kAngle));
      EXPECT_TRUE(Near(Cell(grid, 3, r), expected[i][2], heightTolerance));
    });
  };
  auto expectEcef = [&](const TStringGrid* grid, const auto& expected, long double tolerance) {
    expectRows(grid, [&](size_t i, int r) {
      for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(Near(Cell(grid, c + 1, r), expected[i][static_cast<size_t>(c)], tolerance));
    });
  };

  // SpeedButton3: geographic on A -> ECEF on B; SpeedButton4 back.
  fillGeo(form().ecefDMSgrd);
  form().SpeedButton3Click();
  ASSERT_EQ(form().ecefECEFgrd->RowCount(), static_cast<int>(n) + 1);
  expectEcef(form().ecefECEFgrd, ecefB, kGrid);
  for (size_t i = 0; i < n; ++i) {
    if (!failing(i)) {
      EXPECT_EQ(form().ecefECEFgrd->Cell(0, static_cast<int>(i) + 1), "P" + std::to_string(i));
    }
  }
  std::string written;
  for (size_t i = 0; i < n; ++i) {
    const int r = static_cast<int>(i) + 1;
    written += failing(i) ? std::string("0 0 0\n")
                          : form().ecefECEFgrd->Cell(1, r) + " " + form().ecefECEFgrd->Cell(2, r) + " " +
                                form().ecefECEFgrd->Cell(3, r) + "\n";
  }
  const auto writtenBack = RunTool(Pipeline(Shift(kB, kA) + InvCart(kA)), written);
  ASSERT_EQ(writtenBack.size(), n);
  form().SpeedButton4Click();
  expectGeographic(form().ecefDMSgrd, writtenBack, kHeight);

  // SpeedButton7 (A -> B), then SpeedButton8 (B -> A) on the same source points.
  fillGeo(form().datumTrGrid1);
  form().SpeedButton7Click();
  expectGeographic(form().datumTrGrid2, geoB, kHeight + 1e-5L);
  fillGeo(form().datumTrGrid2);
  form().SpeedButton8Click();
  expectGeographic(form().datumTrGrid1, geoBA, kHeight + 1e-5L);

  // SpeedButton11: geographic on A -> grid on B; heights pass through, also the failing ones.
  fillGeo(form().utmDMS);
  FormUnits->UDist->setText("6");
  form().SpeedButton11Click();
  FormUnits->UDist->setText("3");
  for (size_t i = 0; i < n; ++i) {
    const int r = static_cast<int>(i) + 1;
    EXPECT_TRUE(Near(Cell(form().utmEN, 1, r), gridB[i][0], kGrid));
    EXPECT_TRUE(Near(Cell(form().utmEN, 2, r), gridB[i][1], kGrid));
    EXPECT_EQ(form().utmEN->Cell(3, r), form().utmDMS->Cell(3, r));
  }
  // SpeedButton12: the grid of B (cct's eastings, northings) -> geographic on A.
  for (size_t i = 0; i < n; ++i) {
    form().utmEN->SetCell(1, static_cast<int>(i) + 1, Fixed(gridB[i][0], 4));
    form().utmEN->SetCell(2, static_cast<int>(i) + 1, Fixed(gridB[i][1], 4));
  }
  form().SpeedButton12Click();
  for (size_t i = 0; i < n; ++i) {
    const int r = static_cast<int>(i) + 1;
    const long double mm = 1e-3L / 111000;
    EXPECT_TRUE(Near(Cell(form().utmDMS, 1, r), gridBack[i][1], kAngle + mm));
    EXPECT_TRUE(Near(Cell(form().utmDMS, 2, r), gridBack[i][0],
                     kAngle + mm / std::cos(points[i].lat * 3.14159265358979L / 180)));
  }

  // SpeedButton16 (A -> B, boxes Datum7, Datum8) and SpeedButton15 (B -> A).
  TStringGrid* left = form().grdEcef2;
  left->SetRowCount(static_cast<int>(n) + 1);
  for (size_t i = 0; i < n; ++i) {
    const int r = static_cast<int>(i) + 1;
    left->SetCell(0, r, std::to_string(i));
    left->SetCell(1, r, Fixed(ecefA[i][0], 4));
    left->SetCell(2, r, failing(i) ? "3785141.887 100" : Fixed(ecefA[i][1], 4));
    left->SetCell(3, r, Fixed(ecefA[i][2], 4));
  }
  form().SpeedButton15Click();
  expectEcef(form().grdEcef3, ecefAtoB, kMetre);
  form().SpeedButton16Click();
  expectEcef(left, ecefA, kMetre);
}

TEST(GeodarixAngleOracle, TogglesAgreeWithGeoConvert) {
  REQUIRE_ORACLE("GeoConvert");
  std::mt19937 random(7);
  std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-179.9, 179.9);
  struct Case {
    long double lat, lon;
    std::string dms[2], dm[2];
  };
  std::vector<Case> cases;
  std::string dmsInput, dmInput;
  auto geoConvertForm = [](const std::string& text) {
    // "46  25  30.2550" -> "46d25'30.2550\""; the sign stays on the degrees.
    std::istringstream fields(text);
    std::string d, m, s;
    fields >> d >> m >> s;
    return s.empty() ? d + "d" + m + "'" : d + "d" + m + "'" + s + "\"";
  };
  for (int i = 0; i < 300; ++i) {
    Case c{lat(random), lon(random), {}, {}};
    if (i < 4) c.lon = i % 2 ? -0.25L : 0.25L;  // within a degree of zero, where the sign needs care
    const std::string d[2] = {Fixed(c.lat, 9), Fixed(c.lon, 9)};
    // The toggles start from the D text as a grid shows it.
    c.lat = StrToFloat(d[0]);
    c.lon = StrToFloat(d[1]);
    for (int k = 0; k < 2; ++k) {
      c.dm[k] = WriteAngle(d[k], AngleForm::DM, 8);
      c.dms[k] = WriteAngle(d[k], AngleForm::DMS, 8);
    }
    dmsInput += geoConvertForm(c.dms[0]) + " " + geoConvertForm(c.dms[1]) + "\n";
    dmInput += geoConvertForm(c.dm[0]) + " " + geoConvertForm(c.dm[1]) + "\n";
    cases.push_back(c);
  }
  const auto fromDms = RunTool("GeoConvert -g -p 5", dmsInput);
  const auto fromDm = RunTool("GeoConvert -g -p 5", dmInput);
  ASSERT_EQ(fromDms.size(), cases.size());
  ASSERT_EQ(fromDm.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.dms[0] + " / " + c.dms[1]);
    // Written seconds (4 decimals) and minutes (6 decimals) are within half a unit of the value.
    EXPECT_TRUE(Near(fromDms[i][0], c.lat, 0.5e-4L / 3600 + 1e-10L));
    EXPECT_TRUE(Near(fromDms[i][1], c.lon, 0.5e-4L / 3600 + 1e-10L));
    EXPECT_TRUE(Near(fromDm[i][0], c.lat, 0.5e-6L / 60 + 1e-10L));
    EXPECT_TRUE(Near(fromDm[i][1], c.lon, 0.5e-6L / 60 + 1e-10L));
    // Back to D with 8 decimals: within half a unit of GeoConvert's reading of the same text.
    const auto d = ToggleAnglePair(c.dms[0], c.dms[1], 8);
    ASSERT_TRUE(d);
    EXPECT_TRUE(Near(StrToFloat(d->first), fromDms[i][0], 0.5e-8L + 1e-10L));
    EXPECT_TRUE(Near(StrToFloat(d->second), fromDms[i][1], 0.5e-8L + 1e-10L));
  }
}

}  // namespace
