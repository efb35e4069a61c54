// Base-station detection in the NTRIP window's data handler (window and
// Events.log lines, midnight, an unwritable LOG folder) and the RTCM report
// window fed from a loopback caster streaming str2str's frames.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../SondarixTestEnv.h"
#include "../ntrip/NtripTestSupport.h"
#include "../gnss/GnssTestSupport.h"
#include "../gnss/RtcmTestSupport.h"
#include "sondarix/windows/TfRTCMParsing.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/ntrip/TTavmorNTRIPClient.h"
#include "sondarix/survey/SessionPaths.h"

namespace {

using sondarix_test::Sandbox;

std::vector<std::string> LoggedAfterTime(const TfrmNTRIPSettings& w, const std::string& prefix) {
  std::vector<std::string> lines;
  for (const QString& line : w.memoLog->toPlainText().split('\n')) {
    const std::string text = line.toStdString();
    if (text.size() > 9 && text.compare(9, prefix.size(), prefix) == 0) lines.push_back(text.substr(9));
  }
  return lines;
}

TEST(RtcmWindow, NewStationsGoToTheWindowAndEventsLog) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  const std::string a = rtcmtest::StationFrame(2003, 41.0123456789, 29.0234567891, 114.56);
  const std::string b = rtcmtest::StationFrame(17, 40.5, 30.25, 4.56);
  // Split inside the first frame, the same station again, then another.
  w.ClientData(std::string_view(a).substr(0, 10));
  w.ClientData(a.substr(10) + a);
  const std::string events = EventsLogPath();
  sandbox.SetAt(2024, 5, 7, 0, 0, 5);  // after midnight: today's name, the start date's folder
  w.ClientData(b);
  EXPECT_EQ(LoggedAfterTime(w, "Base #"), (std::vector<std::string>{"Base #2003: 41.01234568, 29.02345679, 114.56m",
                                                                      "Base #17: 40.50000000, 30.25000000, 4.56m"}));
  EXPECT_EQ(Sandbox::Read(events),
            "Auto Event:\t2024-05-06 101530000\tNTRIP Base Station #2003: 41.01234568, 29.02345679, 114.56m\r\n");
  EXPECT_EQ(Sandbox::Read(EventsLogPath()),
            "Auto Event:\t2024-05-07 000005000\tNTRIP Base Station #17: 40.50000000, 30.25000000, 4.60m\r\n");
  EXPECT_EQ(Paths::ExtractFileDir(EventsLogPath()), SessionLogDir);
  EXPECT_EQ(w.BaseStationId, 17);
  EXPECT_NEAR(w.BaseStationHeight, 4.56, 1e-3);
}

TEST(RtcmWindow, ANewConnectionDropsTheUnfinishedFrame) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  const std::string a = rtcmtest::StationFrame(2003, 41, 29, 10);
  w.ClientData(a.substr(0, 12));
  w.ClientStatus(nsConnecting, "Connecting to 127.0.0.1:2101");
  w.ClientData(a.substr(12));
  EXPECT_TRUE(LoggedAfterTime(w, "Base #").empty());
  w.ClientData(a);
  EXPECT_EQ(LoggedAfterTime(w, "Base #").size(), 1u);
}

TEST(RtcmWindow, UnwritableLogFolderCostsOneWindowLine) {
  Sandbox sandbox;
  TfrmNTRIPSettings w;
  // A read-only folder; root writes there anyway, so for root a file stands
  // where the folder should be.
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_TRUE(Paths::ForceDirectories(Paths::ExtractFileDir(SessionLogDir)));
    ASSERT_TRUE(WriteFileAtomic(SessionLogDir, "not a folder"));
  } else {
    ASSERT_TRUE(Paths::ForceDirectories(SessionLogDir));
    chmod(SessionLogDir.c_str(), 0555);
  }
  w.ClientData(rtcmtest::StationFrame(5, 40, 30, 10));
  if (!root) chmod(SessionLogDir.c_str(), 0755);
  EXPECT_EQ(LoggedAfterTime(w, "Base #").size(), 1u);
  EXPECT_EQ(LoggedAfterTime(w, "Base station not written to ").size(), 1u);
  EXPECT_EQ(w.BaseStationId, 5);
}

TEST(RtcmWindow, ReportFromACasterStreamAndSaveAndClose) {
  Sandbox sandbox;
  const std::string stream = rtcmtest::Fixture("two_stations.rtcm3");
  ntriptest::ScriptedCaster caster({[&](ntriptest::CasterConnection& c) {
    c.ReadRequest();
    c.Send("ICY 200 OK\r\n");
    for (std::size_t at = 0; at < stream.size(); at += 1000) c.Send(stream.substr(at, 1000));
    c.WaitClosed(3000);
  }});
  TfrmNTRIPSettings w;
  w.Button1->click();
  EXPECT_EQ(LoggedAfterTime(w, "No RTCM data to parse").size(), 1u);
  EXPECT_EQ(fRTCMParsing, nullptr);

  w.edtServer->setText("127.0.0.1");
  w.edtPort->setText(QString::number(caster.port()));
  w.boxMountpoint->addItem("MNT");
  w.rbManual->click();
  w.edtLatitude->setText("41.02");
  w.edtLongitude->setText("29.03");
  w.btnConnect->click();
  ASSERT_TRUE(gnsstest::RunUntil([&] { return LoggedAfterTime(w, "Base #").size() == 3; }));
  const std::string events = Sandbox::Read(EventsLogPath());
  EXPECT_EQ(std::count(events.begin(), events.end(), '\n'), 3);

  w.Button1->click();
  ASSERT_NE(fRTCMParsing, nullptr);
  EXPECT_TRUE(fRTCMParsing->isVisible());
  EXPECT_EQ(fRTCMParsing->windowTitle(), "RTCM Message Parser");
  const QStringList lines = fRTCMParsing->MemoRTCM->toPlainText().split('\n');
  EXPECT_EQ(lines[0], "Sondarix - RTCM Message Parser v1.0");
  EXPECT_EQ(lines[2], "Buffer size: 8192 bytes");
  EXPECT_TRUE(lines.contains("Station ID: 2003"));
  EXPECT_TRUE(lines.contains("  Manual Position: Yes"));
  EXPECT_TRUE(lines.contains("  Latitude:  41.02000000 deg"));
  EXPECT_TRUE(lines.back().startsWith("Total: "));
  // The report's station is the remembered one already: no new window line.
  EXPECT_EQ(LoggedAfterTime(w, "Base #").size(), 3u);

  fRTCMParsing->btnClose->click();
  EXPECT_FALSE(fRTCMParsing->isVisible());
  const std::string saved =
      Sandbox::Read(Paths::Join({sandbox.Root(), "2024-05-06", "LOG", "2024-05-06 Tavmor RTCM Parsing.log"}));
  EXPECT_EQ(saved.substr(0, 37), "Sondarix - RTCM Message Parser v1.0\r\n");
  EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");

  fRTCMParsing->btnClear->click();
  EXPECT_TRUE(fRTCMParsing->MemoRTCM->toPlainText().isEmpty());
  w.Client->Disconnect();
}

}  // namespace
