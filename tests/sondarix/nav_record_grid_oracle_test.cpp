// Each sounding record and survey event carries the grid position of its own
// latitude and longitude, as PROJ cct computes it through the map's chain (ED50
// datum shift, then Transverse Mercator or Lambert), to the centimetre it is
// written with: also when the receiver's fix is newer than the last map tick. Without a
// current fix the record keeps the map's last grid position.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <sstream>

#include "SondarixTestEnv.h"
#include "platform/NumberText.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TOffsets.h"
#include "tests/sondarix/survey/CctOracle.h"
#include "tests/sondarix/survey/Ed50Settings.h"

using sondarix_test::Sandbox;

namespace {

const char* const kTm = "+proj=tmerc +lon_0=27 +lat_0=0 +k=0.9996 +x_0=500000 +y_0=0 +ellps=intl";
const char* const kLambertTwo =
    "+proj=lcc +lat_1=39 +lat_2=42 +lat_0=40 +lon_0=28 +x_0=1000000 +y_0=200000 +ellps=intl";
const char* const kLambertOne =
    "+proj=lcc +lat_1=40 +lat_0=40 +lon_0=28 +k_0=0.9999 +x_0=1000000 +y_0=200000 +ellps=intl";
constexpr double kHeight = 40;  // the antenna's ellipsoidal height, which the Lambert chain shifts with
// A record writes centimetres: half a centimetre of rounding, plus the
// millimetre to which the map's chain agrees with cct (nav_lambert_oracle_test)
// for the values that lie next to a rounding boundary. A record a map tick
// behind its fix is decimetres off.
constexpr double kTolerance = 0.005 + 0.001;

void Ed50Settings() {
  const GeodeticEditTexts e = Ed50();
  const std::pair<QLineEdit*, const std::string*> edits[] = {
      {FGPS->edSMA, &e.semiMajorAxis},     {FGPS->edIF, &e.flattening},        {FGPS->edPPM, &e.scalePpm},
      {FGPS->edRX, &e.rotationX},          {FGPS->edRY, &e.rotationY},         {FGPS->edRZ, &e.rotationZ},
      {FGPS->edSX, &e.shiftX},             {FGPS->edSY, &e.shiftY},            {FGPS->edSZ, &e.shiftZ},
      {FGPS->edCM, &e.centralMeridian},    {FGPS->edRL, &e.referenceLatitude}, {FGPS->edSF, &e.scaleFactor},
      {FGPS->edFE, &e.falseEasting},       {FGPS->edFN, &e.falseNorthing},     {FGPS->eLCCSP1, &e.lccParallel1},
      {FGPS->eLCCSP2, &e.lccParallel2},    {FGPS->eLCCCP, &e.lccOrigin},       {FGPS->eLCCM, &e.lccMeridian},
      {FGPS->eLCCSF, &e.lccScaleFactor},   {FGPS->eLCCFE, &e.lccFalseEasting}, {FGPS->eLCCFN, &e.lccFalseNorthing}};
  for (const auto& [edit, text] : edits) edit->setText(QString::fromStdString(*text));
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t from = 0, at;
  while ((at = text.find(separator, from)) != std::string::npos) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

// A grid position as a record wrote it, with the fix it belongs to and the chain that places it.
struct Written {
  double latitude, longitude;
  std::string easting, northing;
  const char* projection;  // null: the map's last position is expected
  std::string mapEasting, mapNorthing;
};

struct RecordGridOracle : ::testing::Test {
  void SetUp() override {
    if (!HaveCct()) {
      if (qEnvironmentVariable("CI") == "true") FAIL() << "PROJ cct is needed";
      GTEST_SKIP() << "PROJ cct not installed";
    }
    windows = std::make_unique<ProgramWindows>();
    FNav->show();
    Offsets->hide();
    Ed50Settings();
    FGPS->cSBESMessage->setCurrentText("NMEA DPT");
    FGPS->eSBESFormat->setText("%*6s,%lf");
    Offsets->OffsetA->setText("0.5");
    FNav->Nav.SoundVelocity = 1500;
  }

  // The receiver's next fix, 0.4 m east and a little north of the last (a
  // 10 Hz receiver at 4 m/s), followed by a map tick at every second fix only
  // (the default 200 ms timer); a sounding after every fix and an event at
  // every fifth.
  void Survey(int fixes, const char* projection) {
    for (int i = 0; i < fixes; ++i) {
      ++step_;
      latitude_ += 0.1 / 111000.0;
      longitude_ += 0.4 / 84000.0;
      FNav->ZGPS1Position3DChange(latitude_, longitude_, kHeight);
      if (step_ % 2 == 0) FNav->tMapTimer();
      FNav->ZSENSORNewCommand("$SDDPT,12.3,0.5*62");
      expectedRecords.push_back(projection);
      if (step_ % 5 == 0) {
        FNav->btEventAddClick();
        events.push_back({latitude_, longitude_, projection});
      }
    }
  }
  // A sounding without a current fix: the map's last grid position.
  void SoundingWithoutFix() {
    FNav->ZSENSORNewCommand("$SDDPT,12.3,0.5*62");
    expectedRecords.push_back(nullptr);
    mapPositions.push_back({FloatToStrF(FNav->Nav.GridEasting, ffFixed, 15, 2),
                            FloatToStrF(FNav->Nav.GridNorthing, ffFixed, 15, 2)});
  }

  // Every record of Coordinates.csv, with its Simple XYZ twin.
  std::vector<Written> Records() const {
    const std::vector<std::string> csv = Split(Sandbox::Read(CoordinatesCsvPath), "\r\n");
    const std::vector<std::string> xyz =
        Split(Sandbox::Read(Paths::Join({SessionXyzDir, "2024-05-06 Simple XYZ.csv"})), "\r\n");
    EXPECT_EQ(csv.size(), expectedRecords.size() + 2);  // header and the empty text after the last line end
    EXPECT_EQ(xyz.size(), csv.size());
    std::vector<Written> records;
    size_t withoutFix = 0;
    for (size_t i = 1; i + 1 < csv.size() && i - 1 < expectedRecords.size(); ++i) {
      const std::vector<std::string> f = Split(csv[i], ",");
      const std::vector<std::string> x = Split(xyz[i], ",");
      EXPECT_EQ(x[0] + "," + x[1], f[3] + "," + f[4]) << "Simple XYZ line " << i;
      Written w{std::stod(f[1]), std::stod(f[2]), f[3], f[4], expectedRecords[i - 1], "", ""};
      if (!w.projection) std::tie(w.mapEasting, w.mapNorthing) = mapPositions[withoutFix++];
      records.push_back(w);
    }
    return records;
  }

  // The events of the day's log, paired with the fixes they were added at.
  std::vector<Written> Events() const {
    const std::string log = Sandbox::Read(EventsLogPath());
    std::vector<Written> written;
    size_t at = 0;
    for (const auto& [lat, lon, projection] : events) {
      at = log.find("Event No:", at);
      EXPECT_NE(at, std::string::npos);
      if (at == std::string::npos) break;
      const std::vector<std::string> f = Split(log.substr(at, log.find("\r\n", at) - at), ",");
      at += 9;
      written.push_back({lat, lon, f[2].substr(8), f[3].substr(9), projection, "", ""});
    }
    return written;
  }

  static void ExpectOnGrid(const std::vector<Written>& written, const char* what) {
    for (const char* projection : {kTm, kLambertTwo, kLambertOne}) {
      std::vector<std::pair<double, double>> points;
      std::vector<const Written*> chosen;
      for (const Written& w : written)
        if (w.projection == projection) {
          points.push_back({w.latitude, w.longitude});
          chosen.push_back(&w);
        }
      if (points.empty()) continue;
      const auto expected = Cct(projection, points, projection == kTm ? 0 : kHeight);
      ASSERT_EQ(expected.size(), points.size());
      for (size_t i = 0; i < chosen.size(); ++i) {
        EXPECT_NEAR(std::stod(chosen[i]->easting), expected[i].first, kTolerance)
            << what << " " << i << " at " << chosen[i]->latitude << " " << chosen[i]->longitude;
        EXPECT_NEAR(std::stod(chosen[i]->northing), expected[i].second, kTolerance)
            << what << " " << i << " at " << chosen[i]->latitude << " " << chosen[i]->longitude;
      }
    }
    for (const Written& w : written)
      if (!w.projection) {
        EXPECT_EQ(w.easting, w.mapEasting) << what;
        EXPECT_EQ(w.northing, w.mapNorthing) << what;
      }
  }

  Sandbox box;
  std::unique_ptr<ProgramWindows> windows;
  std::vector<const char*> expectedRecords;
  std::vector<std::pair<std::string, std::string>> mapPositions;
  struct EventFix {
    double latitude, longitude;
    const char* projection;
  };
  std::vector<EventFix> events;
  double latitude_ = 40.9, longitude_ = 28.9;
  int step_ = 0;
};

}  // namespace

TEST_F(RecordGridOracle, RecordsAndEventsCarryTheGridPositionOfTheirOwnFix) {
  // The day starts in Transverse Mercator.
  Survey(1, kTm);  // the first fix: the map places it at the next tick
  FNav->tMapTimer();
  ASSERT_TRUE(FNav->Nav.GridPositionSinceStart);
  expectedRecords.clear();  // before the run's first grid position nothing is recorded
  Survey(20, kTm);

  // The position drops out: the records keep the map's last grid position.
  FNav->Nav.NavNoValidPosition = true;
  SoundingWithoutFix();
  FNav->Nav.NavNoValidPosition = false;
  Survey(10, kTm);
  FNav->ZGPS1Idle();  // silence clears the position
  SoundingWithoutFix();

  // Lambert with two standard parallels, then one, from the tick after each change on.
  FGPS->cbUseLCCProjection->setChecked(true);
  FGPS->cLambert1->setChecked(false);
  FNav->ZGPS1Position3DChange(latitude_, longitude_, kHeight);
  FNav->tMapTimer();
  Survey(20, kLambertTwo);
  FGPS->cLambert1->setChecked(true);
  FNav->tMapTimer();
  Survey(20, kLambertOne);

  // Back to Transverse Mercator for the end of the day.
  FGPS->cbUseLCCProjection->setChecked(false);
  FNav->tMapTimer();
  Survey(10, kTm);

  const std::vector<Written> records = Records();
  ASSERT_EQ(records.size(), expectedRecords.size());
  ExpectOnGrid(records, "record");
  const std::vector<Written> written = Events();
  ASSERT_EQ(written.size(), events.size());
  ExpectOnGrid(written, "event");
}
