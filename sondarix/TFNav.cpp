#include "sondarix/TFNav.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/TextFiles.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/ErrorBridge.h"
#include "platform/widgets/ReadableColors.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/FormPosition.h"
#include "sondarix/NavWindowControls.h"
#include "sondarix/ScreenshotWriter.h"
#include "sondarix/ShrinkingStatusPanel.h"
#include "sondarix/windows/TTavmorKeyboard.h"
#include "sondarix/survey/GeodesyLog.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/canvas/DisplaySettings.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/formats/LayoutReader.h"
#include "sondarix/gnss/TTavmorSerialGPS.h"
#include "sondarix/windows/TfrmNTRIPSettings.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TFMsg.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfJoystick.h"
#include "sondarix/windows/TfRealtime.h"
#include "sondarix/windows/TfRunline1.h"
#include "sondarix/translation/TTavmorTranslation.h"
#include "sondarix/windows/TfSVP.h"
#include "sondarix/windows/TfTranslationEditor.h"
#include "sondarix/windows/TfWaterfal.h"
#include "sondarix/windows/TformAbout.h"

TFNav* FNav = nullptr;

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFNav::TFNav(QWidget* parent) : QMainWindow(parent) {
  setObjectName("FNav");
  setWindowTitle("Sondarix");
  BuildControls();
  resize(987, 541);
  FormCreate();
}

TFNav::~TFNav() {
  if (Translation == TranslationService.get()) Translation = nullptr;
  if (NtripWindow) frmNTRIPSettings = nullptr;
  NtripWindow.reset();
  // The receivers raise nothing into a half-destroyed window.
  ZGPS1.reset();
  ZSENSOR.reset();
}

void TFNav::BuildControls() {
  BuildMenus();
  connect(Exit1, &QAction::triggered, this, &TFNav::Exit1Click);
  connect(About1, &QAction::triggered, this, &TFNav::About1Click);

  BuildToolbars();
  connect(Realtime, &QToolButton::clicked, this, &TFNav::RealtimeClick);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  pRealtime = new QWidget(central);
  pRealtime->setObjectName("pRealtime");
  pRealtime->hide();
  Panel4 = new QWidget(central);
  Panel4->setObjectName("Panel4");
  auto* canvasLayout = new QVBoxLayout(Panel4);
  canvasLayout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pRealtime);
  layout->addWidget(Panel4, 1);
  setCentralWidget(central);

  sStatusBar = new QStatusBar(this);
  sStatusBar->setObjectName("sStatusBar");
  setStatusBar(sStatusBar);
  // The window keeps the size it was given whatever the panels show: the
  // layout folder's panel gives way, and what still does not fit is cut at
  // the window's edge.
  sStatusBar->setSizePolicy(QSizePolicy::Ignored, sStatusBar->sizePolicy().verticalPolicy());
  for (size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = i == 3 ? new ShrinkingStatusPanel(sStatusBar) : new QLabel(sStatusBar);
    StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
    if (i != 3) StatusPanels[i]->setMinimumWidth(100);
    sStatusBar->addWidget(StatusPanels[i]);
  }

  tMap = new QTimer(this);
  tMap->setObjectName("tMap");
  tMap->setInterval(200);
  tEchogram = new QTimer(this);
  tEchogram->setObjectName("tEchogram");
  tEchogram->setInterval(200);
  tEchogram->start();
  tScreenshot = new QTimer(this);
  tScreenshot->setObjectName("tScreenshot");
  tScreenshot->setInterval(30000);
  tScreenshot->start();
}

// --- Lifecycle ---

