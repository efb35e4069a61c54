// Window placement and the small windows: message, latency and real-time
// display; the memo windows' TAB-separated columns.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "platform/widgets/Colors.h"
#include "sondarix/FormPosition.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TfLatency.h"
#include "sondarix/windows/TfRTCMParsing.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "tests/support/TabColumns.h"

using sondarix_test::Sandbox;

namespace {

QSize Screen() { return QGuiApplication::primaryScreen()->size(); }

}  // namespace

TEST(FormPosition, RestoreTable) {
  const int w = Screen().width(), h = Screen().height();
  struct Case {
    std::string section;
    uint8_t withSize;
    QPoint position;
    QSize size;
    bool maximized;
  };
  const Case cases[] = {
      {"WindowState=0\r\nLeft=40\r\nTop=50\r\nWidth=300\r\nHeight=200\r\n", 1, {40, 50}, {300, 200}, false},
      {"WindowState=0\r\nLeft=40\r\nTop=50\r\nWidth=300\r\nHeight=200\r\n", 0, {40, 50}, {123, 77}, false},
      {"WindowState=1\r\nLeft=-32000\r\nTop=-32000\r\n", 1, {0, 0}, {123, 77}, false},
      {"Left=" + std::to_string(w - 1) + "\r\nTop=" + std::to_string(h) + "\r\n", 1, {w - 1, 0}, {123, 77}, false},
      {"Left=" + std::to_string(w) + "\r\nTop=abc\r\n", 1, {0, 0}, {123, 77}, false},
      {"WindowState=2\r\nLeft=99999\r\n", 1, {5, 6}, {123, 77}, true},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.WriteIni("[Probe]\r\n" + c.section);
    QWidget form;
    form.setObjectName("Probe");
    form.resize(123, 77);
    form.move(5, 6);
    RestoreFormPosition(&form, c.withSize);
    EXPECT_EQ(form.isMaximized() || (form.windowState() & Qt::WindowMaximized), c.maximized) << c.section;
    if (!c.maximized) {
      EXPECT_EQ(form.pos(), c.position) << c.section;
      EXPECT_EQ(form.size(), c.size) << c.section;
    }
  }
}

TEST(FormPosition, SaveWritesTheFiveKeys) {
  Sandbox box;
  QWidget form;
  form.setObjectName("Offsets");
  form.setGeometry(30, 40, 489, 185);
  SaveFormPosition(&form);
  const IniFile ini(box.IniPath());
  EXPECT_EQ(ini.ReadInteger("Offsets", "WindowState", -1), 0);
  EXPECT_EQ(ini.ReadInteger("Offsets", "Left", -1), 30);
  EXPECT_EQ(ini.ReadInteger("Offsets", "Top", -1), 40);
  EXPECT_EQ(ini.ReadInteger("Offsets", "Width", -1), 489);
  EXPECT_EQ(ini.ReadInteger("Offsets", "Height", -1), 185);
}

TEST(MessageWindow, HidesFourSecondsAfterItAppearedWhateverArrives) {
  Sandbox box;
  TFMsg msg;
  msg.show();
  EXPECT_TRUE(msg.Timer1->isActive());
  EXPECT_EQ(msg.Timer1->interval(), 4000);
  const int left = msg.Timer1->remainingTime();
  msg.Msg->appendPlainText("GPS is idle!");
  msg.show();  // already visible: the count goes on
  EXPECT_LE(msg.Timer1->remainingTime(), left);
  msg.Timer1Timer();
  EXPECT_FALSE(msg.isVisible());
  EXPECT_FALSE(msg.Timer1->isActive());
  EXPECT_EQ(msg.Msg->toPlainText(), "GPS is idle!");  // the lines stay until a click
  msg.show();
  QTest::mouseClick(msg.Msg->viewport(), Qt::LeftButton);
  EXPECT_FALSE(msg.isVisible());
  EXPECT_TRUE(msg.Msg->toPlainText().isEmpty());
}

