// The main window's map tick, echosounder records, echogram watchdog, survey
// events, layout commands and the offsets window, driven through their
// handlers with a sandboxed program folder, session root, clock and dialogs.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/TextFiles.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/gnss/EchosounderFormats.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfWaterfal.h"

using sondarix_test::FakeTicks;
using sondarix_test::Sandbox;
using sondarix_test::SetTexts;
using sondarix_test::TickSourceScope;
using sondarix_test::WgsTmSettings;
using sondarix_test::ShapesOnLayer;

namespace {

// Makes every atomic write of files whose name ends with `suffix` fail, for
// every user (root writes through permissions), until the scope ends.
class FailingAtomicWrites {
 public:
  explicit FailingAtomicWrites(std::string suffix) {
    SetAtomicWriteHook([suffix = std::move(suffix)](const std::string& temporary) {
      return temporary.find(suffix + ".tmp") == std::string::npos;
    });
  }
  ~FailingAtomicWrites() { SetAtomicWriteHook({}); }
  FailingAtomicWrites(const FailingAtomicWrites&) = delete;
  FailingAtomicWrites& operator=(const FailingAtomicWrites&) = delete;
};


// The conversion error a map tick raises, empty when it raises none.
std::string MapTickRefusal() {
  try {
    FNav->tMapTimer();
    return {};
  } catch (const ConversionError& error) {
    return error.what();
  }
}

struct MainWindowTest : ::testing::Test {
  Sandbox box;
  std::unique_ptr<ProgramWindows> windows;
  void SetUp() override {
    windows = std::make_unique<ProgramWindows>();
    FNav->show();
    FNav->OpenWorkingLayers(FNav->fcad);
    WgsTmSettings();
    // As after the map timer's first grid position of the run.
    FNav->Nav.GridPositionSinceStart = true;
  }
};

}  // namespace

