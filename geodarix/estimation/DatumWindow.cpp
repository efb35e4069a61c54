#include "geodarix/estimation/DatumWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "geodarix/EditColor.h"
#include "geodarix/Globals.h"
#include "geodarix/TClickableEdit.h"
#include "geodarix/TGeoForm.h"
#include "platform/widgets/Dialogs.h"

namespace {

constexpr const char* kFilter = "VXG Datum [*.datum]|*.datum";
constexpr const char* kInitialDir = "./Datum";

QLineEdit* NewEdit(QWidget* parent, const char* name, TColor color, const QString& caption) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setProperty("fieldCaption", caption);
  SetEditColor(edit, color);
  return edit;
}

}  // namespace

Tfd::Tfd(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("fd");
  setWindowTitle("Datum Definition");
  auto* layout = new QVBoxLayout(this);
  auto* panels = new QHBoxLayout;
  TargetPanel = BuildDatumPanel(true);
  SourcePanel = BuildDatumPanel(false);
  panels->addWidget(TargetPanel);
  panels->addWidget(SourcePanel);
  layout->addLayout(panels);
  BitBtn1 = new QPushButton("&Close", this);
  BitBtn1->setObjectName("BitBtn1");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);

  for (bool datumA : {true, false})
    for (QLineEdit* edit : FileOrder(datumA))
      connect(edit, &QLineEdit::textChanged, this, &Tfd::TargetDatumNameChange);
  // Letters typed into the names become capitals.
  for (QLineEdit* name : {TargetDatumName, SourceDatumName}) {
    connect(name, &QLineEdit::textEdited, name, [name](const QString& text) {
      const QString upper = text.toUpper();
      if (upper == text) return;
      const int cursor = name->cursorPosition();
      name->setText(upper);
      name->setCursorPosition(cursor);
    });
  }
  connect(Datum1Open, &QToolButton::clicked, this, &Tfd::Datum1OpenClick);
  connect(Datum2Open, &QToolButton::clicked, this, &Tfd::Datum2OpenClick);
  connect(Datum1Save, &QToolButton::clicked, this, &Tfd::Datum1SaveClick);
  connect(Datum2Save, &QToolButton::clicked, this, &Tfd::Datum2SaveClick);
  connect(BitBtn1, &QPushButton::clicked, this, &Tfd::BitBtn1Click);
  FormCreate();
}

QWidget* Tfd::BuildDatumPanel(bool datumA) {
  auto* panel = new QWidget(this);
  panel->setObjectName(datumA ? "TargetPanel" : "SourcePanel");
  const TColor color = datumA ? clAqua : clLime;
  const QString side = datumA ? "Datum A " : "Datum B ";
  auto* layout = new QVBoxLayout(panel);

  // "&&" shows one ampersand.
  auto* nameGroup = new QGroupBox(datumA ? "Datum A [Blue]; Name && Description"
                                         : "Datum B [Green]; Name && Description",
                                  panel);
  auto* nameLayout = new QHBoxLayout(nameGroup);
  QLineEdit* name = NewEdit(nameGroup, datumA ? "TargetDatumName" : "SourceDatumName", color,
                            side + "name");
  name->setToolTip("Description of datum");
  auto* open = new QToolButton(nameGroup);
  auto* save = new QToolButton(nameGroup);
  open->setObjectName(datumA ? "Datum1Open" : "Datum2Open");
  save->setObjectName(datumA ? "Datum1Save" : "Datum2Save");
  open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  open->setToolTip("Open Datum");
  save->setToolTip("Save Datum As");
  nameLayout->addWidget(name, 1);
  nameLayout->addWidget(open);
  nameLayout->addWidget(save);
  layout->addWidget(nameGroup);

  auto* ellipsoid = new QGroupBox(datumA ? "Ellipsoid Definition" : "Source Ellipsoid Definition", panel);
  auto* ellipsoidGrid = new QGridLayout(ellipsoid);
  const char* prefix = datumA ? "WGS" : "LOC";
  auto editName = [prefix](const char* suffix) { return QByteArray(prefix) + suffix; };
  QLineEdit* a = NewEdit(ellipsoid, editName("a"), color, side + "semi major axis");
  QLineEdit* f1 = NewEdit(ellipsoid, editName("f_1"), color, side + "inverse flattening");
  ellipsoidGrid->addWidget(new QLabel("Semi major axis", ellipsoid), 0, 0);
  ellipsoidGrid->addWidget(a, 0, 1);
  ellipsoidGrid->addWidget(new QLabel("m", ellipsoid), 0, 2);
  ellipsoidGrid->addWidget(new QLabel("Inverse flattening", ellipsoid), 1, 0);
  ellipsoidGrid->addWidget(f1, 1, 1);
  layout->addWidget(ellipsoid);

  auto* parameters = new QGroupBox("Transformation Parameters to WGS-84", panel);
  auto* grid = new QGridLayout(parameters);
  struct Row {
    const char* suffix;
    const char* caption;
    const char* unit;
  };
  const Row rows[] = {{"m", "Scale Difference:", "ppm"}, {"rx", "X Rotation:", "sec"},
                      {"ry", "Y Rotation:", "sec"},      {"rz", "Z Rotation:", "sec"},
                      {"dx", "X Shift:", "m"},           {"dy", "Y Shift:", "m"},
                      {"dz", "Z Shift:", "m"}};
  QLineEdit* seven[7];
  for (int i = 0; i < 7; ++i) {
    seven[i] = NewEdit(parameters, editName(rows[i].suffix), color,
                       side + QString(rows[i].caption).chopped(1));
    grid->addWidget(new QLabel(rows[i].caption, parameters), i, 0);
    grid->addWidget(seven[i], i, 1);
    grid->addWidget(new QLabel(rows[i].unit, parameters), i, 2);
  }
  layout->addWidget(parameters);
  layout->addStretch();

  if (datumA) {
    TargetDatumName = name; Datum1Open = open; Datum1Save = save; WGSa = a; WGSf_1 = f1;
    WGSm = seven[0]; WGSrx = seven[1]; WGSry = seven[2]; WGSrz = seven[3];
    WGSdx = seven[4]; WGSdy = seven[5]; WGSdz = seven[6];
  } else {
    SourceDatumName = name; Datum2Open = open; Datum2Save = save; LOCa = a; LOCf_1 = f1;
    LOCm = seven[0]; LOCrx = seven[1]; LOCry = seven[2]; LOCrz = seven[3];
    LOCdx = seven[4]; LOCdy = seven[5]; LOCdz = seven[6];
  }
  return panel;
}