// The memos that show messages, logs, telegrams and reports keep TAB-
// separated columns apart: an event's date ran into its text, a telegram's
// numbers into each other.
TEST(MemoWindows, TabSeparatedColumnsStandApart) {
  Sandbox box;
  TFMsg msg;
  TfRTCMParsing rtcm;
  TfrmNTRIPSettings ntrip;
  TFGPS gps;
  for (QPlainTextEdit* memo : {msg.Msg, rtcm.MemoRTCM, ntrip.memoLog, gps.MemoGPS, gps.MemoSensor}) {
    SCOPED_TRACE(memo->objectName().toStdString());
    memo->appendPlainText("Auto Event:\t2024-05-06 101530000\tNTRIP Base Station #2003");
    memo->appendPlainText("$DBT\t-1234567.891\t12345678.912\t0.5");
    EXPECT_TRUE(ColumnsStandApart(*memo->document()));
  }
}

TEST(LatencyWindow, ToleranceIsStoredAndColoursTheGroup) {
  Sandbox box;
  box.WriteIni("[LATENCY]\r\neLatencyTol=abc\r\n");
  TfLatency latency;
  EXPECT_EQ(latency.eLatencyTol->text(), "500");
  latency.eLatencyTol->setText("250");
  EXPECT_EQ(IniFile(box.IniPath()).ReadString("LATENCY", "eLatencyTol", ""), "250");
  latency.eLatencyTol->setText("500");
  const struct {
    const char* current;
    TColor colour;
  } steps[] = {{"499", clLime}, {"500", clRed}, {"12", clLime}, {"x", clLime}};
  for (const auto& step : steps) {
    latency.eCurrentLatency->setText(step.current);
    EXPECT_EQ(latency.gLatency->palette().color(QPalette::Window), ToQColor(step.colour)) << step.current;
  }
}

TEST(RealtimeWindow, LowFrequencyFrameAndFolderButton) {
  Sandbox box;
  ProgramWindows windows;
  TfRealtime& r = *fRealtime;
  r.ShowLowFrequencyFrame();  // both frames shown in the designed form: nothing changes
  r.HideLowFrequencyFrame();
  EXPECT_EQ(r.height(), 289);
  r.HideLowFrequencyFrame();
  r.ShowLowFrequencyFrame();
  EXPECT_EQ(r.height(), 387);
  r.SetClientHeight(300);
  r.ShowLowFrequencyFrame();  // already shown
  EXPECT_EQ(r.height(), 300);

  // No GNSS log name yet: the session folder above LOG.
  r.btOpenLogFolderClick();
  ASSERT_EQ(box.Dialogs().opened.size(), 1u);
  EXPECT_EQ(box.Dialogs().opened[0].toStdString(), SessionRootDir);
  EXPECT_EQ(r.Timer1->interval(), 10000);
  EXPECT_TRUE(r.Timer1->isSingleShot());
}

TEST(RealtimeWindow, FullScreenViewTogglesTheMainWindowsBars) {
  Sandbox box;
  ProgramWindows windows;
  FNav->show();
  fRealtime->show();
  fRealtime->btHideClick();
  EXPECT_EQ(fRealtime->HideImageIndex(), 1);
  EXPECT_FALSE(fRealtime->isVisible());
  EXPECT_FALSE(FNav->tRealtime->isVisible());
  EXPECT_FALSE(FNav->tDraw->isVisible());
  EXPECT_FALSE(FNav->tShape->isVisible());
  EXPECT_FALSE(FNav->MainMenu1->isVisible());
  EXPECT_FALSE(Navset->isVisible());
  fRealtime->btHideClick();
  EXPECT_EQ(fRealtime->HideImageIndex(), 0);
  EXPECT_TRUE(fRealtime->isVisible());
  EXPECT_TRUE(FNav->tRealtime->isVisible());
  EXPECT_TRUE(FNav->MainMenu1->isVisible());
  EXPECT_TRUE(Navset->isVisible());
}

TEST(RealtimeWindow, DepthsUpToFourDigitsShowWhole) {
  Sandbox box;
  ProgramWindows windows;
  fRealtime->show();
  for (QLabel* label : {fRealtime->lDepthHi, fRealtime->lDepthLo}) {
    label->setText("9999.99");
    QFont font = label->font();
    const int room = label->contentsRect().width();
    EXPECT_LE(font.pixelSize(), 52);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(label->text()), room) << font.family().toStdString();
    // The largest size that fits.
    if (font.pixelSize() < 52) {
      font.setPixelSize(font.pixelSize() + 1);
      EXPECT_GT(QFontMetrics(font).horizontalAdvance(label->text()), room);
    }
  }
}
