// The main window: first showing, Start/Stop, receiver events and reports,
// driven through a pseudo-terminal standing in for the GNSS receiver.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <cstdio>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <fcntl.h>
#include <filesystem>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "SondarixTestEnv.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/widgets/Colors.h"
#include "sondarix/ProgramWindows.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfSVP.h"
#include "tests/support/WaitLimit.h"

using sondarix_test::EventTexts;
using sondarix_test::Sandbox;
using sondarix_test::ShapesOnLayer;

namespace {

// A raw pseudo-terminal pair; the test writes into the master end.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios raw{};
    tcgetattr(slave_, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
    tcsetattr(master_, TCSANOW, &raw);
    path_ = name;
  }
  ~PseudoTerminal() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  const std::string& Path() const { return path_; }
  void Write(const std::string& bytes) const { ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  // Waits until at least `bytes` the device wrote wait at the port for its reader.
  bool WaitQueued(int bytes) const {
    return PollUntil([&] {
      int queued = 0;
      return ::ioctl(slave_, FIONREAD, &queued) == 0 && queued >= bytes;
    });
  }
  // The device hangs up, as the simulator does when it ends.
  void CloseDevice() {
    close(master_);
    master_ = -1;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

template <class Condition>
bool WaitFor(Condition condition, int milliseconds = kWaitLimitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > milliseconds) return false;
    QTest::qWait(10);
  }
  return true;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The CPU time the process uses while the window thread waits `ms` for events.
double CpuWhileWaiting(int ms) {
  const double before = ProcessCpuSeconds();
  QTest::qWait(ms);
  return ProcessCpuSeconds() - before;
}

// The offsets window confirmed and hidden: its edits reach every GNSS line.
void ConfirmedOffsets(const char* tide) {
  Offsets->hide();
  Offsets->OffsetA->setText("0.5");
  Offsets->SV->setText("1500");
  Offsets->OffsetC->setText("1.5");
  Offsets->TideHt->setText(tide);
}

// Shows the main window and waits for its map's first painting, which fits
// the stored view to the map.
void ShowAndPaintTheMap() {
  FNav->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FNav, kWaitLimitMs));
  ASSERT_TRUE(QTest::qWaitFor([] { return !FNav->fcad->WorldFitPending(); }, kWaitLimitMs));
}

double MetresPerPixelAcross(const TTavmorCanvas& map) { return map.GetWorldWidth() / map.width(); }
double MetresPerPixelUp(const TTavmorCanvas& map) { return map.GetWorldHeight() / map.height(); }

QColor GroupColor(QGroupBox* box) { return box->palette().color(QPalette::Window); }

#define GPS_PORT_BOXES                                                                                  \
  "[GPS1 COMUNICATION SETTINGS]\r\nPort No=COM3\r\nBaud Rate=115200\r\nData Width=8\r\nStop Bits=1\r\n" \
  "Parity=None\r\nPriority=Normal\r\nDelay=10\r\nNMEA LOG=True\r\nLog Time=False\r\nEnable DTR=False\r\n"  \
  "Enable RTS=False\r\n"
const char* const kGpsPortBoxes = GPS_PORT_BOXES;
const char* const kPortBoxes = GPS_PORT_BOXES "[SENSOR COMUNICATION SETTINGS]\r\nSensor Enabled=0\r\n";
// A Transverse Mercator zone with its central meridian at 29 degrees on the
// ellipsoid given, WGS 84 by default.
std::string Geodesy(const char* semiMajorAxis = "6378137", const char* flattening = "0.0033528106647474") {
  return std::string("[GEODETIC_PARAMETERS]\r\nSemiMajorAxis=") + semiMajorAxis + "\r\nInverseFlattening=" +
         flattening +
         "\r\nX_Rotation=0\r\nY_Rotation=0\r\nZ_Rotation=0\r\nX_Shift=0\r\nY_Shift=0\r\nZ_Shift=0\r\n"
         "Scale_PPM=0\r\nCentral_Meridian=29\r\nReference_Latitude=0\r\nScale_Factor=1\r\n"
         "False_Easting=500000\r\nFalse_Northing=0\r\n";
}
const std::string kGeodesy = Geodesy();

// An RTK fixed GGA sentence at 29 E with its checksum; minutes north of 41 N as written.
std::string FixedGga(const char* minutesNorth) {
  const std::string body = std::string("GPGGA,101530.00,41") + minutesNorth +
                           ",N,02900.0000,E,4,12,0.8,2.3,M,36.5,M,1.0,0001";
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char checksum[4];
  std::snprintf(checksum, sizeof checksum, "%02X", sum);
  return "$" + body + "*" + checksum + "\r\n";
}

// One receiver's port boxes as a settings file holds them.
std::string PortBoxes(const char* section, const char* port, const char* baud, const char* nmeaLog) {
  return std::string("[") + section + "]\r\nPort No=" + port + "\r\nBaud Rate=" + baud +
         "\r\nData Width=8\r\nStop Bits=1\r\nParity=None\r\nPriority=Normal\r\nDelay=10\r\nNMEA LOG=" +
         nmeaLog + "\r\nLog Time=False\r\nEnable DTR=False\r\nEnable RTS=False\r\n";
}

}  // namespace

TEST(MainWindow, FirstRunWithoutSettingsFile) {
  Sandbox box;
  ProgramWindows windows;
  ShowAndPaintTheMap();
  EXPECT_EQ(FNav->windowTitle(), "Sondarix - ");
  // The default window, 1000 m square, widened across the wider map: a metre
  // is as long across as up.
  const TTavmorCanvas& map = *FNav->fcad;
  ASSERT_GT(map.width(), map.height());
  EXPECT_EQ(map.WorldTop, 1000);
  EXPECT_EQ(map.WorldBottom, 0);
  EXPECT_NEAR((map.WorldLeft + map.WorldRight) / 2, 500, 1e-9);
  EXPECT_NEAR(MetresPerPixelAcross(map), MetresPerPixelUp(map), 1e-12);
  EXPECT_TRUE(FNav->fcad->GridAutoScale);
  EXPECT_EQ(FGPS->eScreenshotInterval->text(), "60");
  EXPECT_EQ(FNav->tScreenshot->interval(), 60000);
  EXPECT_TRUE(FNav->tScreenshot->isActive());
  EXPECT_TRUE(Offsets->isVisible());
  // The first showing's caption pass gives the stopped Start button its key "Realtime".
  EXPECT_EQ(FNav->Realtime->text(), "Realtime");
  EXPECT_TRUE(FNav->ShowRawSentences);
  EXPECT_FALSE(FNav->tMap->isActive());
  EXPECT_EQ(FNav->tMap->interval(), 200);
  EXPECT_EQ(FNav->StatusPanels[4]->text(), "EN");
}