DatumEdits Tfd::DatumAEdits() const {
  return {WGSa, WGSf_1, WGSm, WGSrx, WGSry, WGSrz, WGSdx, WGSdy, WGSdz};
}

DatumEdits Tfd::DatumBEdits() const {
  return {LOCa, LOCf_1, LOCm, LOCrx, LOCry, LOCrz, LOCdx, LOCdy, LOCdz};
}

std::array<QLineEdit*, 10> Tfd::FileOrder(bool datumA) const {
  if (datumA) return {TargetDatumName, WGSm, WGSrx, WGSry, WGSrz, WGSdx, WGSdy, WGSdz, WGSa, WGSf_1};
  return {SourceDatumName, LOCm, LOCrx, LOCry, LOCrz, LOCdx, LOCdy, LOCdz, LOCa, LOCf_1};
}

void Tfd::FormCreate() {
  if (GeoForm == nullptr) return;
  for (TClickableEdit* box : {GeoForm->Datum1, GeoForm->Datum2, GeoForm->Datum3, GeoForm->Datum4,
                              GeoForm->Datum5, GeoForm->Datum6, GeoForm->Datum7, GeoForm->Datum8})
    ToggleDatumName(box, TargetDatumName, SourceDatumName);
}

void Tfd::TargetDatumNameChange() {
  if (GeoForm == nullptr) return;
  for (TClickableEdit* box : {GeoForm->Datum1, GeoForm->Datum2, GeoForm->Datum3, GeoForm->Datum4,
                              GeoForm->Datum5, GeoForm->Datum6, GeoForm->Datum7, GeoForm->Datum8})
    MarkDatumUnselected(box);
}

void Tfd::OpenInto(bool datumA) {
  const QString path = Dialogs().OpenFileName(this, "Open Datum", kFilter, kInitialDir, "datum");
  if (path.isEmpty()) return;
  DatumFileValues values;
  if (!ReadDatumFile(path.toStdString(), values)) {
    ShowMessage("Cannot open file \"" + path + "\".");
    return;
  }
  const auto edits = FileOrder(datumA);
  for (size_t i = 0; i < edits.size(); ++i) edits[i]->setText(QString::fromStdString(values[i]));
}

void Tfd::SaveFrom(bool datumA) {
  const auto edits = FileOrder(datumA);
  const QString path = Dialogs().SaveFileName(this, "Save Datum As", kFilter, kInitialDir, "datum",
                                              edits[0]->text());
  if (path.isEmpty()) return;
  DatumFileValues values;
  for (size_t i = 0; i < edits.size(); ++i) values[i] = edits[i]->text().toStdString();
  if (!WriteDatumFile(path.toStdString(), values)) ShowMessage("Cannot create file \"" + path + "\".");
}

void Tfd::Datum1OpenClick() { OpenInto(true); }
void Tfd::Datum2OpenClick() { OpenInto(false); }
void Tfd::Datum1SaveClick() { SaveFrom(true); }
void Tfd::Datum2SaveClick() { SaveFrom(false); }

void Tfd::BitBtn1Click() {
  if (SourceDatumName->text() == TargetDatumName->text())
    MessageDlg("Boom! Names are the same. Too difficult to work with.", TMsgDlgType::mtWarning, mbOK);
  close();
}