void TFNav::FormCreate() {
  // The start date's folders; a failure here must not stop the program, the
  // records say so themselves when they cannot be written.
  CreateStartDateFolders();

  const std::string icon = Paths::Join({Paths::ProgramDir(), "Sondarix2.ico"});
  if (Paths::FileExists(icon)) {
    const QIcon programIcon(Q(icon));
    QApplication::setWindowIcon(programIcon);
    setWindowIcon(programIcon);
  }

  std::string language;
  {
    const IniFile ini(Paths::IniPath());
    language = ini.ReadString("SETTINGS", "Language", "en");
    DisplaySettings.OverlayFontSize =
        StrToIntDef(ini.ReadString("OVERLAY_SETTINGS", "FontSize", "40"), 40);
  }
  // Captions are translated at the first showing, once every window exists.
  CreateTranslation(language);
  connect(TranslationEditor1, &QAction::triggered, this, &TFNav::TranslationEditor1Click);
  ShowLanguageCode();
  QLabel* languagePanel = StatusPanels[4];
  languagePanel->setMinimumWidth(0);
  languagePanel->setFixedWidth(languagePanel->fontMetrics().horizontalAdvance("EN") + 16);

  ZGPS1 = std::make_unique<TTavmorSerialGPS>();
  ZSENSOR = std::make_unique<TTavmorSerialGPS>();
  BindReceiverEvents();

  fcad = new TTavmorCanvas(Panel4);
  fcad->setObjectName("fcad");
  Panel4->layout()->addWidget(fcad);
  fcad->SetBackColor(FromQColor(palette().color(QPalette::Window)));
  fcad->SetNavigationSource(this);

  ShowRawSentences = true;
  BuildNavigationControls();
  BindCommands();

  QFont font("Segoe UI", 10);
  font.setBold(true);
  Realtime->setFont(font);
  Realtime->setMinimumWidth(70);
  Realtime->setFixedHeight(28);
  Realtime->setAutoRaise(false);
  SetRealtimeButtonLook(false);
}

void TFNav::BindReceiverEvents() {
  ZGPS1->OnConnect = [this](int port) { ZGPS1Connect(port); };
  ZGPS1->OnDisconnect = [this](int port) { ZGPS1Disconnect(port); };
  ZGPS1->OnIdle = [this] { ZGPS1Idle(); };
  ZGPS1->OnTimeout = [this] { ZGPS1Timeout(); };
  ZGPS1->OnPosition3DChange = [this](long double lat, long double lon, long double alt) {
    ZGPS1Position3DChange(lat, lon, alt);
  };
  ZGPS1->OnSpeedChange = [this](long double speed) { ZGPS1SpeedChange(speed); };
  ZGPS1->OnSend = [this](const std::string& text) { ZGPS1Send(text); };
  ZGPS1->OnNewCommand = [this](const std::string& line) { ZGPS1NewCommand(line); };
  ZGPS1->OnLogError = [this](const std::string& message) { ShowMessageLine(message); };
}

void TFNav::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Once per run: the full-screen switch shows the window again, and a second
  // pass would reload the last saved layout over everything drawn since.
  if (!IsShowing(event) || firstShowingDone_) return;
  firstShowingDone_ = true;
  FormShow();
}

void TFNav::FormShow() {
  try {
    const IniFile ini(Paths::IniPath());
    const std::string lastFile = ini.ReadString("FILE", "Last File Saved", "");
    OpenWorkingLayers(fcad);
    TranslateAllWindows();
    if (!lastFile.empty() && Paths::FileExists(lastFile)) {
      ReloadLastLayout(lastFile);
      ShowLayoutFolder(lastFile);
    }
    // The reload renumbers the layers.
    OpenWorkingLayers(fcad);
    // A reloaded layout brings no stale vessel symbol or grid.
    fcad->CadClearShapesByLayerName("~~Tavmor Vessel");
    fcad->CadClearShapesByLayerName("Tavmor Grid");
    setWindowTitle(Q("Sondarix - " + lastFile));
    ReadCanvasView();
    const int interval = ini.ReadInteger("SCREENSHOT", "Interval", 60);
    if (FGPS) FGPS->eScreenshotInterval->setText(Q(IntToStr(interval)));
    tScreenshot->setInterval(interval * 1000);
    if (interval > 0)
      tScreenshot->start();
    else
      tScreenshot->stop();
  } catch (const std::exception&) {
    // A bad stored value ends the block; the placement and windows follow anyway.
  }
  RestoreFormPosition(this, 1);
  // The stored view has the ratio it was saved with (a square by default):
  // fitted to the map as the placement has sized it, and to the map's size
  // again should a window manager maximize the window before it is painted.
  fcad->FitRestoredWorld();
  if (Navset) Navset->show();
  if (Offsets) Offsets->show();
  if (fJoystick) fJoystick->ShowInItsPlace();
}

void TFNav::ReloadLastLayout(const std::string& path) {
  // A layout that loads only partly, or not at all, would otherwise look like
  // the whole survey drawing.
  const int result = fcad->CadLoad(Q(path), 0, 0, 0);
  if (result != LayoutLoadComplete)
    ShowMessageLine("Last layout " + path + " was not loaded completely: " +
                    fcad->CadFileMessage.toStdString());
}

