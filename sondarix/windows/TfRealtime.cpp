#include "sondarix/windows/TfRealtime.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Paths.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ReadableColors.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/FormPosition.h"
#include "sondarix/survey/SessionPaths.h"
#include "sondarix/TFNav.h"
#include "sondarix/windows/TFGPS.h"
#include "sondarix/windows/TNavset.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/windows/TfWaterfal.h"

TfRealtime* fRealtime = nullptr;

namespace {

// The window's fixed geometry: each band ends at the client height the window
// takes when the bands below it are hidden.
constexpr int kWidth = 192;
constexpr int kToolBarBottom = 30;
constexpr int kGpsBottom = 191;
constexpr int kHiBottom = 289;
constexpr int kLoBottom = 387;

QLabel* ValueLabel(QGridLayout* grid, QWidget* owner, int row, const char* caption, const char* name) {
  grid->addWidget(new QLabel(caption, owner), row, 0);
  auto* value = new QLabel("---", owner);
  value->setObjectName(name);
  grid->addWidget(value, row, 1);
  return value;
}

QGroupBox* DepthFrame(QWidget* owner, const char* caption, const char* name, TColor color,
                      const char* labelName, QLabel*& label) {
  auto* frame = new QGroupBox(caption, owner);
  frame->setObjectName(name);
  SetPanelColor(frame, ToQColor(color));
  label = new QLabel("---", frame);
  label->setObjectName(labelName);
  QFont font("Consolas");
  font.setPixelSize(52);
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(label);
  return frame;
}

// The largest size up to the designed 52 px at which the widest depth,
// "9999.99", fits the label in the font actually used ("Consolas" or its
// substitute, often wider), so no depth is shown clipped.
void FitDepthFont(QGroupBox* frame, QLabel* label) {
  frame->layout()->activate();
  const int room = label->contentsRect().width();
  QFont font = label->font();
  for (int size = 52; size > 1; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).horizontalAdvance("9999.99") <= room) break;
  }
  label->setFont(font);
}

QToolButton* ToolButton(QToolBar* bar, const char* name, const char* hint, QStyle::StandardPixmap icon) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setIcon(bar->style()->standardIcon(icon));
  bar->addWidget(button);
  return button;
}

}  // namespace

TfRealtime::TfRealtime(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName("fRealtime");
  setWindowTitle("Realtime Data");
  SetPanelColor(this, Qt::white);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setGeometry(0, 0, kWidth, kToolBarBottom);
  btHide = ToolButton(ToolBar1, "btHide", "Hide Window", QStyle::SP_TitleBarMaxButton);
  ToolButton2 = ToolButton(ToolBar1, "ToolButton2", "Navigation Settings", QStyle::SP_ArrowUp);
  ToolButton3 = ToolButton(ToolBar1, "ToolButton3", "GPS Settings", QStyle::SP_ArrowDown);
  ToolBar1->addSeparator();
  btOpenLogFolder = ToolButton(ToolBar1, "btOpenLogFolder", "Open Log Folder", QStyle::SP_DirOpenIcon);
  btShowOffsets = ToolButton(ToolBar1, "btShowOffsets", "Show Offsets", QStyle::SP_FileDialogDetailedView);

  GPSGroupBox = new QGroupBox(" GPS Status ", this);
  GPSGroupBox->setObjectName("GPSGroupBox");
  GPSGroupBox->setAutoFillBackground(true);
  QFont bold = GPSGroupBox->font();
  bold.setBold(true);
  GPSGroupBox->setFont(bold);
  // The title's colour is the group's text role; the labels in it use the window text.
  SetCaptionColor(GPSGroupBox, ToQColor(clNavy), QPalette::Text);
  GPSGroupBox->setGeometry(2, kToolBarBottom, kWidth - 4, kGpsBottom - kToolBarBottom - 2);
  auto* grid = new QGridLayout(GPSGroupBox);
  Fixed = ValueLabel(grid, GPSGroupBox, 0, "Fix Type", "Fixed");
  Speed = ValueLabel(grid, GPSGroupBox, 1, "Speed", "Speed");
  SatelliteLabel = ValueLabel(grid, GPSGroupBox, 2, "Satellites", "SatelliteLabel");
  LAntennaH = ValueLabel(grid, GPSGroupBox, 3, "Antenna Ht.", "LAntennaH");
  LTideHt = ValueLabel(grid, GPSGroupBox, 4, "Tide Ht.", "LTideHt");
  for (QLabel* label : GPSGroupBox->findChildren<QLabel*>()) {
    QFont plain = label->font();
    plain.setBold(false);
    label->setFont(plain);
  }

  DepthFrameHi = DepthFrame(this, " Depth (High Freq.) ", "DepthFrameHi", clLime, "lDepthHi", lDepthHi);
  DepthFrameHi->setGeometry(2, kGpsBottom, kWidth - 4, kHiBottom - kGpsBottom - 2);
  DepthFrameLo = DepthFrame(this, " Depth (Low Freq.) ", "DepthFrameLo", clYellow, "lDepthLo", lDepthLo);
  DepthFrameLo->setGeometry(2, kHiBottom, kWidth - 4, kLoBottom - kHiBottom - 2);
  FitDepthFont(DepthFrameHi, lDepthHi);
  FitDepthFont(DepthFrameLo, lDepthLo);

  resize(kWidth, kLoBottom - 5);

  connect(btHide, &QToolButton::clicked, this, &TfRealtime::btHideClick);
  connect(ToolButton2, &QToolButton::clicked, this, &TfRealtime::ToolButton2Click);
  connect(ToolButton3, &QToolButton::clicked, this, &TfRealtime::ToolButton3Click);
  connect(btOpenLogFolder, &QToolButton::clicked, this, &TfRealtime::btOpenLogFolderClick);
  connect(btShowOffsets, &QToolButton::clicked, this, &TfRealtime::btShowOffsetsClick);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(10000);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TfRealtime::Timer1Timer);
  Timer1->start();
}