TEST(MainWindow, StoredViewScreenshotOffAndDeletedLayout) {
  Sandbox box;
  box.WriteIni(
      "[SCREENSHOT]\r\nInterval=0\r\n[FILE]\r\nLast File Saved=/nowhere/gone.vxn\r\n"
      "[CANVAS]\r\nPlanWorldLeft=100.5\r\nPlanWorldRight=abc\r\nPlanWorldTop=900\r\nPlanWorldBottom=-20\r\n"
      "GridAutoScale=0\r\nDepthSpeedDisplayMode=2\r\nGGAOverlayPosition=3\r\n[SETTINGS]\r\nLanguage=tr\r\n");
  ProgramWindows windows;
  ShowAndPaintTheMap();
  EXPECT_EQ(FNav->windowTitle(), "Sondarix - /nowhere/gone.vxn");
  // 100.5 .. 1000 (not a number: the default) across, -20 .. 900 up, then
  // widened across to the map's aspect.
  const TTavmorCanvas& map = *FNav->fcad;
  EXPECT_NEAR((map.WorldLeft + map.WorldRight) / 2, (100.5 + 1000) / 2, 1e-9);
  EXPECT_EQ(map.WorldBottom, -20);
  EXPECT_EQ(map.WorldTop, 900);
  EXPECT_NEAR(MetresPerPixelAcross(map), MetresPerPixelUp(map), 1e-12);
  EXPECT_FALSE(FNav->fcad->GridAutoScale);
  EXPECT_EQ(FNav->fcad->DepthSpeedDisplayMode, 2);
  EXPECT_EQ(FNav->fcad->GGAOverlayPosition, 3);
  EXPECT_EQ(FNav->StatusPanels[4]->text(), "TR");
  EXPECT_EQ(FGPS->eScreenshotInterval->text(), "0");
  EXPECT_FALSE(FNav->tScreenshot->isActive());
  // Typing an interval into the settings runs the timer; 0 stops it again.
  FGPS->eScreenshotInterval->setText("15");
  EXPECT_EQ(FNav->tScreenshot->interval(), 15000);
  EXPECT_TRUE(FNav->tScreenshot->isActive());
  FGPS->eScreenshotInterval->setText("x");
  EXPECT_EQ(FNav->tScreenshot->interval(), 60000);
}

// A view saved with the map's aspect, at the placement it was saved with,
// comes back as it was: the first showing fits the view once, to the map as
// the restored placement sizes it, also where the window is maximized after
// the showing (as a window manager does).
TEST(MainWindow, StoredViewWithTheMapsAspectIsKept) {
  for (const std::string placement : {"[FNav]\r\nLeft=10\r\nTop=20\r\nWidth=1200\r\nHeight=700\r\n",
                                      "[FNav]\r\nWindowState=2\r\n"}) {
    SCOPED_TRACE(placement);
    Sandbox box;
    box.WriteIni(placement);
    QSize mapSize;
    {
      ProgramWindows windows;
      ShowAndPaintTheMap();
      // Each placement differs from the designed size.
      ASSERT_TRUE(QTest::qWaitFor([] { return FNav->size() != QSize(987, 541); }, kWaitLimitMs));
      mapSize = FNav->fcad->size();
    }
    const double up = 3000, across = up * mapSize.width() / mapSize.height();
    box.WriteIni(placement + "[CANVAS]\r\nPlanWorldLeft=500000\r\nPlanWorldRight=" +
                 FloatToStr(500000 + across) + "\r\nPlanWorldTop=4550000\r\nPlanWorldBottom=" +
                 FloatToStr(4550000 - up) + "\r\n");
    ProgramWindows windows;
    ShowAndPaintTheMap();
    const TTavmorCanvas& map = *FNav->fcad;
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.size() == mapSize; }, kWaitLimitMs));
    EXPECT_NEAR(map.WorldLeft, 500000, 1e-6);
    EXPECT_NEAR(map.WorldRight, 500000 + across, 1e-6);
    EXPECT_NEAR(map.WorldTop, 4550000, 1e-6);
    EXPECT_NEAR(map.WorldBottom, 4550000 - up, 1e-6);
  }
}

// A restored view stays true to scale when the window's width changes later,
// and the window keeps its width whatever the status bar shows: a layout
// folder too long for the bar is cut in its panel, which stays within the bar.
TEST(MainWindow, RestoredViewStaysTrueToScaleAndStatusTextResizesNoWindow) {
  Sandbox box;
  box.WriteIni(
      "[CANVAS]\r\nPlanWorldLeft=500000\r\nPlanWorldRight=502075\r\nPlanWorldTop=4550000\r\n"
      "PlanWorldBottom=4549000\r\n");
  ProgramWindows windows;
  ShowAndPaintTheMap();
  const TTavmorCanvas& map = *FNav->fcad;
  EXPECT_NEAR(MetresPerPixelAcross(map), MetresPerPixelUp(map), 1e-9);

  const int mapWidth = map.width();
  FNav->resize(FNav->width() + 150, FNav->height());
  ASSERT_EQ(map.width(), mapWidth + 150);
  EXPECT_NEAR(MetresPerPixelAcross(map), MetresPerPixelUp(map), 1e-9);

  const QSize size = FNav->size();
  const std::string root = box.Root() + "/" + std::string(400, 'r');
  FNav->ShowLayoutFolder(root + "/2024-05-06/VXN/2024-05-06 101530.vxn");
  // The bar lays out its panels, then the window its bars, as the event loop
  // would.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  FNav->layout()->activate();
  EXPECT_EQ(FNav->size(), size);
  EXPECT_EQ(map.width(), mapWidth + 150);
  EXPECT_NEAR(MetresPerPixelAcross(map), MetresPerPixelUp(map), 1e-9);
  QLabel* folder = FNav->StatusPanels[3];
  EXPECT_EQ(folder->text().toStdString(), root + "/2024-05-06/");
  EXPECT_LT(folder->width(), folder->fontMetrics().horizontalAdvance(folder->text()));
  EXPECT_LE(folder->geometry().right(), FNav->sStatusBar->width());
  EXPECT_TRUE(FNav->sStatusBar->rect().contains(FNav->StatusPanels[2]->geometry()));
}

TEST(MainWindow, ClosingStoresPlacementsAndTheView) {
  Sandbox box;
  {
    ProgramWindows windows;
    ShowAndPaintTheMap();
    FNav->fcad->WorldLeft = 12.5;
    FNav->FormCloseQuery();
  }
  const IniFile ini(Paths::IniPath());
  EXPECT_EQ(ini.ReadFloat("CANVAS", "PlanWorldLeft", 0), 12.5);
  EXPECT_EQ(ini.ReadInteger("FNav", "Width", 0), 987);
  for (const char* section : {"Offsets", "Navset", "FNav", "fRealtime", "fSVP", "fRunline1", "fWaterfal", "fJoystick"})
    EXPECT_TRUE(ini.ValueExists(section, "WindowState")) << section;
}

