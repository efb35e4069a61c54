#include "sondarix/settings/TfJoystick.h"

TfJoystick* fJoystick = nullptr;

TfJoystick::TfJoystick(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("fJoystick");
  setWindowTitle("Battery");
  resize(131, 42);
  show();
}