void TFNav::ReadCanvasView() {
  const IniFile ini(Paths::IniPath());
  fcad->WorldLeft = ini.ReadFloat("CANVAS", "PlanWorldLeft", 0);
  fcad->WorldRight = ini.ReadFloat("CANVAS", "PlanWorldRight", 1000);
  fcad->WorldTop = ini.ReadFloat("CANVAS", "PlanWorldTop", 1000);
  fcad->WorldBottom = ini.ReadFloat("CANVAS", "PlanWorldBottom", 0);
  fcad->GridAutoScale = ini.ReadBool("CANVAS", "GridAutoScale", true);
  fcad->DepthSpeedDisplayMode = ini.ReadInteger("CANVAS", "DepthSpeedDisplayMode", 0);
  fcad->GGAOverlayPosition = ini.ReadInteger("CANVAS", "GGAOverlayPosition", 0);
}

void TFNav::WriteCanvasView() {
  IniFile ini(Paths::IniPath());
  ini.WriteFloat("CANVAS", "PlanWorldLeft", fcad->WorldLeft);
  ini.WriteFloat("CANVAS", "PlanWorldRight", fcad->WorldRight);
  ini.WriteFloat("CANVAS", "PlanWorldTop", fcad->WorldTop);
  ini.WriteFloat("CANVAS", "PlanWorldBottom", fcad->WorldBottom);
  ini.WriteBool("CANVAS", "GridAutoScale", fcad->GridAutoScale);
  ini.WriteInteger("CANVAS", "DepthSpeedDisplayMode", fcad->DepthSpeedDisplayMode);
  ini.WriteInteger("CANVAS", "GGAOverlayPosition", fcad->GGAOverlayPosition);
}

void TFNav::closeEvent(QCloseEvent* event) {
  // During a drawing import the window closes once the import has ended, so
  // the layout it saves holds the drawing that Events.log reports.
  if (PutOffUntilImportEnds([this] { close(); })) {
    event->ignore();
    return;
  }
  // The close is never refused: a placement or view that cannot be stored is
  // reported, and the program still ends.
  try {
    FormCloseQuery();
  } catch (const std::exception& error) {
    VxApplication::ShowException(error);
  }
  event->accept();
  emit Closed();
}

void TFNav::FormCloseQuery() {
  Realtime->setEnabled(false);
  QApplication::processEvents();
  QThread::msleep(50);
  // Both ports are closed even when closing the first one fails.
  try {
    ZGPS1->Close();
  } catch (const std::exception&) {
  }
  try {
    ZSENSOR->Close();
  } catch (const std::exception&) {
  }
  // The save below keeps the timers running for as long as it takes: the
  // echosounder's silence is the program's own doing now, no alarm.
  tEchogram->stop();
  QThread::msleep(50);
  // Every track point and shape since the last save goes into the layout the
  // next start reloads.
  Save1Click();
  for (QWidget* window : std::initializer_list<QWidget*>{
           Offsets, Navset, this, fRealtime, fSVP, fRunline1, fWaterfal, fJoystick})
    if (window) SaveFormPosition(window);
  for (QWidget* window :
       std::initializer_list<QWidget*>{Navset, Offsets, FGPS, fRealtime, fRunline1, fWaterfal})
    if (window) window->close();
  // The profile window stays open, but its switch must survive the program's end.
  if (fSVP) fSVP->FormCloseQuery();
  WriteCanvasView();
}

void TFNav::Exit1Click() {
  if (PutOffUntilImportEnds([this] { Exit1Click(); })) return;
  Save1Click();
  close();
}

void TFNav::About1Click() {
  if (!formAbout) return;
  formAbout->adjustSize();
  formAbout->move(frameGeometry().center() - formAbout->rect().center());
  formAbout->exec();
}

// --- Reports ---

void TFNav::Report(const std::string& text, bool showWindow) {
  if (showWindow && FMsg) FMsg->show();
  Nav.NavMessageText = text;
  if (FMsg) FMsg->Msg->appendPlainText(Q(text));
  AppendAutoEvent(text, EventsLogPath());
}

void TFNav::ShowMessageLine(const std::string& text) {
  if (!FMsg) return;
  FMsg->show();
  FMsg->Msg->appendPlainText(Q(text));
}

