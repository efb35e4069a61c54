// The NTRIP window: settings and profiles on disk, the position hand-over,
// the log, the counters, the output port and the client's statuses as the
// window shows them (driven by a scripted caster on 127.0.0.1).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "../SondarixTestEnv.h"
#include "../ntrip/NtripTestSupport.h"
#include "../gnss/GnssTestSupport.h"
#include "platform/IniFile.h"
#include "sondarix/gnss/CorrectionSink.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"

namespace {

using sondarix_test::Sandbox;

std::string Ini(const std::string& key) {
  return IniFile(Paths::IniPath()).ReadString("NTRIP", key, "<none>");
}

std::vector<std::string> LogLines(const TfrmNTRIPSettings& w) {
  std::vector<std::string> lines;
  for (const QString& line : w.memoLog->toPlainText().split('\n')) lines.push_back(line.toStdString());
  return lines;
}

bool Logged(const TfrmNTRIPSettings& w, const std::string& text) {
  for (const auto& line : LogLines(w))
    if (line.size() > 9 && line.substr(9) == text) return true;
  return false;
}

TEST(NtripWindow, FirstStartShowsTheDefaultsAndConnectsNothing) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  EXPECT_EQ(w.windowTitle(), "Tavmor NTRIP Client");
  EXPECT_EQ(w.size(), QSize(320, 498));
  EXPECT_EQ(w.edtPort->text(), "2101");
  EXPECT_EQ(w.edtLatitude->text(), "0.0");
  EXPECT_EQ(w.boxOutputBaud->currentText(), "115200");
  EXPECT_EQ(w.boxOutputPort->itemText(0), "This port (GPS)");
  EXPECT_EQ(w.boxProfile->count(), 1);
  EXPECT_FALSE(w.edtLatitude->isEnabled());
  EXPECT_FALSE(w.AutoConnectPending);
  EXPECT_TRUE(Logged(w, "Tavmor NTRIP Client initialized"));
  w.btnConnect->click();
  EXPECT_TRUE(Logged(w, "Please select a mountpoint first"));
  EXPECT_FALSE(w.Client->WorkerExists());
  // Each line starts with the time and a blank.
  EXPECT_EQ(LogLines(w)[0].substr(0, 9), "10:15:30 ");
}

TEST(NtripWindow, SettingsRoundTripAndAutoConnectAtStart) {
  Sandbox sandbox;
  {
    TfrmNTRIPSettings w;
    w.edtServer->setText("127.0.0.1");
    w.edtPort->setText("2102");
    w.edtUsername->setText("user");
    w.edtPassword->setText("secret");
    w.boxMountpoint->addItem("MNT");
    w.rbManual->click();
    w.edtLatitude->setText("41.5");
    w.boxOutputBaud->setCurrentIndex(2);
    w.AutoConnect = true;
  }  // saved when the window goes
  EXPECT_EQ(Ini("Server"), "127.0.0.1");
  EXPECT_EQ(Ini("Password"), "secret");
  EXPECT_EQ(Ini("MountPoint"), "MNT");
  EXPECT_EQ(Ini("UseManualPosition"), "1");
  EXPECT_EQ(Ini("Latitude"), "41.5");
  EXPECT_EQ(Ini("OutputBaud"), "2");
  EXPECT_EQ(Ini("OutputEnabled"), "0");
  EXPECT_EQ(Ini("AutoConnect"), "1");

  TfrmNTRIPSettings again;
  EXPECT_EQ(again.edtPort->text(), "2102");
  EXPECT_EQ(again.boxMountpoint->currentText(), "MNT");
  EXPECT_TRUE(again.rbManual->isChecked());
  EXPECT_TRUE(again.edtLatitude->isEnabled());
  EXPECT_TRUE(again.Client->UseManualPosition);
  EXPECT_TRUE(again.AutoConnectPending);
  EXPECT_TRUE(Logged(again, "Auto-connect enabled - will connect on startup"));
}

