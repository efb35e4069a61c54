#include "sondarix/windows/TFShape.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/Paths.h"

TFShape* FShape = nullptr;

namespace {

const char* const kSection = "VESSEL_SHAPE";

// Key, edit and the value a missing or unreadable entry gives.
struct ShapeKey {
  const char* key;
  QLineEdit* TFShape::*edit;
  double fallback;
};
const ShapeKey kNumberKeys[] = {
    {"Cirecle offset interval", &TFShape::edInterval, 10},
    {"Radious of first circle", &TFShape::edRadious, 10},
    {"Arrow length to bow", &TFShape::edBArrow, 100},
    {"Left right offset of arrow", &TFShape::edLArrow, 0},
};

QLineEdit* LabelledEdit(QVBoxLayout* layout, QWidget* parent, const char* name, const char* label,
                        const char* text) {
  layout->addWidget(new QLabel(label, parent));
  auto* edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  layout->addWidget(edit);
  return edit;
}

}  // namespace

TFShape::TFShape(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("FShape");
  setWindowTitle("Vessel Geometry");
  setFont(QFont("Tahoma", 8));

  GroupBox1 = new QGroupBox("All in one pole", this);
  GroupBox1->setObjectName("GroupBox1");
  auto* edits = new QVBoxLayout(GroupBox1);
  edAmount = LabelledEdit(edits, GroupBox1, "edAmount", "Total number of circles", "2");
  edRadious = LabelledEdit(edits, GroupBox1, "edRadious", "Radious of first circle", "10");
  edInterval = LabelledEdit(edits, GroupBox1, "edInterval", "Offset to next circle", "10");
  edLArrow = LabelledEdit(edits, GroupBox1, "edLArrow", "Arrow's sideward length", "10");
  edBArrow = LabelledEdit(edits, GroupBox1, "edBArrow", "Arrow's longitudal length", "100");

  Label1 = new QLabel("Changes requires restart of program.", this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  bDefault = new QPushButton("Default", this);
  bDefault->setObjectName("bDefault");
  BitBtn1 = new QPushButton("Save && Hide", this);
  BitBtn1->setObjectName("BitBtn1");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(Label1);
  layout->addWidget(bDefault);
  layout->addWidget(BitBtn1);
  connect(bDefault, &QPushButton::clicked, this, &TFShape::bDefaultClick);
  connect(BitBtn1, &QPushButton::clicked, this, &TFShape::BitBtn1Click);
  resize(156, 340);
  FormCreate();
}

void TFShape::FormCreate() {
  const IniFile ini(Paths::IniPath());
  edAmount->setText(QString::fromStdString(IntToStr(ini.ReadInteger(kSection, "Number of circles", 2))));
  for (const ShapeKey& entry : kNumberKeys) {
    (this->*entry.edit)
        ->setText(QString::fromStdString(FloatToStr(ini.ReadFloat(kSection, entry.key, entry.fallback))));
  }
}

void TFShape::bDefaultClick() {
  edRadious->setText("10");
  edInterval->setText("10");
  edBArrow->setText("100");
  edAmount->setText("2");
  edLArrow->setText("10");
}

void TFShape::BitBtn1Click() {
  IniFile ini(Paths::IniPath());
  ini.WriteString(kSection, "Number of circles", edAmount->text().toStdString());
  for (const ShapeKey& entry : kNumberKeys)
    ini.WriteString(kSection, entry.key, (this->*entry.edit)->text().toStdString());
  hide();
}
