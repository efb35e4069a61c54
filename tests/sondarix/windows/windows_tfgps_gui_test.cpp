// The settings window: INI sections, lock, port monitor, projection boxes,
// echosounder formats and the display page.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "../SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/canvas/DisplaySettings.h"
#include "sondarix/windows/TColorBox.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TfRealtime.h"
#include "tests/support/WaitLimit.h"

using sondarix_test::EventTexts;
using sondarix_test::Sandbox;

namespace {

// The settings window alone (with the real-time window it drives), as globals.
struct Windows {
  std::unique_ptr<TfRealtime> realtime;
  std::unique_ptr<TFGPS> gps;
  Windows() {
    realtime = std::make_unique<TfRealtime>();
    fRealtime = realtime.get();
    gps = std::make_unique<TFGPS>();
    FGPS = gps.get();
  }
  ~Windows() {
    FGPS = nullptr;
    gps.reset();
    fRealtime = nullptr;
    realtime.reset();
  }
};

std::string T(const QComboBox* box) { return box->currentText().toStdString(); }
std::string T(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

TEST(SettingsWindow, WithoutSettingsFile) {
  Sandbox box;
  DisplaySettings = TDisplaySettings();
  Windows w;
  TFGPS& g = *w.gps;
  for (QComboBox* b : {g.Port, g.BaudRate, g.DataWidth, g.Delay, g.EnableRTS, g.SPort, g.SEnableRTS})
    EXPECT_EQ(T(b), "") << b->objectName().toStdString();
  EXPECT_TRUE(g.SensorEnabled->isChecked());
  EXPECT_TRUE(g.GyroEnabled->isChecked());
  EXPECT_EQ(T(g.cSBESMessage), "Tavmor SMT");
  EXPECT_EQ(T(g.eSBESFormat), "%*8s,%lf,%lf");  // reads both values of the default format
  EXPECT_FALSE(g.LockStateCheck1->isChecked());
  for (QWidget* page : {g.GPSTabSheet, g.SensorTabSheet, g.ParametersTabSheet, g.tGlobalSetting})
    EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(g.cbUseTMProjection->isChecked());
  EXPECT_FALSE(g.cbUseLCCProjection->isChecked());
  EXPECT_TRUE(g.cbUseDTP->isChecked());
  EXPECT_EQ(T(g.edSMA), "");
  // Display page defaults.
  EXPECT_TRUE(DisplaySettings.GridVisible);
  EXPECT_FALSE(DisplaySettings.AutoGrid);
  EXPECT_EQ(DisplaySettings.GridSpacingX, 100);
  EXPECT_EQ(DisplaySettings.GridColor, clSilver);
  EXPECT_EQ(DisplaySettings.DepthLabelFontName, "Arial");
  EXPECT_EQ(DisplaySettings.DepthLabelFontSize, 12);
  EXPECT_EQ(DisplaySettings.DepthLabelSpacing, 10);
  EXPECT_EQ(DisplaySettings.EventLabelFontSize, 24);
  EXPECT_EQ(DisplaySettings.EventLabelColor, clRed);
  EXPECT_EQ(DisplaySettings.OverlayFontSize, 40);
  EXPECT_EQ(DisplaySettings.OverlayDepthColor, clNavy);
  EXPECT_EQ(DisplaySettings.OverlaySpeedColor, clBlack);
  EXPECT_EQ(T(g.eScreenshotInterval), "60");
}

TEST(SettingsWindow, PaddedAndBareKeysReadTheSameBoxes) {
  Sandbox box;
  box.WriteIni(
      "[GPS1 COMUNICATION SETTINGS]\r\nPort No        =COM7\r\nBaud Rate=115200\r\nData Width=7\r\n"
      "Stop Bits      =2\r\nParity=Even\r\nPriority=Idle\r\nDelay=20\r\nNMEA LOG       =True\r\n"
      "log time=0\r\nEnable DTR     =False\r\nEnable RTS     =1\r\n"
      "[SENSOR COMUNICATION SETTINGS]\r\nPort No         =COM8\r\nBaud Rate      =4800\r\n"
      "Sensor Enabled     =0\r\ncSBESMessage=NMEA DBT\r\neSBESFormat=%*6s,%*lf,%*1s,%lf\r\n"
      "[GYRO]\r\nGyro Enabled=0\r\n"
      "[GEODETIC_PARAMETERS]\r\nSemiMajorAxis=6378388\r\nName of Datum=ED50\r\ncbUseLCCProjection=1\r\ncLambert1=1\r\n");
  Windows w;
  TFGPS& g = *w.gps;
  const std::vector<std::string> gps{"COM7", "115200", "7", "2", "Even", "Idle", "20", "True", "0", "False", "1"};
  const QComboBox* boxes[] = {g.Port, g.BaudRate, g.DataWidth, g.StopBits, g.Parity, g.Priority,
                              g.Delay, g.NMEALog, g.LogTime, g.EnableDTR, g.EnableRTS};
  for (size_t i = 0; i < gps.size(); ++i) EXPECT_EQ(T(boxes[i]), gps[i]) << i;
  EXPECT_EQ(T(g.SPort), "COM8");
  EXPECT_EQ(T(g.SBaudRate), "4800");
  EXPECT_FALSE(g.SensorEnabled->isChecked());
  EXPECT_EQ(T(g.cSBESMessage), "NMEA DBT");
  EXPECT_EQ(T(g.eSBESFormat), "%*6s,%*lf,%*1s,%lf");  // loading the format keeps the saved template
  EXPECT_FALSE(g.GyroEnabled->isChecked());
  EXPECT_EQ(T(g.edSMA), "6378388");
  EXPECT_EQ(T(g.edNameOfDatum), "ED50");
  EXPECT_TRUE(g.cbUseLCCProjection->isChecked());
  EXPECT_FALSE(g.cbUseTMProjection->isChecked());  // the boxes stay exclusive
  EXPECT_FALSE(g.eLCCSP1->isEnabled());  // Lambert 1 needs no standard parallels
  EXPECT_FALSE(g.eLCCSP2->isEnabled());
}

TEST(SettingsWindow, LockWritesPaddedKeysAndLogsTheSummary) {
  Sandbox box;
  ASSERT_TRUE(CreateStartDateFolders());
  Windows w;
  TFGPS& g = *w.gps;
  g.Port->setCurrentText("COM3");
  g.BaudRate->setCurrentText("38400");
  g.SPort->setCurrentText("COM4");
  g.SBaudRate->setCurrentText("9600");
  g.edCM->setText("33");
  g.edRL->setText("0");
  g.edSF->setText("1");
  g.edFE->setText("500000");
  g.edFN->setText("0");
  g.LockStateCheck1->setChecked(true);

  const std::string ini = Sandbox::Read(box.IniPath());
  EXPECT_NE(ini.find("[GPS1 COMUNICATION SETTINGS]\r\nPort No        =COM3\r\nBaud Rate      =38400\r\n"),
            std::string::npos);
  EXPECT_NE(ini.find("[SENSOR COMUNICATION SETTINGS]\r\nPort No         =COM4\r\n"), std::string::npos);
  EXPECT_NE(ini.find("Sensor Enabled     =1\r\ncSBESMessage=Tavmor SMT\r\neSBESFormat=%*8s,%lf,%lf\r\n"),
            std::string::npos);
  EXPECT_NE(ini.find("[GYRO]\r\nGyro Enabled     =1\r\n"), std::string::npos);
  EXPECT_NE(ini.find("Lock Settings=1"), std::string::npos);
  EXPECT_NE(ini.find("[SCREENSHOT]\r\nInterval=60"), std::string::npos);
  for (QWidget* page : {g.GPSTabSheet, g.SensorTabSheet, g.ParametersTabSheet, g.tGlobalSetting})
    EXPECT_FALSE(page->isEnabled());
  EXPECT_TRUE(g.TabSheet1->isEnabled());

  const std::vector<std::string> expected{
      "=== SETTINGS SAVED ===",
      "GPS: Port=COM3, Baud=38400",
      "Sensor: Port=COM4, Baud=9600, Enabled=Yes",
      "Datum: , DTP=Yes",
      "TM: CM=33, RefLat=0, SF=1, FE=500000, FN=0",
      "LCC: Disabled, SP1=, SP2=",
      "======================"};
  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())), expected);

  // Unticking writes "0" and nothing else.
  const std::string before = Sandbox::Read(EventsLogPath());
  g.LockStateCheck1->setChecked(false);
  EXPECT_NE(Sandbox::Read(box.IniPath()).find("Lock Settings=0"), std::string::npos);
  EXPECT_EQ(Sandbox::Read(EventsLogPath()), before);
  EXPECT_TRUE(g.GPSTabSheet->isEnabled());

  // The file written by the lock reads back into the same boxes.
  Windows again;
  EXPECT_EQ(T(again.gps->Port), "COM3");
  EXPECT_EQ(T(again.gps->SPort), "COM4");
  EXPECT_EQ(T(again.gps->BaudRate), "38400");
}

