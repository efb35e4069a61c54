#pragma once
// The battery window: the echosounder's battery value.
// The window exists from start-up with its caption and name; its controls and
// behaviour are added with the features that use them.
#include <QWidget>

class TfJoystick : public QWidget {
  Q_OBJECT

 public:
  explicit TfJoystick(QWidget* parent = nullptr);
};

extern TfJoystick* fJoystick;