TEST_F(MainWindowTest, WorkingLayersInOrderAndOnlyOnce) {
  TTavmorCanvas& canvas = *FNav->fcad;
  const char* names[] = {"Tavmor Grid", "track_fix", "track_nofix", "track_float",
                         "tavmor_tempshape", "tavmor_usershape", "event_number", "~~Tavmor Vessel"};
  const int32_t first = canvas.LayerFindByName(names[0]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(canvas.LayerFindByName(names[i]), first + i) << names[i];
  EXPECT_EQ(FNav->Nav.VesselLayerId, first + 7);
  EXPECT_EQ(FNav->UserShapeLayerId, first + 5);
  FNav->OpenWorkingLayers(&canvas);
  EXPECT_EQ(canvas.LayerFindByName("event_number"), first + 6);
  EXPECT_EQ(canvas.LayerFindByName("zz"), -1);
}

TEST_F(MainWindowTest, NoProjectionBeforeTheFirstFix) {
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.WorldSet(0, 1000, 1000, 0);
  FNav->tMapTimer();
  EXPECT_EQ(FNav->Nav.GridEasting, 0);
  EXPECT_EQ(canvas.WorldLeft, 0);  // not panned to latitude 0, longitude 0
  EXPECT_EQ(ShapesOnLayer("~~Tavmor Vessel"), 0);
  EXPECT_EQ(FNav->Nav.NavGGAStatusText.substr(0, 9), "No Fix | ");

  FNav->Nav.CurrentLatitude = 41;
  FNav->Nav.CurrentLongitude = 27;
  FNav->Nav.CurrentHeading = 90;
  FNav->tMapTimer();
  // On the central meridian: FE exactly, and the northing of GeographicLib's
  // TransverseMercatorProj -l 27 -k 0.9996 to a millimetre.
  EXPECT_NEAR(FNav->Nav.GridEasting, 500000, 1e-6);
  EXPECT_NEAR(FNav->Nav.GridNorthing, 4538757.0619, 0.001);
  EXPECT_NEAR(FNav->Nav.VesselHeading, 90, 1e-6);
  EXPECT_NEAR((canvas.WorldLeft + canvas.WorldRight) / 2, 500000, 1e-6);
  EXPECT_EQ(ShapesOnLayer("~~Tavmor Vessel"), 5 + 2);  // five lines and the designed two circles
  EXPECT_EQ(FNav->StatusPanels[1]->text().toStdString(),
            "E500000.00, N" + FloatToStrF(FNav->Nav.GridNorthing, ffFixed, 12, 2));

  // The track starts from the first fix: 25 m north lays one line.
  const double north = FNav->Nav.GridNorthing;
  FNav->Nav.CurrentLatitude = 41 + 25 / 111000.0;
  FNav->tMapTimer();
  EXPECT_NEAR(FNav->Nav.GridNorthing - north, 25, 0.5);
  EXPECT_EQ(ShapesOnLayer("track_nofix"), 1);

  // A position the grid chain cannot convert keeps the whole previous grid position.
  const double easting = FNav->Nav.GridEasting, northing = FNav->Nav.GridNorthing;
  FNav->Nav.CurrentLatitude = std::nan("");
  FNav->tMapTimer();
  EXPECT_EQ(FNav->Nav.GridEasting, easting);
  EXPECT_EQ(FNav->Nav.GridNorthing, northing);
}

TEST_F(MainWindowTest, StaleVesselLayerIdErasesNothingElse) {
  TTavmorCanvas& canvas = *FNav->fcad;
  canvas.DrawLine(0, 0, 10, 10, FNav->UserShapeLayerId);
  canvas.DrawLine(0, 0, 10, 10, 0);
  // What a receiver connect leaves behind when the vessel layer was missing.
  FNav->Nav.VesselLayerId = -1;
  FNav->Nav.CurrentLatitude = 41;
  FNav->Nav.CurrentLongitude = 27;
  FNav->tMapTimer();
  FNav->tMapTimer();
  EXPECT_EQ(ShapesOnLayer("tavmor_usershape"), 1);
  EXPECT_EQ(ShapesOnLayer("Default"), 1);
  EXPECT_EQ(FNav->Nav.VesselLayerId, canvas.LayerFindByName("~~Tavmor Vessel"));
  EXPECT_EQ(ShapesOnLayer("~~Tavmor Vessel"), 7);
}

TEST_F(MainWindowTest, LambertConvergenceHasTheTmSign) {
  FGPS->cbUseLCCProjection->setChecked(true);
  FGPS->cLambert1->setChecked(true);
  FNav->Nav.CurrentLatitude = 40;
  FNav->Nav.CurrentLongitude = 29;
  FNav->Nav.CurrentHeading = 0;
  FNav->tMapTimer();
  EXPECT_NEAR(FNav->Nav.GridConvergence, -std::sin(40 * M_PI / 180) * 2, 1e-6);
  FGPS->cbUseLCCProjection->setChecked(false);
  FNav->tMapTimer();
  // Transverse Mercator gives the same sign east of the central meridian.
  EXPECT_LT(FNav->Nav.GridConvergence, -1.2);
}

TEST_F(MainWindowTest, BadSettingsShowOnceNamingTheFieldAndBuildLater) {
  FGPS->edCM->setText("27x");
  FNav->Nav.CurrentLatitude = 41;
  FNav->Nav.CurrentLongitude = 27;
  EXPECT_EQ(MapTickRefusal(),
            "Central Meridian (TM Parameters): '27x' is not a number. The box takes the longitude in degrees, "
            "a number with a point, not a comma.");
  EXPECT_NO_THROW(FNav->tMapTimer());  // the same error is not shown again
  EXPECT_FALSE(FNav->MapGrid.Built(GridProjection::TransverseMercator));
  FGPS->edCM->setText("27");
  FNav->tMapTimer();
  EXPECT_TRUE(FNav->MapGrid.Built(GridProjection::TransverseMercator));
  EXPECT_EQ(FNav->Nav.MapTmParams, "27 0 0.9996 500000 0");
  EXPECT_EQ(FNav->MapDatumPairParams,
            "6378137.0  0.0033528106647474  0.0  0.0  0.0  0.0  0.0  0.0  0.0 "
            "6378137 0.0033528106647474 0 0 0 0 0 0 0");
}

TEST_F(MainWindowTest, OnlyTheEditsOfTheProjectionInUseAreRead) {
  FNav->Nav.CurrentLatitude = 41;
  FNav->Nav.CurrentLongitude = 27;
  // A Transverse Mercator session with the Lambert edits of a fresh installation.
  for (QLineEdit* edit : {FGPS->eLCCSP1, FGPS->eLCCSP2, FGPS->eLCCCP, FGPS->eLCCM, FGPS->eLCCSF,
                          FGPS->eLCCFE, FGPS->eLCCFN})
    edit->clear();
  EXPECT_NO_THROW(FNav->tMapTimer());
  EXPECT_NEAR(FNav->Nav.GridEasting, 500000, 1e-6);
  EXPECT_TRUE(FNav->Nav.GridPositionSinceStart);

  // Switched to Lambert, its empty edit is named; the map keeps its last position.
  const std::string noParallel =
      "Standard Parallel 1 is empty. The box takes the latitude in degrees, a number with a point, not a comma.";
  FGPS->cbUseLCCProjection->setChecked(true);
  EXPECT_EQ(MapTickRefusal(), noParallel);
  EXPECT_NEAR(FNav->Nav.GridEasting, 500000, 1e-6);

  // Lambert 1 reads neither standard parallel (the page disables both): it
  // places the vessel with them empty. Unticked, the two-parallel Lambert
  // reads them at its first tick and names the empty one.
  SetTexts({{FGPS->eLCCCP, "41"}, {FGPS->eLCCM, "28"}, {FGPS->eLCCSF, "0.9999"}, {FGPS->eLCCFE, "1000000"},
            {FGPS->eLCCFN, "200000"}});
  FGPS->cLambert1->setChecked(true);
  EXPECT_EQ(MapTickRefusal(), "");
  EXPECT_TRUE(FNav->MapGrid.Built(GridProjection::LambertOneParallel));
  EXPECT_NEAR(FNav->Nav.GridEasting, 1000000 - 84130, 100);  // a degree of longitude west of the origin
  FGPS->cLambert1->setChecked(false);
  EXPECT_FALSE(FNav->MapGrid.Built(GridProjection::Lambert));
  EXPECT_EQ(MapTickRefusal(), noParallel);
  SetTexts({{FGPS->eLCCSP1, "40"}, {FGPS->eLCCSP2, "42"}});
  EXPECT_NO_THROW(FNav->tMapTimer());
  EXPECT_TRUE(FNav->MapGrid.Built(GridProjection::Lambert));

  // A Lambert session does not read the Transverse Mercator edits either.
  WgsTmSettings();
  FNav->MapGrid = MapProjection();
  FGPS->edCM->clear();
  FGPS->cbUseLCCProjection->setChecked(true);
  EXPECT_NO_THROW(FNav->tMapTimer());
  EXPECT_TRUE(FNav->MapGrid.Built(GridProjection::Lambert));
  EXPECT_FALSE(FNav->MapGrid.Built(GridProjection::TransverseMercator));
}

TEST_F(MainWindowTest, NoRecordWithoutASoundVelocityOrAGridPosition) {
  FGPS->cSBESMessage->setCurrentText("NMEA DPT");
  FGPS->eSBESFormat->setText("%*6s,%lf");
  Offsets->OffsetA->setText("0.5");
  FNav->Nav.CurrentLatitude = 41;
  FNav->Nav.CurrentLongitude = 27;
  FMsg->Msg->clear();

  // Start pressed with the offsets window still open: no sound velocity yet.
  FNav->Nav.SoundVelocity = 0;
  for (int i = 0; i < 3; ++i) FNav->ZSENSORNewCommand("$SDDPT,12.3,0.5*62");
  EXPECT_EQ(FNav->Nav.TrueDepthHi, 0);
  EXPECT_EQ(fRealtime->lDepthHi->text(), "--.-");
  EXPECT_FALSE(Paths::FileExists(CoordinatesCsvPath));
  EXPECT_EQ(FMsg->Msg->toPlainText().toStdString(),
            "Sound velocity is 0 m/s: confirm the offsets window (Realtime) to record depths.");

  // With the sound velocity but before the run's first grid position: the
  // depth is shown, no record is written.
  FNav->Nav.SoundVelocity = 1500;
  FNav->Nav.GridPositionSinceStart = false;
  FNav->ZSENSORNewCommand("$SDDPT,12.3,0.5*62");
  EXPECT_EQ(fRealtime->lDepthHi->text(), "12.80");
  EXPECT_FALSE(Paths::FileExists(CoordinatesCsvPath));
  EXPECT_FALSE(Paths::FileExists(Paths::Join({SessionXyzDir, "2024-05-06 Simple XYZ.csv"})));

  // The map timer's first grid position: records from the next telegram on.
  FNav->tMapTimer();
  ASSERT_TRUE(FNav->Nav.GridPositionSinceStart);
  FNav->ZSENSORNewCommand("$SDDPT,12.3,0.5*62");
  EXPECT_NE(Sandbox::Read(CoordinatesCsvPath).find(",41,27,500000.00,"), std::string::npos);
  EXPECT_EQ(Sandbox::Read(Paths::Join({SessionXyzDir, "2024-05-06 Simple XYZ.csv"})).find("0.00,0.00,"),
            std::string::npos);
}

TEST_F(MainWindowTest, EchosounderTelegramsRecordsAndAlarm) {
  FGPS->cSBESMessage->setCurrentText("NMEA DPT");
  FGPS->eSBESFormat->setText("%*6s,%lf");
  // Offsets confirmed: the GNSS lines copy them.
  SetTexts({{Offsets->OffsetA, "0.5"}, {Offsets->SV, "1500"}, {Offsets->OffsetC, "0"}, {Offsets->TideHt, "1.00"}});
  Offsets->hide();
  FNav->ZGPS1NewCommand("$HEHDT,274.07,T");
  ASSERT_DOUBLE_EQ(FNav->Nav.TransducerDraft, 0.5);
  ASSERT_DOUBLE_EQ(FNav->Nav.SoundVelocity, 1500);
  ASSERT_DOUBLE_EQ(FNav->Nav.ManualTide, 1.0);
  FNav->Nav.GridEasting = 500000;
  FNav->Nav.GridNorthing = 4539238.25;
  FNav->Nav.CurrentLatitude = 41;
  FNav->Nav.CurrentLongitude = 27;

  FNav->ZSENSORNewCommand("$SDDPT,12.3,0.5*62");
  EXPECT_DOUBLE_EQ(FNav->Nav.TrueDepthHi, 12.8);
  EXPECT_DOUBLE_EQ(FNav->Nav.TrueDepthLo, 0.5);
  EXPECT_EQ(fRealtime->lDepthHi->text(), "12.80");
  // A line of another format is dropped; the labels keep their texts.
  FNav->ZSENSORNewCommand("$SDDBT,40.4,f,12.3,M,6.7,F*07");
  EXPECT_EQ(fRealtime->lDepthHi->text(), "12.80");
  // A line that does not read is no sounding: no record.
  FNav->ZSENSORNewCommand("$SDDPT,,0.5");
  EXPECT_EQ(FNav->Nav.TrueDepthHi, 0);
  EXPECT_EQ(fRealtime->lDepthHi->text(), "--.-");
  // The draft column holds the offsets the GNSS lines copy while the offsets
  // window is hidden: a draft typed into the open window corrects the depth
  // at once but is recorded as the draft only once the window is confirmed.
  Offsets->show();
  Offsets->OffsetA->setText("0.7");
  FNav->ZGPS1NewCommand("$HEHDT,274.07,T");
  FNav->ZSENSORNewCommand("$SDDPT,10.0,0.5");
  Offsets->hide();

  const std::string csv = Sandbox::Read(CoordinatesCsvPath);
  EXPECT_EQ(csv,
            std::string(
                "Date,Lat,Lon,Easting,Northing,Elevation (Hi),Elevation (Lo),True Depth (Hi),True Depth (Lo),"
                "Raw Depth (Hi),Raw Depth (Lo),Message Format,Sound Velocity,Transducer Draft,GPS, RTK "
                "Antenna Height,Manual Tide,RTK Tide\r\n") +
                "2024-05-06 101530123,41,27,500000.00,4539238.25,-11.80,0.50,12.80,0.50,12.3,0,NMEA DPT,"
                "1500.00,0.50,0,0.00,1.00,0.00\r\n"
                "2024-05-06 101530123,41,27,500000.00,4539238.25,-9.70,0.30,10.70,0.70,10,0,NMEA DPT,"
                "1500.00,0.50,0,0.00,1.00,0.00\r\n");
  EXPECT_EQ(Sandbox::Read(Paths::Join({SessionXyzDir, "2024-05-06 Simple XYZ.csv"})),
            "Easting,Northing,Elevation\r\n500000.00,4539238.25,-11.80\r\n500000.00,4539238.25,-9.70\r\n");

  // Shallow water while acquisition runs: red background, deeper restores it.
  FNav->Realtime->setChecked(true);
  ASSERT_TRUE(IniFile(Paths::IniPath()).ReadString("x", "y", "").empty());
  FNav->ZSENSORNewCommand("$SDDPT,-1.0,0.5");
  EXPECT_EQ(FNav->fcad->BackColor, TColor(255));
  FNav->ZSENSORNewCommand("$SDDPT,5.0,0.5");
  EXPECT_NE(FNav->fcad->BackColor, TColor(255));
  FNav->Realtime->setChecked(false);
}

TEST_F(MainWindowTest, FormatsUnderTheirDefaultTemplatesAndWhichTelegramsAreRecorded) {
  Offsets->OffsetA->setText("0");
  FNav->Nav.SoundVelocity = 1500;
  const auto recordCount = [] {
    const std::string csv = Sandbox::Read(CoordinatesCsvPath);
    return csv.empty() ? 0 : static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1;
  };
  const struct {
    const char* format;
    const char* line;
    const char* labelHi;  // the high-frequency depth label after the line ("12.80" before it)
    double trueLo;
    int records;  // records added
  } cases[] = {
      {"NMEA DBT", "$SDDBT,40.4,f,12.3,M,6.7,F*07", "12.30", 0, 1},  // the metres field
      {"Tavmor SMT", "$SDSMT,D,12.40,7.75", "12.40", 0, 1},
      {"Tavmor SMT", "$SDDPT,12.3,0.5*62", "12.80", 0, 0},  // no "SMT": dropped
      {"Tavmor XDR HI", "$SDXDR,D,12.40,M,XDHI", "12.40", 0, 1},
      // Only the low frequency: no raw high-frequency depth, so no record.
      {"Tavmor XDR LO", "$SDXDR,D,12.40,M,XDHI,D,12.60,M,XDLO", "0.00", 12.6, 0},
      {"Tavmor XDR LO", "$SDXDR,D,12.60,M,XDLO", "12.80", 0, 0},  // no "XDHI": dropped
      // The second value is missing: not read, no depths, no record.
      {"Tavmor XDR H/L", "$SDXDR,D,12.40,M,XDHI,D,,M,XDLO", "--.-", 0, 0},
      {"Tavmor XDR H/L", "$SDXDR,D,12.40,M,XDHI", "12.80", 0, 0},  // no "XDLO": dropped
  };
  for (const auto& c : cases) {
    FGPS->cSBESMessage->setCurrentText(c.format);
    FGPS->eSBESFormat->setText(QString::fromUtf8(FindEchosounderFormat(c.format)->defaultTemplate.data()));
    fRealtime->lDepthHi->setText("12.80");
    FNav->Nav.TrueDepthLo = 0;
    const int before = recordCount();
    FNav->ZSENSORNewCommand(c.line);
    EXPECT_EQ(fRealtime->lDepthHi->text().toStdString(), c.labelHi) << c.format << " " << c.line;
    EXPECT_DOUBLE_EQ(FNav->Nav.TrueDepthLo, c.trueLo) << c.format << " " << c.line;
    EXPECT_EQ(recordCount() - before, c.records) << c.format << " " << c.line;
  }
}

// The overlay's low-frequency depth follows the real-time window's frame for
// it, whether that window is open or not: it is hidden until it is first
// opened and through the whole full-screen view.
TEST_F(MainWindowTest, OverlayLowFrequencyDepthFollowsItsFrameNotItsWindow) {
  FGPS->SensorEnabled->setChecked(true);
  FGPS->cSBESMessage->setCurrentText("Tavmor XDR LO");
  FGPS->eSBESFormat->setText(QString::fromUtf8(FindEchosounderFormat("Tavmor XDR LO")->defaultTemplate.data()));
  Offsets->OffsetA->setText("0");
  FNav->Nav.SoundVelocity = 1500;
  FNav->Nav.CurrentLatitude = 41;
  FNav->Nav.CurrentLongitude = 27;
  const struct {
    bool windowShown;
    bool frameShown;
    double overlayLo;
  } cases[] = {{false, true, 12.6}, {true, true, 12.6}, {false, false, 0}, {true, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("window ") + (c.windowShown ? "shown" : "hidden") + ", frame " +
                 (c.frameShown ? "shown" : "hidden"));
    if (c.frameShown)
      fRealtime->ShowLowFrequencyFrame();
    else
      fRealtime->HideLowFrequencyFrame();
    fRealtime->setVisible(c.windowShown);
    FNav->ZSENSORNewCommand("$SDXDR,D,12.40,M,XDHI,D,12.60,M,XDLO");
    ASSERT_DOUBLE_EQ(FNav->Nav.TrueDepthLo, 12.6);
    FNav->tMapTimer();
    EXPECT_DOUBLE_EQ(FNav->fcad->CurrentDepthLo, c.overlayLo);
    EXPECT_TRUE(FNav->fcad->ShowCurrentDepth);
  }
}

TEST_F(MainWindowTest, ProfileVelocitiesAndDepthsBeyondTheProfile) {
  QStringList velocities;
  for (int metre = 0; metre <= 20; ++metre) velocities << QString::number(1500 + 2 * metre);
  sondarix_test::UseProfile(velocities);
  FGPS->cSBESMessage->setCurrentText("Tavmor XDR H/L");
  FGPS->eSBESFormat->setText("%*8s,%lf,%*8s,%lf");
  Offsets->OffsetA->setText("0");

  FNav->ZSENSORNewCommand("$SDXDR,D,12.40,M,XDHI,D,12.60,M,XDLO");
  EXPECT_DOUBLE_EQ(FNav->Nav.TrueDepthHi, 12.4 * 1524 / 1500);
  EXPECT_DOUBLE_EQ(FNav->Nav.TrueDepthLo, 12.6 * 1526 / 1500);
  EXPECT_NE(Sandbox::Read(CoordinatesCsvPath).find(",12.4,12.6,Tavmor XDR H/L,1524.00,"), std::string::npos);

  // Beyond the profile: one error in the surveyor's terms, however deep the
  // following telegrams go; no depth on display and no record.
  const std::string before = Sandbox::Read(CoordinatesCsvPath);
  std::string told;
  try {
    FNav->ZSENSORNewCommand("$SDXDR,D,12.40,M,XDHI,D,25.00,M,XDLO");
  } catch (const ConversionError& error) {
    told = error.what();
  }
  EXPECT_EQ(told, "Echosounder depth 25 m is beyond the sound-velocity profile's deepest entry (20 m): the depth "
                  "cannot be corrected and no sounding is recorded. Raise Max Depth in the Sound Velocity window "
                  "and build the SV column again.");
  EXPECT_NO_THROW(FNav->ZSENSORNewCommand("$SDXDR,D,12.40,M,XDHI,D,25.00,M,XDLO"));
  EXPECT_NO_THROW(FNav->ZSENSORNewCommand("$SDXDR,D,31.20,M,XDHI,D,31.00,M,XDLO"));
  EXPECT_EQ(FNav->Nav.TrueDepthHi, 0);
  EXPECT_EQ(FNav->Nav.TrueDepthLo, 0);
  EXPECT_EQ(fRealtime->lDepthHi->text(), "--.-");
  EXPECT_EQ(fRealtime->lDepthLo->text(), "--.-");
  EXPECT_EQ(Sandbox::Read(CoordinatesCsvPath), before);
  // Back inside the profile: depths again, and a later excursion is told again.
  FNav->ZSENSORNewCommand("$SDXDR,D,12.40,M,XDHI,D,12.60,M,XDLO");
  EXPECT_EQ(fRealtime->lDepthHi->text().toStdString(), FloatToStrF(12.4 * 1524 / 1500, ffFixed, 15, 2));
  EXPECT_THROW(FNav->ZSENSORNewCommand("$SDXDR,D,40.00,M,XDHI,D,40.00,M,XDLO"), ConversionError);
}

TEST_F(MainWindowTest, RecordsRecreateFoldersAndReportOnce) {
  FGPS->cSBESMessage->setCurrentText("Tavmor XDR H/L");
  FGPS->eSBESFormat->setText("%*8s,%lf,%*8s,%lf");
  Offsets->OffsetA->setText("0");
  FNav->Nav.SoundVelocity = 1500;
  // The whole session folder is gone: it is made again and nothing is lost.
  QDir(QString::fromStdString(SessionRootDir)).removeRecursively();
  FNav->ZSENSORNewCommand("$SDXDR,D,12.00,M,XDHI,D,12.40,M,XDLO");
  EXPECT_NE(Sandbox::Read(CoordinatesCsvPath).find(",12,12.4,Tavmor XDR H/L,"), std::string::npos);
  EXPECT_NE(Sandbox::Read(Paths::Join({SessionXyzDir, "2024-05-06 Simple XYZ.csv"})).find("-12.00"),
            std::string::npos);
  // A LOG folder that cannot be written: one message, however many telegrams.
  FMsg->Msg->clear();
  QDir(QString::fromStdString(SessionLogDir)).removeRecursively();
  ASSERT_TRUE(WriteFileAtomic(SessionLogDir, "not a folder"));
  for (int i = 0; i < 3; ++i) FNav->ZSENSORNewCommand("$SDXDR,D,12.00,M,XDHI,D,12.40,M,XDLO");
  EXPECT_EQ(FMsg->Msg->toPlainText().count("Sounding record could not be written"), 1);
}

TEST_F(MainWindowTest, RawLogFailuresOfBothReceiversReachTheMessageWindow) {
  FMsg->Msg->clear();
  for (TTavmorSerialGPS* receiver : {FNav->ZGPS1.get(), FNav->ZSENSOR.get()}) {
    ASSERT_TRUE(receiver->OnLogError);
    receiver->OnLogError("Raw log could not be written: /dev/full: No space left on device");
  }
  EXPECT_EQ(FMsg->Msg->toPlainText().count("Raw log could not be written: /dev/full"), 2);
}

TEST_F(MainWindowTest, WatchdogReportsSilenceOnce) {
  auto ticks = std::make_shared<FakeTicks>();
  const TickSourceScope tickScope(ticks);
  FGPS->cSBESMessage->setCurrentText("NMEA DPT");
  Offsets->OffsetA->setText("0");
  FNav->Nav.SensorStartTick = ticks->now;
  FNav->ZSENSORNewCommand("$SDDPT,12.3,0.5*62");  // shows the echogram
  ASSERT_TRUE(fWaterfal->isVisible());
  ticks->now += 5000;
  FNav->tEchogramTimer();
  EXPECT_FALSE(FNav->Nav.SensorTimeoutShown);
  ticks->now += 1;
  FNav->tEchogramTimer();
  FNav->tEchogramTimer();
  EXPECT_TRUE(FNav->Nav.SensorTimeoutShown);
  EXPECT_EQ(FMsg->Msg->toPlainText().count("Sensor TimeOut."), 1);
  EXPECT_EQ(FNav->Nav.NavMessageText, "Sensor TimeOut.");
  // The silence hides the echogram; the next telegram brings it and the depth frame back.
  EXPECT_FALSE(fWaterfal->isVisible());
  fRealtime->DepthFrameHi->hide();
  FNav->ZSENSORNewCommand("$SDDPT,12.3,0.5*62");
  EXPECT_TRUE(fWaterfal->isVisible());
  EXPECT_FALSE(fRealtime->DepthFrameHi->isHidden());
  EXPECT_FALSE(FNav->Nav.SensorTimeoutShown);
  fWaterfal->hide();
  // A wrapped tick count still measures the silence right.
  FNav->Nav.SensorTimeoutShown = false;
  FNav->Nav.LastSensorTick = 0xFFFFF000u;
  ticks->now = 0x00000100u;  // 4352 ms later
  FNav->tEchogramTimer();
  EXPECT_FALSE(FNav->Nav.SensorTimeoutShown);
}

TEST_F(MainWindowTest, EchogramDrawnOnlyWithNewDepth) {
  fWaterfal->show();
  fWaterfal->resize(400, 150);
  FNav->DrawEchogram(12.0, 0, 50, fWaterfal->DataWidth);
  ASSERT_FALSE(fWaterfal->Picture.isNull());
  EXPECT_EQ(fWaterfal->Picture.size(), QSize(400, 150));
  EXPECT_EQ(fWaterfal->Picture.pixelColor(397, 140), ToQColor(0xFFFF));
  fWaterfal->hide();
}

TEST_F(MainWindowTest, EventsNumberedRecordedAndReset) {
  auto& dialogs = box.Dialogs();
  FNav->Nav.GridEasting = 500123.456;
  FNav->Nav.GridNorthing = 4539238.004;
  FNav->Nav.VesselHeading = 91.5;
  fRealtime->lDepthHi->setText("12.80");
  fRealtime->lDepthLo->setText("---");
  FNav->btEventAddClick();
  FNav->btEventAddClick();
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadInteger("EVENTS", "Event Number", 0), 2);
  const std::string log = Sandbox::Read(EventsLogPath());
  EXPECT_EQ(log,
            "\r\nEvent No:1,Date & Time:2024-05-06 101530123,Easting:500123.46,Northing:4539238.00,"
            "True Depth:12.80,True Depth:---,Heading:91.50"
            "\r\nEvent No:2,Date & Time:2024-05-06 101530123,Easting:500123.46,Northing:4539238.00,"
            "True Depth:12.80,True Depth:---,Heading:91.50");
  FNav->btEventResetClick();  // the recording dialog answers OK, not Yes: nothing happens
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadInteger("EVENTS", "Event Number", 0), 2);
  EXPECT_EQ(dialogs.shown.back(), "Event ID will restart from 1 again. Continue?");
  // The event log cannot be written: the surveyor is told.
  QDir(QString::fromStdString(SessionLogDir)).removeRecursively();
  ASSERT_TRUE(WriteFileAtomic(SessionLogDir, "not a folder"));
  FNav->btEventAddClick();
  EXPECT_NE(dialogs.shown.back().toStdString().find("Event 3 could not be written"), std::string::npos);
}

