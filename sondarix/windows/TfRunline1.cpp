#include "sondarix/windows/TfRunline1.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/widgets/Colors.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ReadableColors.h"
#include "platform/widgets/WindowShowing.h"
#include "sondarix/FormPosition.h"
#include "sondarix/TFNav.h"
#include "sondarix/canvas/TTavmorCanvas.h"
#include "sondarix/windows/TOffsets.h"
#include "sondarix/survey/AutoEvent.h"
#include "sondarix/survey/OffsetsLog.h"
#include "sondarix/survey/RunlineGeometry.h"
#include "sondarix/survey/SessionPaths.h"

TfRunline1* fRunline1 = nullptr;

namespace {

const char* const kSection = "RUNLINE";
const char* const kRunlineLayer = "Tavmor_Runlines";
const char* const kRouteLayer = "Tavmor_Route";

QGroupBox* Group(QWidget* owner, QVBoxLayout* layout, const char* name, const char* title) {
  auto* group = new QGroupBox(title, owner);
  group->setObjectName(name);
  layout->addWidget(group);
  return group;
}

QPushButton* Button(QWidget* owner, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, owner);
  button->setObjectName(name);
  return button;
}

}  // namespace

TfRunline1::TfRunline1(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("fRunline1");
  setWindowTitle("Runline Generator");
  QFont segoe("Segoe UI");
  segoe.setPointSize(9);
  setFont(segoe);
  resize(320, 280);
  auto* layout = new QVBoxLayout(this);

  gStep1 = Group(this, layout, "gStep1", "Step 1: Draw Route");
  lRouteStatus = new QLabel(gStep1);
  lRouteStatus->setObjectName("lRouteStatus");
  bDrawRoute = Button(gStep1, "bDrawRoute", "Draw Route");
  auto* step1 = new QHBoxLayout(gStep1);
  step1->addWidget(lRouteStatus, 1);
  step1->addWidget(bDrawRoute);

  gStep2 = Group(this, layout, "gStep2", "Step 2: Spacing (meters)");
  auto* step2 = new QFormLayout(gStep2);
  eSpacing = new QLineEdit("10", gStep2);
  eSpacing->setObjectName("eSpacing");
  eLength = new QLineEdit("100", gStep2);
  eLength->setObjectName("eLength");
  step2->addRow("Spacing", eSpacing);
  step2->addRow("Length", eLength);

  gStep3 = Group(this, layout, "gStep3", "Step 3: Line Type");
  rbPerpendicular = new QRadioButton("Perpendicular", gStep3);
  rbPerpendicular->setObjectName("rbPerpendicular");
  rbPerpendicular->setChecked(true);
  rbParallel = new QRadioButton("Parallel", gStep3);
  rbParallel->setObjectName("rbParallel");
  auto* step3 = new QHBoxLayout(gStep3);
  step3->addWidget(rbPerpendicular);
  step3->addWidget(rbParallel);

  gActions = Group(this, layout, "gActions", "Actions");
  bGenerate = Button(gActions, "bGenerate", "Generate");
  QFont bold = bGenerate->font();
  bold.setBold(true);
  bGenerate->setFont(bold);
  SetCaptionColor(bGenerate, ToQColor(clGreen), QPalette::ButtonText, QPalette::Button);
  bClear = Button(gActions, "bClear", "Clear");
  bClose = Button(gActions, "bClose", "Close");
  auto* actions = new QHBoxLayout(gActions);
  for (QPushButton* button : {bGenerate, bClear, bClose}) actions->addWidget(button);

  connect(bDrawRoute, &QPushButton::clicked, this, &TfRunline1::bDrawRouteClick);
  connect(bGenerate, &QPushButton::clicked, this, &TfRunline1::bGenerateClick);
  connect(bClear, &QPushButton::clicked, this, &TfRunline1::bClearClick);
  connect(bClose, &QPushButton::clicked, this, &QWidget::close);
  connect(eSpacing, &QLineEdit::textChanged, this, &TfRunline1::eSpacingChange);
  connect(eLength, &QLineEdit::textChanged, this, &TfRunline1::eLengthChange);
  connect(rbPerpendicular, &QRadioButton::clicked, this, &TfRunline1::rbPerpendicularClick);
  connect(rbParallel, &QRadioButton::clicked, this, &TfRunline1::rbParallelClick);
  FormCreate();
}

TTavmorCanvas* TfRunline1::Canvas() { return FNav ? FNav->fcad : nullptr; }

void TfRunline1::SetStatus(const QString& text, int32_t color) {
  lRouteStatus->setText(text);
  SetCaptionColor(lRouteStatus, ToQColor(color));
}