TEST(MainWindow, StartWithPortThatCannotOpenSaysSo) {
  Sandbox box;
  box.WriteIni(kGeodesy + "[SERIAL_DEVICES]\r\nCOM1=/nonexistent/tty\r\n");
  ASSERT_TRUE(CreateStartDateFolders());
  ProgramWindows windows;
  FNav->show();
  FGPS->SensorEnabled->setChecked(false);
  FNav->Realtime->click();
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 1);
  EXPECT_EQ(FNav->Realtime->text(), "Stop");
  EXPECT_NE(FNav->Nav.GpsStartTick, 0u);
  EXPECT_FALSE(FNav->ZGPS1->Connected());
  const QString messages = FMsg->Msg->toPlainText();
  // No settings file: the copy stops at the empty baud rate, and the port does not open.
  EXPECT_TRUE(messages.contains("GPS Set stopped at BaudRate: '' is not a valid integer value")) << messages.toStdString();
  EXPECT_TRUE(messages.contains("GPS port COM1 could not be opened")) << messages.toStdString();
  // The sounder is switched off: its empty boxes are not applied.
  EXPECT_FALSE(messages.contains("SBES Set")) << messages.toStdString();
  EXPECT_TRUE(FMsg->isVisible());
  EXPECT_TRUE(fRealtime->DepthFrameHi->isHidden());
  EXPECT_TRUE(fRealtime->DepthFrameLo->isHidden());
  EXPECT_EQ(fRealtime->height(), 191);
  EXPECT_TRUE(Paths::FileExists(Paths::Join({SessionLogDir, "2024-05-06 Geodesy.txt"})));

  FNav->Realtime->click();
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
  EXPECT_EQ(FNav->Nav.GpsStartTick, 0u);
  EXPECT_EQ(FNav->Realtime->text(), "Start");
  // The reason stays in the day's Events.log, where the success line would be.
  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())),
            (std::vector<std::string>{"GPS port COM1 could not be opened: COM1 (/nonexistent/tty): No such file or directory",
                                      "Realtime STARTED", "Realtime STOPPED"}));
}

TEST(MainWindow, StartWithASounderPortThatCannotOpenSaysSo) {
  Sandbox box;
  box.WriteIni(kGeodesy + "[SERIAL_DEVICES]\r\nCOM1=/nonexistent/tty\r\nCOM2=/nonexistent/tty2\r\n");
  ASSERT_TRUE(CreateStartDateFolders());
  ProgramWindows windows;
  FNav->show();
  FGPS->SensorEnabled->setChecked(true);
  FGPS->SPort->setCurrentIndex(FGPS->SPort->findText("COM2"));
  FNav->RealtimeClick();
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 1);
  EXPECT_FALSE(FNav->ZSENSOR->Connected());
  const QString messages = FMsg->Msg->toPlainText();
  EXPECT_TRUE(messages.contains("ZSENSOR Open called on port: COM2")) << messages.toStdString();
  EXPECT_TRUE(messages.contains("Echosounder port COM2 could not be opened: COM2 (/nonexistent/tty2)"))
      << messages.toStdString();
  FNav->RealtimeClick();
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())),
            (std::vector<std::string>{
                "GPS port COM1 could not be opened: COM1 (/nonexistent/tty): No such file or directory",
                "Echosounder port COM2 could not be opened: COM2 (/nonexistent/tty2): No such file or directory",
                "Realtime STARTED", "Realtime STOPPED"}));
}

TEST(MainWindow, StartEndsBeforeThePortsWhenGeodesyLogCannotBeWritten) {
  Sandbox box;
  ProgramWindows windows;
  FNav->show();
  // A plain file where the LOG folder should be: Geodesy.txt cannot be written.
  std::filesystem::remove_all(SessionLogDir);
  WriteFileAtomic(SessionLogDir, "not a folder");
  EXPECT_ANY_THROW(FNav->RealtimeClick());
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
  EXPECT_EQ(FNav->Nav.GpsStartTick, 0u);
  EXPECT_FALSE(FNav->Realtime->isChecked());
}

TEST(MainWindow, ReceiverSessionThroughAPseudoTerminal) {
  Sandbox box;
  PseudoTerminal pty;
  ASSERT_FALSE(pty.Path().empty());
  box.WriteIni(std::string(kPortBoxes) + kGeodesy + "[SERIAL_DEVICES]\r\nCOM3=" + pty.Path() + "\r\n");
  ASSERT_TRUE(CreateStartDateFolders());
  ProgramWindows windows;
  FNav->show();
  ConfirmedOffsets("0.2");
  FNav->ZGPS1->IdleInterval = 300;

  FNav->Realtime->click();
  ASSERT_TRUE(FNav->ZGPS1->Connected());
  EXPECT_TRUE(FNav->Realtime->isChecked());
  EXPECT_EQ(FNav->Nav.NavMessageText, "Connected to GPS on COM3");
  EXPECT_EQ(FNav->ZGPS1->BaudRate, 115200);
  // The echosounder is switched off, its boxes empty in this file: they are not applied.
  EXPECT_EQ(FMsg->Msg->toPlainText().toStdString(), "Connected to GPS on COM3");

  pty.Write("$GPGGA,101530.00,4100.0000,N,02900.0000,E,4,12,0.8,2.3,M,36.5,M,1.0,0001*45\r\n");
  ASSERT_TRUE(WaitFor([] { return FNav->tMap->isActive(); }));
  EXPECT_EQ(GroupColor(fRealtime->GPSGroupBox), ToQColor(clLime));
  pty.Write("$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n$HEHDT,274.07,T*19\r\n");
  ASSERT_TRUE(WaitFor([] { return FNav->Nav.CurrentHeading == 274.07; }));
  EXPECT_NEAR(FNav->Nav.CurrentLatitude, 41.0, 1e-9);
  EXPECT_NEAR(FNav->Nav.CurrentLongitude, 29.0, 1e-9);
  EXPECT_DOUBLE_EQ(FNav->Nav.CurrentSpeedKnots, 5.5);
  EXPECT_EQ(fRealtime->Speed->text(), "5.5");  // 10.2 km/h shown in knots
  EXPECT_NEAR(FNav->Nav.RtkAntennaHeight, 38.8, 1e-9);
  EXPECT_NEAR(FNav->Nav.RtkTide, 37.3, 1e-9);
  EXPECT_DOUBLE_EQ(FNav->Nav.TransducerDraft, 0.5);
  EXPECT_DOUBLE_EQ(FNav->Nav.ManualTide, 0.2);

  // Silence: idle once, position cleared, map timer stopped, box red.
  ASSERT_TRUE(WaitFor([] { return FNav->Nav.NavMessageText == "GPS is idle!"; }));
  EXPECT_FALSE(FNav->tMap->isActive());
  EXPECT_EQ(FNav->Nav.CurrentLatitude, 0);
  EXPECT_EQ(GroupColor(fRealtime->GPSGroupBox), ToQColor(clRed));
  // The next line starts the map timer again.
  pty.Write("$GPHDT,10.0,T\r\n");
  ASSERT_TRUE(WaitFor([] { return FNav->tMap->isActive(); }));

  FNav->Realtime->click();
  EXPECT_FALSE(FNav->ZGPS1->Connected());
  EXPECT_FALSE(FNav->Realtime->isChecked());
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
  const std::vector<std::string> events = EventTexts(Sandbox::Read(EventsLogPath()));
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], "Connected to GPS on COM3");
  EXPECT_EQ(events[1], "Realtime STARTED");
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
            (std::vector<std::string>{"GPS is idle!", "Disconnected from GPS on COM3", "Realtime STOPPED"}));
  // Raw log of the session.
  EXPECT_EQ(Sandbox::Read(FNav->ZGPS1->LogFileName),
            "$GPGGA,101530.00,4100.0000,N,02900.0000,E,4,12,0.8,2.3,M,36.5,M,1.0,0001*45\r\n"
            "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n$HEHDT,274.07,T*19\r\n$GPHDT,10.0,T\r\n");
  EXPECT_EQ(FNav->ZGPS1->LogFileName, Paths::Join({SessionLogDir, "2024-05-06 VXB_GNSS_V3.log"}));
}

