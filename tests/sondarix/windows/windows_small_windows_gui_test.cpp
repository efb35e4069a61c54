// The navigation settings, vessel shape, theme and battery windows: their
// controls under the names the map timer reads, stored settings, defaults and
// the commands they send.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../ProgramWindowsTest.h"
#include "../gnss/GnssTestSupport.h"
#include "platform/IniFile.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "platform/widgets/Themes.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TColorBox.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFShape.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TfJoystick.h"
#include "sondarix/windows/TfTheme.h"
#include "tests/support/WaitLimit.h"


namespace {

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

struct WindowsTest : sondarix_test::ProgramWindowsTest {
  std::string Ini(const char* section, const char* key) const {
    return IniFile(Paths::IniPath()).ReadString(section, key, "<none>");
  }
};

}  // namespace

TEST_F(WindowsTest, NavsetFirstRunShowsStoredDefaultsWithVisibleColours) {
  StartWindows();
  EXPECT_TRUE(Navset->isVisible());
  EXPECT_EQ(Text(Navset->VesselWidth), "3");
  EXPECT_EQ(Text(Navset->TrackWidth), "3");
  EXPECT_EQ(Text(Navset->TrackDistance), "20");
  EXPECT_EQ(Text(Navset->edDepthAlert1), "1");
  EXPECT_EQ(Text(Navset->eVesselUpdateRate), "500");
  EXPECT_TRUE(Navset->cLineOrDot->isChecked());
  // The colours of the design, not black: the vessel must show on the map.
  EXPECT_EQ(Navset->VesselColor->Selected(), clNavy);
  EXPECT_EQ(Navset->ColorTracklines1->Selected(), clGreen);
  EXPECT_EQ(Navset->ColorTracklines0->Selected(), clYellow);
  EXPECT_EQ(Navset->fcadColor->Selected(), clWhite);

  // The readers of the map timer and the echosounder find the controls.
  EXPECT_EQ(ControlText(Navset, "TrackDistance", "fallback"), "20");
  EXPECT_EQ(ControlText(Navset, "edDepthAlert1", "fallback"), "1");
  EXPECT_EQ(ControlColor(Navset, "ColorTracklines1", clRed), clGreen);
  EXPECT_EQ(ControlColor(Navset, "fcadColor", clRed), clWhite);
  EXPECT_TRUE(ControlChecked(Navset, "cLineOrDot", false));

  Navset->close();
  EXPECT_EQ(Ini("NAVIGATION_SETTINGS", "BackgroundColor"), "16777215");
  EXPECT_EQ(Ini("NAVIGATION_SETTINGS", "VesselColor"), "8388608");
  EXPECT_EQ(Ini("NAVIGATION_SETTINGS", "cLineOrDot"), "1");
  EXPECT_EQ(Ini("NAVIGATION_SETTINGS", "edDepthAlert"), "1");
  EXPECT_NE(Ini("Navset", "Left"), "<none>");
}

TEST_F(WindowsTest, NavsetReadsStoredSettingsAndAppliesChanges) {
  box.WriteIni(
      "[NAVIGATION_SETTINGS]\r\nVesselWidth=5\r\nTrackWidth=4\r\nTrackDistance=7\r\nVesselColor=255\r\n"
      "ColorTracklines1=65280\r\nColorTracklines0=16711680\r\nBackgroundColor=12632256\r\ncLineOrDot=0\r\n"
      "edDepthAlert=2.5\r\n");
  StartWindows();
  EXPECT_EQ(Text(Navset->VesselWidth), "5");
  EXPECT_EQ(Navset->VesselColor->Selected(), clRed);
  EXPECT_EQ(Navset->fcadColor->Selected(), clSilver);
  EXPECT_FALSE(Navset->cLineOrDot->isChecked());
  EXPECT_EQ(Text(Navset->edDepthAlert1), "2.5");

  TTavmorCanvas& canvas = *FNav->fcad;
  const int32_t vessel = canvas.LayerFindByName("~~Tavmor Vessel");
  const int32_t fix = canvas.LayerFindByName("track_fix");
  Navset->VesselWidth->setText("9");
  EXPECT_EQ(canvas.GetLayerPenWidth(vessel), 9);
  Navset->VesselWidth->clear();
  EXPECT_EQ(Text(Navset->VesselWidth), "2");
  EXPECT_EQ(canvas.GetLayerPenWidth(vessel), 2);
  Navset->TrackWidth->clear();
  EXPECT_EQ(Text(Navset->TrackWidth), "2");
  EXPECT_EQ(canvas.GetLayerPenWidth(fix), 2);
  Navset->TrackDistance->clear();
  EXPECT_EQ(Text(Navset->TrackDistance), "1");
  Navset->edDepthAlert1->clear();
  EXPECT_EQ(Text(Navset->edDepthAlert1), "0");

  // Colours apply on the user's choice.
  const int lime = Navset->VesselColor->findText("Lime");
  Navset->VesselColor->setCurrentIndex(lime);
  emit Navset->VesselColor->activated(lime);
  EXPECT_EQ(canvas.GetLayerPenFg(vessel), clLime);
  const int aqua = Navset->fcadColor->findText("Aqua");
  Navset->fcadColor->setCurrentIndex(aqua);
  emit Navset->fcadColor->activated(aqua);
  EXPECT_EQ(canvas.BackColor, clAqua);
}