TEST(SettingsWindow, LockedInTheFileLocksAtCreationAndLogs) {
  Sandbox box;
  ASSERT_TRUE(CreateStartDateFolders());
  box.WriteIni("[LOCK SETTINGS]\r\nLock Settings=1\r\n[GPS1 COMUNICATION SETTINGS]\r\nPort No=COM2\r\n");
  Windows w;
  EXPECT_TRUE(w.gps->LockStateCheck1->isChecked());
  EXPECT_FALSE(w.gps->GPSTabSheet->isEnabled());
  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())).size(), 7u);
  // The loaded value went back under the padded key of the entry that existed.
  EXPECT_NE(Sandbox::Read(box.IniPath()).find("Port No=COM2"), std::string::npos);
}

TEST(SettingsWindow, SettingsLockedTextDisablesPagesUntilShown) {
  Sandbox box;
  box.WriteIni("[LOCK SETTINGS]\r\nSettings Locked (true/false)=true\r\n");
  Windows w;
  TFGPS& g = *w.gps;
  EXPECT_FALSE(g.LockStateCheck1->isChecked());
  for (QWidget* page : {g.GPSTabSheet, g.SensorTabSheet, g.ParametersTabSheet, g.tGlobalSetting})
    EXPECT_FALSE(page->isEnabled());
  // "true" is no integer: read as a boolean it gives the box's state, unticked.
  g.show();
  EXPECT_FALSE(g.LockStateCheck1->isChecked());
  EXPECT_TRUE(g.tGlobalSetting->isEnabled());
  EXPECT_FALSE(g.GPSTabSheet->isEnabled());
}

