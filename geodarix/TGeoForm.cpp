#include "geodarix/TGeoForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "geodarix/CaptionTable.h"
#include "geodarix/DatumBoxes.h"
#include "geodarix/EditColor.h"
#include "geodarix/Globals.h"
#include "geodarix/MultiRowTabBar.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TClickableLabel.h"
#include "geodarix/TFormUnits.h"
#include "geodarix/TPaintBox.h"
#include "geodarix/TStatusBar.h"
#include "geodarix/TfTMParameters.h"
#include "geodarix/Tfc.h"
#include "geodarix/TformAbout.h"
#include "geodarix/TmParams.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/files/GridHelpers.h"
#include "geodarix/files/TStringGrid.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ErrorBridge.h"
#include "platform/widgets/ReadableColors.h"
#include "platform/widgets/Themes.h"
#include "platform/widgets/WindowShowing.h"

namespace {

constexpr TColor clActiveBorder = static_cast<TColor>(0xFF00000A);
constexpr const char* kTrayBalloon =
    "I am hiding myself here for the safety of your data.  You can disable this future from the "
    "main menu. To close, use the right click menu.";

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QGroupBox* NewGroup(QWidget* parent, const char* name, const QString& title) {
  return Named(new QGroupBox(title, parent), name);
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text) {
  return Named(new QLabel(text, parent), name);
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const QString& text, const QString& caption) {
  auto* edit = Named(new QLineEdit(text, parent), name);
  edit->setProperty("fieldCaption", caption);
  return edit;
}

QToolButton* NewArrow(QWidget* parent, const char* name, bool toRight, const QString& hint) {
  auto* button = Named(new QToolButton(parent), name);
  button->setArrowType(toRight ? Qt::RightArrow : Qt::LeftArrow);
  button->setToolTip(hint);
  button->setAutoRaise(false);
  button->setMinimumSize(32, 24);
  return button;
}

QToolButton* NewGlyph(QWidget* parent, const char* name, QStyle::StandardPixmap pixmap, const QString& hint) {
  auto* button = Named(new QToolButton(parent), name);
  button->setIcon(parent->style()->standardIcon(pixmap));
  button->setToolTip(hint);
  return button;
}

TClickableEdit* NewDatumBox(QWidget* parent, const char* name) {
  auto* box = Named(new TClickableEdit(kUnselectedDatum, parent), name);
  box->setReadOnly(true);
  box->setFrame(false);
  box->setCursor(Qt::PointingHandCursor);
  box->setToolTip("Toggle datum name");
  SetEditColor(box, clActiveBorder);
  return box;
}

// A white label that shows an estimated parameter.
QLabel* NewValueBox(QWidget* parent, const char* name) {
  auto* label = NewLabel(parent, name, QString());
  SetPanelColor(label, Qt::white);
  label->setFrameShape(QFrame::StyledPanel);
  label->setMinimumWidth(150);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QWidget* NewPanel(QWidget* parent, const char* name) { return Named(new QWidget(parent), name); }

// Places a grid into its group box, with the group's buttons below it.
QVBoxLayout* GridGroupLayout(QGroupBox* group, TStringGrid* grid, std::initializer_list<QWidget*> buttons) {
  auto* layout = new QVBoxLayout(group);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(grid, 1);
  auto* row = new QHBoxLayout;
  for (QWidget* button : buttons) row->addWidget(button);
  row->addStretch();
  layout->addLayout(row);
  return layout;
}

// One single-point field: its label (kept in a field when the window names
// it), its edit with the start text, and the unit beside it.
struct EditRow {
  QLabel** label;
  const char* labelName;
  const char* caption;
  QLineEdit** edit;
  const char* editName;
  const char* start;
  const char* unit;
};

// The datum box of a conversion panel in its "Datum Name" group.
QGroupBox* NewDatumGroup(QWidget* panel, const char* name, TClickableEdit*& box, const char* boxName) {
  QGroupBox* group = NewGroup(panel, name, "Datum Name");
  group->setToolTip("Toggle datum name");
  auto* layout = new QHBoxLayout(group);
  box = NewDatumBox(group, boxName);
  layout->addWidget(box);
  return group;
}

// The single point of a conversion panel: its fields and buttons.
QGroupBox* NewPointGroup(QWidget* panel, const char* name, const QString& caption,
                         std::initializer_list<EditRow> rows, std::initializer_list<QWidget*> buttons) {
  QGroupBox* group = NewGroup(panel, name, caption);
  auto* layout = new QGridLayout(group);
  int line = 0;
  for (const EditRow& row : rows) {
    QLabel* label = NewLabel(group, row.labelName, row.caption);
    if (row.label != nullptr) *row.label = label;
    *row.edit = NewEdit(group, row.editName, row.start, QString(row.caption).remove(':'));
    layout->addWidget(label, line, 0);
    layout->addWidget(*row.edit, line, 1);
    layout->addWidget(new QLabel(row.unit, group), line, 2);
    ++line;
  }
  auto* buttonRow = new QHBoxLayout;
  for (QWidget* button : buttons) buttonRow->addWidget(button);
  buttonRow->addStretch();
  layout->addLayout(buttonRow, line, 0, 1, 3);
  layout->setColumnStretch(1, 1);
  return group;
}

// The grid of a conversion panel with the button that converts it.
QGroupBox* NewGridGroup(QWidget* panel, const char* name, const QString& caption, TStringGrid*& grid,
                        const char* gridName, QWidget* button) {
  QGroupBox* group = NewGroup(panel, name, caption);
  grid = Named(CreateConversionGrid(group), gridName);
  GridGroupLayout(group, grid, {button});
  return group;
}

// A conversion panel from top to bottom: datum box, single point, grid.
void StackPanel(QWidget* panel, QGroupBox* datum, QGroupBox* point, QGroupBox* grid) {
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(datum);
  layout->addWidget(point);
  layout->addWidget(grid, 1);
}

constexpr const char* kControlPointHint = "Right click to open the control  point file";

// The control points of an estimation page: the read-only grid with its load
// and estimate buttons.
QGroupBox* NewControlPointGroup(QWidget* parent, const char* name, TStringGrid*& grid, const char* gridName,
                                QToolButton*& load, const char* loadName, QToolButton*& estimate,
                                const char* estimateName) {
  QGroupBox* group = NewGroup(parent, name, "Coordinates of Common Points in SOURCE and TARGET system");
  grid = Named(new TStringGrid(group, 5, 5), gridName);
  grid->SetEditable(false);
  grid->setToolTip(kControlPointHint);
  load = NewGlyph(group, loadName, QStyle::SP_DialogOpenButton, "Open control points");
  estimate = NewGlyph(group, estimateName, QStyle::SP_DialogApplyButton, "Estimate");
  GridGroupLayout(group, grid, {load, estimate});
  return group;
}

// One estimated parameter: its caption label and the white box showing it.
struct ParameterRow {
  QLabel*& caption;
  const char* captionName;
  const char* text;
  QLabel*& value;
  const char* valueName;
};

// The parameters of a 2-D page, the control-point file's path and the report box.
QGroupBox* NewParameterGroup(QWidget* parent, const char* name, std::initializer_list<ParameterRow> rows,
                             QLineEdit*& fileName, const char* fileNameName, QCheckBox*& report,
                             const char* reportName) {
  QGroupBox* group = NewGroup(parent, name, "Transformation parameters");
  auto* layout = new QGridLayout(group);
  int line = 0;
  for (const ParameterRow& row : rows) {
    row.caption = NewLabel(group, row.captionName, row.text);
    row.value = NewValueBox(group, row.valueName);
    layout->addWidget(row.caption, line, 0);
    layout->addWidget(row.value, line, 1);
    ++line;
  }
  fileName = Named(new QLineEdit(group), fileNameName);
  fileName->setReadOnly(true);
  fileName->setFrame(false);
  fileName->setToolTip("File path");
  layout->addWidget(fileName, line++, 0, 1, 2);
  report = Named(new QCheckBox("Report", group), reportName);
  report->setChecked(true);
  report->setEnabled(false);
  layout->addWidget(report, line, 0, 1, 2);
  return group;
}

// The source or target panel of a 2-D page: its grid and the button that
// applies the parameters towards the other panel.
QWidget* NewApplyPanel(QWidget* page, const char* name, QGroupBox*& group, const char* groupName,
                       const QString& caption, TStringGrid*& grid, const char* gridName, QToolButton*& button,
                       const char* buttonName, bool toRight) {
  QWidget* panel = NewPanel(page, name);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  group = NewGroup(panel, groupName, caption);
  grid = Named(CreateConversionGrid(group), gridName);
  button = NewArrow(group, buttonName, toRight, "Apply the parameters to the grid");
  GridGroupLayout(group, grid, {button});
  layout->addWidget(group);
  return panel;
}

// A 2-D page: control points and parameters above, source and target panels below.
void LayOutPlanarPage(QWidget* page, QWidget* controlPanel, QWidget* controlGroup, QWidget* parameters,
                      QWidget* left, QWidget* right) {
  auto* controlLayout = new QHBoxLayout(controlPanel);
  controlLayout->addWidget(controlGroup, 1);
  controlLayout->addWidget(parameters);
  auto* bottom = new QWidget(page);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(0);
  left->setParent(bottom);
  right->setParent(bottom);
  bottomLayout->addWidget(left);
  bottomLayout->addWidget(right, 1);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(controlPanel, 1);
  layout->addWidget(bottom, 2);
}

}  // namespace

TGeoForm::TGeoForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("GeoForm");
  setWindowTitle("Geodarix");
  resize(960, 588);
  BuildShell();
  BuildMenus();
  BuildConversionPages();
  BuildEstimationPages();
  BuildHostPages();
  BuildFileButtons();
  BuildKmzTools();
  ConnectHandlers();
  FormCreate();
}