TEST_F(WindowsTest, NavsetUpdateRateAndBadNumbers) {
  StartWindows();
  const std::pair<const char*, int> rates[] = {{"10", 50}, {"", 500}, {"5000", 5000}, {"120", 120}};
  for (const auto& [text, interval] : rates) {
    Navset->eVesselUpdateRate->setText(text);
    EXPECT_EQ(FNav->tMap->interval(), interval) << text;
  }
  // A width that is no integer is reported; the text stays as typed and nothing applies.
  const int32_t fix = FNav->fcad->LayerFindByName("track_fix");
  Navset->TrackWidth->setText("4");
  Navset->TrackWidth->setText("4x");
  EXPECT_EQ(Text(Navset->TrackWidth), "4x");
  EXPECT_EQ(FNav->fcad->GetLayerPenWidth(fix), 4);
  EXPECT_EQ(Dialogs().Count(DialogCall::kErrorBox), 1);
  EXPECT_TRUE(Dialogs().Calls().back().text.contains("'4x' is not a valid integer value"));
}

TEST_F(WindowsTest, VesselShapeDefaultsStoredValuesAndDefaultButton) {
  StartWindows();
  // Without a settings file the arrow's side offset reads 0, not the design's 10.
  EXPECT_EQ(Text(FShape->edAmount), "2");
  EXPECT_EQ(Text(FShape->edRadious), "10");
  EXPECT_EQ(Text(FShape->edInterval), "10");
  EXPECT_EQ(Text(FShape->edBArrow), "100");
  EXPECT_EQ(Text(FShape->edLArrow), "0");
  EXPECT_EQ(ControlText(FShape, "edLArrow", "fallback"), "0");

  FShape->show();
  FShape->bDefault->click();
  EXPECT_EQ(Text(FShape->edLArrow), "10");
  EXPECT_EQ(Ini("VESSEL_SHAPE", "Left right offset of arrow"), "<none>");  // nothing stored yet
  FShape->edRadious->setText("7.5");
  FShape->BitBtn1->click();
  EXPECT_FALSE(FShape->isVisible());
  EXPECT_EQ(Ini("VESSEL_SHAPE", "Left right offset of arrow"), "10");
  EXPECT_EQ(Ini("VESSEL_SHAPE", "Radious of first circle"), "7.5");
  EXPECT_EQ(Ini("VESSEL_SHAPE", "Number of circles"), "2");

  IniFile ini(Paths::IniPath());
  ini.WriteString("VESSEL_SHAPE", "Number of circles", "many");
  ini.WriteString("VESSEL_SHAPE", "Arrow length to bow", "10.0");
  const TFShape next;
  EXPECT_EQ(Text(next.edAmount), "2");
  EXPECT_EQ(Text(next.edRadious), "7.5");
  EXPECT_EQ(Text(next.edBArrow), "10");
  EXPECT_EQ(Text(next.edLArrow), "10");
}