TEST(MainWindow, ReportsAndSpeedLabel) {
  Sandbox box;
  ASSERT_TRUE(CreateStartDateFolders());
  ProgramWindows windows;
  FNav->ZGPS1SpeedChange(18.52L);
  EXPECT_EQ(fRealtime->Speed->text(), "10.0");
  FNav->ZGPS1Send("J,UP\n");
  EXPECT_TRUE(FMsg->isVisible());
  EXPECT_EQ(FNav->Nav.NavMessageText, "Command sent to device: J,UP\n");
  FNav->ZGPS1Timeout();
  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())),
            (std::vector<std::string>{"Command sent to device: J,UP\n", "GPS Timeout!"}));
  // The message window hides on a click on its memo and forgets its lines.
  FMsg->MsgClick();
  EXPECT_FALSE(FMsg->isVisible());
  EXPECT_TRUE(FMsg->Msg->toPlainText().isEmpty());
}

TEST(MainWindow, NonNumberOffsetIsReportedOnceAndDecodingGoesOn) {
  Sandbox box;
  ProgramWindows windows;
  Offsets->hide();
  Offsets->OffsetA->setText("0,5");
  Offsets->SV->setText("1500");
  Offsets->OffsetC->setText("1");
  Offsets->TideHt->setText("0");
  for (int i = 0; i < 3; ++i) FNav->ZGPS1->ReceiveChunk("$GPGGA,101530.00,4100.0000,N,02900.0000,E,1,12,0.8,2.3,M,36.5,M,,*6E\r\n");
  EXPECT_EQ(FMsg->Msg->toPlainText().count("Draft '0,5' is not a valid floating point value"), 1);
  EXPECT_NEAR(FNav->Nav.CurrentLatitude, 41.0, 1e-9);
  EXPECT_DOUBLE_EQ(FNav->Nav.SoundVelocity, 1500);
}

TEST(MainWindow, FirstShowingReloadsTheLastLayout) {
  Sandbox box;
  const std::string layout = Paths::Join({box.ProgramDir(), "survey.vxn"});
  {
    ProgramWindows windows;
    const int32_t layer = FNav->fcad->LayerOpen("Lines");
    FNav->fcad->DrawLine(0, 0, 10, 10, layer);
    FNav->fcad->DrawLine(5, 5, 20, 0, layer);
    ASSERT_TRUE(FNav->fcad->CadSave(QString::fromStdString(layout), 0));
  }
  box.WriteIni("[FILE]\r\nLast File Saved=" + layout + "\r\n");
  ProgramWindows windows;
  FNav->show();
  EXPECT_EQ(FNav->windowTitle().toStdString(), "Sondarix - " + layout);
  EXPECT_GE(FNav->fcad->LayerFindByName("Lines"), 0);
  EXPECT_EQ(FNav->fcad->ShapeCount, 2);
  EXPECT_FALSE(FMsg->isVisible());
}

TEST(MainWindow, LastLayoutThatDoesNotLoadIsReported) {
  Sandbox box;
  const std::string layout = Paths::Join({box.ProgramDir(), "broken.vxn"});
  WriteFileAtomic(layout, std::string("VXN1") + std::string(64, '\x7f'));
  box.WriteIni("[FILE]\r\nLast File Saved=" + layout + "\r\n");
  ProgramWindows windows;
  FNav->show();
  EXPECT_TRUE(FMsg->isVisible());
  EXPECT_TRUE(FMsg->Msg->toPlainText().startsWith(QString::fromStdString("Last layout " + layout)))
      << FMsg->Msg->toPlainText().toStdString();
}

TEST(MainWindow, StartWithTheEchosounderOpensItsPortToo) {
  Sandbox box;
  PseudoTerminal gnss, sounder;
  box.WriteIni(std::string(kGpsPortBoxes) + kGeodesy +
               "[SENSOR COMUNICATION SETTINGS]\r\nSensor Enabled=1\r\nPort No=COM4\r\nBaud Rate=9600\r\n"
               "Data Width=8\r\nStop Bits=1\r\nPriority=Normal\r\nDelay=10\r\nNMEA LOG=0\r\nLog Time=0\r\nEnable DTR=0\r\nEnable RTS=0\r\n"
               "[SERIAL_DEVICES]\r\nCOM3=" + gnss.Path() + "\r\nCOM4=" + sounder.Path() + "\r\n");
  ASSERT_TRUE(CreateStartDateFolders());
  ProgramWindows windows;
  FNav->show();
  ASSERT_TRUE(FGPS->SensorEnabled->isChecked());
  FNav->tEchogram->stop();
  const int height = fRealtime->height();
  FNav->Realtime->click();
  EXPECT_TRUE(FNav->ZSENSOR->Connected());
  EXPECT_EQ(FNav->ZSENSOR->Port, 4);
  EXPECT_EQ(FMsg->Msg->toPlainText().toStdString(),
            "Connected to GPS on COM3\nZSENSOR Open called on port: COM4");
  EXPECT_FALSE(FMsg->isVisible());  // memo lines only
  EXPECT_TRUE(FNav->tEchogram->isActive());
  EXPECT_NE(FNav->Nav.SensorStartTick, 0u);
  EXPECT_TRUE(fRealtime->DepthFrameHi->isHidden());
  EXPECT_TRUE(fRealtime->DepthFrameLo->isHidden());
  EXPECT_EQ(fRealtime->height(), height);  // the window keeps its size with the echosounder

  FNav->Realtime->click();
  EXPECT_FALSE(FNav->ZSENSOR->Connected());
  EXPECT_FALSE(FNav->tEchogram->isActive());
  EXPECT_EQ(FNav->Nav.SensorStartTick, 0u);
  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())),
            (std::vector<std::string>{"Connected to GPS on COM3", "Realtime STARTED",
                                      "Disconnected from GPS on COM3", "Realtime STOPPED"}));
}

