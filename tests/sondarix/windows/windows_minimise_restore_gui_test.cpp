// Minimising a window and restoring it is not a new showing: what the
// surveyor typed, ticked or moved in the window stays, and nothing that
// belongs to a showing (rereading settings, restoring the placement, the lock
// handler, the message window's count) runs again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "../ProgramWindowsTest.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfRunline1.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfTheme.h"
#include "sondarix/windows/TfWaterfal.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "tests/support/WaitLimit.h"

using sondarix_test::EventTexts;
using sondarix_test::ProgramWindowsTest;
using sondarix_test::Sandbox;

namespace {

// As the surveyor does it with the window's minimise button and its task bar entry.
void MinimiseAndRestore(QWidget* window) {
  window->showMinimized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMinimized(); }, kWaitLimitMs));
  window->showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); }, kWaitLimitMs));
  QApplication::processEvents();
}

std::string SessionLog(const char* name) { return Sandbox::Read(Paths::Join({SessionLogDir, name})); }

using MinimiseRestore = ProgramWindowsTest;

TEST_F(MinimiseRestore, TideTypedBeforeAMinimiseIsTheOneConfirmed) {
  box.WriteIni(
      "[ECHOSOUNDER_OFFSETS]\r\nOffset A     =1.20\r\nOffset B     =3.51\r\nOffset C     =2.30\r\n"
      "SV           =1500\r\nTide Height  =0\r\nSurveyor     =Me\r\nSurveyBoat   =Boat\r\n"
      "SurveyLocation=Bay\r\n");
  StartWindows();  // the first showing of the main window shows the offsets window
  ASSERT_TRUE(Offsets->isVisible());
  ASSERT_EQ(Offsets->TideHt->text(), "0");

  Offsets->TideHt->selectAll();
  QTest::keyClicks(Offsets->TideHt, "0.85");
  MinimiseAndRestore(Offsets);
  EXPECT_EQ(Offsets->TideHt->text(), "0.85");

  QTest::mouseClick(Offsets->BitBtn1, Qt::LeftButton);
  const std::string log = SessionLog("2024-05-06 Offsets.log");
  EXPECT_NE(log.find("\nTide Height.......................\t=0.85\r\n"), std::string::npos) << log;
  EXPECT_EQ(IniFile(box.IniPath()).ReadString("ECHOSOUNDER_OFFSETS", "Tide Height", ""), "0.85");
  if (FNav->Nav.RealtimeRunning) FNav->RealtimeClick();
}

TEST_F(MinimiseRestore, UntickedLockStaysUntickedAndNothingIsSaved) {
  box.WriteIni("[GPS1 COMUNICATION SETTINGS]\r\nPort No=COM3\r\n"
               "[LOCK SETTINGS]\r\nLock Settings=1\r\nSettings Locked (true/false)=1\r\n");
  StartWindows();
  FNav->Parameters1Click();
  ASSERT_TRUE(FGPS->LockStateCheck1->isChecked());
  const std::vector<std::string> savedAtStart = EventTexts(SessionLog("2024-05-06 Events.log"));
  ASSERT_EQ(std::count(savedAtStart.begin(), savedAtStart.end(), "=== SETTINGS SAVED ==="), 1);

  QTest::mouseClick(FGPS->LockStateCheck1, Qt::LeftButton);
  ASSERT_FALSE(FGPS->LockStateCheck1->isChecked());
  FGPS->Port->setCurrentText("COM7");  // half edited
  MinimiseAndRestore(FGPS);

  EXPECT_FALSE(FGPS->LockStateCheck1->isChecked());
  for (QWidget* page : {FGPS->GPSTabSheet, FGPS->SensorTabSheet, FGPS->ParametersTabSheet, FGPS->tGlobalSetting})
    EXPECT_TRUE(page->isEnabled()) << page->objectName().toStdString();
  EXPECT_EQ(FGPS->Port->currentText(), "COM7");
  const IniFile ini(box.IniPath());
  EXPECT_EQ(ini.ReadString("GPS1 COMUNICATION SETTINGS", "Port No", ""), "COM3");
  EXPECT_EQ(ini.ReadString("LOCK SETTINGS", "Lock Settings", ""), "0");
  EXPECT_EQ(EventTexts(SessionLog("2024-05-06 Events.log")), savedAtStart);
}

// The windows whose showing restores their placement (or centres them on
// the main window) stay where the surveyor moved them.
TEST_F(MinimiseRestore, MovedWindowsStayWhereTheyWere) {
  StartWindows();
  QWidget* const windows[] = {Offsets, fRealtime, fSVP, fRunline1, Navset, fWaterfal, frmNTRIPSettings, fTheme};
  const QPoint moved(140, 90);
  for (QWidget* window : windows) {
    SCOPED_TRACE(window->objectName().toStdString());
    window->show();
    window->move(moved);
    MinimiseAndRestore(window);
    EXPECT_EQ(window->pos(), moved);
    window->hide();
  }
}

TEST_F(MinimiseRestore, MessageWindowCountGoesOnThroughAMinimise) {
  StartWindows();
  FMsg->show();
  ASSERT_TRUE(FMsg->Timer1->isActive());
  const int left = FMsg->Timer1->remainingTime();
  FMsg->showMinimized();
  EXPECT_TRUE(FMsg->Timer1->isActive());
  FMsg->showNormal();
  EXPECT_TRUE(FMsg->Timer1->isActive());
  EXPECT_LE(FMsg->Timer1->remainingTime(), left);  // not started again
  FMsg->Timer1Timer();
  EXPECT_FALSE(FMsg->isVisible());
  EXPECT_FALSE(FMsg->Timer1->isActive());
}

}  // namespace
