#include "geodarix/estimation/TFormEnterData.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

#include "geodarix/Globals.h"
#include "geodarix/TGeoForm.h"
#include "geodarix/estimation/DatumWindow.h"
#include "geodarix/estimation/ForwardParameterText.h"
#include "platform/widgets/Dialogs.h"
#include "platform/widgets/WindowShowing.h"

namespace {

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TFormEnterData::TFormEnterData(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("FormEnterData");
  setWindowTitle("Set As New Datum");
  resize(342, 263);

  RadioGroup1 = Named(new QGroupBox("Select to set new datum", this), "RadioGroup1");
  RBA = Named(new QRadioButton("Replace A", RadioGroup1), "RBA");
  RBB = Named(new QRadioButton("Replace B", RadioGroup1), "RBB");
  auto* choice = new QVBoxLayout(RadioGroup1);
  choice->addWidget(RBA);
  choice->addWidget(RBB);

  GroupBox1 = Named(new QGroupBox("Name of new datum", this), "GroupBox1");
  NOD = Named(new QLineEdit("UNKNOWN DATUM NAME", GroupBox1), "NOD");
  (new QVBoxLayout(GroupBox1))->addWidget(NOD);

  GroupBox2 = Named(new QGroupBox("Ellipsoid Definition", this), "GroupBox2");
  Label1 = Named(new QLabel("Semi major axis", GroupBox2), "Label1");
  SMA = Named(new QLineEdit("UNKNOWN SEMI MAJOR AXIS", GroupBox2), "SMA");
  Label2 = Named(new QLabel("Inverse flattening", GroupBox2), "Label2");
  IFL = Named(new QLineEdit("UNKNOWN INVERSE FLATENNING", GroupBox2), "IFL");
  auto* ellipsoid = new QGridLayout(GroupBox2);
  ellipsoid->addWidget(Label1, 0, 0);
  ellipsoid->addWidget(SMA, 0, 1);
  ellipsoid->addWidget(Label2, 1, 0);
  ellipsoid->addWidget(IFL, 1, 1);

  BitBtn1 = Named(new QPushButton("OK", this), "BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = Named(new QPushButton("Cancel", this), "BitBtn2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RadioGroup1);
  layout->addWidget(GroupBox1);
  layout->addWidget(GroupBox2);
  layout->addLayout(buttons);

  RBA->installEventFilter(this);
  RBB->installEventFilter(this);
  connect(BitBtn1, &QPushButton::clicked, this, &TFormEnterData::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // Opening with the focus on a radio button would already replace the
  // ellipsoid edits, before the user chose a datum.
  NOD->setFocus();
}

void TFormEnterData::showEvent(QShowEvent* event) {
  if (IsShowing(event)) FormShow();
  QDialog::showEvent(event);
}

bool TFormEnterData::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == RBA) RBAEnter();
    if (watched == RBB) RBBEnter();
  }
  return QDialog::eventFilter(watched, event);
}

void TFormEnterData::FormShow() {
  if (fd == nullptr) return;
  RBA->setText("Overwrite A: " + fd->TargetDatumName->text());
  RBB->setText("Overwrite B: " + fd->SourceDatumName->text());
}

// setText clears the edits' modified flags, so OK asks to confirm the ellipsoid.
void TFormEnterData::RBAEnter() {
  if (fd == nullptr) return;
  SMA->setText(fd->WGSa->text());
  IFL->setText(fd->WGSf_1->text());
}

void TFormEnterData::RBBEnter() {
  if (fd == nullptr) return;
  SMA->setText(fd->LOCa->text());
  IFL->setText(fd->LOCf_1->text());
}

void TFormEnterData::BitBtn1Click() {
  bool datumA = false;
  if (RBA->isChecked()) {
    datumA = true;
  } else if (!RBB->isChecked()) {
    ShowMessage("Error: No address was identified to overwrite.");
    RadioGroup1->setFocus();
    return;
  }
  if (!NOD->isModified()) {
    ShowMessage("Error: Invalid datum name.");
    NOD->setFocus();
    return;
  }
  if (!SMA->isModified() || !IFL->isModified()) {
    const int answer =
        datumA ? MessageDlg("The values in the 'Ellipsoid Definition' are also correct. Are you sure?",
                            TMsgDlgType::mtWarning, mbYesNo)
               : MessageDlg("Confirmation needed for the values in 'Ellipsoid Definition'. \nAre they also correct?",
                            TMsgDlgType::mtWarning, mbYesNoCancel);
    if (answer != mrYes) return;
  }
  if (fd == nullptr || GeoForm == nullptr) return;

  auto forward = [](const QLabel* box) {
    return QString::fromStdString(ForwardParameterText(box->text().toStdString()));
  };
  const std::array<QString, 10> texts{NOD->text(),          SMA->text(),          IFL->text(),
                                      forward(GeoForm->scale), forward(GeoForm->rx), forward(GeoForm->ry),
                                      forward(GeoForm->rz), forward(GeoForm->dx), forward(GeoForm->dy),
                                      forward(GeoForm->dz)};
  const std::array<QLineEdit*, 10> datumAEdits{fd->TargetDatumName, fd->WGSa,  fd->WGSf_1, fd->WGSm,
                                               fd->WGSrx,           fd->WGSry, fd->WGSrz,  fd->WGSdx,
                                               fd->WGSdy,           fd->WGSdz};
  const std::array<QLineEdit*, 10> datumBEdits{fd->SourceDatumName, fd->LOCa,  fd->LOCf_1, fd->LOCm,
                                               fd->LOCrx,           fd->LOCry, fd->LOCrz,  fd->LOCdx,
                                               fd->LOCdy,           fd->LOCdz};
  const auto& edits = datumA ? datumAEdits : datumBEdits;
  for (size_t k = 0; k < edits.size(); ++k) edits[k]->setText(texts[k]);
  edits[0]->setModified(true);
  accept();
}