// "SAVE & LOCK SETTINGS" makes the setting pages, with their "GPS Set" and
// "SBES Set" buttons, read-only. Start still applies the port settings to
// both receivers: both configured ports open and both raw logs are written,
// whether the surveyor locked the settings just now or they were stored
// locked and the program came up so.
TEST(MainWindow, LockedSettingsStillStartTheSurveyOnTheirPorts) {
  const char* const kGpsSection = "GPS1 COMUNICATION SETTINGS";
  const char* const kSensorSection = "SENSOR COMUNICATION SETTINGS";
  const std::string sounderFormat = "Sensor Enabled=1\r\ncSBESMessage=NMEA DPT\r\neSBESFormat=%*6s,%lf\r\n";
  struct Case {
    const char* name;
    bool lockedInTheWindow;
  };
  for (const Case& lock : {Case{"locked in the window", true}, Case{"stored locked", false}}) {
    SCOPED_TRACE(lock.name);
    Sandbox box;
    PseudoTerminal gnss, sounder;
    // The ports of the last session lead nowhere: only the configured ones can open.
    const std::string devices = "[SERIAL_DEVICES]\r\nCOM1=/nonexistent/tty\r\nCOM2=/nonexistent/tty\r\nCOM3=" +
                                gnss.Path() + "\r\nCOM4=" + sounder.Path() + "\r\n";
    if (lock.lockedInTheWindow)
      // The last session's settings, unlocked: other ports, no raw logs.
      box.WriteIni(PortBoxes(kGpsSection, "COM1", "9600", "False") +
                   PortBoxes(kSensorSection, "COM2", "9600", "False") + sounderFormat + kGeodesy + devices);
    else
      box.WriteIni(PortBoxes(kGpsSection, "COM3", "115200", "True") +
                   PortBoxes(kSensorSection, "COM4", "9600", "True") + sounderFormat + kGeodesy +
                   "[LOCK SETTINGS]\r\nLock Settings=1\r\n" + devices);
    ASSERT_TRUE(CreateStartDateFolders());
    ProgramWindows windows;
    FNav->show();
    ConfirmedOffsets("0");
    FNav->Parameters1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FGPS, kWaitLimitMs));
    if (lock.lockedInTheWindow) {
      for (const auto& [list, entry] : std::initializer_list<std::pair<QComboBox*, const char*>>{
               {FGPS->Port, "COM3"}, {FGPS->BaudRate, "115200"}, {FGPS->NMEALog, "True"},
               {FGPS->SPort, "COM4"}, {FGPS->SNMEALog, "True"}})
        list->setCurrentIndex(list->findText(entry));
      QTest::mouseClick(FGPS->LockStateCheck1, Qt::LeftButton);
    }
    ASSERT_TRUE(FGPS->LockStateCheck1->isChecked());
    ASSERT_FALSE(FGPS->GPSSet->isEnabled());
    ASSERT_FALSE(FGPS->SensorSet->isEnabled());

    QTest::mouseClick(FNav->Realtime, Qt::LeftButton);
    ASSERT_EQ(FNav->Nav.RealtimeRunning, 1);
    EXPECT_EQ(FNav->Nav.NavMessageText, "Connected to GPS on COM3");
    ASSERT_TRUE(FNav->ZGPS1->Connected());
    EXPECT_EQ(FNav->ZGPS1->BaudRate, 115200);
    ASSERT_TRUE(FNav->ZSENSOR->Connected());
    EXPECT_EQ(FNav->ZSENSOR->Port, 4);

    const std::string position = FixedGga("00.0000");
    gnss.Write(position);
    sounder.Write("$SDDPT,10.0,0.5\r\n");
    const std::string gnssLog = Paths::Join({SessionLogDir, "2024-05-06 VXB_GNSS_V3.log"});
    const std::string sounderLog = Paths::Join({SessionLogDir, "2024-05-06 VXB_SBES_V3.log"});
    EXPECT_TRUE(WaitFor([&] { return Sandbox::Read(gnssLog) == position; })) << Sandbox::Read(gnssLog);
    EXPECT_TRUE(WaitFor([&] { return Sandbox::Read(sounderLog) == "$SDDPT,10.0,0.5\r\n"; }))
        << Sandbox::Read(sounderLog);
    QTest::mouseClick(FNav->Realtime, Qt::LeftButton);
    EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
  }
}

namespace {

// Start on the receiver's port with the geodetic settings given is refused
// with the error dialog's message alone: acquisition does not start, no port
// opens, the button stays up, and neither Geodesy.txt nor Events.log gets a
// line.
void ExpectStartRefused(const std::string& geodesy, const std::string& message) {
  Sandbox box;
  PseudoTerminal gnss;
  box.WriteIni(std::string(kPortBoxes) + geodesy + "[SERIAL_DEVICES]\r\nCOM3=" + gnss.Path() + "\r\n");
  ASSERT_TRUE(CreateStartDateFolders());
  ProgramWindows windows;
  ShowAndPaintTheMap();
  QTest::mouseClick(FNav->Realtime, Qt::LeftButton);
  EXPECT_EQ(box.Dialogs().shown, std::vector<QString>{QString::fromStdString(message)});
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
  EXPECT_FALSE(FNav->Realtime->isChecked());
  EXPECT_EQ(FNav->Realtime->text(), "Realtime");
  EXPECT_FALSE(FNav->ZGPS1->Connected());
  EXPECT_FALSE(Paths::FileExists(Paths::Join({SessionLogDir, "2024-05-06 Geodesy.txt"})));
  EXPECT_EQ(Sandbox::Read(EventsLogPath()), "");
}

}  // namespace