TEST(SettingsWindow, ProjectionBoxesStayExclusive) {
  Sandbox box;
  Windows w;
  TFGPS& g = *w.gps;
  g.cbUseLCCProjection->setChecked(true);
  EXPECT_FALSE(g.cbUseTMProjection->isChecked());
  g.cbUseTMProjection->setChecked(true);
  EXPECT_FALSE(g.cbUseLCCProjection->isChecked());
  g.cbUseLCCProjection->setChecked(true);
  g.cbUseLCCProjection->setChecked(false);
  EXPECT_TRUE(g.cbUseTMProjection->isChecked());
  g.cLambert1->setChecked(true);
  EXPECT_FALSE(g.eLCCSP1->isEnabled());
  g.cLambert1->setChecked(false);
  EXPECT_TRUE(g.eLCCSP2->isEnabled());
}

TEST(SettingsWindow, MonitorEmptiesPastOneHundredLines) {
  Sandbox box;
  Windows w;
  QPlainTextEdit* memo = w.gps->MemoGPS;
  for (int i = 2; i <= 100; ++i) memo->appendPlainText("$GPGGA line");
  EXPECT_EQ(memo->blockCount(), 100);
  memo->appendPlainText("$GPGGA line 101");
  EXPECT_EQ(memo->toPlainText(), "");
}

TEST(SettingsWindow, ChoosingAFormatSetsTemplateAndFrame) {
  Sandbox box;
  Windows w;
  TFGPS& g = *w.gps;
  TfRealtime& r = *w.realtime;
  r.HideLowFrequencyFrame();
  struct Step {
    const char* name;
    const char* templ;
    bool loShown;
    int height;  // client height after the step, 0: unchanged
  };
  const Step steps[] = {
      {"Tavmor XDR H/L", "%*8s,%lf,%*8s,%lf", true, 387},
      {"Tavmor XDR LO", "%*8s,%*lf,%*8s,%lf", true, 387},  // already shown: no change
      {"NMEA DPT", "%*6s,%lf", false, 289},
      {"OTHER", "", false, 289},  // frame stays as it was
      {"Tavmor SMT", "%*8s,%lf,%lf", false, 289},
      {"ODC HI", "%*42s,%lf", false, 289},
      {"NMEA DBT", "%*6s,%*lf,%*1s,%lf", false, 289},
      {"Tavmor XDR HI", "%*8s,%lf", false, 289},
  };
  for (const Step& s : steps) {
    g.cSBESMessage->setCurrentText(s.name);
    EXPECT_EQ(T(g.eSBESFormat), s.templ) << s.name;
    EXPECT_EQ(!r.DepthFrameLo->isHidden(), s.loShown) << s.name;
    EXPECT_EQ(r.height(), s.height) << s.name;
  }
  // A name in another letter case changes nothing.
  g.cSBESMessage->setCurrentText("nmea dpt");
  EXPECT_EQ(T(g.eSBESFormat), "%*8s,%lf");
}