TGeoForm::~TGeoForm() = default;

bool TGeoForm::FileWorkRefused() {
  if (!FileWorkRunning()) return false;
  ShowMessage("A file is still being read or written.\nWait until it is done, or cancel it, and try again.");
  return true;
}

void TGeoForm::StopFileWork() {
  // The runner going away asks its work to stop, waits for it and drops the hand-back.
  fileWork_ = std::make_unique<BackgroundWork>(std::make_unique<ProgressWindowDisplay>());
}

void TGeoForm::BuildShell() {
  ToolBar1 = Named(new QToolBar(this), "ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addToolBar(ToolBar1);

  auto* central = new QWidget(this);
  auto* centralLayout = new QVBoxLayout(central);
  centralLayout->setContentsMargins(0, 0, 0, 0);
  centralLayout->setSpacing(0);
  TabDatum = Named(new QTabWidget(central), "TabDatum");
  TabDatumRows = Named(new MultiRowTabBar(TabDatum, central), "TabDatumRows");
  centralLayout->addWidget(TabDatumRows);
  centralLayout->addWidget(TabDatum, 1);
  Status = Named(new TStatusBar(central), "Status");
  Status->Panels() = {{250, QString()}, {88, QString()}, {50, QString()}, {50, "EN"}};
  centralLayout->addWidget(Status);
  setCentralWidget(central);

  struct Page {
    QWidget*& field;
    const char* name;
    const char* caption;
  };
  Page pages[] = {{ECEF, "ECEF", "ECEF Trans"},
                  {TabDatumTr, "TabDatumTr", "Datum Trans"},
                  {TabUTM, "TabUTM", "TM/UTM/GK Trans"},
                  {TabXYZ, "TabXYZ", "3-D Coordinates Trans"},
                  {Tab2DAffineParTr, "Tab2DAffineParTr", "2-D Affine Trans"},
                  {TabSimilarity, "TabSimilarity", "2-D Similarity Trans"},
                  {Tab3DRevHelmTr, "Tab3DRevHelmTr", "Datum Param Estimation"},
                  {tKMZTools, "tKMZTools", "KMZ DXF Tools"},
                  {SMTab, "SMTab", "Merge Position"},
                  {HydroBox, "HydroBox", "Depth"}};
  for (Page& page : pages) {
    page.field = NewPanel(TabDatum, page.name);
    TabDatum->addTab(page.field, page.caption);
  }

  TempMemo = Named(new QPlainTextEdit(this), "TempMemo");
  TempMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  TempMemo->hide();

  TrayIcon1 = Named(new QSystemTrayIcon(this), "TrayIcon1");
  TrayIcon1->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
  TrayIcon1->setToolTip("Geodarix");
  menuTray = Named(new QMenu(this), "menuTray");
  Show1 = Named(menuTray->addAction("Show Geodarix"), "Show1");
  menuTray->addSeparator();
  Help1 = Named(menuTray->addAction("Show Help"), "Help1");
  Help1->setCheckable(true);
  menuTray->addSeparator();
  Exit1 = Named(menuTray->addAction("Exit"), "Exit1");
  // Without a system tray the icon and its menu could never be reached.
  if (Dialogs().SystemTrayAvailable()) {
    TrayIcon1->setContextMenu(menuTray);
    TrayIcon1->show();
  }
}

void TGeoForm::BuildMenus() {
  auto addMenu = [this](QMenu*& field, const char* name, const QString& caption) {
    field = Named(new QMenu(caption, this), name);
    auto* button = new QToolButton(ToolBar1);
    button->setText(caption);
    button->setMenu(field);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addWidget(button);
    // The tool-bar button shows the menu's caption, also after a language switch.
    connect(field->menuAction(), &QAction::changed, button,
            [button, menu = field] { button->setText(menu->title()); });
  };
  auto add = [](QMenu* menu, QAction*& field, const char* name, const QString& caption) {
    field = Named(menu->addAction(caption), name);
  };
  addMenu(File1, "File1", "File");
  add(File1, PurgeTransformationCells1, "PurgeTransformationCells1", "Purge Transformation Cells");
  File1->addSeparator();
  add(File1, Exit2, "Exit2", "Exit");

  addMenu(ools2, "ools2", "Tools");
  add(ools2, EarthCenteredEarthFixedCoordinateTransformation1,
      "EarthCenteredEarthFixedCoordinateTransformation1", "Earth Centered Earth Fixed");
  add(ools2, DatumTransformation2, "DatumTransformation2", "Ellipsoidal Datum");
  add(ools2, UTMTransformation1, "UTMTransformation1", "Transverse Mercator");
  add(ools2, XYZTransformation1, "XYZTransformation1", "3-D Coordinates Frame ");
  ools2->addSeparator();
  add(ools2, N2DAffneTransformation1, "N2DAffneTransformation1", "2-D Affine");
  add(ools2, HelmertTransformation2D1, "HelmertTransformation2D1", "2-D Similarity ");
  add(ools2, InverseCoordinateFrameCalculation1, "InverseCoordinateFrameCalculation1",
      "3-D Transformation Parameters Estimation");
  ools2->addSeparator();
  add(ools2, GeoreferencigImage1, "GeoreferencigImage1", "Image Map Referencing ");
  ools2->addSeparator();
  add(ools2, Clipboard1, "Clipboard1", "Clipboard...");
  ools2->addSeparator();

  addMenu(ools1, "ools1", "Settings");
  add(ools1, DatumTransformation1, "DatumTransformation1", "Datum...");
  ools1->addSeparator();
  add(ools1, OpenSourceDatum1, "OpenSourceDatum1", "Open Source Datum...");
  add(ools1, OpenTargetDatum1, "OpenTargetDatum1", "Open Target Datum...");
  ools1->addSeparator();
  add(ools1, Presicion1, "Presicion1", "Output Presicion...");
  ools1->addSeparator();
  add(ools1, hemeSelection1, "hemeSelection1", "Theme Selection...");
  ools1->addSeparator();
  add(ools1, CloseToTray1, "CloseToTray1", "Close To Tray");
  CloseToTray1->setCheckable(true);

  addMenu(Help2, "Help2", "Help");
  add(Help2, Contents1, "Contents1", "Geodarix Help");
  Help2->addSeparator();
  add(Help2, About1, "About1", "About Geodarix...");
}

void TGeoForm::BuildConversionPages() {
  auto split = [](QWidget* page, QWidget* left, QWidget* right) {
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left);
    layout->addWidget(right, 1);
  };
  const QString pointHint = "Convert the point";
  const QString gridHint = "Convert the grid";
  const QString toggleHint = "Toggle between DMS DM D";

  // Page 0: geographic <-> ECEF.
  EcefPanel1 = NewPanel(ECEF, "EcefPanel1");
  EcefPanel2 = NewPanel(ECEF, "EcefPanel2");
  split(ECEF, EcefPanel1, EcefPanel2);
  BitBtn1 = Named(new QPushButton("Calculate", EcefPanel1), "BitBtn1");
  BitBtn1->setToolTip(toggleHint);
  SpeedButton1 = NewArrow(EcefPanel1, "SpeedButton1", true, pointHint);
  SpeedButton3 = NewArrow(EcefPanel1, "SpeedButton3", true, gridHint);
  ECEFDatum = NewDatumGroup(EcefPanel1, "ECEFDatum", Datum1, "Datum1");
  GroupBox10 =
      NewPointGroup(EcefPanel1, "GroupBox10", "Ellipsoidal Coordinates",
                    {{&Label80, "Label80", "Latitude:", &North, "North", "46  25  30.255", "d/dm/dms"},
                     {&Label79, "Label79", "Longitude:", &East, "East", "-30  44  55.876", "d/dm/dms"},
                     {&Label78, "Label78", "Height:", &Height, "Height", "10.123", "m"}},
                    {BitBtn1, SpeedButton1});
  Grecef01 =
      NewGridGroup(EcefPanel1, "Grecef01", "Geographic coordinates", ecefDMSgrd, "ecefDMSgrd", SpeedButton3);
  StackPanel(EcefPanel1, ECEFDatum, GroupBox10, Grecef01);
  SpeedButton2 = NewArrow(EcefPanel2, "SpeedButton2", false, pointHint);
  SpeedButton4 = NewArrow(EcefPanel2, "SpeedButton4", false, gridHint);
  GroupBox11 = NewDatumGroup(EcefPanel2, "GroupBox11", Datum2, "Datum2");
  GroupBox12 = NewPointGroup(EcefPanel2, "GroupBox12", "ECEF Coordinates",
                             {{&Label99, "Label99", "X:", &ECEFX, "ECEFX", "", "m"},
                              {&Label100, "Label100", "Y:", &ECEFY, "ECEFY", "", "m"},
                              {&Label101, "Label101", "Z:", &ECEFZ, "ECEFZ", "", "m"}},
                             {SpeedButton2});
  Grecef02 =
      NewGridGroup(EcefPanel2, "Grecef02", "ECEF Coordinates", ecefECEFgrd, "ecefECEFgrd", SpeedButton4);
  StackPanel(EcefPanel2, GroupBox11, GroupBox12, Grecef02);

  // Page 1: datum to datum.
  DatumPanel1 = NewPanel(TabDatumTr, "DatumPanel1");
  DatumPanel2 = NewPanel(TabDatumTr, "DatumPanel2");
  split(TabDatumTr, DatumPanel1, DatumPanel2);
  BitBtn5 = Named(new QPushButton("D/DM/DMS", DatumPanel1), "BitBtn5");
  BitBtn5->setToolTip(toggleHint);
  SpeedButton5 = NewArrow(DatumPanel1, "SpeedButton5", true, pointHint);
  SpeedButton7 = NewArrow(DatumPanel1, "SpeedButton7", true, gridHint);
  GroupBox13 = NewDatumGroup(DatumPanel1, "GroupBox13", Datum3, "Datum3");
  GroupBox14 =
      NewPointGroup(DatumPanel1, "GroupBox14", "Ellipsoidal Coordinates",
                    {{&Label74, "Label74", "Latitude:", &North1, "North1", "-40.123456789", "d/dm/dms"},
                     {&Label73, "Label73", "Longitude:", &East1, "East1", "30.123456789", "d/dm/dms"},
                     {&Label72, "Label72", "Height:", &Height1, "Height1", "10.123", "m"}},
                    {BitBtn5, SpeedButton5});
  Grdatum01 = NewGridGroup(DatumPanel1, "Grdatum01", "Geographic coordinates", datumTrGrid1, "datumTrGrid1",
                           SpeedButton7);
  StackPanel(DatumPanel1, GroupBox13, GroupBox14, Grdatum01);
  BitBtn8 = Named(new QPushButton("Calculate", DatumPanel2), "BitBtn8");
  BitBtn8->setToolTip(toggleHint);
  SpeedButton6 = NewArrow(DatumPanel2, "SpeedButton6", false, pointHint);
  SpeedButton8 = NewArrow(DatumPanel2, "SpeedButton8", false, gridHint);
  GroupBox16 = NewDatumGroup(DatumPanel2, "GroupBox16", Datum4, "Datum4");
  GroupBox17 = NewPointGroup(DatumPanel2, "GroupBox17", "Ellipsoidal Coordinates",
                             {{nullptr, "Label75", "Latitude:", &North2, "North2", "", "d/dm/dms"},
                              {nullptr, "Label76", "Longitude:", &East2, "East2", "", "d/dm/dms"},
                              {nullptr, "Label77", "Height:", &Height2, "Height2", "", "m"}},
                             {BitBtn8, SpeedButton6});
  Grdatum02 = NewGridGroup(DatumPanel2, "Grdatum02", "Geographic coordinates", datumTrGrid2, "datumTrGrid2",
                           SpeedButton8);
  StackPanel(DatumPanel2, GroupBox16, GroupBox17, Grdatum02);

  // Page 2: geographic <-> Transverse Mercator grid.
  TMPanel1 = NewPanel(TabUTM, "TMPanel1");
  TMPanel2 = NewPanel(TabUTM, "TMPanel2");
  split(TabUTM, TMPanel1, TMPanel2);
  BitBtn9 = Named(new QPushButton("D/DM/DMS", TMPanel1), "BitBtn9");
  BitBtn9->setToolTip(toggleHint);
  SpeedButton9 = NewArrow(TMPanel1, "SpeedButton9", true, pointHint);
  SpeedButton11 = NewArrow(TMPanel1, "SpeedButton11", true, gridHint);
  GroupBox18 = NewDatumGroup(TMPanel1, "GroupBox18", Datum5, "Datum5");
  GroupBox21 =
      NewPointGroup(TMPanel1, "GroupBox21", "Ellipsoidal Coordinates",
                    {{nullptr, "Label66", "Latitude:", &North3, "North3", "46   12.123456789", "d/dm/dms"},
                     {nullptr, "Label67", "Longitude:", &East3, "East3", "52   55   33.233", "d/dm/dms"},
                     {nullptr, "Label68", "Height:", &Height3, "Height3", "", "m"}},
                    {BitBtn9, SpeedButton9});
  Grutm01 = NewGridGroup(TMPanel1, "Grutm01", "Geographic coordinates", utmDMS, "utmDMS", SpeedButton11);
  StackPanel(TMPanel1, GroupBox18, GroupBox21, Grutm01);
  Height3->setEnabled(false);
  Height3->setFocusPolicy(Qt::NoFocus);
  SpeedButton10 = NewArrow(TMPanel2, "SpeedButton10", false, pointHint);
  SpeedButton12 = NewArrow(TMPanel2, "SpeedButton12", false, gridHint);
  GroupBox19 = NewDatumGroup(TMPanel2, "GroupBox19", Datum6, "Datum6");
  GroupBox20 = NewPointGroup(TMPanel2, "GroupBox20", "Transverse Mercator Coordinates",
                             {{&Label70, "Label70", "Easting:", &Easting, "Easting", "", "m"},
                              {&Label71, "Label71", "Northing:", &Northing, "Northing", "", "m"}},
                             {SpeedButton10});
  Grutm02 = NewGridGroup(TMPanel2, "Grutm02", "Projected Coordinates", utmEN, "utmEN", SpeedButton12);
  StackPanel(TMPanel2, GroupBox19, GroupBox20, Grutm02);
  GrPar = Named(new TClickableLabel(GroupBox20), "GrPar");
  GrPar->setText("CM:51 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)");
  static_cast<QGridLayout*>(GroupBox20->layout())->addWidget(GrPar, 3, 0, 1, 3);

  // Page 3: ECEF on one datum <-> ECEF on another.
  XYZPanel1 = NewPanel(TabXYZ, "XYZPanel1");
  XYZPanel2 = NewPanel(TabXYZ, "XYZPanel2");
  split(TabXYZ, XYZPanel1, XYZPanel2);
  SpeedButton13 = NewArrow(XYZPanel1, "SpeedButton13", true, pointHint);
  SpeedButton15 = NewArrow(XYZPanel1, "SpeedButton15", true, gridHint);
  GroupBox30 = NewDatumGroup(XYZPanel1, "GroupBox30", Datum7, "Datum7");
  GroupBox33 = NewPointGroup(XYZPanel1, "GroupBox33", "ECEF Coordinates",
                             {{nullptr, "Label93", "X:", &ecefx2, "ecefx2", "3785141.887", "m"},
                              {nullptr, "Label94", "Y:", &ecefy2, "ecefy2", "2251681.373", "m"},
                              {nullptr, "Label95", "Z:", &ecefz2, "ecefz2", "4597944.294", "m"}},
                             {SpeedButton13});
  Grxyz01 = NewGridGroup(XYZPanel1, "Grxyz01", "ECEF Coordinates", grdEcef2, "grdEcef2", SpeedButton15);
  StackPanel(XYZPanel1, GroupBox30, GroupBox33, Grxyz01);
  SpeedButton14 = NewArrow(XYZPanel2, "SpeedButton14", false, pointHint);
  SpeedButton16 = NewArrow(XYZPanel2, "SpeedButton16", false, gridHint);
  GroupBox31 = NewDatumGroup(XYZPanel2, "GroupBox31", Datum8, "Datum8");
  GroupBox32 = NewPointGroup(XYZPanel2, "GroupBox32", "ECEF Coordinates",
                             {{nullptr, "Label96", "X:", &ecefx3, "ecefx3", "", "m"},
                              {nullptr, "Label97", "Y:", &ecefy3, "ecefy3", "", "m"},
                              {nullptr, "Label98", "Z:", &ecefz3, "ecefz3", "", "m"}},
                             {SpeedButton14});
  Grxyz02 = NewGridGroup(XYZPanel2, "Grxyz02", "ECEF Coordinates", grdEcef3, "grdEcef3", SpeedButton16);
  StackPanel(XYZPanel2, GroupBox31, GroupBox32, Grxyz02);
}

