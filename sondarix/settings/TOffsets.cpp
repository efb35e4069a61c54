#include "sondarix/settings/TOffsets.h"

#include <QFormLayout>
#include <QLineEdit>

TOffsets* Offsets = nullptr;

namespace {

QLineEdit* NumberEdit(QWidget* owner, const char* name) {
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

TOffsets::TOffsets(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("Offsets");
  setWindowTitle("Offsets Essential for Post Processing / Recovery");
  OffsetA = NumberEdit(this, "OffsetA");
  SV = NumberEdit(this, "SV");
  OffsetC = NumberEdit(this, "OffsetC");
  TideHt = NumberEdit(this, "TideHt");
  auto* layout = new QFormLayout(this);
  layout->addRow("Draft (m)", OffsetA);
  layout->addRow("Sound Velocity (m/s)", SV);
  layout->addRow("Antenna Height (m)", OffsetC);
  layout->addRow("Tide (m)", TideHt);
}