// --- Start/Stop ---

void TFNav::SetRealtimeButtonLook(bool running) {
  Realtime->setText(running ? "Stop" : "Start");
  // The bar is green while acquisition runs; stopped, it has the theme's
  // colours, and follows a later change of theme.
  if (running) {
    SetPanelColor(tRealtime, ToQColor(clGreen));
    SetButtonFaceColor(tRealtime, ToQColor(clGreen));
    // A shade darker: the style lightens a button's face towards its top.
    SetButtonFaceColor(Realtime, ToQColor(clGreen).darker(125));
  } else {
    ClearFixedColors(tRealtime);
    ClearFixedColors(Realtime);
  }
  // Navy on the theme's button face, white on the green: each made readable
  // on the face it is drawn on.
  SetCaptionColor(Realtime, ToQColor(running ? clWhite : clNavy), QPalette::ButtonText, QPalette::Button);
}

void TFNav::RealtimeClick() {
  if (Nav.RealtimeRunning == 0) {
    const bool sounderEnabled = FGPS && FGPS->SensorEnabled->isChecked();
    try {
      // A box the map cannot read, an ellipsoid it cannot work with among
      // them, would record nothing, without a word: the map's projection is
      // built on trial and refused before anything of the run is written.
      // An empty box too: a page that could be saved empty cannot survey.
      if (FGPS)
        MapProjection().Build(GeodeticEdits(*FGPS), GeodeticEdits(*FGPS, true), ChosenProjection(*FGPS));
      WriteGeodesySessionHeader();
    } catch (...) {
      // Start ends here, before any port is opened; the button stays up.
      Realtime->setChecked(false);
      throw;
    }
    // The handlers themselves: the lock disables the pages these buttons sit
    // on, and a click on a disabled button does nothing. A sounder that is
    // switched off is not set up: its boxes may well be empty.
    if (FGPS) {
      FGPS->GPSSetClick();
      if (sounderEnabled) FGPS->SensorSetClick();
    }
    bool openRaised = false;
    try {
      ZGPS1->Open();
    } catch (const std::exception& error) {
      openRaised = true;
      ShowMessageLine("GPS Open failed: " + std::string(error.what()));
    }
    if (!openRaised) Nav.GpsStartTick = GetTickCount();
    // Acquisition runs even when the port did not open; say so, in the
    // message window and in Events.log beside the success line, instead of
    // looking successful with no data coming.
    if (!openRaised && !ZGPS1->Connected())
      Report("GPS port " + TTavmorSerialGPS::PortName(ZGPS1->Port) + " could not be opened: " + ZGPS1->OpenError(),
             true);

    if (sounderEnabled) {
      bool sensorOpenRaised = false;
      try {
        ZSENSOR->Open();
        if (FMsg)
          FMsg->Msg->appendPlainText(
              Q("ZSENSOR Open called on port: " + TTavmorSerialGPS::PortName(ZSENSOR->Port)));
      } catch (const std::exception& error) {
        sensorOpenRaised = true;
        if (FMsg) FMsg->Msg->appendPlainText(Q("ZSENSOR Open failed: " + std::string(error.what())));
      } catch (...) {
        sensorOpenRaised = true;
        if (FMsg) FMsg->Msg->appendPlainText("ZSENSOR Open failed with unknown error");
      }
      // As for the GPS port: a sounder port that did not open would otherwise
      // show only as a sensor time-out long after Start.
      if (!sensorOpenRaised && !ZSENSOR->Connected())
        Report("Echosounder port " + TTavmorSerialGPS::PortName(ZSENSOR->Port) +
                   " could not be opened: " + ZSENSOR->OpenError(),
               true);
      tEchogram->start();
      Nav.SensorStartTick = GetTickCount();
      Nav.SensorTimeoutShown = false;
      if (fRealtime) {
        fRealtime->DepthFrameHi->hide();
        fRealtime->DepthFrameLo->hide();
      }
    } else if (fRealtime) {
      fRealtime->DepthFrameHi->hide();
      fRealtime->DepthFrameLo->hide();
      fRealtime->SetClientHeight(191);
    }
    Nav.GridPositionSinceStart = false;
    soundVelocityReported_ = false;
    SetRealtimeButtonLook(true);
    AppendAutoEvent("Realtime STARTED", EventsLogPath());
    Nav.RealtimeRunning = 1;
    return;
  }

  ZGPS1->Close();
  ZSENSOR->Close();
  tMap->stop();
  tEchogram->stop();
  Nav.SensorDataSeen = false;
  Nav.LastSensorTick = 0;
  Nav.SensorStartTick = 0;
  Nav.SensorTimeoutShown = false;
  Nav.GpsStartTick = 0;
  if (fWaterfal) fWaterfal->hide();
  SetRealtimeButtonLook(false);
  AppendAutoEvent("Realtime STOPPED", EventsLogPath());
  Nav.RealtimeRunning = 0;
}

