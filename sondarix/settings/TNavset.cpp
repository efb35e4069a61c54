#include "sondarix/settings/TNavset.h"

TNavset* Navset = nullptr;

TNavset::TNavset(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Navset");
  setWindowTitle("Navigation Settings");
  show();
}
