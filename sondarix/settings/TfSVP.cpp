#include "sondarix/settings/TfSVP.h"

TfSVP* fSVP = nullptr;

TfSVP::TfSVP(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("fSVP");
  setWindowTitle("Sound Velocity");
}