void TGeoForm::BuildEstimationPages() {
  // Page 4: two-dimensional affine estimation and application.
  Panel7 = NewPanel(Tab2DAffineParTr, "Panel7");
  GBaffine = NewControlPointGroup(Panel7, "GBaffine", AffineGr, "AffineGr", SpeedButton54, "SpeedButton54",
                                  SpeedButton17, "SpeedButton17");
  affTransPar = NewParameterGroup(Panel7, "affTransPar",
                                  {{La0, "La0", "A0:", A0, "A0"},
                                   {La1, "La1", "A1:", A1, "A1"},
                                   {La2, "La2", "A2:", A2, "A2"},
                                   {Lb0, "Lb0", "B0:", B0, "B0"},
                                   {Lb1, "Lb1", "B1:", B1, "B1"},
                                   {Lb2, "Lb2", "B2:", B2, "B2"}},
                                  AffFileName, "AffFileName", ChkBoxAfn, "ChkBoxAfn");
  AffinPanel1 = NewApplyPanel(Tab2DAffineParTr, "AffinPanel1", Graffine01, "Graffine01", "SOURCE Coordinates",
                              affInput, "affInput", SpeedButton18, "SpeedButton18", true);
  AffinPanel2 = NewApplyPanel(Tab2DAffineParTr, "AffinPanel2", Graffine02, "Graffine02", "TARGET Coordinates",
                              affOutput, "affOutput", SpeedButton19, "SpeedButton19", false);
  LayOutPlanarPage(Tab2DAffineParTr, Panel7, GBaffine, affTransPar, AffinPanel1, AffinPanel2);

  // Page 5: two-dimensional similarity estimation and application.
  Panel14 = NewPanel(TabSimilarity, "Panel14");
  GBSimil = NewControlPointGroup(Panel14, "GBSimil", SimilarityGrd, "SimilarityGrd", SpeedButton53,
                                 "SpeedButton53", SpeedButton20, "SpeedButton20");
  GBSimil->setToolTip("Control Points via file (right click to access menu)");
  SimilTransParam = NewParameterGroup(Panel14, "SimilTransParam",
                                      {{Laa0, "Laa0", "Xsour. orj.:", aa0, "aa0"},
                                       {Laa1, "Laa1", "Ysour. orj.:", aa1, "aa1"},
                                       {Lbb0, "Lbb0", "Rotation:", bb0, "bb0"},
                                       {Lbb1, "Lbb1", "Scale:", bb1, "bb1"}},
                                      SimilFileName, "SimilFileName", ChkBoxSml, "ChkBoxSml");
  SimilarityPanel1 =
      NewApplyPanel(TabSimilarity, "SimilarityPanel1", Grsimilarity01, "Grsimilarity01", "SOURCE Coordinates",
                    SimilSourGrd, "SimilSourGrd", SpeedButton21, "SpeedButton21", true);
  SimilarityPanel2 =
      NewApplyPanel(TabSimilarity, "SimilarityPanel2", Grsimilarity02, "Grsimilarity02", "TARGET Coordinates",
                    SimilTargGrd, "SimilTargGrd", SpeedButton22, "SpeedButton22", false);
  LayOutPlanarPage(TabSimilarity, Panel14, GBSimil, SimilTransParam, SimilarityPanel1, SimilarityPanel2);

  // Page 6: inverse three-dimensional Helmert estimation.
  auto* helmLayout = new QHBoxLayout(Tab3DRevHelmTr);
  Panel19 = NewPanel(Tab3DRevHelmTr, "Panel19");
  auto* panelLayout = new QVBoxLayout(Panel19);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  GroupBox2 = NewGroup(Panel19, "GroupBox2", "Coordinates of Common Points in SOURCE and TARGET system");
  auto* outer = new QVBoxLayout(GroupBox2);
  GroupBox1 =
      NewGroup(GroupBox2, "GroupBox1", "WGS-84 && LOCAL Earth Centered Eearth Fixed (ECEF) coordinates");
  helmStrGrd = Named(new TStringGrid(GroupBox1, 7, 4), "helmStrGrd");
  helmStrGrd->SetEditable(false);
  helmStrGrd->setToolTip(kControlPointHint);
  SpeedButton52 = NewGlyph(GroupBox1, "SpeedButton52", QStyle::SP_DialogOpenButton, "Open control points");
  SpeedButton23 = NewGlyph(GroupBox1, "SpeedButton23", QStyle::SP_DialogApplyButton, "Estimate");
  GridGroupLayout(GroupBox1, helmStrGrd, {SpeedButton52, SpeedButton23});
  outer->addWidget(GroupBox1);
  panelLayout->addWidget(GroupBox2);
  helmLayout->addWidget(Panel19, 1);

  auto* side = new QVBoxLayout;
  GroupBox3 = NewGroup(Tab3DRevHelmTr, "GroupBox3", "WGS-84 definition");
  GroupBox3->setToolTip("Refer to WGS-84 Implementation Manual");
  auto* wgs = new QGridLayout(GroupBox3);
  SemiM = NewLabel(GroupBox3, "SemiM", "6378137");
  IFlat = NewLabel(GroupBox3, "IFlat", "298.257223563");
  wgs->addWidget(new QLabel("Semi Mj. Ax:", GroupBox3), 0, 0);
  wgs->addWidget(SemiM, 0, 1);
  wgs->addWidget(new QLabel("m", GroupBox3), 0, 2);
  wgs->addWidget(new QLabel("Inv Flt. (1/f):", GroupBox3), 1, 0);
  wgs->addWidget(IFlat, 1, 1);
  side->addWidget(GroupBox3);
  NewParameters = NewGroup(Tab3DRevHelmTr, "NewParameters", "Estimated parameters");
  NewParameters->setToolTip("Calculated Transformation Parameters");
  auto* estimated = new QGridLayout(NewParameters);
  const std::tuple<QLabel**, const char*, const char*> boxes[] = {
      {&rx, "rx", "X Rotation"},       {&ry, "ry", "Y Rotation"}, {&rz, "rz", "Z Rotation"},
      {&dx, "dx", "X Shifting"},       {&dy, "dy", "Y Shifting"}, {&dz, "dz", "Z Shifting"},
      {&scale, "scale", "Scale Diff."}};
  int line = 0;
  for (const auto& [field, name, caption] : boxes) {
    *field = NewValueBox(NewParameters, name);
    estimated->addWidget(new QLabel(caption, NewParameters), line, 0);
    estimated->addWidget(*field, line, 1);
    ++line;
  }
  side->addWidget(NewParameters);
  ChkBoxHlm = Named(new QCheckBox("Report calculation details", Tab3DRevHelmTr), "ChkBoxHlm");
  ChkBoxHlm->setChecked(true);
  ChkBoxHlm->setEnabled(false);
  side->addWidget(ChkBoxHlm);
  BitBtnHelmert = Named(
      new QPushButton(style()->standardIcon(QStyle::SP_ArrowForward), "Set as new datum", Tab3DRevHelmTr),
      "BitBtnHelmert");
  BitBtnHelmert->setEnabled(false);
  side->addWidget(BitBtnHelmert);
  side->addStretch();
  helmLayout->addLayout(side);
}