TEST_F(MainWindowTest, EventResetOnYesRestartsTheNumbersAndKeepsTheLabels) {
  ScopedScriptedDialogs dialogs;
  // Before the first map tick the event sits at the world origin.
  FNav->btEventAddClick();
  FNav->btEventAddClick();
  FNav->btEventAddClick();
  dialogs->QueueAnswer(mrYes);
  FNav->btEventResetClick();
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadInteger("EVENTS", "Event Number", -1), 0);
  // After midnight the next event goes into the new day's log of the start date's folder.
  box.SetAt(2024, 5, 7, 0, 10, 5, 0);
  FNav->btEventAddClick();

  std::vector<int32_t> numbers;
  for (const auto& label : FNav->fcad->EventLabels) numbers.push_back(label.Number);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 1}));
  const std::string firstDay = Sandbox::Read(Paths::Join({SessionLogDir, "2024-05-06 Events.log"}));
  EXPECT_NE(firstDay.find("\r\nEvent No:1,Date & Time:2024-05-06 101530123,Easting:0.00,Northing:0.00,"),
            std::string::npos);
  EXPECT_NE(firstDay.find("\r\nEvent No:3,"), std::string::npos);
  EXPECT_EQ(sondarix_test::EventTexts(firstDay), std::vector<std::string>{"Event number was reset."});
  EXPECT_LT(firstDay.find("Event No:3,"), firstDay.find("Event number was reset."));
  const std::string nextDay = Sandbox::Read(Paths::Join({SessionLogDir, "2024-05-07 Events.log"}));
  EXPECT_EQ(nextDay.rfind("\r\nEvent No:1,Date & Time:2024-05-07 001005000,", 0), 0u) << nextDay;
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadInteger("EVENTS", "Event Number", 0), 1);
}

