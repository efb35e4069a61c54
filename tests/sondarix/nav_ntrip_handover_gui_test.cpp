// The main window's NTRIP hand-over: window 16 exists from start-up, bound
// to the GNSS receiver's port; the menu command shows it and, while the
// receiver is open, hands over the port's name and the last position; the
// map tick reports the vessel position; the offsets window's button shows it.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "SondarixTestEnv.h"
#include "gnss/GnssTestSupport.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"
#include "sondarix/windows/TOffsets.h"

namespace {

using sondarix_test::Sandbox;

bool Logged(const std::string& text) {
  for (const QString& line : frmNTRIPSettings->memoLog->toPlainText().split('\n'))
    if (line.mid(9).toStdString() == text) return true;
  return false;
}

TEST(NavNtripHandOver, MenuCommandHandsOverTheOpenReceiver) {
  Sandbox box;
  gnsstest::PtyPair receiver;
  box.WriteIni("[SERIAL_DEVICES]\r\nCOM3=" + receiver.path() + "\r\n");
  ProgramWindows windows;
  ASSERT_NE(frmNTRIPSettings, nullptr);
  EXPECT_FALSE(frmNTRIPSettings->isVisible());
  EXPECT_TRUE(Logged("Serial port handle set")) << "bound to the receiver's port at creation";

  // Closed receiver: the window is shown, nothing is handed over.
  FNav->TavmorNTRIPClient1->trigger();
  EXPECT_TRUE(frmNTRIPSettings->isVisible());
  EXPECT_FALSE(Logged("Serial port handle connected"));
  EXPECT_EQ(frmNTRIPSettings->boxOutputPort->itemText(0), "This port (GPS)");
  frmNTRIPSettings->hide();

  FNav->ZGPS1->Port = 3;
  FNav->ZGPS1->Open();
  ASSERT_TRUE(FNav->ZGPS1->Connected());
  receiver.Write(gnsstest::WithChecksum("GPGGA,101530.00,4100.5000,N,02930.2500,E,4,12,0.8,15.5,M,36.1,M,1.0,0001") +
                 "\r\n");
  ASSERT_TRUE(gnsstest::RunUntil([&] { return FNav->ZGPS1->GetLatitude() != 0; }));
  FNav->TavmorNTRIPClient1->trigger();
  EXPECT_TRUE(Logged("Serial port handle connected"));
  EXPECT_EQ(frmNTRIPSettings->boxOutputPort->itemText(0), "COM3 This Port (GPS)");
  EXPECT_EQ(frmNTRIPSettings->edtLatitude->text(), "41.00833333");
  ASSERT_TRUE(frmNTRIPSettings->Client->Position().has_value());
  EXPECT_NEAR(frmNTRIPSettings->Client->Position()->longitude, 29.50416667, 1e-8);
  FNav->ZGPS1->Close();
}

TEST(NavNtripHandOver, MapTickReportsTheVesselPosition) {
  Sandbox box;
  ProgramWindows windows;
  FNav->Nav.CurrentLatitude = 40.25;
  FNav->Nav.CurrentLongitude = -3.125;
  FNav->Nav.CurrentAltitude = 8;
  try {
    FNav->tMapTimer();
  } catch (const std::exception&) {
    // The empty geodetic settings stop the tick later on; the position went first.
  }
  EXPECT_EQ(frmNTRIPSettings->edtLatitude->text(), "40.25000000");
  EXPECT_EQ(frmNTRIPSettings->edtLongitude->text(), "-3.12500000");
  ASSERT_TRUE(frmNTRIPSettings->Client->Position().has_value());
  EXPECT_EQ(frmNTRIPSettings->Client->Position()->altitude, 8);
}

TEST(NavNtripHandOver, OffsetsButtonShowsTheWindowModally) {
  Sandbox box;
  ProgramWindows windows;
  ASSERT_NE(Offsets->bNTRIPShow, nullptr);
  EXPECT_EQ(Offsets->bNTRIPShow->text(), "NTRIP Client");
  bool modal = false;
  QTimer::singleShot(50, [&] {
    modal = frmNTRIPSettings->isVisible() && frmNTRIPSettings->isModal();
    frmNTRIPSettings->btnClose->click();
  });
  Offsets->bNTRIPShow->click();  // returns when the window is closed
  EXPECT_TRUE(modal);
  EXPECT_FALSE(frmNTRIPSettings->isVisible());
}

}  // namespace