void TGeoForm::BuildHostPages() {
  // Page 7: the KMZ DXF tools.
  auto* kmzLayout = new QHBoxLayout(tKMZTools);
  kmzLayout->setContentsMargins(0, 0, 0, 0);
  Splitter3 = Named(new QSplitter(Qt::Horizontal, tKMZTools), "Splitter3");
  // Left: the placemarks of a KML/KMZ file. Right: the datum and projection
  // both exports use, above the drawing preview.
  Panel1 = NewPanel(Splitter3, "Panel1");
  auto* left = new QVBoxLayout(Panel1);
  gKMZView = NewGroup(Panel1, "gKMZView", "KMZ View");
  auto* kmzViewLayout = new QVBoxLayout(gKMZView);
  grdKMZ = Named(new TStringGrid(gKMZView, 6, 2), "grdKMZ");
  kmzViewLayout->addWidget(grdKMZ);
  left->addWidget(gKMZView, 1);
  auto* views = new QWidget(Splitter3);
  auto* viewLayout = new QVBoxLayout(views);
  GroupBox15 = NewGroup(views, "GroupBox15", "Datum Name");
  auto* boxLayout = new QHBoxLayout(GroupBox15);
  eDatum7 = NewDatumBox(GroupBox15, "eDatum7");
  SetEditColor(eDatum7, clWindow);
  boxLayout->addWidget(eDatum7);
  viewLayout->addWidget(GroupBox15);
  lUTMParametersShort = Named(new TClickableLabel(views), "lUTMParametersShort");
  lUTMParametersShort->setText("CM:51 RL:0 SF:1 FE:9500000 FN:0 (Click to Edit)");
  viewLayout->addWidget(lUTMParametersShort);
  gDXFView = NewGroup(views, "gDXFView", "DXF View");
  auto* dxfLayout = new QVBoxLayout(gDXFView);
  pbCAD = Named(new TPaintBox(gDXFView), "pbCAD");
  dxfLayout->addWidget(pbCAD);
  viewLayout->addWidget(gDXFView, 1);
  Splitter3->addWidget(Panel1);
  Splitter3->addWidget(views);
  Splitter3->setSizes({444, 500});
  kmzLayout->addWidget(Splitter3);

  BuildMergePages();
}

