// The NTRIP window's controls as the surveyor sees them: the masked password,
// the fixed-pitch log, the "Show Log" switch and "Close", which hides the
// window and leaves the client running.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../SondarixTestEnv.h"
#include "../ntrip/NtripTestSupport.h"
#include "../gnss/GnssTestSupport.h"
#include "platform/IniFile.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"

namespace {

using sondarix_test::Sandbox;

bool Logged(const TfrmNTRIPSettings& w, const std::string& text) {
  for (const QString& line : w.memoLog->toPlainText().split('\n'))
    if (line.size() > 9 && line.mid(9).toStdString() == text) return true;
  return false;
}

TEST(NtripWindowControls, PasswordShowsStars) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  w.edtPassword->setText("secret");
  EXPECT_EQ(w.edtPassword->displayText(), "******");
}

TEST(NtripWindowControls, LogIsFixedPitchAndShowLogHidesIt) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  w.show();
  EXPECT_TRUE(QFontInfo(w.memoLog->font()).fixedPitch());
  EXPECT_TRUE(w.memoLog->isVisible());
  w.chkShowLog->click();
  EXPECT_FALSE(w.memoLog->isVisible());
  w.chkShowLog->click();
  EXPECT_TRUE(w.memoLog->isVisible());
  w.btnClose->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_NE(w.Client, nullptr) << "closing only hides the window; the client keeps running";
}

TEST(NtripWindowControls, FetchSourcesFillsTheMountPoints) {
  Sandbox sandbox;
  ntriptest::ScriptedCaster caster({[](ntriptest::CasterConnection& c) {
    c.ReadRequest();
    c.Send("SOURCETABLE 200 OK\r\n\r\nSTR;ONE;x\r\nSTR;TWO;y\r\nENDSOURCETABLE\r\n");
    c.WaitClosed(1000);
  }});
  TfrmNTRIPSettings w;
  w.edtServer->setText("127.0.0.1");
  w.edtPort->setText(QString::number(caster.port()));
  w.btnFetchSources->click();
  EXPECT_TRUE(Logged(w, "Fetching source table..."));
  EXPECT_FALSE(w.btnFetchSources->isEnabled());
  ASSERT_TRUE(gnsstest::RunUntil([&] { return w.boxMountpoint->count() == 2; }));
  EXPECT_EQ(w.boxMountpoint->currentText(), "ONE");
  EXPECT_TRUE(w.btnFetchSources->isEnabled());
  EXPECT_TRUE(Logged(w, "Found 2 mount points"));
  w.Client->Disconnect();
}

TEST(NtripWindowControls, AutoConnectTickSilenceAndManualDisconnect) {
  Sandbox sandbox;
  ntriptest::ScriptedCaster caster({[](ntriptest::CasterConnection& c) {
    c.ReadRequest();
    c.Send("ICY 200 OK\r\nrtcm");
    c.WaitClosed(5000);
  }});
  sandbox.WriteIni("[NTRIP]\r\nServer=127.0.0.1\r\nPort=" + std::to_string(caster.port()) +
                   "\r\nMountPoint=MNT\r\nAutoConnect=1\r\n");
  TfrmNTRIPSettings w;
  ASSERT_TRUE(w.AutoConnectPending);
  w.tmrUpdateTimer();
  EXPECT_FALSE(w.AutoConnectPending);
  EXPECT_TRUE(Logged(w, "Auto-reconnecting..."));
  EXPECT_TRUE(Logged(w, "Connecting to 127.0.0.1:" + std::to_string(caster.port()) + "/MNT"));
  ASSERT_TRUE(gnsstest::RunUntil([&] { return w.WasReceiving && w.Client->Connected(); }));

  // Hidden and silent for 31 s while still connected: the window shows itself.
  sandbox.SetAt(2024, 5, 6, 10, 16, 30);
  w.LastDataTime = EncodeDate(2024, 5, 6) + EncodeTime(10, 15, 59, 0);
  w.tmrUpdateTimer();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(Logged(w, "No data received for 30 seconds - showing NTRIP settings"));

  w.btnConnect->click();
  EXPECT_TRUE(Logged(w, "Disconnecting (manual)..."));
  EXPECT_EQ(w.btnConnect->text(), "Connect");
  EXPECT_FALSE(w.Client->AutoReconnect);
  EXPECT_EQ(IniFile(Paths::IniPath()).ReadString("NTRIP", "AutoConnect", ""), "0");
}

}  // namespace