TEST(SettingsWindow, StartUpPassSyncsTheFrameButKeepsTheSavedTemplate) {
  Sandbox box;
  box.WriteIni("[SENSOR COMUNICATION SETTINGS]\r\ncSBESMessage=Tavmor XDR H/L\r\neSBESFormat=$XD%*5s,%lf,%*8s,%lf\r\n");
  Windows w;
  w.realtime->HideLowFrequencyFrame();
  w.realtime->Timer1Timer();
  EXPECT_EQ(T(w.gps->eSBESFormat), "$XD%*5s,%lf,%*8s,%lf");
  EXPECT_FALSE(w.realtime->DepthFrameLo->isHidden());
  // "OTHER" keeps a typed template too.
  Sandbox other;
  other.WriteIni("[SENSOR COMUNICATION SETTINGS]\r\ncSBESMessage=OTHER\r\neSBESFormat=DEPTH %lf\r\n");
  Windows w2;
  w2.realtime->Timer1Timer();
  EXPECT_EQ(T(w2.gps->eSBESFormat), "DEPTH %lf");
}

TEST(SettingsWindow, DisplaySectionsAndOverlayHandlers) {
  Sandbox box;
  box.WriteIni(
      "[GRID_SETTINGS]\r\nGridVisible=0\r\nAutoGrid=1\r\nGridSpacingX=abc\r\nGridSpacingY=25\r\nGridColor=255\r\n"
      "[DEPTH_LABEL_SETTINGS]\r\nShowDepthLabels=0\r\nLabelSpacing=5.5\r\nFontName=Courier\r\nFontSize=x\r\nTextColor=65280\r\n"
      "[EVENT_LABEL_SETTINGS]\r\nFontSize=30\r\nTextColor=1234567\r\n"
      "[OVERLAY_SETTINGS]\r\nFontSize=abc\r\nDepthColor=16711680\r\nSpeedColor=65535\r\n");
  DisplaySettings = TDisplaySettings();
  Windows w;
  TFGPS& g = *w.gps;
  EXPECT_FALSE(DisplaySettings.GridVisible);
  EXPECT_TRUE(DisplaySettings.AutoGrid);
  EXPECT_EQ(DisplaySettings.GridSpacingX, 100);  // not a number
  EXPECT_EQ(DisplaySettings.GridSpacingY, 25);
  EXPECT_EQ(DisplaySettings.GridColor, clRed);
  EXPECT_FALSE(g.edGridSpacingX->isEnabled());
  EXPECT_FALSE(DisplaySettings.ShowDepthLabels);
  EXPECT_EQ(DisplaySettings.DepthLabelSpacing, 5.5);
  EXPECT_EQ(DisplaySettings.DepthLabelFontName, "Courier");
  EXPECT_EQ(DisplaySettings.DepthLabelFontSize, 12);
  EXPECT_EQ(DisplaySettings.DepthLabelColor, clLime);
  EXPECT_EQ(DisplaySettings.EventLabelFontSize, 30);
  EXPECT_EQ(DisplaySettings.EventLabelColor, 1234567);  // an unlisted colour survives
  EXPECT_EQ(DisplaySettings.OverlayFontSize, 40);
  EXPECT_EQ(DisplaySettings.OverlayDepthColor, clBlue);
  EXPECT_EQ(DisplaySettings.OverlaySpeedColor, clYellow);

  g.edOverlayFontSize->setText("55");
  EXPECT_EQ(DisplaySettings.OverlayFontSize, 55);
  g.edOverlayFontSize->setText("5x");
  EXPECT_EQ(DisplaySettings.OverlayFontSize, 40);
  g.cbOverlaySpeedColor->SetSelected(clFuchsia);
  EXPECT_EQ(DisplaySettings.OverlaySpeedColor, clFuchsia);
  g.edEventLabelFontSize->setText("18");
  EXPECT_EQ(DisplaySettings.EventLabelFontSize, 18);
  g.cbAutoGrid->setChecked(false);
  EXPECT_FALSE(DisplaySettings.AutoGrid);
  EXPECT_TRUE(g.edGridSpacingY->isEnabled());
  EXPECT_EQ(DisplaySettings.GridSpacingY, 25);  // the spacings reach the settings only when saved
}