TEST(NtripWindow, AutoConnectSurvivesAStartWithTheOutputEnabled) {
  Sandbox sandbox;
  sandbox.WriteIni("[NTRIP]\r\nMountPoint=MNT\r\nOutputEnabled=1\r\nAutoConnect=1\r\nOutputBaud=x\r\n");
  TfrmNTRIPSettings w;
  EXPECT_TRUE(w.chkOutputPort->isChecked());
  EXPECT_TRUE(w.OutputActive);
  EXPECT_EQ(w.boxOutputBaud->currentIndex(), 5) << "a baud entry that is no number reads as 5";
  EXPECT_EQ(Ini("AutoConnect"), "1");
  EXPECT_TRUE(w.AutoConnectPending);
}

TEST(NtripWindow, ProfilesKeepTheirOwnFileLines) {
  Sandbox sandbox;
  const std::string file = Paths::Join({Paths::ProgramDir(), "profiles.txt"});
  WriteFileAtomic(file,
                  "a:1\tserverA\t2101\tuserA\tpwA\r\n"
                  "a stray line without a tab\r\n"
                  "b:2\tserverB\t2102\tuserB\tpwB\t40.5\t29.5\r\n");
  TfrmNTRIPSettings w;
  ASSERT_EQ(w.boxProfile->count(), 3);
  EXPECT_EQ(w.boxProfile->itemText(2), "b:2");
  w.boxProfileChange(2);
  EXPECT_EQ(w.edtServer->text(), "serverB");
  EXPECT_EQ(w.edtPassword->text(), "pwB");
  EXPECT_EQ(w.edtLongitude->text(), "29.5");

  // Saving twice replaces the line the first save added.
  w.edtServer->setText("caster.local");
  w.edtPort->setText("2101");
  w.edtUsername->setText("me");
  w.btnSaveProfile->click();
  w.edtPassword->setText("new");
  w.btnSaveProfile->click();
  EXPECT_TRUE(Logged(w, "Profile saved: me@caster.local:2101"));
  const std::string text = Sandbox::Read(file);
  EXPECT_EQ(text.find("me@caster.local:2101\t"), text.rfind("me@caster.local:2101\t"));
  EXPECT_NE(text.find("me@caster.local:2101\tcaster.local\t2101\tme\tnew\t"), std::string::npos);
  EXPECT_EQ(w.boxProfile->currentText(), "me@caster.local:2101");
}

TEST(NtripWindow, VesselPositionLogAndCounters) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  w.SetVesselPosition(41.123456789, -29.5, 12);
  EXPECT_EQ(w.edtLatitude->text(), "41.12345679");
  EXPECT_EQ(w.edtLongitude->text(), "-29.50000000");
  ASSERT_TRUE(w.Client->Position().has_value());
  EXPECT_EQ(w.Client->Position()->altitude, 12);
  w.rbManual->click();
  w.SetVesselPosition(10, 10, 0);
  EXPECT_EQ(w.edtLatitude->text(), "41.12345679") << "Manual: edits and client unchanged";
  EXPECT_EQ(w.Client->Position()->latitude, 41.123456789);

  for (int i = 0; i < 150; ++i) w.AddLog("line " + std::to_string(i));
  const auto lines = LogLines(w);
  EXPECT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines.back().substr(9), "line 149");
}

TEST(NtripWindow, HandOverNamesTheReceiverPort) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  w.SetGPSPort(std::make_shared<CorrectionSink>(), "");
  EXPECT_EQ(w.boxOutputPort->itemText(0), "This port (GPS)");
  w.SetGPSPort(std::make_shared<CorrectionSink>(), "COM4");
  EXPECT_EQ(w.boxOutputPort->itemText(0), "COM4 This Port (GPS)");
  EXPECT_TRUE(Logged(w, "Serial port handle set"));
  EXPECT_TRUE(Logged(w, "Serial port handle connected"));
}