void TfRunline1::FormCreate() {
  const IniFile ini(Paths::IniPath());
  eSpacing->setText(QString::fromStdString(ini.ReadString(kSection, "Spacing", "10")));
  eLength->setText(QString::fromStdString(ini.ReadString(kSection, "Length", "100")));
  // Exclusive radio buttons: checking one unchecks the other.
  (ini.ReadBool(kSection, "Perpendicular", true) ? rbPerpendicular : rbParallel)->setChecked(true);
  RouteValid = false;
  SetStatus("No route drawn", clGray);
}

void TfRunline1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (IsShowing(event)) FormShow();
}

void TfRunline1::FormShow() { RestoreFormPosition(this, 0); }

void TfRunline1::SetRoute(const std::vector<QPointF>& points) {
  Route = points;
  RouteValid = Route.size() >= 2;
  if (!RouteValid) {
    SetStatus("Need at least 2 points", clRed);
    return;
  }
  SetStatus(QString("Route: %1 points").arg(Route.size()), clGreen);
  GenerateRunlines();
}

void TfRunline1::ClearRunlines() {
  TTavmorCanvas* canvas = Canvas();
  if (RunlineLayerId == -1 || !canvas) return;
  // Looked up by name: after a layout was opened the stored id may name
  // another layer, whose shapes must stay.
  RunlineLayerId = canvas->LayerFindByName(kRunlineLayer);
  if (RunlineLayerId == -1) return;
  canvas->CadClearShapes(RunlineLayerId);
  canvas->Update();
}

void TfRunline1::GenerateRunlines() {
  TTavmorCanvas* canvas = Canvas();
  if (Route.size() < 2 || !canvas) return;
  const std::string spacingText = eSpacing->text().toStdString();
  const std::string lengthText = eLength->text().toStdString();
  AppendAutoEvent("Runlines generated - Spacing: " + spacingText + ", Length: " + lengthText, EventsLogPath());
  const double spacing = RunlineSpacing(spacingText), length = RunlineLength(lengthText);
  const RunlinePlan plan = rbPerpendicular->isChecked() ? PerpendicularRunlines(Route, spacing, length)
                                                        : ParallelRunlines(Route, spacing, length);
  if (plan.tooMany) {
    const bool english = IsEnglish(TOffsets::LanguageCode());
    ShowMessage(QString(english ? "More than %1 run lines: choose a larger spacing or a shorter length."
                                : "%1 taneden fazla hat: daha büyük bir aralık veya daha kısa bir uzunluk seçiniz.")
                    .arg(kMaxRunlines));
    return;
  }
  RunlineLayerId = canvas->LayerFindByName(kRunlineLayer);
  if (RunlineLayerId == -1) {
    // Opening a layer makes it current: the surveyor's next shape would be
    // drawn on the run lines and vanish with the next generation.
    const int32_t current = canvas->CurrentLayer;
    RunlineLayerId = canvas->LayerOpen(kRunlineLayer);
    canvas->CurrentLayer = current;
  }
  canvas->CadClearShapes(RunlineLayerId);
  canvas->DrawPolyline(Route, RunlineLayerId, false);
  for (const std::vector<QPointF>& line : plan.lines) canvas->DrawPolyline(line, RunlineLayerId, false);
  canvas->Update();
}

void TfRunline1::bDrawRouteClick() {
  ClearRunlines();
  Route.clear();
  RouteValid = false;
  if (TTavmorCanvas* canvas = Canvas()) {
    int32_t route = canvas->LayerFindByName(kRouteLayer);
    if (route == -1)
      route = canvas->LayerOpen(kRouteLayer);
    else
      canvas->CadClearShapes(route);
    canvas->CurrentLayer = route;
    canvas->DrawAction = 5;
    canvas->KeepDrawAction = false;
    canvas->Update();
  }
  SetStatus("Drawing... (right-click to finish)", clBlue);
}

void TfRunline1::bGenerateClick() {
  if (!RouteValid) {
    ShowMessage("Please draw a route first.");
    return;
  }
  GenerateRunlines();
  IniFile ini(Paths::IniPath());
  ini.WriteString(kSection, "Spacing", eSpacing->text().toStdString());
  ini.WriteString(kSection, "Length", eLength->text().toStdString());
  ini.WriteBool(kSection, "Perpendicular", rbPerpendicular->isChecked());
}

void TfRunline1::bClearClick() {
  ClearRunlines();
  Route.clear();
  RouteValid = false;
  SetStatus("No route drawn", clGray);
}

void TfRunline1::eSpacingChange() {
  if (RouteValid) GenerateRunlines();
}

void TfRunline1::eLengthChange() {
  if (RouteValid) GenerateRunlines();
}

void TfRunline1::rbPerpendicularClick() {
  if (RouteValid) GenerateRunlines();
}

void TfRunline1::rbParallelClick() {
  if (RouteValid) GenerateRunlines();
}