// --- GNSS receiver events ---

void TFNav::ZGPS1Connect(int port) {
  const std::string text = "Connected to GPS on " + TTavmorSerialGPS::PortName(port);
  Nav.NavMessageText = text;
  if (FMsg) FMsg->Msg->appendPlainText(Q(text));
  AppendAutoEvent(text, EventsLogPath());
  Realtime->setChecked(true);
  if (fcad) {
    Nav.VesselLayerId = fcad->LayerFindByName("~~Tavmor Vessel");
    fcad->SetLayerAction(Nav.VesselLayerId, 1);
  }
}

void TFNav::ZGPS1Disconnect(int port) {
  tMap->stop();
  Report("Disconnected from GPS on " + TTavmorSerialGPS::PortName(port), true);
  Realtime->setChecked(false);
}

void TFNav::ZGPS1Idle() {
  tMap->stop();
  Nav.CurrentLatitude = 0;
  Nav.CurrentLongitude = 0;
  Report("GPS is idle!", true);
  if (fRealtime) fRealtime->SetGroupColor(fRealtime->GPSGroupBox, clRed);
}

void TFNav::ZGPS1Timeout() {
  Report("GPS Timeout!", true);
  if (FGPS) FGPS->SetMemoGPSColor(clRed);
}

void TFNav::ZGPS1Send(const std::string& text) { Report("Command sent to device: " + text, true); }

void TFNav::ZGPS1Position3DChange(long double latitude, long double longitude, long double altitude) {
  Nav.CurrentLatitude = static_cast<double>(latitude);
  Nav.CurrentLongitude = static_cast<double>(longitude);
  Nav.CurrentAltitude = static_cast<double>(altitude);
}

void TFNav::ZGPS1SpeedChange(long double speedKmh) {
  if (fRealtime) fRealtime->Speed->setText(Q(FloatToStrF(speedKmh / 1.852L, ffFixed, 20, 1)));
}

void TFNav::ZGPS1NewCommand(const std::string& line) {
  const bool offsetsHidden = Offsets && !Offsets->isVisible();
  OffsetTexts offsets;
  if (offsetsHidden) {
    offsets = {Offsets->OffsetA->text().toStdString(), Offsets->SV->text().toStdString(),
               Offsets->OffsetC->text().toStdString(), Offsets->TideHt->text().toStdString()};
  }
  const GnssLineOutcome outcome = gnssLines_.HandleLine(
      line, tMap->isActive(), offsetsHidden ? &offsets : nullptr, ZGPS1->GetFixQuality());

  if (outcome.startMapTimer) {
    tMap->start();
    if (fRealtime) fRealtime->SetGroupColor(fRealtime->GPSGroupBox, clLime);
    if (FGPS) FGPS->SetMemoGPSColor(clWhite);
  }
  if (FGPS && FGPS->isVisible() && ShowRawSentences)
    FGPS->MemoGPS->appendPlainText(Q(Cp1254ToUtf8(line)));
  for (const std::string& message : outcome.messages) ShowMessageLine(message);
  if (outcome.gpsBoxColor && fRealtime)
    fRealtime->SetGroupColor(fRealtime->GPSGroupBox, *outcome.gpsBoxColor);
}

// --- Used by the real-time window ---

void TFNav::SetFullScreenFrame(bool fullScreen) {
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::FramelessWindowHint, fullScreen);
  MainMenu1->setVisible(!fullScreen);
  if (wasVisible) show();
}

bool TFNav::EchosounderConnected() const { return ZSENSOR && ZSENSOR->Connected(); }

std::string TFNav::GnssLogFileName() const { return ZGPS1 ? ZGPS1->LogFileName : std::string(); }