TEST_F(WindowsTest, ThemePreviewCancelSaveAndSystemClose) {
  StartWindows();
  ASSERT_TRUE(ApplyTheme("Light"));
  const QStringList names = ThemeNames();
  ASSERT_GE(names.size(), 2);
  fTheme->show();
  EXPECT_EQ(fTheme->lbThemeList->count(), names.size());
  EXPECT_EQ(fTheme->lInfo->text(), QString("Available themes: %1. Select to preview.").arg(names.size()));
  EXPECT_EQ(fTheme->lbThemeList->currentItem()->text(), "Light");
  const TColor lightPanel = CurrentThemePanelColor();

  const QString other = names[1];
  fTheme->lbThemeList->setCurrentRow(1);
  fTheme->lbThemeListClick();
  EXPECT_EQ(CurrentThemeName(), other);
  EXPECT_EQ(FNav->fcad->BackColor, CurrentThemePanelColor());
  fTheme->bCancel->click();
  EXPECT_FALSE(fTheme->isVisible());
  EXPECT_EQ(CurrentThemeName(), "Light");
  EXPECT_EQ(FNav->fcad->BackColor, lightPanel);
  EXPECT_EQ(Ini("APPLICATION", "ThemeStyle"), "<none>");

  // Closed with the system menu: the preview stays for this run, nothing is stored.
  fTheme->show();
  fTheme->lbThemeList->setCurrentRow(1);
  fTheme->lbThemeListClick();
  fTheme->close();
  EXPECT_EQ(CurrentThemeName(), other);
  EXPECT_EQ(Ini("APPLICATION", "ThemeStyle"), "<none>");

  fTheme->show();
  EXPECT_EQ(fTheme->StyleAtShow, other);
  fTheme->bSaveExit->click();
  EXPECT_EQ(Ini("APPLICATION", "ThemeStyle"), other.toStdString());
  EXPECT_EQ(Dialogs().MessageCount(), 0);
  ApplyTheme("Light");
}

namespace {

// What the device end receives once `bytes` bytes have come (or three seconds
// have passed), and whatever follows within 50 ms.
std::string Received(const gnsstest::PtyPair& device, size_t bytes) {
  std::string out;
  QElapsedTimer timer;
  timer.start();
  while (out.size() < bytes && timer.elapsed() < kWaitLimitMs) {
    out += device.ReadAvailable();
    if (out.size() < bytes) QTest::qWait(5);
  }
  QTest::qWait(50);
  return out + device.ReadAvailable();
}

}  // namespace

TEST_F(WindowsTest, JoystickLinesReachTheReceiverPortByteForByte) {
  gnsstest::PtyPair device;
  ASSERT_TRUE(device.ok());
  box.WriteIni(
      "[GPS1 COMUNICATION SETTINGS]\r\nPort No=COM3\r\nBaud Rate=115200\r\nData Width=8\r\nStop Bits=1\r\n"
      "Parity=None\r\nPriority=Normal\r\nDelay=10\r\nNMEA LOG=False\r\nLog Time=False\r\nEnable DTR=False\r\n"
      "Enable RTS=False\r\n[SENSOR COMUNICATION SETTINGS]\r\nSensor Enabled=0\r\n[SERIAL_DEVICES]\r\nCOM3=" +
      device.path() + "\r\n");
  StartWindows();
  sondarix_test::WgsTmSettings();  // a survey starts on a whole ellipsoid
  // Closed port: nothing sent, the counters move all the same.
  fJoystick->bUpClick();
  FNav->RealtimeClick();
  ASSERT_TRUE(FNav->ZGPS1->Connected());
  fJoystick->bUpClick();
  EXPECT_EQ(Received(device, 16), "<A+003>\n<B+003>\n");
  fJoystick->bRightClick();
  EXPECT_EQ(Received(device, 8), "<B+003>\n");
  fJoystick->BitBtn5Click();
  EXPECT_EQ(Received(device, 16), "<A+000>\n<B+000>\n");
  for (int i = 0; i < 101; ++i) fJoystick->BitBtn1Click();
  Received(device, 8 * 101);
  fJoystick->BitBtn1Click();
  EXPECT_EQ(Received(device, 8), "<A-100>\n");
  FNav->RealtimeClick();
}

TEST_F(WindowsTest, BatteryWindowHidesUnlessTheFormatIsTavmorSmt) {
  StartWindows();
  ASSERT_TRUE(fJoystick->pBattery);
  EXPECT_FALSE(fJoystick->Panel1->isVisible());
  fJoystick->show();
  FGPS->cSBESMessage->setCurrentText("Tavmor SMT");
  fJoystick->Timer1Timer();
  EXPECT_TRUE(fJoystick->isVisible());
  SetControlText(fJoystick, "pBattery", "12.50");
  EXPECT_EQ(fJoystick->pBattery->text(), "12.50");
  FGPS->cSBESMessage->setCurrentText("NMEA DPT");
  EXPECT_TRUE(fJoystick->Timer1->isActive());
  EXPECT_EQ(fJoystick->Timer1->interval(), 1000);
  fJoystick->Timer1Timer();
  EXPECT_FALSE(fJoystick->isVisible());
  FGPS->cSBESMessage->setCurrentText("Tavmor SMT");
  fJoystick->Timer1Timer();
  EXPECT_FALSE(fJoystick->isVisible());
}