void TGeoForm::WatchResizeAndShow(QWidget* widget, std::function<void()> onResize,
                                  std::function<void()> onShow) {
  watches_.push_back({widget, {std::move(onResize), std::move(onShow)}});
  widget->installEventFilter(this);
}

bool TGeoForm::eventFilter(QObject* watched, QEvent* event) {
  const bool shown = event->type() == QEvent::Show && IsShowing(static_cast<QShowEvent*>(event));
  if (event->type() == QEvent::Resize || shown) {
    // The pages are resized after the page control, so the split follows the page.
    if (event->type() == QEvent::Resize && watched == TabDatum->currentWidget()) TabDatumResize();
    // The handlers run once the layouts have given the children their new sizes.
    for (const auto& [widget, watch] : watches_) {
      if (widget != watched) continue;
      const auto& handler = event->type() == QEvent::Resize ? watch.onResize : watch.onShow;
      if (handler) QMetaObject::invokeMethod(this, handler, Qt::QueuedConnection);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TGeoForm::ConnectHandlers() {
  connect(Exit1, &QAction::triggered, this, &TGeoForm::Exit1Click);
  connect(Exit2, &QAction::triggered, this, &TGeoForm::Exit1Click);
  connect(Show1, &QAction::triggered, this, &TGeoForm::Show1Click);
  connect(Help1, &QAction::triggered, this, &TGeoForm::Help1Click);
  connect(CloseToTray1, &QAction::triggered, this, &TGeoForm::CloseToTray1Click);
  connect(Contents1, &QAction::triggered, this, &TGeoForm::Contents1Click);
  connect(About1, &QAction::triggered, this, &TGeoForm::About1Click);
  connect(Presicion1, &QAction::triggered, this, &TGeoForm::Presicion1Click);
  connect(Clipboard1, &QAction::triggered, this, &TGeoForm::Clipboard1Click);
  connect(DatumTransformation1, &QAction::triggered, this, &TGeoForm::DatumTransformation1Click);
  connect(OpenSourceDatum1, &QAction::triggered, this, &TGeoForm::OpenSourceDatum1Click);
  connect(OpenTargetDatum1, &QAction::triggered, this, &TGeoForm::OpenTargetDatum1Click);
  connect(hemeSelection1, &QAction::triggered, this, &TGeoForm::hemeSelection1Click);
  connect(PurgeTransformationCells1, &QAction::triggered, this, &TGeoForm::PurgeAllConversionTables1Click);
  connect(EarthCenteredEarthFixedCoordinateTransformation1, &QAction::triggered, this,
          &TGeoForm::EarthCenteredEarthFixedCoordinateTransformation1Click);
  connect(DatumTransformation2, &QAction::triggered, this, &TGeoForm::DatumTransformation2Click);
  connect(UTMTransformation1, &QAction::triggered, this, &TGeoForm::UTMTransformation1Click);
  connect(XYZTransformation1, &QAction::triggered, this, &TGeoForm::XYZTransformation1Click);
  connect(N2DAffneTransformation1, &QAction::triggered, this, &TGeoForm::N2DAffneTransformation1Click);
  connect(HelmertTransformation2D1, &QAction::triggered, this, &TGeoForm::HelmertTransformation2D1Click);
  connect(InverseCoordinateFrameCalculation1, &QAction::triggered, this,
          &TGeoForm::InverseCoordinateFrameCalculation1Click);
  connect(GeoreferencigImage1, &QAction::triggered, this, &TGeoForm::GeoreferencigImage1Click);
  connect(TabDatum, &QTabWidget::currentChanged, this, [this] {
    if (!programPageChange_) TabDatumChange();
  });
  connect(Status, &TStatusBar::DblClick, this, &TGeoForm::StatusClick);
  connect(Status, &TStatusBar::Resized, this, &TGeoForm::StatusResize);
  for (int page = 0; page < TabDatum->count(); ++page) TabDatum->widget(page)->installEventFilter(this);

  const std::pair<TClickableEdit*, void (TGeoForm::*)()> boxes[] = {
      {Datum1, &TGeoForm::Datum1Click}, {Datum2, &TGeoForm::Datum2Click}, {Datum3, &TGeoForm::Datum3Click},
      {Datum4, &TGeoForm::Datum4Click}, {Datum5, &TGeoForm::Datum5Click}, {Datum6, &TGeoForm::Datum6Click},
      {Datum7, &TGeoForm::Datum7Click}, {Datum8, &TGeoForm::Datum8Click}};
  for (const auto& [box, handler] : boxes) connect(box, &TClickableEdit::Click, this, handler);
  connect(GrPar, &TClickableLabel::Click, this, &TGeoForm::GrParDblClick);
  connect(lUTMParametersShort, &TClickableLabel::Click, this, &TGeoForm::GrParDblClick);

  const std::pair<QAbstractButton*, void (TGeoForm::*)()> buttons[] = {
      {SpeedButton1, &TGeoForm::SpeedButton1Click},
      {SpeedButton2, &TGeoForm::SpeedButton2Click},
      {SpeedButton3, &TGeoForm::SpeedButton3Click},
      {SpeedButton4, &TGeoForm::SpeedButton4Click},
      {SpeedButton5, &TGeoForm::SpeedButton5Click},
      {SpeedButton6, &TGeoForm::SpeedButton6Click},
      {SpeedButton7, &TGeoForm::SpeedButton7Click},
      {SpeedButton8, &TGeoForm::SpeedButton8Click},
      {SpeedButton9, &TGeoForm::SpeedButton9Click},
      {SpeedButton10, &TGeoForm::SpeedButton10Click},
      {SpeedButton11, &TGeoForm::SpeedButton11Click},
      {SpeedButton12, &TGeoForm::SpeedButton12Click},
      {SpeedButton13, &TGeoForm::SpeedButton13Click},
      {SpeedButton14, &TGeoForm::SpeedButton14Click},
      {SpeedButton15, &TGeoForm::SpeedButton15Click},
      {SpeedButton16, &TGeoForm::SpeedButton16Click},
      {BitBtn1, &TGeoForm::BitBtn1Click},
      {BitBtn5, &TGeoForm::BitBtn5Click},
      {BitBtn8, &TGeoForm::BitBtn8Click},
      {BitBtn9, &TGeoForm::BitBtn9Click},
      {SpeedButton54, &TGeoForm::SpeedButton54Click},
      {SpeedButton17, &TGeoForm::SpeedButton17Click},
      {SpeedButton53, &TGeoForm::SpeedButton53Click},
      {SpeedButton20, &TGeoForm::SpeedButton20Click},
      {SpeedButton18, &TGeoForm::SpeedButton18Click},
      {SpeedButton19, &TGeoForm::SpeedButton19Click},
      {SpeedButton21, &TGeoForm::SpeedButton21Click},
      {SpeedButton22, &TGeoForm::SpeedButton22Click},
      {SpeedButton52, &TGeoForm::SpeedButton52Click},
      {SpeedButton23, &TGeoForm::SpeedButton23Click},
      {BitBtnHelmert, &TGeoForm::BitBtnHelmertClick}};
  for (const auto& [button, handler] : buttons) connect(button, &QAbstractButton::clicked, this, handler);
  connect(AffFileName, &QLineEdit::textChanged, this, &TGeoForm::AffFileNameChange);
  connect(SimilFileName, &QLineEdit::textChanged, this, &TGeoForm::SimilFileNameChange);
  connect(helmStrGrd, &TStringGrid::ColumnMoved, this, &TGeoForm::helmStrGrdColumnMoved);
  connect(AffineGr, &TStringGrid::ColumnMoved, this, &TGeoForm::AffineGrColumnMoved);
  connect(SimilarityGrd, &TStringGrid::ColumnMoved, this, &TGeoForm::SimilarityGrdColumnMoved);

  WatchResizeAndShow(
      ECEF, [this] { ECEFResize(); }, [this] { ECEFShow(); });
  WatchResizeAndShow(EcefPanel1, [this] { EcefPanel1Resize(); }, {});
  WatchResizeAndShow(
      TabDatumTr, [this] { TabDatumTrResize(); }, [this] { TabDatumTrShow(); });
  WatchResizeAndShow(DatumPanel1, [this] { DatumPanel1Resize(); }, {});
  WatchResizeAndShow(
      TabUTM, [this] { TabUTMResize(); }, [this] { TabUTMShow(); });
  WatchResizeAndShow(TMPanel1, [this] { TMPanel1Resize(); }, {});
  WatchResizeAndShow(
      TabXYZ, [this] { TabXYZResize(); }, [this] { TabXYZShow(); });
  WatchResizeAndShow(XYZPanel1, [this] { XYZPanel1Resize(); }, {});
  WatchResizeAndShow(
      Tab2DAffineParTr, [this] { Tab2DAffineParTrResize(); }, [this] { Tab2DAffineParTrShow(); });
  WatchResizeAndShow(AffinPanel1, [this] { AffinPanel1Resize(); }, {});
  WatchResizeAndShow(Panel7, [this] { Panel7Resize(); }, {});
  WatchResizeAndShow(
      TabSimilarity, [this] { TabSimilarityResize(); }, [this] { TabSimilarityShow(); });
  WatchResizeAndShow(SimilarityPanel1, [this] { SimilarityPanel1Resize(); }, {});
  WatchResizeAndShow(Panel14, [this] { Panel14Resize(); }, {});
  WatchResizeAndShow(
      Tab3DRevHelmTr, [this] { Tab3DRevHelmTrResize(); }, [this] { Tab3DRevHelmTrShow(); });
  WatchResizeAndShow(Panel19, [this] { Panel19Resize(); }, {});
}

void TGeoForm::FormCreate() {
  FillCaptionTable();
  SetLanguageIndex(ReadLanguageFile());
  Status->SetPanelText(3, GetLanguageIndex() == 1 ? "TR" : "EN");
  SetGridHeaders(grdKMZ, "Type Name FeatureID Longitude Latitude Altitude");
  SetAffineParameterCaptions();
}

void TGeoForm::SetAffineParameterCaptions() {
  for (const auto& [label, caption] :
       {std::pair{La0, "A0:"}, {La1, "A1:"}, {La2, "A2:"}, {Lb0, "B0:"}, {Lb1, "B1:"}, {Lb2, "B2:"}})
    label->setText(caption);
}

void TGeoForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!IsShowing(event) || shown_) return;
  shown_ = true;
  FormShow();
}

void TGeoForm::FormShow() {
  ApplyLanguage(this);
  RegenerateCells1Click();
  LoadSettingsFile();
  if (fd != nullptr)
    for (TClickableEdit* box : {Datum1, Datum2, Datum3, Datum4, Datum5, Datum6, Datum7, Datum8})
      ColorDatumName(box, fd->TargetDatumName, fd->SourceDatumName);
  SetGridHeaders(helmStrGrd, "No Xwgs Ywgs Zwgs Xloc Yloc Zloc");
}

void TGeoForm::UpdateTmSummaryLabels() {
  if (fTMParameters == nullptr) return;
  GrPar->setText(TmSummaryText(fTMParameters->CM, fTMParameters->RL, fTMParameters->SF, fTMParameters->FE,
                               fTMParameters->FN));
  lUTMParametersShort->setText(GrPar->text());
}

bool TGeoForm::FormCloseQuery() {
  try {
    SaveSettingsFile();
  } catch (const std::exception& error) {
    // The window must stay closable when the settings cannot be written.
    VxApplication::ShowException(error);
  }
  if (!CloseToTray1->isChecked()) return true;
  if (!Dialogs().SystemTrayAvailable()) return true;  // hiding would lose the only window
  TrayIcon1->show();
  TrayIcon1->showMessage("Geodarix", kTrayBalloon, QSystemTrayIcon::Information);
  hide();
  return false;
}

void TGeoForm::closeEvent(QCloseEvent* event) {
  // The work reads the program's windows and hands its result to this one.
  if (FileWorkRefused()) {
    event->ignore();
    return;
  }
  if (FormCloseQuery())
    event->accept();
  else
    event->ignore();
}

void TGeoForm::Exit1Click() {
  if (FileWorkRefused()) return;
  CloseToTray1->setChecked(false);
  close();
}

void TGeoForm::Show1Click() {
  show();
  TrayIcon1->hide();
}

void TGeoForm::CloseToTray1Click() {
  // The action has already flipped its tick; store the new state at once.
  IniFile ini(Paths::IniPath());
  ini.WriteString("CloseToTray", "CloseToTray", CloseToTray1->isChecked() ? "1" : "0");
}

void TGeoForm::Help1Click() { Contents1Click(); }

void TGeoForm::Contents1Click() { Dialogs().OpenUrl(QDir::current().filePath("help/VXG_EN.pdf")); }

void TGeoForm::About1Click() {
  if (formAbout != nullptr) formAbout->exec();
}

void TGeoForm::Presicion1Click() {
  if (FormUnits != nullptr) FormUnits->show();
}

void TGeoForm::Clipboard1Click() {
  if (fc != nullptr) fc->show();
}

void TGeoForm::DatumTransformation1Click() {
  if (fd != nullptr) fd->exec();
}

void TGeoForm::OpenSourceDatum1Click() {
  if (fd != nullptr) fd->Datum1OpenClick();
}

void TGeoForm::OpenTargetDatum1Click() {
  if (fd != nullptr) fd->Datum2OpenClick();
}

void TGeoForm::SetActivePageIndex(int index) {
  programPageChange_ = true;
  TabDatum->setCurrentIndex(index);
  programPageChange_ = false;
}

void TGeoForm::TabDatumChange() {
  const int index = TabDatum->currentIndex();
  if (index >= 0 && index <= 9) helpContext_ = 30 + 10 * index;
}

void TGeoForm::ApplyPanelSplit(QWidget* left, QWidget* page) { left->setFixedWidth(page->width() / 2); }

void TGeoForm::TabDatumResize() {
  // All pages share the page control's size; the current page has its real width.
  QWidget* current = TabDatum->currentWidget();
  if (current == nullptr) return;
  for (QWidget* left : {EcefPanel1, DatumPanel1, TMPanel1, XYZPanel1, AffinPanel1, SimilarityPanel1})
    ApplyPanelSplit(left, current);
}

void TGeoForm::EarthCenteredEarthFixedCoordinateTransformation1Click() { SetActivePageIndex(0); }
void TGeoForm::DatumTransformation2Click() { SetActivePageIndex(1); }
void TGeoForm::UTMTransformation1Click() { SetActivePageIndex(2); }
void TGeoForm::XYZTransformation1Click() { SetActivePageIndex(3); }
void TGeoForm::N2DAffneTransformation1Click() { SetActivePageIndex(4); }
void TGeoForm::HelmertTransformation2D1Click() { SetActivePageIndex(5); }
void TGeoForm::InverseCoordinateFrameCalculation1Click() { SetActivePageIndex(6); }
void TGeoForm::GeoreferencigImage1Click() { SetActivePageIndex(7); }

void TGeoForm::hemeSelection1Click() {
  const QString remembered = CurrentThemeName();
  QDialog dialog(this);
  dialog.setWindowTitle("Select Theme");
  dialog.resize(300, 400);
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("ThemeList");
  QFont ten = list->font();
  ten.setPointSize(10);
  list->setFont(ten);
  list->addItems(ThemeNames());
  const auto matches = list->findItems(remembered, Qt::MatchExactly);
  if (!matches.isEmpty()) list->setCurrentItem(matches.first());
  layout->addWidget(list, 1);
  auto* bottom = new QWidget(&dialog);
  bottom->setFixedHeight(45);
  auto* ok = new QPushButton("OK", bottom);
  ok->setObjectName("ThemeOK");
  ok->setGeometry(60, 10, 75, 25);
  auto* cancel = new QPushButton("Cancel", bottom);
  cancel->setObjectName("ThemeCancel");
  cancel->setGeometry(150, 10, 75, 25);
  layout->addWidget(bottom);
  connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  QTimer timer;
  timer.setInterval(100);
  connect(&timer, &QTimer::timeout, this, &TGeoForm::ThemePreviewTimerTick);
  themePreviewList_ = list;
  themePreviewIndex_ = list->currentRow();
  timer.start();
  const int result = dialog.exec();
  timer.stop();
  const int selected = list->currentRow();
  themePreviewList_ = nullptr;
  if (result == QDialog::Accepted) {
    // OK keeps the selected style even when the last preview tick has not come yet.
    if (selected >= 0 && list->item(selected)->text() != CurrentThemeName())
      ApplyTheme(list->item(selected)->text());
  } else if (CurrentThemeName() != remembered) {
    ApplyTheme(remembered);
  }
}

void TGeoForm::ThemePreviewTimerTick() {
  if (themePreviewList_ == nullptr) return;
  const int selected = themePreviewList_->currentRow();
  if (selected < 0 || selected == themePreviewIndex_) return;
  themePreviewIndex_ = selected;
  ApplyTheme(themePreviewList_->item(selected)->text());
}

void TGeoForm::StatusClick() {
  if (StatusPanelAt(Status->Panels(), Status->LastDoubleClickX()) != 3) return;
  if (Status->Panels()[3].Text == "EN") {
    Status->SetPanelText(3, "TR");
    SetLanguageIndex(1);
  } else {
    Status->SetPanelText(3, "EN");
    SetLanguageIndex(0);
  }
  ApplyLanguage(this);
  WriteLanguageFile(Status->Panels()[3].Text);
}

void TGeoForm::StatusResize() {
  int others = 0;
  for (size_t i = 0; i < Status->Panels().size(); ++i)
    if (i != 2) others += Status->Panels()[i].Width;
  Status->SetPanelWidth(2, std::max(50, Status->width() - others - 20));
}

void TGeoForm::ECEFResize() {
  FitGridColumns(ecefDMSgrd);
  FitGridColumns(ecefECEFgrd);
}
void TGeoForm::ECEFShow() { ECEFResize(); }
void TGeoForm::EcefPanel1Resize() { ECEFResize(); }
void TGeoForm::TabDatumTrResize() {
  FitGridColumns(datumTrGrid1);
  FitGridColumns(datumTrGrid2);
}
void TGeoForm::TabDatumTrShow() { TabDatumTrResize(); }
void TGeoForm::DatumPanel1Resize() { TabDatumTrResize(); }
void TGeoForm::TabUTMResize() {
  FitGridColumns(utmDMS);
  FitGridColumns(utmEN);
}
void TGeoForm::TabUTMShow() { TabUTMResize(); }
void TGeoForm::TMPanel1Resize() { TabUTMResize(); }
void TGeoForm::TabXYZResize() {
  FitGridColumns(grdEcef2);
  FitGridColumns(grdEcef3);
}
void TGeoForm::TabXYZShow() { TabXYZResize(); }
void TGeoForm::XYZPanel1Resize() { TabXYZResize(); }
void TGeoForm::Tab2DAffineParTrResize() {
  FitGridColumns(AffineGr);
  FitGridColumns(affInput);
  FitGridColumns(affOutput);
}
void TGeoForm::Tab2DAffineParTrShow() { Tab2DAffineParTrResize(); }
void TGeoForm::AffinPanel1Resize() {
  FitGridColumns(affInput);
  FitGridColumns(affOutput);
}
void TGeoForm::Panel7Resize() { FitGridColumns(AffineGr); }
void TGeoForm::TabSimilarityResize() {
  FitGridColumns(SimilarityGrd);
  FitGridColumns(SimilSourGrd);
  FitGridColumns(SimilTargGrd);
}
void TGeoForm::TabSimilarityShow() { TabSimilarityResize(); }
void TGeoForm::SimilarityPanel1Resize() {
  FitGridColumns(SimilSourGrd);
  FitGridColumns(SimilTargGrd);
}
void TGeoForm::Panel14Resize() { FitGridColumns(SimilarityGrd); }
void TGeoForm::Tab3DRevHelmTrResize() { FitGridColumns(helmStrGrd); }
void TGeoForm::Tab3DRevHelmTrShow() { Tab3DRevHelmTrResize(); }
void TGeoForm::Panel19Resize() { FitGridColumns(helmStrGrd); }
