#include "geodarix/files/TfSV.h"

TfSV::TfSV(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName("fSV");
  setWindowTitle("Depth / Sound Velocity");
}
