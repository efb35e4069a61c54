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
#include <QPointF>
#include <array>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

#include "sondarix/survey/EchogramPicture.h"
#include "sondarix/survey/GnssLineHandler.h"
#include "sondarix/survey/KmlGridConverter.h"
#include "sondarix/survey/MapProjection.h"
#include "sondarix/survey/NavigationState.h"
#include "sondarix/survey/Screenshots.h"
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
class ScreenshotWriter;
class TTavmorCanvas;
class TTavmorNumericKeypad;
class TTavmorSerialGPS;
class TTavmorSimpleKeyboard;
class TTavmorTranslation;
class TfrmNTRIPSettings;
class TfTranslationEditor;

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
  void Export1Click();

  // --- Drawing import (NavImport.cpp) ---
  void Import1Click();
  // While a drawing import runs, a command that would change the map's layers
  // or files says why it cannot run now and returns true.
  bool RefusedDuringImport();
  int GridLayerId = 0;
  int UserShapeLayerId = 0;
  QMenu* Edit1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* Export1 = nullptr;
  QAction* MarkEvent1 = nullptr;
  QAction* Echogram1 = nullptr;
  QAction* mRealtimeWindow1 = nullptr;
  QToolButton* btEventAdd = nullptr;
  QToolButton* btEventReset = nullptr;
  QToolButton* ConnectIcon = nullptr;

  // --- Menus, toolbars and map commands (NavCommands.cpp) ---
  QMenu* Zoom1 = nullptr;
  QMenu* Tools1 = nullptr;
  QAction* Import1 = nullptr;
  QAction* In1 = nullptr;
  QAction* Out1 = nullptr;
  QAction* Extents1 = nullptr;
  QAction* Window1 = nullptr;
  QAction* Dynamic1 = nullptr;
  QAction* VesselShape1 = nullptr;
  QAction* OpenLogFolder1 = nullptr;
  QAction* LatencyWatchSet1 = nullptr;
  QAction* Cleartracksunfixed1 = nullptr;
  QAction* Cleartracksfixed1 = nullptr;
  QAction* Clearshapesuseradded1 = nullptr;
  QAction* Deletetracksselected1 = nullptr;
  QAction* Followvessel1 = nullptr;
  QAction* Donotfollowvessel1 = nullptr;
  QAction* NavigationSettings1 = nullptr;
  QAction* OffsetsandValues1 = nullptr;
  QAction* themeSelection1 = nullptr;
  QAction* SoundVelocityProfile1 = nullptr;
  QAction* Generate1 = nullptr;
  QAction* Parameters1 = nullptr;
  QAction* RemoteSupport1 = nullptr;
  QToolButton* tbRunline = nullptr;
  QToolButton* tbFixed = nullptr;
  QToolButton* tbFloat = nullptr;
  QToolButton* tbAuto = nullptr;
  QToolButton* bSelectTracks = nullptr;
  QToolButton* bDelSelected = nullptr;
  QToolButton* bFollowVessel = nullptr;
  QToolButton* ToolButton13 = nullptr;
  QToolButton* bOpen = nullptr;
  QToolButton* bSave = nullptr;
  QToolButton* Zoomextents = nullptr;
  QToolButton* Zoomwindow = nullptr;
  QToolButton* Zoomdynamic = nullptr;
  QToolButton* Zoompan = nullptr;
  QToolButton* ToolButton11 = nullptr;
  QToolButton* bExit = nullptr;
  QToolButton* bRestart = nullptr;
  QToolButton* ToolButton7 = nullptr;
  QToolButton* ToolButton12 = nullptr;
  QToolButton* ToolButton21 = nullptr;
  QToolButton* ToolButton23 = nullptr;
  QToolButton* ToolButton27 = nullptr;
  QToolButton* ToolButton28 = nullptr;
  QToolButton* ToolButton29 = nullptr;
  QToolButton* ToolButton30 = nullptr;
  QToolButton* ToolButton31 = nullptr;

  bool SelectShapesMode = false;
  bool SelectTracksMode = false;
  bool DistanceMeasureOn = false;
  double DistanceMeasureStartX = 0;
  double DistanceMeasureStartY = 0;
  std::string LastLayoutPath;
  std::unique_ptr<TTavmorNumericKeypad> NumericKeypad;
  std::unique_ptr<TTavmorSimpleKeyboard> SimpleKeyboard;

  // Drawing tools: each sets the canvas's tool.
  void ToolButton10Click();
  void ToolButton9Click();
  void ToolButton16Click();
  void ToolButton14Click();
  void ToolButton19Click();
  void ToolButton15Click();
  void ToolButton17Click();
  void ToolButton20Click();
  void ToolButton18Click();
  void ZoominClick();
  void ZoomoutClick();
  void ZoomextentsClick();
  void ZoomwindowClick();
  void ZoomdynamicClick();
  void tbFixedClick();
  void tbFloatClick();
  void tbAutoClick();
  void ToolButton11Click();
  void bFollowVesselClick();
  void ToolButton13Click();
  void bMouseSelectClick();
  void bSelectTracksClick();
  void bDelSelectedClick();
  void fcadDrawBegin(short shapeType, double x, double y);
  void fcadDrawEnd(short shapeType, double x, double y);
  void fcadWorldMouseDown(short button, short shift, short action, double x, double y);
  void fcadWorldMouseMove(short shift, double x, double y, double magnitude, double angle);
  void fcadShapeNumberSelected(short shapeType, int32_t shapeNumber);
  void fcadDblClick();
  // Key preview: sees every key of the window first; sets key to 0 when it
  // used the key up.
  void FormKeyDown(int& key);

  // Window commands.
  void Parameters1Click();
  void OffsetsandValues1Click();
  void NavigationSettings1Click();
  void VesselShape1Click();
  void SoundVelocityProfile1Click();
  void themeSelection1Click();
  void LatencyWatchSet1Click();
  void tbRunlineClick();
  void Generate1Click();
  void OpenLogFolder1Click();
  void RemoteSupport1Click();
  void bExitClick();
  void bRestartClick();
  // Set by Restart: the new instance starts once every window of this one is
  // gone (ProgramWindows), after the last settings write.
  bool RestartRequested = false;

  // Status bar and on-screen input.
  void ShowLayoutFolder(const std::string& path);
  void StatusBarClick(int x);
  void ShowNumericKeypad(QWidget* edit);
  void ShowSimpleKeyboard(QWidget* edit);
  // Hides the keypad and the keyboard while they type into an edit of
  // `window`, which is closing: they would stay over the map with nothing to
  // type into. (Their own "Enter" hides them too.)
  void HideOnScreenInputOf(const QWidget* window);
  void FreeNumericKeypad();
  void FreeSimpleKeyboard();

  // --- Screenshots (NavScreenshots.cpp) ---
  void tScreenshotTimer();
  std::unique_ptr<ScreenshotWriter> Screenshots;

  // --- Captions and the language switch (NavTranslation.cpp) ---
  // The status bar's double click: English to Turkish, any other language to English.
  void ToggleLanguage();
  void TranslateAllWindows();
  void TranslationEditor1Click();
  // The one translation service (the global Translation) and the editor,
  // kept as long as the main window.
  std::unique_ptr<TTavmorTranslation> TranslationService;
  std::unique_ptr<TfTranslationEditor> TranslationEditorWindow;

  // --- NTRIP hand-over (NavNtripHandOver.cpp) ---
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
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A text-point file as last imported in this run: its last-write time and
  // the first shape drawn, so an unchanged file is skipped only while its
  // shapes are still on the map.
  struct ImportedTextFile {
    int64_t time = 0;
    int32_t firstShapeId = -1;
  };
  std::map<std::string, ImportedTextFile> ImportedFileTimes;
  // The file of the drawing import that runs now, empty when none: the
  // import's work reads the map and its layers until it ends.
  std::string importRunning_;
  // Exit or closing asked for during an import, run once it has ended.
  std::function<void()> afterImport_;
  // During an import: `command` runs once the import has ended, and true
  // says it was put off.
  bool PutOffUntilImportEnds(std::function<void()> command);
  void ImportKml(const std::string& path, int32_t layer, const std::string& layerName,
                 const KmlGridConverter& grid);
  void ImportTextPoints(const std::string& path, int32_t layer, const std::string& layerName,
                        int64_t fileTime);
  void ImportDxf(const std::string& path);
  void BuildControls();
  void BindReceiverEvents();
  void SetRealtimeButtonLook(bool running);
  void ReloadLastLayout(const std::string& path);
  bool firstShowingDone_ = false;
  void ReadCanvasView();
  void WriteCanvasView();
  // Menu items, buttons and handler bindings of the map, echosounder, event
  // and layout features (NavLayoutCommands.cpp); run once from FormCreate.
  void BuildNavigationControls();
  // The main menu and the three toolbars as designed, and the bindings of
  // their commands and of the canvas events (NavCommands.cpp).
  void BuildMenus();
  void BuildToolbars();
  void BindCommands();
  // Asks, then empties one track layer and logs it.
  void ClearTrackLayer(const char* question, const char* layer, const char* logText);
  // Arms a polygon selection on "Tavmor_SelectPoly".
  void StartPolygonSelection(const char* prompt);
  // The end of an armed polygon selection (tracks or shapes).
  void FinishPolygonSelection(bool tracks);
  // A selection prompt or result in status panel 0, kept from the map timer
  // until the selection ends.
  bool SelectionTextShowing();
  bool selectionTextHeld_ = false;
  // Creates the service unless it exists and switches it to the stored language.
  void CreateTranslation(const std::string& language);
  // Panel 4: the current language code in capitals.
  void ShowLanguageCode();
  void SetStatusPanel(int index, const std::string& text, bool fitWidth);
  void ScreenshotWritten(const std::string& path, bool written);
  ScreenshotFailures screenshotFailures_;
  void MapTick();
  void MapDrawingSteps(int fixQuality);
  // The map's chain (datum shift, then Transverse Mercator or Lambert as the
  // settings window chooses) applied to the newest fix; fix comes in holding
  // the previous values. False when the chain is not built or cannot convert.
  bool ProjectNewestFix(GridFix& fix) const;
  // The grid position a record writes beside the newest fix's latitude and
  // longitude, which may be newer than the last map tick; the map's position
  // when there is no fix to place.
  QPointF NewestFixOnGrid() const;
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
  // The missing sound velocity is reported once per run.
  bool soundVelocityReported_ = false;

  GnssLineHandler gnssLines_{Nav};
};

extern TFNav* FNav;