TEST(NtripWindow, OutputPortEntriesAndFailures) {
  Sandbox sandbox;
  gnsstest::PtyPair output;
  sandbox.WriteIni("[SERIAL_DEVICES]\r\nCOM7=" + output.path() + "\r\nCOM9=/nonexistent/tty\r\n");
  TfrmNTRIPSettings w;
  ASSERT_EQ(w.boxOutputPort->count(), 3);
  EXPECT_EQ(w.boxOutputPort->itemText(1), "COM7");

  w.chkOutputPort->setChecked(true);
  EXPECT_TRUE(Logged(w, "Output enabled: Using GPS input port"));
  EXPECT_TRUE(w.Client->ForwardToSerial());
  EXPECT_EQ(Ini("OutputEnabled"), "1");

  w.chkOutputPort->setChecked(false);
  w.boxOutputPort->setCurrentIndex(2);
  w.chkOutputPort->setChecked(true);
  EXPECT_TRUE(Logged(w, "Failed to open output port: COM9"));
  EXPECT_FALSE(w.chkOutputPort->isChecked());
  EXPECT_TRUE(w.Client->ForwardToSerial()) << "corrections go to the receiver again";

  w.boxOutputPort->setCurrentIndex(1);
  w.chkOutputPort->setChecked(true);
  EXPECT_TRUE(Logged(w, "Output port opened: COM7 @ 115200"));
  EXPECT_FALSE(w.Client->ForwardToSerial());
  const std::string frame("\xd3\x00\x13" "correction", 13);
  w.ClientData(frame);
  std::string atPort;
  EXPECT_TRUE(gnsstest::RunUntil([&] { return (atPort += output.ReadAvailable()) == frame; }));
  w.chkOutputPort->setChecked(false);
  EXPECT_TRUE(Logged(w, "Output port closed"));
  EXPECT_TRUE(w.Client->ForwardToSerial());
}

TEST(NtripWindow, StatusesShowInTheCaptionAndTheCounters) {
  Sandbox sandbox;
  const std::string data(5600, '\xd3');
  ntriptest::ScriptedCaster caster({[&](ntriptest::CasterConnection& c) {
    c.ReadRequest();
    c.Send("ICY 200 OK\r\n" + data);
    c.WaitClosed(300);
  }});
  TfrmNTRIPSettings w;
  w.edtServer->setText("127.0.0.1");
  w.edtPort->setText(QString::number(caster.port()));
  w.boxMountpoint->addItem("MNT");
  w.btnConnect->click();
  EXPECT_EQ(w.btnConnect->text(), "Disconnect");
  ASSERT_TRUE(gnsstest::RunUntil([&] { return w.WasReceiving; }));
  EXPECT_EQ(w.windowTitle(), "Tavmor NTRIP Client - Receiving Data");
  EXPECT_TRUE(w.AutoConnect);
  EXPECT_EQ(Ini("AutoConnect"), "1");
  EXPECT_TRUE(Logged(w, "Auto-connect enabled for next startup"));
  ASSERT_TRUE(gnsstest::RunUntil([&] { return w.Client->BytesReceived() == 5600; }));
  w.tmrUpdateTimer();
  EXPECT_EQ(w.lblBytesReceivedValue->text(), "5,600");
  EXPECT_EQ(w.pbProgress->value(), 12);

  // The caster closes: the hidden window shows itself.
  ASSERT_TRUE(gnsstest::RunUntil([&] { return w.isVisible(); }));
  EXPECT_TRUE(Logged(w, "Connection lost - showing NTRIP settings"));
  EXPECT_EQ(w.windowTitle(), "Tavmor NTRIP Client - Disconnected");
  EXPECT_EQ(w.btnConnect->text(), "Connect");
  w.Client->Disconnect();
}

TEST(NtripWindow, PortTextsOutsideTheTcpRangeMeanTheDefault) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  w.edtServer->setText("127.0.0.1");
  w.boxMountpoint->addItem("MNT");
  for (const char* text : {"70000", "0", "-5", "x"}) {
    w.edtPort->setText(text);
    w.btnConnect->click();
    EXPECT_EQ(w.Client->Port, 2101) << text;
    w.Client->Disconnect();
  }
}

}  // namespace