TEST(SettingsWindow, PortButtonsCopyTheBoxesIntoTheReceivers) {
  Sandbox box(2024, 5, 6);
  ProgramWindows windows;
  TFGPS& g = *FGPS;
  const std::vector<std::string> texts{"com7", "230400", "7", "1.5", "Even", "Idle", "20", "TRUE", "0", "False", "1"};
  const auto boxes = std::array<QComboBox*, 11>{g.Port, g.BaudRate, g.DataWidth, g.StopBits, g.Parity, g.Priority,
                                                g.Delay, g.NMEALog, g.LogTime, g.EnableDTR, g.EnableRTS};
  for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setCurrentText(QString::fromStdString(texts[i]));
  g.GPSSet->click();
  TTavmorSerialGPS& gps = *FNav->ZGPS1;
  EXPECT_EQ(gps.Port, 7);
  EXPECT_EQ(gps.BaudRate, 230400);
  EXPECT_EQ(gps.DataWidth, 3);
  EXPECT_EQ(gps.StopBits, 2);
  EXPECT_EQ(gps.Parity, 0);  // the parity box is stored, never applied
  EXPECT_EQ(gps.Priority, 3);
  EXPECT_EQ(gps.Delay, 20);
  EXPECT_TRUE(gps.NMEALog);
  EXPECT_FALSE(gps.LogTime);
  EXPECT_FALSE(gps.EnableDTR);
  EXPECT_TRUE(gps.EnableRTS);
  EXPECT_EQ(gps.LogFileName, Paths::Join({SessionLogDir, "2024-05-06 VXB_GNSS_V3.log"}));

  // A text that is no entry counts as position -1; a delay that is no number
  // stops the copy there and the message window names the box.
  g.SPort->setCurrentText("COM25");
  g.SBaudRate->setCurrentText("56000");
  g.SDataWidth->setCurrentText("9");
  g.SDelay->setCurrentText("fast");
  TTavmorSerialGPS& sensor = *FNav->ZSENSOR;
  sensor.LogFileName = "before";
  sensor.Delay = 77;
  g.SensorSet->click();
  EXPECT_EQ(sensor.Port, 20);
  EXPECT_EQ(sensor.BaudRate, 9600);
  EXPECT_EQ(sensor.DataWidth, 0);
  EXPECT_EQ(sensor.Delay, 77);
  EXPECT_EQ(sensor.LogFileName, "before");
  EXPECT_TRUE(FMsg->Msg->toPlainText().contains("SBES Set stopped at Delay: 'fast' is not a valid integer value"))
      << FMsg->Msg->toPlainText().toStdString();

  // Another day during the same run: the start date's folder, the new date's name.
  box.SetAt(2024, 5, 7);
  g.GPSSet->click();
  EXPECT_EQ(gps.LogFileName, Paths::Join({SessionLogDir, "2024-05-07 VXB_GNSS_V3.log"}));
  EXPECT_NE(gps.LogFileName.find("2024-05-06"), std::string::npos);
}

TEST(SettingsWindow, SettingsLockedOneTicksTheBoxAtTheFirstShowing) {
  Sandbox box;
  ASSERT_TRUE(CreateStartDateFolders());
  box.WriteIni("[LOCK SETTINGS]\r\nSettings Locked (true/false)=1\r\n");
  Windows w;
  TFGPS& g = *w.gps;
  EXPECT_FALSE(g.LockStateCheck1->isChecked());  // creation reads the text, which is not "true"
  EXPECT_TRUE(g.GPSTabSheet->isEnabled());
  g.show();
  EXPECT_TRUE(g.LockStateCheck1->isChecked());
  EXPECT_FALSE(g.GPSTabSheet->isEnabled());
  EXPECT_FALSE(g.tGlobalSetting->isEnabled());
  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())).size(), 7u);
  EXPECT_NE(Sandbox::Read(box.IniPath()).find("Lock Settings=1"), std::string::npos);
}

