#include "sondarix/windows/TNavset.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"
#include "platform/widgets/ErrorBridge.h"
#include "platform/widgets/ReadableColors.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/FormPosition.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TColorBox.h"
#include "sondarix/windows/TUpDown.h"

TNavset* Navset = nullptr;

namespace {

const char* const kSection = "NAVIGATION_SETTINGS";
const char* const kTrackLayers[] = {"track_fix", "track_float", "track_nofix"};

QLineEdit* Edit(QWidget* parent, const char* name, const char* text, int maxLength, bool digitsOnly) {
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  if (digitsOnly) edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  return edit;
}

TColorBox* ColorBox(QWidget* parent, const char* name, TColor designed) {
  auto* box = new TColorBox(parent);
  box->setObjectName(name);
  box->SetSelected(designed);
  return box;
}

TUpDown* UpDown(QWidget* parent, const char* name, QLineEdit* edit, int max, int step, int position) {
  auto* arrows = new TUpDown(edit, 0, max, step, position, parent);
  arrows->setObjectName(name);
  return arrows;
}

QGroupBox* Group(QWidget* parent, const char* name, const char* caption) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  return group;
}

TTavmorCanvas* Canvas() { return FNav ? FNav->fcad : nullptr; }

// A handler that meets a number it cannot convert shows the conversion error
// and applies nothing; the text stays as typed.
template <class Handler>
auto Guarded(TNavset* window, Handler handler) {
  return [window, handler] {
    try {
      (window->*handler)();
    } catch (const std::exception& error) {
      VxApplication::ShowException(error);
    }
  };
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TNavset::TNavset(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("Navset");
  setWindowTitle("Navigation Settings");
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  SetPanelColor(this, Qt::white);

  GroupBox1 = Group(this, "GroupBox1", " Vessel Color && Width");
  VesselColor = ColorBox(GroupBox1, "VesselColor", clNavy);
  VesselWidth = Edit(GroupBox1, "VesselWidth", "2", 2, true);
  UpDown1 = UpDown(GroupBox1, "UpDown1", VesselWidth, 15, 1, 2);
  eVesselUpdateRate = Edit(GroupBox1, "eVesselUpdateRate", "500", 0, false);
  UpDown4 = UpDown(GroupBox1, "UpDown4", eVesselUpdateRate, 5000, 50, 500);
  auto* vessel = new QGridLayout(GroupBox1);
  vessel->addWidget(VesselColor, 0, 0, 1, 3);
  vessel->addWidget(new QLabel("Width", GroupBox1), 1, 0);
  vessel->addWidget(VesselWidth, 1, 1);
  vessel->addWidget(UpDown1, 1, 2);
  vessel->addWidget(new QLabel("Update Rate (ms)", GroupBox1), 2, 0);
  vessel->addWidget(eVesselUpdateRate, 2, 1);
  vessel->addWidget(UpDown4, 2, 2);

  GroupBox2 = Group(this, "GroupBox2", "Background Color");
  fcadColor = ColorBox(GroupBox2, "fcadColor", clWhite);
  (new QVBoxLayout(GroupBox2))->addWidget(fcadColor);

  GroupBox3 = Group(this, "GroupBox3", " Track Lines (Fixed/Float)");
  ColorTracklines1 = ColorBox(GroupBox3, "ColorTracklines1", clGreen);
  ColorTracklines0 = ColorBox(GroupBox3, "ColorTracklines0", clYellow);
  cLineOrDot = new QCheckBox("Draw as Line", GroupBox3);
  cLineOrDot->setObjectName("cLineOrDot");
  TrackWidth = Edit(GroupBox3, "TrackWidth", "2", 2, false);
  UpDown2 = UpDown(GroupBox3, "UpDown2", TrackWidth, 15, 1, 2);
  TrackDistance = Edit(GroupBox3, "TrackDistance", "20", 8, true);
  UpDown3 = UpDown(GroupBox3, "UpDown3", TrackDistance, 500, 1, 20);
  auto* tracks = new QGridLayout(GroupBox3);
  tracks->addWidget(ColorTracklines1, 0, 0, 1, 3);
  tracks->addWidget(ColorTracklines0, 1, 0, 1, 3);
  tracks->addWidget(cLineOrDot, 2, 0, 1, 3);
  tracks->addWidget(new QLabel("Wid.", GroupBox3), 3, 0);
  tracks->addWidget(TrackWidth, 3, 1);
  tracks->addWidget(UpDown2, 3, 2);
  tracks->addWidget(new QLabel("Dist (m)", GroupBox3), 4, 0);
  tracks->addWidget(TrackDistance, 4, 1);
  tracks->addWidget(UpDown3, 4, 2);

  GroupBox4 = Group(this, "GroupBox4", "Alert");
  edDepthAlert1 = Edit(GroupBox4, "edDepthAlert1", "0.5", 0, false);
  auto* alert = new QGridLayout(GroupBox4);
  alert->addWidget(new QLabel("Shallow Water", GroupBox4), 0, 0);
  alert->addWidget(edDepthAlert1, 0, 1);
  alert->addWidget(new QLabel("m", GroupBox4), 0, 2);

  auto* layout = new QVBoxLayout(this);
  for (QGroupBox* group : {GroupBox1, GroupBox2, GroupBox3, GroupBox4}) layout->addWidget(group);
  layout->addStretch(1);

  connect(VesselColor, &QComboBox::activated, this, Guarded(this, &TNavset::VesselColorChange));
  connect(fcadColor, &QComboBox::activated, this, Guarded(this, &TNavset::fcadColorChange));
  connect(VesselWidth, &QLineEdit::textChanged, this, Guarded(this, &TNavset::VesselWidthChange));
  connect(eVesselUpdateRate, &QLineEdit::textChanged, this,
          Guarded(this, &TNavset::eVesselUpdateRateChange));
  connect(TrackWidth, &QLineEdit::textChanged, this, Guarded(this, &TNavset::TrackWidthChange));
  connect(TrackDistance, &QLineEdit::textChanged, this, Guarded(this, &TNavset::TrackDistanceChange));
  connect(edDepthAlert1, &QLineEdit::textChanged, this, Guarded(this, &TNavset::edDepthAlert1Change));

  resize(185, 296);
  // Shown with the main window (TFNav::FormShow), whose bars it must leave
  // free: shown here, it would be moved while the window manager is still
  // framing it, and could lose its title bar above the screen.
}

void TNavset::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (IsShowing(event)) FormShow();
}