TEST_F(MainWindowTest, SaveWritesLayoutIniAndCaption) {
  FNav->fcad->DrawLine(0, 0, 10, 10, FNav->UserShapeLayerId);
  FNav->fcad->DrawLine(0, 0, 5, 5, FNav->Nav.VesselLayerId);
  FNav->Save1Click();
  const std::string name = Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"});
  EXPECT_TRUE(Paths::FileExists(name));
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""), name);
  EXPECT_EQ(FNav->windowTitle().toStdString(), "Sondarix - " + name);
  EXPECT_EQ(ShapesOnLayer("~~Tavmor Vessel"), 0);
  EXPECT_NE(Sandbox::Read(EventsLogPath()).find("\tAuto-saved: " + name), std::string::npos);

  // A save that fails is reported and leaves the INI and the caption alone.
  {
    const FailingAtomicWrites failing("110000.vxn");
    box.SetAt(2024, 5, 6, 11, 0, 0, 0);
    FNav->Save1Click();
  }
  EXPECT_FALSE(Paths::FileExists(Paths::Join({SessionLayoutDir, "2024-05-06 110000.vxn"})));
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", ""), name);
  EXPECT_EQ(FNav->windowTitle().toStdString(), "Sondarix - " + name);
  EXPECT_NE(box.Dialogs().shown.back().toStdString().find("Layout could not be saved"), std::string::npos);
  EXPECT_EQ(Sandbox::Read(EventsLogPath()).find("110000.vxn"), std::string::npos);
}

