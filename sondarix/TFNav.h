#pragma once
// Sondarix's main window and the owner of a survey run's live state: the two
// serial receivers (GNSS and echosounder), the map canvas, Start/Stop and the
// receiver events. The canvas overlays read the state through the
// NavigationSource interface.
//
// Handlers of later features (map timer, echosounder records, layout commands,
// drawing commands, screenshots, captions) are members of this class defined
// in their own source files beside TFNav.cpp.
#include <QMainWindow>
#include <array>
#include <memory>
#include <string>

#include "sondarix/survey/EchogramPicture.h"
#include "sondarix/survey/GnssLineHandler.h"
#include "sondarix/survey/MapProjection.h"
#include "sondarix/survey/NavigationState.h"
#include "sondarix/survey/TrackRecorder.h"
#include "sondarix/survey/VesselSymbol.h"
#include "sondarix/canvas/NavigationSource.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;
class TTavmorCanvas;
class TTavmorSerialGPS;
class TfrmNTRIPSettings;

class TFNav : public QMainWindow, public NavigationSource {
  Q_OBJECT

 public:
  explicit TFNav(QWidget* parent = nullptr);
  ~TFNav() override;

  // --- Controls ---
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* About1 = nullptr;
  QAction* TranslationEditor1 = nullptr;
  QToolBar* tRealtime = nullptr;   // its colour shows the acquisition state
  QToolButton* Realtime = nullptr; // the Start/Stop toggle
  QToolBar* tDraw = nullptr;
  QToolButton* Zoomin = nullptr;
  QToolButton* Zoomout = nullptr;
  QToolBar* tShape = nullptr;
  QToolButton* bMouseSelect = nullptr;
  QWidget* pRealtime = nullptr;
  QWidget* Panel4 = nullptr;       // parent of the map canvas
  QStatusBar* sStatusBar = nullptr;
  std::array<QLabel*, 7> StatusPanels{};
  QTimer* tMap = nullptr;          // map timer: first GNSS line after Start until silence or Stop
  QTimer* tEchogram = nullptr;
  QTimer* tScreenshot = nullptr;

  // --- Components, owned by the window ---
  std::unique_ptr<TTavmorSerialGPS> ZGPS1;    // GNSS receiver
  std::unique_ptr<TTavmorSerialGPS> ZSENSOR;  // echosounder
  TTavmorCanvas* fcad = nullptr;              // child of Panel4

  std::string MapDatumPairParams;
  // While set and the settings window is visible, GNSS lines are echoed into its monitor.
  bool ShowRawSentences = true;

  // --- The run's state ---
  NavigationState Nav;

  // --- NavigationSource ---
  std::string GGAStatusText() const override { return Nav.NavGGAStatusText; }
  bool NoValidPosition() const override { return Nav.NavNoValidPosition; }
  int GGAFixQuality() const override { return Nav.NavGGAFixQuality; }

  // --- Handlers: lifecycle ---
  void FormCreate();
  void FormShow();
  void FormCloseQuery();
  void Exit1Click();
  void About1Click();

  // --- Handlers: Start/Stop and the GNSS receiver ---
  void RealtimeClick();
  void ZGPS1Connect(int port);
  void ZGPS1Disconnect(int port);
  void ZGPS1Idle();
  void ZGPS1Timeout();
  void ZGPS1Send(const std::string& text);
  void ZGPS1Position3DChange(long double latitude, long double longitude, long double altitude);
  void ZGPS1SpeedChange(long double speedKmh);
  void ZGPS1NewCommand(const std::string& line);

  // --- Reports ---
  // A receiver report: the message window's memo (shown first when asked),
  // NavMessageText and the day's Events.log.
  void Report(const std::string& text, bool showWindow);
  // A line for the message window alone, which is shown.
  void ShowMessageLine(const std::string& text);

  // --- Map timer (NavMapTimer.cpp) ---
  void tMapTimer();
  MapProjection MapGrid;         // parameter texts built at the first tick of the run
  TrackRecorder Track;
  VesselShapeValues VesselShape;
  int LatencyCurrent = 0;
  int LatencySamples = 0;
  double LatencyAverage = 0;

  // --- Echosounder (NavEchosounder.cpp) ---
  void ZSENSORNewCommand(const std::string& line);
  double DepthAlarm = 0;
  bool DepthUpdated = false;

  // --- Echogram and echosounder watchdog (NavEchogram.cpp) ---
  void tEchogramTimer();
  void DrawEchogram(double depth, double defaultTop, double defaultBottom, int sampleCount);
  void ZSENSORTimeout();
  void Echogram1Click();
  void mRealtimeWindow1Click();
  void ConnectIconClick();
  EchogramHistory Echogram;

  // --- Survey events (NavEvents.cpp) ---
  void btEventAddClick();
  void btEventResetClick();

  // --- Working layers and layout commands (NavLayoutCommands.cpp) ---
  void OpenWorkingLayers(TTavmorCanvas* canvas);
  void New1Click();
  void Open1Click();
  void Save1Click();
  void SaveAs1Click();
  int GridLayerId = 0;
  int UserShapeLayerId = 0;
  QMenu* Edit1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* MarkEvent1 = nullptr;
  QAction* Echogram1 = nullptr;
  QAction* mRealtimeWindow1 = nullptr;
  QToolButton* btEventAdd = nullptr;
  QToolButton* btEventReset = nullptr;
  QToolButton* ConnectIcon = nullptr;

  // --- NTRIP hand-over (NavNtripHandOver.cpp) ---
  void BuildNtripCommand(QMenu* menu);
  void TavmorNTRIPClient1Click();
  QAction* TavmorNTRIPClient1 = nullptr;
  // Made here only when the program did not make the NTRIP window at start-up.
  std::unique_ptr<TfrmNTRIPSettings> NtripWindow;

  // --- Used by the real-time window ---
  // Removes (true) or restores (false) the border and the main menu.
  void SetFullScreenFrame(bool fullScreen);
  bool EchosounderConnected() const;
  std::string GnssLogFileName() const;

 signals:
  // The window has closed; the program ends with it, whatever other windows are open.
  void Closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void BindReceiverEvents();
  void SetRealtimeButtonLook(bool running);
  void ReloadLastLayout(const std::string& path);
  void ReadCanvasView();
  void WriteCanvasView();
  // Menu items, buttons and handler bindings of the map, echosounder, event
  // and layout features (NavLayoutCommands.cpp); run once from FormCreate.
  void BuildNavigationControls();
  void MapTick();
  void MapDrawingSteps(int fixQuality);
  // The vessel layer's id, checked by name first: a layout loaded in place of
  // the map renumbers the layers, and clearing a stale id every tick would
  // erase another layer's shapes (an id of -1 even every shape).
  int32_t VesselLayer();
  // A conversion error of the map settings is shown once, not at every tick.
  std::string mapErrorShown_;
  void EchosounderLine(const std::string& line);
  // Likewise for the echosounder's settings (a profile too short for the depths).
  std::string sensorErrorShown_;
  // Shows a sounding record that could not be written once, until one is written again.
  bool recordFailureShown_ = false;

  GnssLineHandler gnssLines_{Nav};
};

extern TFNav* FNav;