void TNavset::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (IsHiding(event)) FormHide();
}

void TNavset::closeEvent(QCloseEvent* event) {
  // The close is always allowed; settings that cannot be stored are reported.
  try {
    FormCloseQuery();
  } catch (const std::exception& error) {
    VxApplication::ShowException(error);
  }
  event->accept();
}

void TNavset::FormShow() {
  RestoreFormPosition(this, 0);
  const IniFile ini(Paths::IniPath());
  VesselWidth->setText(Q(ini.ReadString(kSection, "VesselWidth", "3")));
  TrackWidth->setText(Q(ini.ReadString(kSection, "TrackWidth", "3")));
  TrackDistance->setText(Q(ini.ReadString(kSection, "TrackDistance", "20")));
  // A first run shows the designed colours: black on black would hide the vessel.
  VesselColor->SetSelected(ini.ReadInteger(kSection, "VesselColor", clNavy));
  ColorTracklines1->SetSelected(ini.ReadInteger(kSection, "ColorTracklines1", clGreen));
  ColorTracklines0->SetSelected(ini.ReadInteger(kSection, "ColorTracklines0", clYellow));
  fcadColor->SetSelected(ini.ReadInteger(kSection, "BackgroundColor", clWhite));
  cLineOrDot->setChecked(ini.ReadBool(kSection, "cLineOrDot", true));
  edDepthAlert1->setText(Q(ini.ReadString(kSection, "edDepthAlert", FloatToStr(1.0))));
}

void TNavset::FormCloseQuery() {
  IniFile ini(Paths::IniPath());
  ini.WriteString(kSection, "VesselWidth", VesselWidth->text().toStdString());
  ini.WriteString(kSection, "TrackWidth", TrackWidth->text().toStdString());
  ini.WriteString(kSection, "TrackDistance", TrackDistance->text().toStdString());
  ini.WriteInteger(kSection, "VesselColor", VesselColor->Selected());
  ini.WriteInteger(kSection, "ColorTracklines1", ColorTracklines1->Selected());
  ini.WriteInteger(kSection, "ColorTracklines0", ColorTracklines0->Selected());
  ini.WriteInteger(kSection, "BackgroundColor", fcadColor->Selected());
  ini.WriteBool(kSection, "cLineOrDot", cLineOrDot->isChecked());
  ini.WriteString(kSection, "edDepthAlert", edDepthAlert1->text().toStdString());
  SaveFormPosition(this);
}

void TNavset::FormHide() { SaveFormPosition(this); }

void TNavset::VesselColorChange() {
  TTavmorCanvas* canvas = Canvas();
  if (!canvas) return;
  const int32_t layer = canvas->LayerFindByName("~~Tavmor Vessel");
  if (layer < 0) return;
  canvas->SetLayerPenFg(layer, VesselColor->Selected());
  canvas->repaint();
}

void TNavset::VesselWidthChange() {
  // Setting the text runs this handler again with the corrected text.
  if (VesselWidth->text().isEmpty()) return VesselWidth->setText("2");
  const int width = StrToInt(VesselWidth->text().toStdString());
  TTavmorCanvas* canvas = Canvas();
  if (!canvas) return;
  const int32_t layer = canvas->LayerFindByName("~~Tavmor Vessel");
  if (layer < 0) return;
  canvas->SetLayerPenWidth(layer, width);
  canvas->repaint();
}

void TNavset::eVesselUpdateRateChange() {
  const QString text = eVesselUpdateRate->text();
  const int interval = text.isEmpty() ? 500 : std::max(StrToInt(text.toStdString()), 50);
  if (FNav && FNav->tMap) FNav->tMap->setInterval(interval);
}

void TNavset::fcadColorChange() {
  if (TTavmorCanvas* canvas = Canvas()) canvas->SetBackColor(fcadColor->Selected());
}

void TNavset::TrackWidthChange() {
  if (TrackWidth->text().isEmpty()) return TrackWidth->setText("2");
  const int width = StrToInt(TrackWidth->text().toStdString());
  TTavmorCanvas* canvas = Canvas();
  if (!canvas) return;
  for (const char* name : kTrackLayers) {
    const int32_t layer = canvas->LayerFindByName(name);
    if (layer >= 0) canvas->SetLayerPenWidth(layer, width);
  }
  canvas->repaint();
}

void TNavset::TrackDistanceChange() {
  if (TrackDistance->text().isEmpty()) TrackDistance->setText("1");
}

void TNavset::edDepthAlert1Change() {
  if (edDepthAlert1->text().isEmpty()) edDepthAlert1->setText("0");
}