void TfRealtime::SetClientHeight(int height) { resize(width(), height); }

void TfRealtime::SetGroupColor(QGroupBox* box, int color) { SetPanelColor(box, ToQColor(color)); }

void TfRealtime::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (IsShowing(event)) RestoreFormPosition(this, 0);
}

// Ten seconds after start-up the low-frequency frame follows the chosen format.
// The template loaded from the settings file stays as it is: replacing it here
// would silently discard a template the surveyor had saved.
void TfRealtime::Timer1Timer() {
  if (FGPS) FGPS->SyncLowFrequencyFrame();
}

void TfRealtime::SetHideImageIndex(int index) {
  hideImageIndex_ = index;
  btHide->setIcon(style()->standardIcon(index == 0 ? QStyle::SP_TitleBarMaxButton
                                                   : QStyle::SP_TitleBarNormalButton));
}

void TfRealtime::btHideClick() {
  if (!FNav) return;
  if (hideImageIndex_ == 0) {
    FNav->tRealtime->hide();
    FNav->tDraw->hide();
    FNav->pRealtime->hide();
    if (Navset) Navset->close();
    FNav->SetFullScreenFrame(true);
    SetHideImageIndex(1);
    if (fWaterfal) fWaterfal->hide();
    FNav->tShape->hide();
    hide();
  } else if (hideImageIndex_ == 1) {
    show();
    FNav->tRealtime->show();
    FNav->tDraw->show();
    FNav->pRealtime->show();
    if (Navset) Navset->show();
    FNav->SetFullScreenFrame(false);
    SetHideImageIndex(0);
    if (fWaterfal && FNav->EchosounderConnected() && FNav->tEchogram->isActive()) fWaterfal->show();
    FNav->tShape->show();
  }
}

void TfRealtime::ToolButton2Click() {
  if (FNav) FNav->Zoomin->click();
}

void TfRealtime::ToolButton3Click() {
  if (FNav) FNav->Zoomout->click();
}

void TfRealtime::btShowOffsetsClick() {
  if (Offsets) Offsets->show();
}

void TfRealtime::btOpenLogFolderClick() {
  std::string folder = FNav ? FNav->GnssLogFileName() : std::string();
  folder = folder.empty() ? SessionLogDir : Paths::ExtractFileDir(folder);
  std::string target = Paths::ExtractFileDir(folder);
  if (target.empty()) target = folder;
  if (!Paths::DirectoryExists(target)) Paths::ForceDirectories(target);
  Dialogs().OpenUrl(QString::fromStdString(target));
}

void TfRealtime::ShowLowFrequencyFrame() {
  if (!DepthFrameLo->isHidden()) return;
  DepthFrameLo->show();
  SetClientHeight(kLoBottom);
}

void TfRealtime::HideLowFrequencyFrame() {
  if (DepthFrameLo->isHidden()) return;
  DepthFrameLo->hide();
  SetClientHeight(kHiBottom);
}