// An ellipsoid no Earth ellipsoid can be, its flattening typed as 1/f or its
// semi-major axis in kilometres, and a box that holds no finite number or
// nothing at all, is refused at Start with the error dialog naming the box: acquisition does not start, no port opens, the button stays
// up, and neither Geodesy.txt nor Events.log gets a line.
TEST(MainWindow, StartRefusesAnEllipsoidNoEarthEllipsoidCanBe) {
  const std::string noFlatteningNumber =
      "' is not a number. The box takes the flattening f itself, a number with a point, not a comma "
      "(0.0033528106647474 for WGS 84).";
  const struct {
    const char* semiMajorAxis;
    const char* flattening;
    std::string message;
  } cases[] = {
      {"6378137", "298.257223563",
       "Flattening: '298.257223563' cannot be a flattening. The box takes the flattening f itself "
       "(0.0033528106647474 for WGS 84), not its inverse 1/f (298.257223563)."},
      {"6378.137", "0.0033528106647474",
       "Semi Major Axis: '6378.137' is not the semi-major axis of an Earth ellipsoid (6350000 to 6400000 m)."},
      // No finite number: the decimal comma, words, a fraction.
      {"6378137", "0,0033528106647474", "Flattening: '0,0033528106647474" + noFlatteningNumber},
      {"6378137", "298,257223563", "Flattening: '298,257223563" + noFlatteningNumber},
      {"6378137", "nan", "Flattening: 'nan" + noFlatteningNumber},
      {"6378137", "inf", "Flattening: 'inf" + noFlatteningNumber},
      {"6378137", "1/298.257223563", "Flattening: '1/298.257223563" + noFlatteningNumber},
      // Empty, as a fresh install saves the page: nothing to survey with.
      {"", "", "Semi Major Axis is empty. The box takes the semi-major axis in metres, a number with a point, "
               "not a comma (6378137 for WGS 84)."},
      {"6378137", "", "Flattening is empty. The box takes the flattening f itself, a number with a point, not a "
                      "comma (0.0033528106647474 for WGS 84)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ExpectStartRefused(Geodesy(c.semiMajorAxis, c.flattening), c.message);
  }
}

// The same for every other box the map in use reads: the datum shift, and
// the boxes of the projection chosen. The survey would run with no vessel
// and no record. The message names the box as the page shows it, with its
// group where another box has the same caption, and says what it takes.
TEST(MainWindow, StartRefusesEveryBoxTheMapCannotRead) {
  const auto replaced = [](std::string ini, const std::string& key, const std::string& value) {
    const std::size_t at = ini.find(key + "=");
    ini.replace(at, ini.find("\r\n", at) - at, key + "=" + value);
    return ini;
  };
  const auto tm = [&](const std::string& key, const std::string& value) { return replaced(Geodesy(), key, value); };
  const std::string lambert = Geodesy() +
                              "eLCCSP1=39\r\neLCCSP2=42\r\neLCCSF=0.9999\r\neLCCCP=40\r\neLCCM=28\r\n"
                              "eLCCFE=1000000\r\neLCCFN=200000\r\ncbUseLCCProjection=1\r\n";
  const auto lcc = [&](const std::string& key, const std::string& value) { return replaced(lambert, key, value); };
  // Lambert 1 on a page whose standard parallels were never filled in.
  const std::string lambertOne = replaced(replaced(lambert, "eLCCSP1", ""), "eLCCSP2", "") + "cLambert1=1\r\n";
  const auto lccOne = [&](const std::string& key, const std::string& value) {
    return replaced(lambertOne, key, value);
  };
  const auto empty = [](const std::string& name, const std::string& takes) {
    return name + " is empty. The box takes " + takes + ", a number with a point, not a comma.";
  };
  const auto noNumber = [](const std::string& name, const std::string& text, const std::string& takes) {
    return name + ": '" + text + "' is not a number. The box takes " + takes + ", a number with a point, not a comma.";
  };
  const struct {
    std::string geodesy;
    std::string message;
  } cases[] = {
      // The datum shift.
      {tm("X_Shift", "0,5"), noNumber("X Shift", "0,5", "the shift in metres")},
      {tm("Z_Shift", ""), empty("Z Shift", "the shift in metres")},
      {tm("Y_Rotation", "1/3"), noNumber("Y Rotation", "1/3", "the rotation in arc-seconds")},
      {tm("Scale_PPM", ""),
       empty("Scale Factor (Transformation Parameters from WGS-84)", "the scale difference in parts per million")},
      // Transverse Mercator.
      {tm("Central_Meridian", ""), empty("Central Meridian (TM Parameters)", "the longitude in degrees")},
      {tm("Reference_Latitude", " "), empty("Reference Latitude", "the latitude in degrees")},
      {tm("Scale_Factor", "0,9996"),
       noNumber("Scale Factor (TM Parameters)", "0,9996", "the scale factor on the central meridian")},
      {tm("False_Easting", "nan"), noNumber("False Easting (TM Parameters)", "nan", "the false easting in metres")},
      {tm("False_Northing", "O"), noNumber("False Northing", "O", "the false northing in metres")},
      // Lambert chosen on a page whose Lambert boxes were never filled in.
      {Geodesy() + "cbUseLCCProjection=1\r\n", empty("Standard Parallel 1", "the latitude in degrees")},
      {lcc("eLCCSP2", "42,5"), noNumber("Standard Parallel 2", "42,5", "the latitude in degrees")},
      {lcc("eLCCM", ""), empty("Central Meridian (LCC Parameters)", "the longitude in degrees")},
      {lcc("eLCCSF", "inf"), noNumber("Scale Factor (LCC Parameters)", "inf", "the scale factor")},
      {lcc("eLCCFE", ""), empty("False Easting (LCC Parameters)", "the false easting in metres")},
      // Lambert 1 reads no standard parallel, and the page disables both:
      // the first box it does read is named.
      {Geodesy() + "cbUseLCCProjection=1\r\ncLambert1=1\r\n", empty("Central Parallel", "the latitude in degrees")},
      {lccOne("eLCCSF", ""), empty("Scale Factor (LCC Parameters)", "the scale factor")},
      {replaced(lccOne("eLCCSP1", "x"), "eLCCFN", ""), empty("False Norhing", "the false northing in metres")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ExpectStartRefused(c.geodesy, c.message);
  }

  // Lambert 1 with both standard parallels empty starts.
  Sandbox box;
  PseudoTerminal gnss;
  box.WriteIni(std::string(kPortBoxes) + lambertOne + "[SERIAL_DEVICES]\r\nCOM3=" + gnss.Path() + "\r\n");
  ASSERT_TRUE(CreateStartDateFolders());
  ProgramWindows windows;
  ShowAndPaintTheMap();
  ASSERT_FALSE(FGPS->eLCCSP1->isEnabled());
  QTest::mouseClick(FNav->Realtime, Qt::LeftButton);
  EXPECT_EQ(box.Dialogs().shown, std::vector<QString>{});
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 1);
  QTest::mouseClick(FNav->Realtime, Qt::LeftButton);
}

namespace {

// The program started on settings with the receiver on COM3 and an NMEA DPT
// echosounder on COM4, mapped to the two pseudo-terminals, and a survey
// begun with the offsets confirmed; the windows live as long as the result.
std::unique_ptr<ProgramWindows> StartedSurvey(Sandbox& box, PseudoTerminal& gnss, PseudoTerminal& sounder) {
  const std::string sensorBoxes =
      "[SENSOR COMUNICATION SETTINGS]\r\nSensor Enabled=1\r\nPort No=COM4\r\nBaud Rate=9600\r\n"
      "Data Width=8\r\nStop Bits=1\r\nPriority=Normal\r\nDelay=10\r\nNMEA LOG=0\r\nLog Time=0\r\n"
      "Enable DTR=0\r\nEnable RTS=0\r\ncSBESMessage=NMEA DPT\r\neSBESFormat=%*6s,%lf\r\n";
  box.WriteIni(std::string(kGpsPortBoxes) + kGeodesy + sensorBoxes + "[SERIAL_DEVICES]\r\nCOM3=" + gnss.Path() +
               "\r\nCOM4=" + sounder.Path() + "\r\n");
  EXPECT_TRUE(CreateStartDateFolders());
  auto windows = std::make_unique<ProgramWindows>();
  FNav->show();
  ConfirmedOffsets("0");
  FNav->Realtime->click();
  return windows;
}

// A survey started on the clock of the test, its map running and the
// sounder's first telegram handled.
struct SounderHeard {
  Sandbox box;
  std::shared_ptr<sondarix_test::FakeTicks> ticks = std::make_shared<sondarix_test::FakeTicks>();
  sondarix_test::TickSourceScope tickScope{ticks};
  PseudoTerminal gnss, sounder;
  std::unique_ptr<ProgramWindows> windows = StartedSurvey(box, gnss, sounder);

  bool Heard() {
    if (!FNav->ZSENSOR->Connected()) return false;
    gnss.Write(FixedGga("00.0000"));  // brings the offsets' sound velocity
    if (!WaitFor([] { return FNav->tMap->isActive(); })) return false;
    sounder.Write("$SDDPT,10.0,0.5\r\n");
    return WaitFor([] { return FNav->Nav.SensorDataSeen; });
  }
};

}  // namespace

// Closing the program closes the ports before the closing save, which can
// take many seconds: the echosounder's silence watchdog stops with them, or
// it would log a "Sensor TimeOut." of a port the program closed itself.
TEST(MainWindow, ClosingStopsTheSounderWatchdogWithThePorts) {
  Sandbox box;
  PseudoTerminal gnss, sounder;
  const auto windows = StartedSurvey(box, gnss, sounder);
  ASSERT_TRUE(FNav->ZSENSOR->Connected());
  ASSERT_TRUE(FNav->tEchogram->isActive());

  FNav->FormCloseQuery();
  EXPECT_FALSE(FNav->ZSENSOR->Connected());
  EXPECT_FALSE(FNav->tEchogram->isActive());
}

// The window thread is held for seconds (a long map save's layout snapshot)
// while the sounder goes on sending: its telegrams wait at the port, and the
// echogram timer may come before the port's poll when the thread is free
// again. The sounder was not silent, so nothing reports a time-out; a sounder
// that really falls silent still is reported.
TEST(MainWindow, TelegramsWaitingAtThePortAfterAHeldWindowThreadAreNoSilence) {
  SounderHeard survey;
  ASSERT_TRUE(survey.Heard());

  // Held: no event runs while the time goes on and a telegram arrives.
  survey.ticks->now += 5600;
  const std::string telegram = "$SDDPT,10.1,0.5\r\n";
  survey.sounder.Write(telegram);
  ASSERT_TRUE(survey.sounder.WaitQueued(static_cast<int>(telegram.size())));
  FNav->tEchogramTimer();
  EXPECT_FALSE(FNav->Nav.SensorTimeoutShown);
  EXPECT_TRUE(FMsg->isHidden()) << FMsg->Msg->toPlainText().toStdString();
  ASSERT_TRUE(WaitFor([&] { return FNav->Nav.LastSensorTick == survey.ticks->now; }));  // the poll delivers it

  survey.ticks->now += 5001;
  FNav->tEchogramTimer();
  EXPECT_TRUE(FNav->Nav.SensorTimeoutShown);
  EXPECT_TRUE(FMsg->isVisible());
  const auto events = EventTexts(Sandbox::Read(EventsLogPath()));
  EXPECT_EQ(std::count(events.begin(), events.end(), "Sensor TimeOut."), 1);
  FNav->Realtime->click();
}

// After its last telegram the sounder falls silent, is unplugged, or its port
// goes on receiving bytes that never end a line: a cable picking up noise, or
// a sounder that ends its telegrams with CR alone. Each is reported once, at
// the first echogram tick more than 5 s after the last line. The bytes come
// one at a time, each still waiting at the port when the tick comes.
TEST(MainWindow, TheSounderIsReportedOnceFiveSecondsAfterItsLastLineWhateverBytesFollow) {
  enum class After { Silence, Unplugging, BytesWithoutLineFeed };
  const struct {
    const char* name;
    After after;
  } cases[] = {
      {"silence", After::Silence},
      {"unplugged", After::Unplugging},
      {"bytes without a line feed", After::BytesWithoutLineFeed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SounderHeard survey;
    ASSERT_TRUE(survey.Heard());
    FNav->tEchogram->stop();  // its ticks come from the test, at the times the test sets
    const uint32_t lastLine = FNav->Nav.LastSensorTick;
    if (c.after == After::Unplugging) {
      survey.sounder.CloseDevice();
      ASSERT_TRUE(WaitFor([] { return !FNav->ZSENSOR->Connected(); }));
    }

    const std::string telegramWithoutLineFeed = "$SDDPT,10.1,0.5\r";
    uint32_t reportedAfter = 0;
    for (int step = 0; step < 80; ++step) {
      survey.ticks->now += 100;
      if (c.after == After::BytesWithoutLineFeed) {
        const std::size_t received = FNav->ZSENSOR->LineBuffer().size();
        survey.sounder.Write(std::string(1, telegramWithoutLineFeed[step % telegramWithoutLineFeed.size()]));
        ASSERT_TRUE(survey.sounder.WaitQueued(1));
        FNav->tEchogramTimer();
        // The port's poll reads the byte before the next one comes.
        ASSERT_TRUE(WaitFor([&] { return FNav->ZSENSOR->LineBuffer().size() == received + 1; }));
      } else {
        FNav->tEchogramTimer();
      }
      if (FNav->Nav.SensorTimeoutShown && reportedAfter == 0) reportedAfter = survey.ticks->now - lastLine;
    }
    EXPECT_EQ(reportedAfter, 5100u);
    EXPECT_TRUE(FMsg->isVisible());
    const auto events = EventTexts(Sandbox::Read(EventsLogPath()));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Sensor TimeOut."), 1);
    FNav->Realtime->click();
  }
}

// The devices hang up during acquisition (the simulator ends, an adapter is
// pulled out): the GNSS port's closing is reported as any disconnect, the
// echosounder's port closes as well, the window thread stays idle, and Stop
// and Start open both ports again once the devices are back.
TEST(MainWindow, DevicesThatHangUpDuringAcquisitionCloseTheirPorts) {
  Sandbox box;
  PseudoTerminal gnss, sounder;
  const auto windows = StartedSurvey(box, gnss, sounder);
  ASSERT_TRUE(FNav->ZGPS1->Connected());
  ASSERT_TRUE(FNav->ZSENSOR->Connected());
  gnss.Write(FixedGga("00.0000"));
  sounder.Write("$SDDPT,10.0,0.5\r\n");
  ASSERT_TRUE(WaitFor([] { return FNav->tMap->isActive() && FNav->Nav.SensorDataSeen; }));

  gnss.CloseDevice();
  ASSERT_TRUE(WaitFor([] { return !FNav->ZGPS1->Connected(); }));
  EXPECT_LT(CpuWhileWaiting(1000), 0.3);
  EXPECT_EQ(FNav->Nav.NavMessageText, "Disconnected from GPS on COM3");
  EXPECT_TRUE(FMsg->isVisible());
  EXPECT_FALSE(FNav->tMap->isActive());
  EXPECT_FALSE(FNav->Realtime->isChecked());
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 1);  // acquisition runs on until Stop
  EXPECT_TRUE(FNav->ZSENSOR->Connected());

  sounder.CloseDevice();
  ASSERT_TRUE(WaitFor([] { return !FNav->ZSENSOR->Connected(); }));
  EXPECT_LT(CpuWhileWaiting(1000), 0.3);

  // The devices are back (new pseudo-terminals under the same port names).
  PseudoTerminal gnssAgain, sounderAgain;
  {
    IniFile ini(Paths::IniPath());
    ini.WriteString("SERIAL_DEVICES", "COM3", gnssAgain.Path());
    ini.WriteString("SERIAL_DEVICES", "COM4", sounderAgain.Path());
  }
  FNav->Realtime->click();  // Stop: nothing left to close
  EXPECT_EQ(FNav->Nav.RealtimeRunning, 0);
  FNav->Realtime->click();  // Start
  ASSERT_TRUE(FNav->ZGPS1->Connected());
  ASSERT_TRUE(FNav->ZSENSOR->Connected());
  gnssAgain.Write(FixedGga("00.0000"));
  sounderAgain.Write("$SDDPT,10.0,0.5\r\n");
  ASSERT_TRUE(WaitFor([] { return FNav->tMap->isActive() && FNav->Nav.SensorDataSeen; }));
  EXPECT_EQ(EventTexts(Sandbox::Read(EventsLogPath())),
            (std::vector<std::string>{"Connected to GPS on COM3", "Realtime STARTED",
                                      "Disconnected from GPS on COM3", "Realtime STOPPED",
                                      "Connected to GPS on COM3", "Realtime STARTED"}));
  FNav->Realtime->click();
}

TEST(MainWindow, UnwritableSettingsFileNeitherStopsStartNorClose) {
  Sandbox box;
  // A folder where <exe>.INI should be: it reads as empty and every write fails.
  std::filesystem::create_directories(box.IniPath());
  ASSERT_TRUE(CreateStartDateFolders());
  {
    ProgramWindows windows;
    FNav->show();
    EXPECT_FALSE(box.Dialogs().shown.empty());  // the failed write at start-up was shown
    box.Dialogs().shown.clear();
    bool closed = false;
    QObject::connect(FNav, &TFNav::Closed, [&] { closed = true; });
    FNav->close();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(FNav->isVisible());
    EXPECT_FALSE(box.Dialogs().shown.empty());  // so was the failed store at closing
  }
}

TEST(MainWindow, ClosingKeepsTheDaysMapForTheNextStart) {
  const struct {
    const char* how;
    void (*close)();
  } ways[] = {{"close box", [] { FNav->close(); }}, {"File > Exit", [] { FNav->Exit1->trigger(); }}};
  for (const auto& way : ways) {
    Sandbox box;
    PseudoTerminal pty;
    box.WriteIni(std::string(kPortBoxes) + kGeodesy + "[SERIAL_DEVICES]\r\nCOM3=" + pty.Path() + "\r\n");
    ASSERT_TRUE(CreateStartDateFolders());
    {
      ProgramWindows windows;
      FNav->show();
      FNav->Realtime->click();
      ASSERT_TRUE(FNav->ZGPS1->Connected()) << way.how;
      // A track of 50 m north.
      pty.Write(FixedGga("00.0000"));
      ASSERT_TRUE(WaitFor([] { return FNav->Nav.GridPositionSinceStart; })) << way.how;
      pty.Write(FixedGga("00.0270"));
      ASSERT_TRUE(WaitFor([] { return ShapesOnLayer("track_fix") > 0; })) << way.how;
      way.close();
    }
    const std::string layout = IniFile(Paths::IniPath()).ReadString("FILE", "Last File Saved", "");
    EXPECT_EQ(layout, Paths::Join({SessionLayoutDir, "2024-05-06 101530.vxn"})) << way.how;
    EXPECT_TRUE(Paths::FileExists(layout)) << way.how;
    const std::vector<std::string> events = EventTexts(Sandbox::Read(EventsLogPath()));
    ASSERT_GE(events.size(), 2u) << way.how;
    EXPECT_EQ(events.back(), "Auto-saved: " + layout) << way.how;
    EXPECT_EQ(events[events.size() - 2], "Disconnected from GPS on COM3") << way.how;

    ProgramWindows windows;
    FNav->show();
    EXPECT_EQ(FNav->windowTitle().toStdString(), "Sondarix - " + layout) << way.how;
    EXPECT_GT(ShapesOnLayer("track_fix"), 0) << way.how;
  }
}

// The error dialog of the program, held open for 8 s as a surveyor might.
class HeldOpenErrorDialog : public sondarix_test::RecordingDialogs {
 public:
  void ErrorBox(const QString& text, const QString&) override {
    shown.push_back(text);
    QTest::qWait(8000);
  }
};

TEST(MainWindow, AnOpenErrorDialogStopsNoReceiver) {
  Sandbox box;
  PseudoTerminal gnss, sounder;
  box.WriteIni(std::string(kGpsPortBoxes) + kGeodesy +
               "[SENSOR COMUNICATION SETTINGS]\r\nSensor Enabled=1\r\nPort No=COM4\r\nBaud Rate=9600\r\n"
               "Data Width=8\r\nStop Bits=1\r\nPriority=Normal\r\nDelay=10\r\nNMEA LOG=1\r\nLog Time=0\r\n"
               "Enable DTR=0\r\nEnable RTS=0\r\ncSBESMessage=NMEA DPT\r\neSBESFormat=%*6s,%lf\r\n"
               "[SERIAL_DEVICES]\r\nCOM3=" + gnss.Path() + "\r\nCOM4=" + sounder.Path() + "\r\n");
  ASSERT_TRUE(CreateStartDateFolders());
  auto dialog = std::make_shared<HeldOpenErrorDialog>();
  SetDialogProvider(dialog);
  ProgramWindows windows;
  FNav->show();
  ConfirmedOffsets("0");
  // A sound-velocity profile down to 20 m: a deeper telegram raises an error.
  sondarix_test::UseProfile(QStringList(21, "1500"));

  FNav->Realtime->click();
  ASSERT_TRUE(FNav->ZSENSOR->Connected());
  QTimer gnssFeed;
  QObject::connect(&gnssFeed, &QTimer::timeout, [&] { gnss.Write(FixedGga("00.0000")); });
  gnssFeed.start(200);
  ASSERT_TRUE(WaitFor([] { return FNav->Nav.GridPositionSinceStart; }));

  // The telegram beyond the profile, then one every 200 ms while its dialog is open.
  sounder.Write("$SDDPT,25.0,0.5\r\n");
  int sent = 0;
  QTimer echoFeed;
  QObject::connect(&echoFeed, &QTimer::timeout, [&] {
    if (++sent == 45) echoFeed.stop();
    sounder.Write("$SDDPT,10.0,0.5\r\n");
  });
  echoFeed.start(200);
  const auto recordCount = [] {
    const std::string csv = Sandbox::Read(CoordinatesCsvPath);
    return csv.empty() ? 0 : static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1;
  };
  EXPECT_TRUE(WaitFor([&] { return sent == 45 && recordCount() == 45; })) << recordCount();
  gnssFeed.stop();
  FNav->Realtime->click();
  SetDialogProvider(nullptr);

  ASSERT_EQ(dialog->shown.size(), 1u);
  EXPECT_TRUE(dialog->shown[0].contains("Echosounder depth 25 m is beyond the sound-velocity profile's deepest entry "
                                        "(20 m)"))
      << dialog->shown[0].toStdString();
  const std::vector<std::string> events = EventTexts(Sandbox::Read(EventsLogPath()));
  EXPECT_EQ(std::count(events.begin(), events.end(), "Sensor TimeOut."), 0);
  const std::string raw = Sandbox::Read(FNav->ZSENSOR->LogFileName);
  EXPECT_EQ(std::count(raw.begin(), raw.end(), '\n'), 46);
}