TEST_F(MainWindowTest, OffsetsConfirmationLogsStoresAndStarts) {
  Offsets->show();
  SetTexts({{Offsets->OffsetA, "1.20"}, {Offsets->OffsetB, "3.53"}, {Offsets->OffsetC, "2.30"},
            {Offsets->SV, "1500"}, {Offsets->TideHt, "0.45"}, {Offsets->Location, "Bay"},
            {Offsets->SurveyBoat, "Boat"}, {Offsets->Surveyor, "Me"}});
  Offsets->time->setText("2024-05-06 101530123");
  const std::string logPath = Paths::Join({SessionLogDir, "2024-05-06 Offsets.log"});
  Offsets->BitBtn1Click();
  EXPECT_EQ(box.Dialogs().shown.back(), "Measurements contains error: A + C must be close enough to B.");
  EXPECT_FALSE(Paths::FileExists(logPath));
  EXPECT_FALSE(IniFile(Paths::IniPath()).ValueExists("ECHOSOUNDER_OFFSETS", "Offset A"));

  Offsets->OffsetB->setText("3.51");
  Offsets->BitBtn1Click();
  EXPECT_EQ(Sandbox::Read(logPath).substr(0, 52), "\r\n\r\nSondarix - offsets essential for post processing");
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("ECHOSOUNDER_OFFSETS", "Offset B", ""), "3.51");
  EXPECT_NE(Sandbox::Read(Paths::IniPath()).find("SurveyLocation=Bay"), std::string::npos);
  EXPECT_FALSE(Offsets->isVisible());
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 1);
  FNav->Realtime->click();

  // Typed and cancelled values do not stay in force.
  Offsets->show();
  Offsets->OffsetA->setText("9.99");
  Offsets->BitBtn3Click();
  EXPECT_EQ(Offsets->OffsetA->text(), "1.20");
}

TEST_F(MainWindowTest, OffsetsLogThatCannotBeOpenedStopsTheConfirmation) {
  Offsets->show();
  SetTexts({{Offsets->OffsetA, "1.20"}, {Offsets->OffsetB, "3.51"}, {Offsets->OffsetC, "2.30"},
            {Offsets->SV, "1500"}, {Offsets->TideHt, "0.45"}, {Offsets->Location, "Bay"},
            {Offsets->SurveyBoat, "Boat"}, {Offsets->Surveyor, "Me"}});
  const std::string logPath = Paths::Join({SessionLogDir, "2024-05-06 Offsets.log"});
  QDir().mkpath(QString::fromStdString(logPath));  // a folder in the file's place
  Offsets->BitBtn1Click();
  EXPECT_NE(box.Dialogs().shown.back().toStdString().find(logPath), std::string::npos);
  EXPECT_FALSE(IniFile(Paths::IniPath()).ValueExists("ECHOSOUNDER_OFFSETS", "Offset A"));
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
  EXPECT_TRUE(Offsets->isVisible());
}