// "SAVE & LOCK SETTINGS" refuses an ellipsoid that no Earth ellipsoid can be:
// a flattening typed as its inverse 1/f, one of 1 or more or below 0, a
// semi-major axis in kilometres, a box that holds no finite number (empty
// boxes, as a fresh install has them, lock: the tests above lock them). The
// error dialog names the box and the form it takes; nothing is written to the
// settings file or logged, and the lock box stays unticked with the pages
// editable. A file stored locked with such a value comes up unlocked the same
// way. Once the box holds f, the lock saves.
TEST(SettingsWindow, LockRefusesAnEllipsoidNoEarthEllipsoidCanBe) {
  const std::string flatteningMessage =
      "' cannot be a flattening. The box takes the flattening f itself (0.0033528106647474 for WGS 84), not its "
      "inverse 1/f (298.257223563).";
  const std::string noFlatteningNumber =
      "' is not a number. The box takes the flattening f itself, a number with a point, not a comma "
      "(0.0033528106647474 for WGS 84).";
  const struct {
    const char* semiMajorAxis;
    const char* flattening;
    std::string message;
  } cases[] = {
      {"6378137", "298.257223563", "Flattening: '298.257223563" + flatteningMessage},
      {"6378137", "1", "Flattening: '1" + flatteningMessage},
      {"6378137", "-0.0033528106647474", "Flattening: '-0.0033528106647474" + flatteningMessage},
      {"6378.137", "0.0033528106647474",
       "Semi Major Axis: '6378.137' is not the semi-major axis of an Earth ellipsoid (6350000 to 6400000 m)."},
      {"6378137000", "0.0033528106647474",
       "Semi Major Axis: '6378137000' is not the semi-major axis of an Earth ellipsoid (6350000 to 6400000 m)."},
      // No finite number: the decimal comma, words, a fraction.
      {"6378137", "0,0033528106647474", "Flattening: '0,0033528106647474" + noFlatteningNumber},
      {"6378137", "298,257223563", "Flattening: '298,257223563" + noFlatteningNumber},
      {"6378137", "nan", "Flattening: 'nan" + noFlatteningNumber},
      {"6378137", "inf", "Flattening: 'inf" + noFlatteningNumber},
      {"6378137", "1/298.257223563", "Flattening: '1/298.257223563" + noFlatteningNumber},
      {"6378137,0", "0.0033528106647474",
       "Semi Major Axis: '6378137,0' is not a number. The box takes the semi-major axis in metres, a number with a "
       "point, not a comma (6378137 for WGS 84)."},
  };
  for (const auto& c : cases) {
    for (const bool storedLocked : {false, true}) {
      SCOPED_TRACE(c.message + (storedLocked ? " (stored locked)" : " (typed)"));
      Sandbox box;
      ASSERT_TRUE(CreateStartDateFolders());
      if (storedLocked)
        box.WriteIni(std::string("[LOCK SETTINGS]\r\nLock Settings=1\r\n[GEODETIC_PARAMETERS]\r\nSemiMajorAxis=") +
                     c.semiMajorAxis + "\r\nInverseFlattening=" + c.flattening + "\r\n");
      const std::string before = Sandbox::Read(box.IniPath());
      Windows w;
      TFGPS& g = *w.gps;
      if (!storedLocked) {
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g, kWaitLimitMs));
        g.PageControl1->setCurrentWidget(g.ParametersTabSheet);
        for (const auto& [edit, text] : {std::pair{g.edSMA, c.semiMajorAxis}, std::pair{g.edIF, c.flattening}}) {
          edit->selectAll();
          QTest::keyClicks(edit, text);
        }
        ASSERT_EQ(T(g.edIF), c.flattening);
        QTest::mouseClick(g.LockStateCheck1, Qt::LeftButton);
      }
      // Shown once the event loop is back, also when the window is being made.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !box.Dialogs().shown.empty(); }, kWaitLimitMs));
      EXPECT_EQ(box.Dialogs().shown, std::vector<QString>{QString::fromStdString(c.message)});
      EXPECT_FALSE(g.LockStateCheck1->isChecked());
      for (QWidget* page : {g.GPSTabSheet, g.SensorTabSheet, g.ParametersTabSheet, g.tGlobalSetting})
        EXPECT_TRUE(page->isEnabled());
      EXPECT_EQ(Sandbox::Read(box.IniPath()), before);
      EXPECT_EQ(Sandbox::Read(EventsLogPath()), "");
      if (storedLocked) continue;

      g.edSMA->setText("6378137");
      g.edIF->setText("0.0033528106647474");
      QTest::mouseClick(g.LockStateCheck1, Qt::LeftButton);
      EXPECT_TRUE(g.LockStateCheck1->isChecked());
      const IniFile ini(box.IniPath());
      EXPECT_EQ(ini.ReadString("GEODETIC_PARAMETERS", "InverseFlattening", ""), "0.0033528106647474");
      EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())).size(), 7u);
      EXPECT_EQ(box.Dialogs().shown.size(), 1u);
    }
  }
}
