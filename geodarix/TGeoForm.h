#pragma once
// The main window of the geodesy program: ten pages in a tab control, the main
// menu on a tool bar, a four-panel status bar and a tray icon. Controls are
// member fields named as the program names them (objectName equals the field
// name); handlers keep their program names so behaviour maps to code directly.
//
// The conversion pages (0-3) are handled in GeoFormConversions.cpp, the angle
// toggles in GeoFormAngles.cpp, captions in GeoFormCaptions.cpp, grids in
// GeoFormGrids.cpp; the estimation pages (4-6) and the settings file are
// defined in their own source files by the estimation code.
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geodarix/ProgressWindowDisplay.h"
#include "geodarix/files/CadGeometryLists.h"
#include "geodarix/merge/TLogMemo.h"
#include "platform/widgets/BackgroundWork.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/Dialogs.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class MultiRowTabBar;
class QListWidget;
class QMenu;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TClickableEdit;
class TClickableLabel;
class TPaintBox;
class TStatusBar;
class TStringGrid;

class TGeoForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TGeoForm(QWidget* parent = nullptr);
  ~TGeoForm() override;

  int HelpContext() const { return helpContext_; }
  // Sets the active page without counting as a user change of page.
  void SetActivePageIndex(int index);

  // ---- shell ----------------------------------------------------------------
  QToolBar* ToolBar1;
  QTabWidget* TabDatum;
  MultiRowTabBar* TabDatumRows;  // TabDatum's tabs, in as many rows as needed
  TStatusBar* Status;
  QSystemTrayIcon* TrayIcon1;
  QMenu* menuTray;
  QAction* Show1;
  QAction* Help1;
  QAction* Exit1;

  // Main menu (menus carried as tool-bar buttons)
  QMenu* File1;
  QMenu* ools2;  // Tools
  QMenu* ools1;  // Settings
  QMenu* Help2;
  QAction* PurgeTransformationCells1;
  // The popup menu of the conversion panels' grid groups (right click)
  QMenu* PopupMenu1;
  QAction* PurgeAllConversionTables1;
  QAction* RegenerateCells1;  // hidden
  QAction* Exit2;
  QAction* EarthCenteredEarthFixedCoordinateTransformation1;
  QAction* DatumTransformation2;
  QAction* UTMTransformation1;
  QAction* XYZTransformation1;
  QAction* N2DAffneTransformation1;
  QAction* HelmertTransformation2D1;
  QAction* InverseCoordinateFrameCalculation1;
  QAction* GeoreferencigImage1;
  QAction* Clipboard1;
  QAction* DatumTransformation1;
  QAction* OpenSourceDatum1;
  QAction* OpenTargetDatum1;
  QAction* Presicion1;
  QAction* hemeSelection1;
  QAction* CloseToTray1;
  QAction* Contents1;
  QAction* About1;

  // Pages
  QWidget* ECEF;
  QWidget* TabDatumTr;
  QWidget* TabUTM;
  QWidget* TabXYZ;
  QWidget* Tab2DAffineParTr;
  QWidget* TabSimilarity;
  QWidget* Tab3DRevHelmTr;
  QWidget* tKMZTools;
  QWidget* SMTab;
  QWidget* HydroBox;

  // ---- page 0: ECEF ----------------------------------------------------------
  QWidget* EcefPanel1;
  QWidget* EcefPanel2;
  QGroupBox* ECEFDatum;
  TClickableEdit* Datum1;
  QGroupBox* GroupBox10;
  QLabel* Label80;
  QLabel* Label79;
  QLabel* Label78;
  QLineEdit* North;
  QLineEdit* East;
  QLineEdit* Height;
  QPushButton* BitBtn1;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton3;
  QGroupBox* Grecef01;
  TStringGrid* ecefDMSgrd;
  QGroupBox* GroupBox11;
  TClickableEdit* Datum2;
  QGroupBox* GroupBox12;
  QLabel* Label99;
  QLabel* Label100;
  QLabel* Label101;
  QLineEdit* ECEFX;
  QLineEdit* ECEFY;
  QLineEdit* ECEFZ;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton4;
  QGroupBox* Grecef02;
  TStringGrid* ecefECEFgrd;

  // ---- page 1: datum to datum -------------------------------------------------
  QWidget* DatumPanel1;
  QWidget* DatumPanel2;
  QGroupBox* GroupBox13;
  TClickableEdit* Datum3;
  QGroupBox* GroupBox14;
  QLabel* Label74;
  QLabel* Label73;
  QLabel* Label72;
  QLineEdit* North1;
  QLineEdit* East1;
  QLineEdit* Height1;
  QPushButton* BitBtn5;
  QToolButton* SpeedButton5;
  QToolButton* SpeedButton7;
  QGroupBox* Grdatum01;
  TStringGrid* datumTrGrid1;
  QGroupBox* GroupBox16;
  TClickableEdit* Datum4;
  QGroupBox* GroupBox17;
  QLineEdit* North2;
  QLineEdit* East2;
  QLineEdit* Height2;
  QPushButton* BitBtn8;
  QToolButton* SpeedButton6;
  QToolButton* SpeedButton8;
  QGroupBox* Grdatum02;
  TStringGrid* datumTrGrid2;

  // ---- page 2: Transverse Mercator --------------------------------------------
  QWidget* TMPanel1;
  QWidget* TMPanel2;
  QGroupBox* GroupBox18;
  TClickableEdit* Datum5;
  QGroupBox* GroupBox21;
  QLineEdit* North3;
  QLineEdit* East3;
  QLineEdit* Height3;
  QPushButton* BitBtn9;
  QToolButton* SpeedButton9;
  QToolButton* SpeedButton11;
  QGroupBox* Grutm01;
  TStringGrid* utmDMS;
  QGroupBox* GroupBox19;
  TClickableEdit* Datum6;
  QGroupBox* GroupBox20;
  QLabel* Label70;
  QLabel* Label71;
  QLineEdit* Easting;
  QLineEdit* Northing;
  TClickableLabel* GrPar;
  QToolButton* SpeedButton10;
  QToolButton* SpeedButton12;
  QGroupBox* Grutm02;
  TStringGrid* utmEN;

  // ---- page 3: ECEF to ECEF -----------------------------------------------------
  QWidget* XYZPanel1;
  QWidget* XYZPanel2;
  QGroupBox* GroupBox30;
  TClickableEdit* Datum7;
  QGroupBox* GroupBox33;
  QLineEdit* ecefx2;
  QLineEdit* ecefy2;
  QLineEdit* ecefz2;
  QToolButton* SpeedButton13;
  QToolButton* SpeedButton15;
  QGroupBox* Grxyz01;
  TStringGrid* grdEcef2;
  QGroupBox* GroupBox31;
  TClickableEdit* Datum8;
  QGroupBox* GroupBox32;
  QLineEdit* ecefx3;
  QLineEdit* ecefy3;
  QLineEdit* ecefz3;
  QToolButton* SpeedButton14;
  QToolButton* SpeedButton16;
  QGroupBox* Grxyz02;
  TStringGrid* grdEcef3;

  // ---- page 4: 2-D affine --------------------------------------------------------
  QWidget* Panel7;
  QGroupBox* GBaffine;
  TStringGrid* AffineGr;
  QToolButton* SpeedButton54;
  QToolButton* SpeedButton17;
  QCheckBox* ChkBoxAfn;
  QGroupBox* affTransPar;
  QLabel* La0;
  QLabel* La1;
  QLabel* La2;
  QLabel* Lb0;
  QLabel* Lb1;
  QLabel* Lb2;
  QLabel* A0;
  QLabel* A1;
  QLabel* A2;
  QLabel* B0;
  QLabel* B1;
  QLabel* B2;
  QLineEdit* AffFileName;
  QWidget* AffinPanel1;
  QWidget* AffinPanel2;
  QGroupBox* Graffine01;
  QGroupBox* Graffine02;
  TStringGrid* affInput;
  TStringGrid* affOutput;
  QToolButton* SpeedButton18;
  QToolButton* SpeedButton19;

  // ---- page 5: 2-D similarity ------------------------------------------------------
  QWidget* Panel14;
  QGroupBox* GBSimil;
  TStringGrid* SimilarityGrd;
  QToolButton* SpeedButton53;
  QToolButton* SpeedButton20;
  QCheckBox* ChkBoxSml;
  QGroupBox* SimilTransParam;
  QLabel* Laa0;
  QLabel* Laa1;
  QLabel* Lbb0;
  QLabel* Lbb1;
  QLabel* aa0;
  QLabel* aa1;
  QLabel* bb0;
  QLabel* bb1;
  QLineEdit* SimilFileName;
  QWidget* SimilarityPanel1;
  QWidget* SimilarityPanel2;
  QGroupBox* Grsimilarity01;
  QGroupBox* Grsimilarity02;
  TStringGrid* SimilSourGrd;
  TStringGrid* SimilTargGrd;
  QToolButton* SpeedButton21;
  QToolButton* SpeedButton22;

  // ---- page 6: datum parameter estimation ---------------------------------------
  QWidget* Panel19;
  QGroupBox* GroupBox2;
  QGroupBox* GroupBox1;
  TStringGrid* helmStrGrd;
  QToolButton* SpeedButton52;
  QToolButton* SpeedButton23;
  QGroupBox* GroupBox3;
  QLabel* SemiM;
  QLabel* IFlat;
  QGroupBox* NewParameters;
  QLabel* rx;
  QLabel* ry;
  QLabel* rz;
  QLabel* dx;
  QLabel* dy;
  QLabel* dz;
  QLabel* scale;
  QCheckBox* ChkBoxHlm;
  QPushButton* BitBtnHelmert;

  // ---- page 7: KMZ DXF tools (host) -------------------------------------------
  QSplitter* Splitter3;
  QWidget* Panel1;
  QGroupBox* GroupBox15;
  TClickableEdit* eDatum7;
  TClickableLabel* lUTMParametersShort;
  TStringGrid* grdKMZ;
  QGroupBox* gKMZView;
  QGroupBox* gDXFView;
  TPaintBox* pbCAD;
  QToolButton* bKMZOpen;   // open a KML/KMZ file into grdKMZ
  QToolButton* bKMZtoDXF;  // grdKMZ as a DXF drawing
  QToolButton* bDXFOpen;   // open a DXF drawing into the preview
  QToolButton* bDXFtoKMZ;  // the drawing as KML/KMZ
  // The "KMZ" buttons of the geographic grids.
  QToolButton* SpeedButton64;  // datumTrGrid1
  QToolButton* SpeedButton72;  // datumTrGrid2
  QToolButton* SpeedButton79;  // utmDMS
  FileDialogOptions OpenKMZFile;
  FileDialogOptions SaveKMZFile;
  // The drawing of the KMZ DXF tools page and the preview's view of it.
  CadGeometryLists Cad;

  // ---- page 8: merge of position and depth logs (GeoFormMerge.cpp) ----------------
  TLogMemo* GPSMemo;
  TLogMemo* SonarMemo;
  QComboBox* SensorFormatString;
  QComboBox* ZeroDepth;
  QLineEdit* GGAFormat;
  QToolButton* SpeedButton55;  // NMEA GGA
  QToolButton* SpeedButton56;  // NMEA SENSOR
  QLabel* GPSCount;
  QLabel* SonarCount;
  QComboBox* FixKind;
  QToolButton* SpeedButton58;  // Clean Fix :
  QComboBox* GoodFixKind;
  QToolButton* SpeedButton59;  // Keep Fix :
  QToolButton* SpeedButton60;  // Clean '0' depth
  QLineEdit* GPSIntervalEdit;
  QLineEdit* Tide;
  QLineEdit* Draft;
  QLineEdit* SV;
  QCheckBox* cSVP;
  QPushButton* bConvertUTM;  // Process
  // The GGA log dialog, shared with the depth tab's Message button.
  FileDialogOptions dlg1;
  FileDialogOptions dlg2;

  // ---- page 9: depth telegrams (GeoFormMerge.cpp) --------------------------------
  QLineEdit* ODCFormat;
  QPlainTextEdit* ODCMemo;
  QLabel* ODCCount;
  QLineEdit* ODCTide;
  QToolButton* SpeedButton61;  // Message
  QToolButton* SpeedButtonHB;  // Convert To (U)TM

  // Hidden work memo of the file tools.
  QPlainTextEdit* TempMemo;

  // ---- file buttons of the conversion panels (GeoFormFiles.cpp) ---------------------
  // A row under each conversion grid: open a coordinate file, save the grid,
  // renumber its points; the projected panel of the TM page also saves a
  // thinned copy of its points.
  QToolButton* sGeoFileOpen3;   // ECEF page, geographic
  QToolButton* bECEFFileOpen;   // ECEF page, ECEF
  QToolButton* sGeoFileOpen1;   // datum page, left
  QToolButton* sGeoFileOpen2;   // datum page, right
  QToolButton* sGeoFileOpen;    // TM page, geographic
  QToolButton* sUTMFileOpen;    // TM page, projected
  QToolButton* bECEFFileOpen1;  // 3-D page, left
  QToolButton* bECEFFileOpen2;  // 3-D page, right
  QToolButton* sUTMFileOpen1;   // affine page, source
  QToolButton* sUTMFileOpen2;   // affine page, target
  QToolButton* sUTMFileOpen3;   // similarity page, source
  QToolButton* sUTMFileOpen4;   // similarity page, target
  QToolButton* Save1;
  QToolButton* Save2;
  QToolButton* Save3;
  QToolButton* Save4;
  QToolButton* Save5;
  QToolButton* Save6;
  QToolButton* Save7;
  QToolButton* Save8;
  QToolButton* Save9;
  QToolButton* Save10;
  QToolButton* Save11;
  QToolButton* Save12;
  QCheckBox* cSpacing;
  QLineEdit* eSpacing;
  QToolButton* SpeedButton67;  // renumber ecefDMSgrd
  QToolButton* SpeedButton68;  // renumber ecefECEFgrd
  QToolButton* SpeedButton69;  // renumber datumTrGrid1
  QToolButton* SpeedButton70;  // renumber datumTrGrid2
  QToolButton* SpeedButton71;  // renumber utmDMS
  QToolButton* SpeedButton80;  // renumber utmEN
  QToolButton* SpeedButton74;  // renumber grdEcef2
  QToolButton* SpeedButton73;  // renumber grdEcef3
  QToolButton* SpeedButton75;  // renumber affInput
  QToolButton* SpeedButton77;  // renumber affOutput
  QToolButton* SpeedButton76;  // renumber SimilSourGrd
  QToolButton* SpeedButton78;  // renumber SimilTargGrd
  // Copy and Paste of the single-point panels through the clipboard window.
  QToolButton* SpeedButton38;  // ECEF page, geographic: copy
  QToolButton* SpeedButton37;  //   paste
  QToolButton* SpeedButton40;  // ECEF page, ECEF: copy
  QToolButton* SpeedButton39;  //   paste
  QToolButton* SpeedButton42;  // datum page, left: copy
  QToolButton* SpeedButton41;  //   paste
  QToolButton* SpeedButton44;  // datum page, right: copy
  QToolButton* SpeedButton43;  //   paste
  QToolButton* SpeedButton24;  // TM page, geographic: copy
  QToolButton* SpeedButton25;  //   paste
  QToolButton* SpeedButton36;  // TM page, projected: copy
  QToolButton* SpeedButton35;  //   paste
  QToolButton* SpeedButton46;  // 3-D page, left: copy
  QToolButton* SpeedButton45;  //   paste
  QToolButton* SpeedButton48;  // 3-D page, right: copy
  QToolButton* SpeedButton47;  //   paste

  // The shared open dialog: its file name is the last file opened through it,
  // by the file buttons and the control-point buttons alike.
  FileDialogOptions OpenDialog1;
  // The save dialog of the grids; its filter index is the DelimiterCode + 1.
  FileDialogOptions SDtxt;
  // Runs OpenDialog1 with the title; the chosen file, or empty when cancelled.
  QString ExecuteOpenDialog1(const QString& title);

  // ---- handlers: shell ------------------------------------------------------------
  void FormCreate();
  void FormShow();
  // Returns false when the close was cancelled (sent to the tray or aborted).
  bool FormCloseQuery();
  void Exit1Click();
  void Show1Click();
  void CloseToTray1Click();
  void Help1Click();
  void Contents1Click();
  void About1Click();
  void Presicion1Click();
  void Clipboard1Click();
  void DatumTransformation1Click();
  void OpenSourceDatum1Click();
  void OpenTargetDatum1Click();
  void TabDatumChange();
  void TabDatumResize();
  void EarthCenteredEarthFixedCoordinateTransformation1Click();
  void DatumTransformation2Click();
  void UTMTransformation1Click();
  void XYZTransformation1Click();
  void N2DAffneTransformation1Click();
  void HelmertTransformation2D1Click();
  void InverseCoordinateFrameCalculation1Click();
  void GeoreferencigImage1Click();
  void hemeSelection1Click();
  void ThemePreviewTimerTick();
  void StatusClick();
  void StatusResize();

  // Column fitting (page and panel resize and show)
  void ECEFResize();
  void ECEFShow();
  void EcefPanel1Resize();
  void TabDatumTrResize();
  void TabDatumTrShow();
  void DatumPanel1Resize();
  void TabUTMResize();
  void TabUTMShow();
  void TMPanel1Resize();
  void TabXYZResize();
  void TabXYZShow();
  void XYZPanel1Resize();
  void Tab2DAffineParTrResize();
  void Tab2DAffineParTrShow();
  void AffinPanel1Resize();
  void Panel7Resize();
  void TabSimilarityResize();
  void TabSimilarityShow();
  void SimilarityPanel1Resize();
  void Panel14Resize();
  void Tab3DRevHelmTrResize();
  void Tab3DRevHelmTrShow();
  void Panel19Resize();

  // ---- handlers: datum boxes, TM parameters ---------------------------------------
  void Datum1Click();
  void Datum2Click();
  void Datum3Click();
  void Datum4Click();
  void Datum5Click();
  void Datum6Click();
  void Datum7Click();
  void Datum8Click();
  void GrParDblClick();

  // ---- handlers: single-point conversions ----------------------------------------
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton5Click();
  void SpeedButton6Click();
  void SpeedButton9Click();
  void SpeedButton10Click();
  void SpeedButton13Click();
  void SpeedButton14Click();

  // ---- handlers: grid conversions -------------------------------------------------
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton7Click();
  void SpeedButton8Click();
  void SpeedButton11Click();
  void SpeedButton12Click();
  void SpeedButton15Click();
  void SpeedButton16Click();

  // ---- handlers: angle toggles ----------------------------------------------------
  void BitBtn1Click();
  void BitBtn5Click();
  void BitBtn8Click();
  void BitBtn9Click();
  void ecefDMSgrdDblClick();
  void datumTrGrid1DblClick();
  void datumTrGrid2DblClick();
  void utmDMSDblClick();

  // ---- handlers: grids -------------------------------------------------------------
  void RegenerateCells1Click();
  void PurgeAllConversionTables1Click();
  void ecefDMSgrdColumnMoved();
  void ecefECEFgrdColumnMoved();
  void datumTrGrid1ColumnMoved();
  void datumTrGrid2ColumnMoved();
  void utmDMSColumnMoved();
  void utmENColumnMoved();
  void grdEcef2ColumnMoved();
  void grdEcef3ColumnMoved();
  void affInputColumnMoved();
  void affOutputColumnMoved();
  void SimilSourGrdColumnMoved();
  void SimilTargGrdColumnMoved();
  void helmStrGrdColumnMoved();
  void AffineGrColumnMoved();
  void SimilarityGrdColumnMoved();

  // ---- handlers: file buttons -------------------------------------------------------
  void Save1Click();
  void Save2Click();
  void Save3Click();
  void Save4Click();
  void Save5Click();
  void Save6Click();
  void Save7Click();
  void Save8Click();
  void Save9Click();
  void Save10Click();
  void Save11Click();
  void Save12Click();
  void sGeoFileOpenClick();
  void sUTMFileOpenClick();
  void sGeoFileOpen1Click();
  void sGeoFileOpen2Click();
  void sGeoFileOpen3Click();
  void bECEFFileOpenClick();
  void bECEFFileOpen1Click();
  void bECEFFileOpen2Click();
  void sUTMFileOpen1Click();
  void sUTMFileOpen2Click();
  void sUTMFileOpen3Click();
  void sUTMFileOpen4Click();
  void SpeedButton67Click();
  void SpeedButton68Click();
  void SpeedButton69Click();
  void SpeedButton70Click();
  void SpeedButton71Click();
  void SpeedButton72Click();  // renumbers utmEN
  void SpeedButton73Click();
  void SpeedButton74Click();
  void SpeedButton75Click();
  void SpeedButton76Click();
  void SpeedButton77Click();
  void SpeedButton78Click();
  void SpeedButton24Click();
  void SpeedButton25Click();
  void SpeedButton35Click();
  void SpeedButton36Click();
  void SpeedButton37Click();
  void SpeedButton38Click();
  void SpeedButton39Click();
  void SpeedButton40Click();
  void SpeedButton41Click();
  void SpeedButton42Click();
  void SpeedButton43Click();
  void SpeedButton44Click();
  void SpeedButton45Click();
  void SpeedButton46Click();
  void SpeedButton47Click();
  void SpeedButton48Click();

  // ---- handlers: KMZ DXF tools (GeoFormKmzTools.cpp) ---------------------------------
  void SpeedButton64Click();
  void SpeedButton79Click();
  void SpeedButton72KMZClick();
  void bKMZOpenClick();
  void bKMZtoDXFClick();
  void bDXFOpenClick();
  void bDXFtoKMZClick();
  void eDatum7Click();
  void pbCADPaint(QPainter& canvas);
  void pbCADMouseDown(Qt::MouseButton button, int x, int y);
  void pbCADMouseMove(int x, int y);
  void pbCADMouseUp(Qt::MouseButton button, int x, int y);
  void FormMouseWheel(int wheelDelta, QPoint mousePosition, bool& handled);
  void ResetCadView();
  // ---- handlers: merge and depth pages ---------------------------------------------
  void SpeedButton55Click();
  void SpeedButton56Click();
  void SpeedButton58Click();
  void SpeedButton59Click();
  void SpeedButton60Click();
  void cSVPClick();
  void bConvertUTMClick();
  void SpeedButton61Click();
  void SpeedButtonHBClick();
  // Whether file work (a log read or merged, a coordinate file read or converted, a
  // KML/KMZ or DXF file read or written) runs on the worker thread; the file
  // commands are refused meanwhile (FileWorkRefused).
  bool FileWorkRunning() const { return fileWork_->Running(); }
  // While file work runs, a command that would change what it works on or
  // end the program is refused: the user is told to wait or cancel, and the
  // answer is true.
  bool FileWorkRefused();
  // Asks the file work under way to stop and waits for it; nothing is handed
  // back. For the program's end, before the windows the work reads go.
  void StopFileWork();

  // ---- handlers of the estimation pages (defined by the estimation code) ----------
  void SpeedButton54Click();  // affine: load control points
  void SpeedButton17Click();  // affine: estimate
  void SpeedButton53Click();  // similarity: load control points
  void SpeedButton20Click();  // similarity: estimate
  void SpeedButton18Click();  // affine: apply forward
  void SpeedButton19Click();  // affine: apply inverse
  void SpeedButton21Click();  // similarity: apply forward
  void SpeedButton22Click();  // similarity: apply inverse
  void SpeedButton52Click();  // Helmert: load control points
  void SpeedButton23Click();  // Helmert: estimate
  void BitBtnHelmertClick();  // Helmert: set as new datum
  void AffFileNameChange();
  void SimilFileNameChange();

  // Settings file: restore at the first showing (after the captions and the
  // conversion grids are in place), store at every close request (before the
  // close-to-tray rule). Defined with the settings file code.
  // LoadSettingsFile covers everything between the grids and the box colours,
  // the TM parameters (LoadTmParams, then UpdateTmSummaryLabels) included.
  void LoadSettingsFile();
  void SaveSettingsFile();

  // Both TM summary labels from the TM parameters window's edits.
  void UpdateTmSummaryLabels();
  // The estimated parameters as their labels show them: A0, A1, A2, B0, B1,
  // B2, and the similarity tab's X shift, Y shift, rotation and scale.
  std::array<std::string, 6> ShownAffineParameters() const;
  std::array<std::string, 4> ShownSimilarityParameters() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildShell();
  void BuildMenus();
  void BuildConversionPages();
  void BuildEstimationPages();
  void BuildHostPages();
  void BuildFileButtons();
  void BuildKmzTools();
  void ExportGridKmz(TStringGrid* grid);
  // The parameter texts of the page's two exports, with the datum box naming
  // both datums (datum B given first when `sourceFirst`); nothing, after a
  // message, when they cannot be built.
  struct KmzToolParams;
  std::optional<KmzToolParams> BuildKmzToolParams(bool sourceFirst);
  // What the page's commands hand back from the worker thread.
  struct KmzReading;
  struct KmzDrawing;
  struct DxfReading;
  struct KmlWriting;
  void BuildMergePages();
  // The merge and depth pages' log filter: runs the dialog, keeps the lines
  // holding `search` in `memo` and counts them; the chosen path, or empty.
  QString FilterLogFile(FileDialogOptions& dialog, const QString& search, QPlainTextEdit* memo, QLabel* count,
                        const QString& countCaption);
  // The merge page's log filter: the same on the worker thread, into a log
  // memo; `read` gets the path once the memo holds the file's lines.
  void LoadLogMemo(FileDialogOptions& dialog, const QString& search, TLogMemo* memo, QLabel* count,
                   const QString& countCaption, std::function<void(const std::string& path)> read);
  // A merge's records, made on the worker thread, and their saving.
  struct MergeRun;
  void SaveMerge(MergeRun& run, const std::shared_ptr<void>& hold);
  // The file buttons' common steps (GeoFormFiles.cpp): what one file button
  // reads into its grid, and how it converts a file too large for the grid.
  struct CoordinateFileButton;
  // What the counting and reading of a coordinate file hands back from the worker thread.
  struct CoordinateFileOpening;
  void OpenCoordinateFile(TStringGrid* grid, const CoordinateFileButton& button);
  // The question, the save dialog and the conversion of a file too large for
  // its grid, once the grid shows its first points.
  void ConvertLargeCoordinateFile(const QString& chosen, long lines, const CoordinateFileButton& button);
  // The chosen path once the grid is saved; nothing when cancelled or not written.
  std::optional<std::string> SaveGridAs(TStringGrid* grid);
  void RenumberPoints(TStringGrid* grid);
  void ConnectHandlers();
  void WatchResizeAndShow(QWidget* widget, std::function<void()> onResize,
                          std::function<void()> onShow);
  // Replaces one conversion grid by a new one in the same group box.
  TStringGrid* RegenerateGrid(TStringGrid* old, QGroupBox* host, TColor color,
                              void (TGeoForm::*dblClick)(), void (TGeoForm::*columnMoved)());
  void ApplyPanelSplit(QWidget* left, QWidget* page);
  void SetAffineParameterCaptions();

  // The source files of the page's exports, kept apart from the status bar's
  // file panel, which other commands write too.
  std::string kmzSourcePath_;
  std::string cadSourcePath_;
  // The GGA log that GPSMemo holds, while the user has not edited the memo.
  std::string ggaLogPath_;
  // The long file work of the merge page, the coordinate file conversions and
  // the KMZ DXF tools, one at a time.
  std::unique_ptr<BackgroundWork> fileWork_ =
      std::make_unique<BackgroundWork>(std::make_unique<ProgressWindowDisplay>());
  int helpContext_ = 0;
  bool programPageChange_ = false;
  bool shown_ = false;
  // Theme chooser state while its dialog is open.
  QPointer<QListWidget> themePreviewList_;
  int themePreviewIndex_ = -1;
  struct ResizeShowWatch {
    std::function<void()> onResize;
    std::function<void()> onShow;
  };
  std::vector<std::pair<QWidget*, ResizeShowWatch>> watches_;
};

// Writes the usable points of a geographic grid as "<base>.vxg.kmz", reports
// it and opens it; nothing when no row is usable.
void GridToKmz(TStringGrid* grid, const QString& baseFileName);

// Sets the main window's captions in the current caption language, then the
// About window's.
void ApplyLanguage(TGeoForm* form);
